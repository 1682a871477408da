// The option window on both machine profiles: the rows each machine shows,
// the options it resets, the value window with its two buttons, leaving,
// and the help pages.
#include "windows/option_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/records.h"
#include "ui/window_rig.h"
#include "windows/restart_menu_rig.h"
#include "windows/settings_rig.h"

using platform::HostKey;
using zztest::MenuRig;
using zztest::ScreenPos;

namespace {

namespace rec = settings::rec;

// The index of a name here is what the row lists of the first test refer to. It is not the
// position on the screen, since a machine leaves out the options it does not show and the rows
// below move up.
const std::u8string NAMES[] = {u8"＊接続ドライブ表示", u8"＊論理ドライブ表示", u8"＊ドライブ情報",
                               u8"　ドライブ表示窓",   u8"　拡張子名表示",     u8"　再起動タイプ",
                               u8"＊メニューの高速化", u8"     終　　　了"};

// Keys and probes are queued before run(), then played while the window is open. The window works
// directly on the bytes of copy, so a test changes copy before the run to set the start values and
// reads it afterwards for the result.
struct OptionRig : MenuRig {
  using MenuRig::MenuRig;
  settingstest::Settings copy = settingstest::builtinSettings();
  int16_t run() {
    int16_t r = windows::optionWindow(machine.profile(), copy.data());
    // A key or probe left in the queue means the window closed earlier than the test expected, so
    // the checks in that probe never ran.
    EXPECT_EQ(keys.remaining(), 0u);
    return r;
  }
  int rowOfName(const std::u8string& name) const { return rowOf(name); }
};

TEST(OptionWindow, EachMachineShowsItsRows) {
  struct Case {
    const char* profile;
    // Index 5 is absent on both pc98 profiles, 1 and 2 on both ibm ones. The exit row, 7, comes
    // last everywhere.
    std::vector<int> rows;  // indexes into NAMES, in order
  } cases[] = {{"pc98", {0, 1, 2, 3, 4, 6, 7}},
               {"pc98-hires", {0, 1, 2, 3, 4, 6, 7}},
               {"ibm", {0, 3, 4, 5, 6, 7}},
               {"ibm-graphic", {0, 3, 4, 5, 6, 7}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    OptionRig rig(c.profile);
    rig.keys.then([&] {
      for (int i = 0; i < 8; ++i) {
        bool shown = std::find(c.rows.begin(), c.rows.end(), i) != c.rows.end();
        // Row 0 stands for a name that is not on the screen, so hidden options are checked as well
        // as shown ones.
        EXPECT_EQ(rig.rowOfName(NAMES[i]) != 0, shown) << i;
      }
      // One row each from row 6; the frame lines above and below: n + 2 high.
      for (size_t k = 0; k < c.rows.size(); ++k) EXPECT_EQ(rig.rowOfName(NAMES[c.rows[k]]), int(6 + k));
      EXPECT_EQ(rig.screen.find(NAMES[c.rows[0]])->x, 9);
      // Seven pc98 rows fill rows 6 to 12, so this reads row 13; six ibm rows end at 11, so it
      // reads row 12. A blank among the 36 columns would mean that the frame does not close right
      // under the last entry.
      std::string below = rig.screen.textAt(8, int(6 + c.rows.size()), 36);
      EXPECT_EQ(below.find(" "), std::string::npos) << below;  // the bottom frame line
    });
    rig.keys.key(HostKey::escape);
    EXPECT_EQ(rig.run(), 0);
  }
}

// All three options start at 1 and Esc is the only key, so whatever turns to 0 was reset by
// opening the window, not by a choice. Leaving with Esc does not bring the old values back.
TEST(OptionWindow, OpeningResetsTheOptionsTheMachineDoesNotShow) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    OptionRig rig(profile);
    rig.copy[rec::RESTART_TYPE] = 1;
    rig.copy[rec::LOGICAL_DRIVES] = 1;
    rig.copy[rec::DRIVE_DETAIL] = 1;
    rig.keys.key(HostKey::escape);
    rig.run();
    bool pc98 = std::string(profile) == "pc98";
    EXPECT_EQ(rig.copy[rec::RESTART_TYPE], pc98 ? 0 : 1);
    EXPECT_EQ(rig.copy[rec::LOGICAL_DRIVES], pc98 ? 1 : 0);
    EXPECT_EQ(rig.copy[rec::DRIVE_DETAIL], pc98 ? 1 : 0);
  }
}

