// The mouse in the list menu and the message box, on the headless screen
// with scripted mouse reports: a click moves the bar, a second click on
// the bar's line within the double-click time chooses it, the wheel is the
// cursor keys without their damping, and a click on an answer button
// answers. Clicks anywhere else do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/key_codes.h"
#include "ui/dialog.h"
#include "ui/menu_window.h"
#include "ui/menu_window_layout.h"
#include "ui/window_mouse.h"
#include "ui/window_rig.h"

using platform::HostKey;
using platform::MouseButton;
using zztest::ALL_PROFILES;
using zztest::WindowRig;

namespace {

using namespace menutestlayout;

// Screen column of the lines, and the screen row of window row r.
constexpr int LINE_X = WX + 3;
constexpr int screenRow(int r) { return WY + r - 1; }

// On every profile: the PC-9800 adapter takes a key out of the BIOS when
// it peeks, the IBM BIOS leaves it there.
struct ListMouse : ::testing::TestWithParam<const char*> {
  ListMouse() : rig(GetParam()) {}

  std::unique_ptr<ProbeMenu> menu(int n) { return probeMenu(n); }
  int barRow() {
    for (int r = 2; r <= 9; ++r)
      if (rig.screen.attribute(WX + 1, screenRow(r)) == rig.reverseWhite()) return r;
    return 0;
  }
  std::string lineAt(int r) { return rig.screen.textAt(WX + 1, screenRow(r), 7); }
  // The probe sees the bar (and the draw count) before the next step.
  void expectBar(int row, ProbeMenu& m, int drawnSoFar = -1) {
    rig.keys.then([this, row, &m, drawnSoFar] {
      EXPECT_EQ(barRow(), row) << rig.screen.dump();
      if (drawnSoFar >= 0) {
        EXPECT_EQ(m.drawn, drawnSoFar);
      }
    });
  }

