// The confirmation dialog: the message box in which most function keys
// close like ESC.
#include "windows/confirm_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/window_rig.h"

using platform::HostKey;
using zztest::WindowRig;

namespace {

// Built as every confirmation of the application windows is.
int16_t confirm(WindowRig& rig) {
  windows::ZKV_DialogMSG box(21, 9, 38, 6, 0, 3);
  box.graphicFrame = true;
  box.addItem(new ui::MenuItem(3, 2, "終了しますか？", ui::ID_STATIC));
  // The 6 is the box height given to the constructor, so the buttons land on row 4. Change both
  // together.
  box.addYesNo(6 - 2, 1);
  int16_t result = box.run();
  // Catches a box that closed too early: had PF4 ended it, the RET queued behind it would still be
  // unread, whatever the result.
  EXPECT_EQ(rig.keys.remaining(), 0u);
  return result;
}

TEST(ConfirmDialog, FunctionKeysCloseItExceptPf4AndPf9) {
  for (const char* profile : {"pc98", "ibm"}) {
    for (int n = 1; n <= 10; ++n) {
      SCOPED_TRACE(std::string(profile) + " PF" + std::to_string(n));
      WindowRig rig(profile);
      bool inert = n == 4 || n == 9;
      rig.keys.function(n);
      if (inert) rig.keys.key(HostKey::enter);  // still open: the preselected yes
      EXPECT_EQ(confirm(rig), inert ? 1 : -1);
    }
  }
}

TEST(ConfirmDialog, TheButtonsAnswerAsInEveryMessageBox) {
  struct Case {
    HostKey before;  // HostKey::enter: nothing before RET
    int16_t result;
  } cases[] = {{HostKey::enter, 1}, {HostKey::tab, 0}, {HostKey::left, 0}, {HostKey::right, 0}, {HostKey::escape, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.before));
    WindowRig rig("pc98");
    if (c.before != HostKey::enter) rig.keys.key(c.before);
    // ESC closes the box by itself. A RET queued after it would stay unread and fail the check in
    // confirm.
    if (c.before != HostKey::escape) rig.keys.key(HostKey::enter);
    EXPECT_EQ(confirm(rig), c.result);
  }
}

TEST(ConfirmDialog, ThePlainMessageBoxIgnoresFunctionKeys) {
  WindowRig rig("pc98");
  // Neither function key may close the box before RET: acting as ESC, PF1 would give -1 instead of
  // 1.
  rig.keys.function(1).function(10).key(HostKey::enter);
  ui::DialogMSG box(21, 9, 38, 6);
  box.addYesNo(4, 1);
  EXPECT_EQ(box.run(), 1);
}

TEST(ConfirmDialog, OnlyKeyEventsAreFiltered) {
  WindowRig rig("pc98");
  // The filter is asked directly, without run, so no key is queued. 0 leaves the event alone;
  // FILTER_CANCEL is the answer that closes the box like ESC.
  windows::ZKV_DialogMSG box(21, 9, 38, 6);
  keyboard::InputEvent idle{keyboard::EVENT_NONE, keyboard::KEY_PF1};  // a stale code without a key
  EXPECT_EQ(box.filterEvent(idle), 0);
  keyboard::InputEvent shifted{keyboard::EVENT_KEY, 0x5400};  // SHIFT+PF1
  EXPECT_EQ(box.filterEvent(shifted), 0);
  keyboard::InputEvent pf7{keyboard::EVENT_KEY, keyboard::KEY_PF7};
  EXPECT_EQ(box.filterEvent(pf7), ui::FILTER_CANCEL);
}

}  // namespace