TEST(OptionWindow, TheValueWindowPreselectsTheCurrentValue) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    OptionRig rig(profile);
    rig.keys.key(HostKey::enter);  // show drives, value 1
    rig.keys.then([&] {
      // The window at column 22, row 7: the name at (3, 3), the buttons
      // on row 5, the value 1 button on the left.
      EXPECT_EQ(rig.screen.textAt(24, 9, 18), zztest::utf8(u8"＊接続ドライブ表示"));
      EXPECT_EQ(rig.screen.textAt(34, 11, 8), zztest::utf8(u8" す  る "));
      EXPECT_EQ(rig.screen.textAt(44, 11, 8), zztest::utf8(u8" しない "));
      EXPECT_EQ(rig.screen.attribute(34, 11), rig.attr(ui::COLOUR_WHITE, ui::STYLE_REVERSE));
      EXPECT_EQ(rig.screen.attribute(44, 11), rig.attr(ui::COLOUR_WHITE));
    });
    // Tab moves from the left button, value 1, to the right one, and RET stores 0.
    rig.keys.key(HostKey::tab).key(HostKey::enter);
    // Back in the list, which shows the new value at once.
    rig.keys.then([&] { EXPECT_TRUE(rig.screen.contains(u8"＊接続ドライブ表示  [  しない  ]")); });
    rig.keys.key(HostKey::enter);
    // The value is now 0, so the reopened window has to highlight the right button instead of the
    // left.
    rig.keys.then([&] { EXPECT_EQ(rig.screen.attribute(44, 11), rig.attr(ui::COLOUR_WHITE, ui::STYLE_REVERSE)); });
    rig.keys.key(HostKey::escape);  // keeps the value
    rig.keys.then([&] { EXPECT_TRUE(rig.screen.contains(u8"＊接続ドライブ表示  [  しない  ]")); });
    rig.keys.key(HostKey::escape);
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.copy[rec::SHOW_DRIVES], 0);
  }
}

TEST(OptionWindow, EveryShownRowSetsItsOwnByte) {
  struct Case {
    const char* profile;
    // Counts the down keys from the first shown row, not an index into NAMES: on pc98 row 5 is the
    // menu speed option, NAMES[6], because the restart type is hidden there.
    int row;
    uint16_t offset;
    std::u8string after;
  } cases[] = {
      {"pc98", 1, rec::LOGICAL_DRIVES, u8"＊論理ドライブ表示  [  あ  り  ]"},
      {"pc98", 2, rec::DRIVE_DETAIL, u8"＊ドライブ情報      [  詳  細  ]"},
      {"pc98", 3, rec::DRIVE_WINDOW, u8"　ドライブ表示窓    [ 別ｳｲﾝﾄﾞｳ ]"},
      {"pc98", 4, rec::SHOW_EXTENSION, u8"　拡張子名表示      [  しない  ]"},
      {"pc98", 5, rec::FAST_MENU, u8"＊メニューの高速化  [  Ｏ　Ｎ  ]"},
      {"ibm", 3, rec::RESTART_TYPE, u8"　再起動タイプ      [  ＷＭＴ  ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " row " + std::to_string(c.row));
    OptionRig rig(c.profile);
    // Taken before the window opens, so a reset done on opening would count as a difference too.
    // The test therefore relies on the built-in settings already holding 0 for the options the
    // profile hides.
    const settingstest::Settings before = rig.copy;
    settingstest::down(rig.keys, c.row);
    rig.keys.key(HostKey::enter).key(HostKey::tab).key(HostKey::enter);
    // Has to be queued ahead of the Esc that closes the list, while the new text is still on the
    // screen.
    rig.keys.then([&] { EXPECT_TRUE(rig.screen.contains(c.after)); });
    rig.keys.key(HostKey::escape);
    rig.run();
    // Compares the whole record: the byte of the chosen row must differ, and a write to any other
    // byte fails with its offset.
    for (uint16_t i = 0; i < settings::SETTINGS_RECORD_SIZE; ++i) {
      if (i == c.offset) EXPECT_NE(rig.copy[i], before[i]);
      else EXPECT_EQ(rig.copy[i], before[i]) << i;
    }
  }
}

TEST(OptionWindow, TheExitRowAndEscLeave) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    OptionRig rig(profile);
    // The exit row is the last one: six steps down among the seven pc98 rows, five among the six
    // ibm rows.
    settingstest::down(rig.keys, std::string(profile) == "pc98" ? 6 : 5);
    rig.keys.key(HostKey::enter);
    EXPECT_EQ(rig.run(), 0);
    // Leaving through the exit row must also close the window, not just return 0.
    EXPECT_EQ(ui::openWindows(), 0);
  }
}

TEST(OptionWindow, HelpPages) {
  OptionRig rig("pc98");
  rig.keys.key(HostKey::end);
  rig.keys.then([&] {
    // The window at column 30, row 7; lines at column 3.
    EXPECT_EQ(*rig.screen.find(u8"　[ ｘｘｘ ] の ｘｘｘ は現在の設定です。"), (ScreenPos{32, 9}));
    EXPECT_EQ(rig.screen.find(u8"行わなければ一時的な変更として扱われます。")->y, 20);
  });
  rig.keys.key(HostKey::escape);
  // Closing the help page leaves the cursor on the first row, so four steps reach the fifth pc98
  // row.
  settingstest::down(rig.keys, 4);  // show extension
  rig.keys.key(HostKey::enter).key(HostKey::end);
  rig.keys.then([&] {
    // The window at column 2, row 12: its lines at rows 14 and 16.
    EXPECT_EQ(*rig.screen.find(u8"[ す  る ]　再起動メニュ－に拡張子名を表示します。"), (ScreenPos{4, 14}));
    EXPECT_EQ(*rig.screen.find(u8"[ しない ]　再起動メニュ－に拡張子名を表示しません。"), (ScreenPos{4, 16}));
  });
  rig.keys.key(HostKey::escape);  // the page
  rig.keys.key(HostKey::escape);  // the value window
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(rig.run(), 0);
  // The value window was left with Esc, so the option keeps its 1.
  EXPECT_EQ(rig.copy[rec::SHOW_EXTENSION], 1);
}

}  // namespace