  WindowRig rig;
};

TEST_P(ListMouse, AClickMovesTheBarWithTheRedrawOfACursorKeyAndNeverChooses) {
  auto m = menu(6);
  // After the first drawing (6 lines), each move draws the two rows.
  expectBar(2, *m, 6);
  rig.keys.click(LINE_X, screenRow(5));
  expectBar(5, *m, 8);
  rig.keys.click(LINE_X + 20, screenRow(3));  // anywhere on the row
  expectBar(3, *m, 10);
  rig.keys.click(LINE_X, screenRow(3));  // long after the last: no double click
  expectBar(3, *m, 10);
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(m->run(), -1);
  // The hook saw the clicks as they came.
  EXPECT_EQ(m->kinds, (std::vector<uint16_t>{keyboard::EVENT_MOUSE, keyboard::EVENT_MOUSE, keyboard::EVENT_MOUSE,
                                             keyboard::EVENT_KEY}));
}

TEST_P(ListMouse, ASecondClickOnTheBarsLineWithinTheTimeChoosesIt) {
  auto m = menu(6);
  rig.keys.doubleClick(LINE_X, screenRow(4));
  EXPECT_EQ(m->run(), 103);
  EXPECT_EQ(m->chosenItem, m->selectableAt(4));
  // The RET it became went through the hook, after the first click.
  EXPECT_EQ(m->kinds, (std::vector<uint16_t>{keyboard::EVENT_MOUSE, keyboard::EVENT_MOUSE, keyboard::EVENT_KEY}));
}

TEST_P(ListMouse, ClicksTooSlowOrOnTwoLinesChooseNothing) {
  auto m = menu(6);
  const auto at = [&](int row, uint32_t after) {
    rig.keys.mouse({MouseButton::left, LINE_X, static_cast<int16_t>(screenRow(row)), rig.keys.mouseTime() + after});
  };
  rig.keys.click(LINE_X, screenRow(4));
  at(4, ui::DOUBLE_CLICK_MS + 1);  // too slow: the bar stays, and this one may begin a double click
  at(5, 100);                      // another line: the bar moves
  at(4, 100);                      // and back
  expectBar(4, *m);
  at(4, ui::DOUBLE_CLICK_MS);  // the second click of a double click at last
  EXPECT_EQ(m->run(), 103);
}

TEST_P(ListMouse, ClicksOffTheLinesOrWithOtherButtonsDoNothing) {
  auto m = menu(4);  // fitted: window rows 1-6, lines on rows 2-5
  const int drawnFirst = 4;
  expectBar(2, *m, drawnFirst);
  rig.keys
      .click(WX - 1, screenRow(3))   // left of the window
      .click(WX + WW, screenRow(3))  // right of it
      .click(LINE_X, screenRow(1))   // the top frame line
      .click(LINE_X, screenRow(6))   // the bottom frame line
      .click(LINE_X, screenRow(8))   // below the fitted window
      .click(LINE_X, screenRow(3), MouseButton::right)
      .click(LINE_X, screenRow(3), MouseButton::middle);
  expectBar(2, *m, drawnFirst);
  // A click off the lines between two clicks on one: no double click.
  rig.keys.click(LINE_X, screenRow(2));
  rig.keys.mouse({MouseButton::left, LINE_X, static_cast<int16_t>(screenRow(1)), rig.keys.mouseTime() + 50});
  rig.keys.mouse({MouseButton::left, LINE_X, static_cast<int16_t>(screenRow(2)), rig.keys.mouseTime() + 100});
  expectBar(2, *m, drawnFirst);
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(m->run(), -1);
}

TEST_P(ListMouse, AStaticLineTakesNoClick) {
  ui::MenuWindow m(WX, WY, WW, WH, ui::MENU_LAYOUT);
  m.addItem(new ui::MenuItem(0, 0, "ONE", 1));
  m.addItem(new ui::MenuItem(0, 0, "label", ui::ID_STATIC));
  m.addItem(new ui::MenuItem(0, 0, "THREE", 3));
  rig.keys.doubleClick(LINE_X, screenRow(3));
  rig.keys.then([&] { EXPECT_EQ(barRow(), 2); });
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(m.run(), -1);
}

TEST_P(ListMouse, TheWheelMovesOneLinePerNotchAsTheCursorKeysDo) {
  auto m = menu(10);
  rig.keys.wheel(LINE_X, screenRow(5), false, 8);  // the eighth notch scrolls, as the eighth ↓
  rig.keys.then([&] {
    EXPECT_EQ(barRow(), 9);
    EXPECT_EQ(lineAt(9), "Line 09");
  });
  rig.keys.wheel(LINE_X, screenRow(5), true, 8);
  rig.keys.then([&] {
    EXPECT_EQ(barRow(), 2);
    EXPECT_EQ(lineAt(2), "Line 01");
  });
  rig.keys.wheel(WX + WW + 2, screenRow(5), false, 2);  // not over the window
  rig.keys.then([&] { EXPECT_EQ(barRow(), 2); });
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(m->run(), -1);
}

// Three ↓ that arrive at once move one line (the damping drops the
// repeats); three notches that arrive at once move three.
TEST_P(ListMouse, TheDampingOfTheCursorKeysDropsNoNotch) {
  auto m = menu(8);
  auto& bios = rig.keys.bios();
  rig.keys.then([&] {
    for (int i = 0; i < 3; ++i) bios.press(platform::HostKeyStroke::of(HostKey::down));
  });
  rig.keys.then([&] { EXPECT_EQ(barRow(), 3); });
  rig.keys.then([&] {
    for (uint32_t i = 1; i <= 3; ++i) bios.pressMouse({MouseButton::wheelDown, LINE_X, screenRow(3), 5000 + i});
    bios.press(platform::HostKeyStroke::of(HostKey::down));  // after the notches: damped by the last one
  });
  rig.keys.then([&] { EXPECT_EQ(barRow(), 6); });
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(m->run(), -1);
}

TEST_P(ListMouse, KeysAndReportsAreTakenInTheOrderTheyCame) {
  auto m = menu(8);
  auto& bios = rig.keys.bios();
  // A click on row 6, then RET, arriving together: RET chooses row 6.
  rig.keys.then([&] {
    bios.pressMouse({MouseButton::left, LINE_X, screenRow(6), 100});
    bios.press(platform::HostKeyStroke::of(HostKey::enter));
  });
  EXPECT_EQ(m->run(), 105);
  // RET, then a click: RET chooses the line the bar was on.
  auto again = menu(8);
  rig.keys.then([&] {
    bios.press(platform::HostKeyStroke::of(HostKey::enter));
    bios.pressMouse({MouseButton::left, LINE_X, screenRow(6), 200});
  });
  EXPECT_EQ(again->run(), 101);
  // A click, RET and a click: the first click's line is chosen.
  auto third = menu(8);
  rig.keys.then([&] {
    bios.pressMouse({MouseButton::left, LINE_X, screenRow(3), 300});
    bios.press(platform::HostKeyStroke::of(HostKey::enter));
    bios.pressMouse({MouseButton::left, LINE_X, screenRow(7), 400});
  });
  EXPECT_EQ(third->run(), 102);
  // The click a menu left is taken (and dropped) by the next poll.
  ui::DialogMSG box(21, 8, 40, 7);
  box.addYesNo(5, 1);
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(box.run(), -1);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ListMouse, ::testing::ValuesIn(ALL_PROFILES));

// --- the message box --------------------------------------------------------------------------

// The box of the dialog tests: は　い at screen columns 33-38, いいえ at
// 43-48, both on screen row 12.
constexpr int YES_X = 33, NO_X = 43, BUTTON_Y = 12;

TEST(MessageBoxMouse, AClickOnAButtonAnswersWithIt) {
  struct Case {
    int x, y;
    int16_t yesIsDefault;
    int16_t result;
  } cases[] = {
      {YES_X, BUTTON_Y, 0, 1},
      {YES_X + 5, BUTTON_Y, 0, 1},
      {NO_X, BUTTON_Y, 1, 0},
      {NO_X + 5, BUTTON_Y, 1, 0},
  };
  for (const char* profile : {"pc98", "ibm"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(profile) + " at " + std::to_string(c.x));
      WindowRig rig(profile);
      ui::DialogMSG box(21, 8, 40, 7, 0, 3);
      box.addItem(new ui::MenuItem(3, 2, "QUESTION", ui::ID_STATIC));
      box.addYesNo(5, c.yesIsDefault);
      rig.keys.click(c.x, c.y);
      EXPECT_EQ(box.run(), c.result);
    }
  }
}

TEST(MessageBoxMouse, ClicksBesideTheButtonsDoNothing) {
  WindowRig rig("pc98");
  ui::DialogMSG box(21, 8, 40, 7, 0, 3);
  box.addItem(new ui::MenuItem(3, 2, "QUESTION", ui::ID_STATIC));
  box.addYesNo(5, 1);
  for (auto [x, y] : {std::pair{YES_X - 1, BUTTON_Y},
                      {YES_X + 6, BUTTON_Y},
                      {NO_X + 6, BUTTON_Y},
                      {YES_X, BUTTON_Y - 1},
                      {23, 9},
                      {5, 5}})
    rig.keys.click(x, y);
  rig.keys.wheel(YES_X, BUTTON_Y, false);
  rig.keys.then([&] { EXPECT_EQ(box.currentId, ui::ID_YES); });
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(box.run(), -1);
  EXPECT_EQ(rig.keys.remaining(), 0u);
}

}  // namespace
