// The list menu on the headless screen, driven by a scripted keyboard:
// cursor movement, scrolling and its marks, paging, wrapping, the results
// and what each move redraws.
#include "ui/menu_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "keyboard/key_codes.h"
#include "ui/menu_window_layout.h"
#include "ui/window_rig.h"

using platform::HostKey;
using platform::HOST_SHIFT;
using zztest::utf8;
using zztest::WindowRig;

namespace {

using namespace menutestlayout;

// Runs a menu on the headless screen and reads the outcome back from the cells. Keys are queued
// first and taken while run() polls, so a test queues its moves, ends them with a key that leaves
// the loop, and then looks at the screen. The row helpers count window rows from 1, with the top
// frame as row 1.
class MenuWindowTest : public ::testing::Test {
 protected:
  explicit MenuWindowTest(const char* profile = "pc98") : rig(profile) {}

  std::unique_ptr<ProbeMenu> menu(int n, uint16_t flags = ui::MENU_LAYOUT, int16_t h = WH) {
    return probeMenu(n, flags, h);
  }

  // Screen text at the start of window row r, and whether the bar is there.
  std::string lineAt(int r) { return rig.screen.textAt(WX + 1, WY + r - 1, 7); }
  // Looks at the first column inside the frame only. Window row 2 is screen row 3 + 2 - 1 = 4.
  bool barAt(int r) { return rig.screen.attribute(WX + 1, WY + r - 1) == rig.reverseWhite(); }
  // The eight visible lines, "Line 03" shown as 3.
  std::vector<int> shown() {
    std::vector<int> v;
    for (int r = 2; r <= 9; ++r) v.push_back(std::atoi(lineAt(r).c_str() + 5));
    return v;
  }
  // The eight numbers a full window shows from a given line: range(3) is 3 to 10.
  std::vector<int> range(int from) {
    std::vector<int> v;
    for (int i = 0; i < 8; ++i) v.push_back(from + i);
    return v;
  }
  // Returns 0 when no row has the bar, and fails the test when more than one has it, which would
  // mean the old row was not redrawn after a move.
  int barRow() {
    int found = 0;
    for (int r = 2; r <= 9; ++r) {
      if (barAt(r)) {
        EXPECT_EQ(found, 0) << "two bars";
        found = r;
      }
    }
    return found;
  }
  // The corner marks: "^" / "v" in red, or the frame corner in the
  // window's own colour.
  bool markAbove() { return mark(WY, '^'); }
  // The bottom corner is on screen row 3 + 10 - 1 = 12. This holds for a window of the full height
  // WH; run() makes the window lower when the lines are few.
  bool markBelow() { return mark(WY + WH - 1, 'v'); }
  bool mark(int y, char c) {
    const platform::Cell& cell = rig.screen.cell(WX, y);
    uint16_t red = ui::consoleAttribute(rig.machine.profile(), ui::COLOUR_RED, WINDOW_STYLE);
    uint16_t own = ui::consoleAttribute(rig.machine.profile(), WINDOW_COLOUR, WINDOW_STYLE);
    // The kind is checked too, because one half of a double-width character may hold the same byte
    // as the mark.
    if (cell.byte == static_cast<uint8_t>(c) && cell.kind == platform::CellKind::single) {
      EXPECT_EQ(cell.attribute, red);
      return true;
    }
    // Without a mark the corner must be back in the window's colour; a frame corner still in red
    // fails here.
    EXPECT_EQ(cell.attribute, own) << "corner at row " << y;
    return false;
  }

  // What each key cost: drawItem calls and console rows changed between
  // the moment the menu saw the key and the moment it saw the next one.
  struct Seen {
    // The state just before the key acts: its code, the drawItem calls so far, and a version
    // number for each console row, row 1 at index 0.
    uint16_t code;
    int drawn;
    std::vector<uint64_t> versions;
  };
  // Sets the menu's key hook to take a snapshot and let the key through by returning 0. The hook
  // refers to the menu and to this fixture, so both must outlive the run. seen is not emptied
  // between runs: key indexes go on counting through a second run of the same menu.
  void watch(ProbeMenu& m) {
    m.onKey = [this, &m](keyboard::InputEvent& e) {
      std::vector<uint64_t> v;
      for (int y = 1; y <= rig.con().rows(); ++y) v.push_back(rig.con().changes().rowVersion(y));
      seen.push_back(Seen{e.code, m.drawn, v});
      return int16_t{0};
    };
  }
  // The cost of a key is the difference between its snapshot and the next one, so another key must
  // follow it. The closing Esc or Enter provides that; asking for the last key makes at() throw.
  int drawnFor(size_t key) { return seen.at(key + 1).drawn - seen.at(key).drawn; }
  // Counts the rows whose version moved on, which also catches rows changed by a scroll without
  // any drawItem call.
  int rowsChangedFor(size_t key) {
    int n = 0;
    for (size_t y = 0; y < seen.at(key).versions.size(); ++y) n += seen[key].versions[y] != seen[key + 1].versions[y];
    return n;
  }

  void press(HostKey k, int times = 1, uint8_t mods = 0) {
    for (int i = 0; i < times; ++i) rig.keys.key(k, mods);
  }
  // The check for leftover keys matters because -1 alone does not prove that Esc ended the run: an
  // earlier key may have ended it with the same result.
  int16_t runUntilEsc(ProbeMenu& m) {
    rig.keys.key(HostKey::escape);
    int16_t r = m.run();
    EXPECT_EQ(rig.keys.remaining(), 0u);
    return r;
  }

  WindowRig rig;
  std::vector<Seen> seen;
};

// --- layout ---------------------------------------------------------------------------

TEST_F(MenuWindowTest, LayoutPutsLinesOnePerRowAtTheInnerWidth) {
  ui::MenuWindow m(WX, WY, WW, 20, ui::MENU_LAYOUT);
  // The places given here are ignored under MENU_LAYOUT: lines go to column 2, on rows from 2
  // down. The width becomes the inside of the frame, 30 - 2 = 28, so short texts are padded and
  // long ones cut.
  m.addItem(new ui::MenuItem(9, 9, "AB", 1));
  m.addItem(new ui::MenuItem(9, 9, "a text far longer than the inside of the window", 2));
  base::UI_LIST sources;
  sources.add(new ui::MenuItem(5, 5, "narrow", 3, 10));
  sources.add(new ui::MenuItem(5, 5, "wide one", 4, 40));
  // Copies are laid out below the lines already there. The width of 40 is cut to 28, while 10
  // stays as it is.
  m.addCopies(sources);
  struct Want {
    int16_t x, y, width;
    std::string text;
  } want[] = {
      {2, 2, 28, "AB" + std::string(26, ' ')},
      {2, 3, 28, "a text far longer than the i"},
      {2, 4, 10, "narrow    "},  // a copy narrower than the inside keeps its width
      {2, 5, 28, "wide one" + std::string(20, ' ')},
  };
  ASSERT_EQ(m.items.count(), 4);
  for (int i = 0; i < 4; ++i) {
    ui::MenuItem* item = m.itemAt(static_cast<int16_t>(i));
    EXPECT_EQ(item->x, want[i].x) << i;
    EXPECT_EQ(item->y, want[i].y) << i;
    EXPECT_EQ(item->width, want[i].width) << i;
    EXPECT_EQ(std::string(item->text()), want[i].text) << i;
  }
  EXPECT_EQ(m.itemAt(2)->id, 3);
}

TEST_F(MenuWindowTest, WithoutLayoutItemsKeepTheirPlaceAndWidth) {
  ui::MenuWindow m(WX, WY, WW, WH, 0);
  m.addItem(new ui::MenuItem(4, 7, "AB", 1));
  base::UI_LIST sources;
  sources.add(new ui::MenuItem(5, 3, "wide one", 4, 40));
  m.addCopies(sources);
  // The width comes from the text here, two columns for "AB". The copy keeps its 40 columns
  // although the inside has 28.
  EXPECT_EQ((std::vector<int>{m.itemAt(0)->x, m.itemAt(0)->y, m.itemAt(0)->width}), (std::vector<int>{4, 7, 2}));
  EXPECT_EQ((std::vector<int>{m.itemAt(1)->x, m.itemAt(1)->y, m.itemAt(1)->width}), (std::vector<int>{5, 3, 40}));
}

TEST_F(MenuWindowTest, RunShrinksTheHeightToTheLinesButNeverGrowsIt) {
  auto three = menu(3, ui::MENU_LAYOUT, 20);
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(three->run(), -1);
  // Three lines and two frame rows. The bottom frame is then on screen row WY + 4, and the row
  // below it must have been left blank.
  EXPECT_EQ(three->height, 5);
  EXPECT_EQ(rig.screen.textAt(WX + 1, WY + 4, 1), utf8(u8"─"));  // the bottom frame line
  EXPECT_EQ(rig.screen.textAt(WX + 1, WY + 5, 3), "   ");

  auto many = menu(12, ui::MENU_LAYOUT, WH);
  rig.keys.key(HostKey::escape);
  many->run();
  // Twelve lines would need 14 rows, but the height given is the upper limit, and the other lines
  // are reached by scrolling.
  EXPECT_EQ(many->height, WH);
}

// --- moving by lines --------------------------------------------------------------------

TEST_F(MenuWindowTest, TenLinesInEightRowsScrollOnTheEighthDown) {
  auto m = menu(10);
  watch(*m);
  press(HostKey::down, 8);
  runUntilEsc(*m);
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_EQ(shown(), range(2));
  EXPECT_EQ(barRow(), 9);
  EXPECT_EQ(lineAt(9), "Line 09");
  EXPECT_TRUE(markAbove());
  EXPECT_TRUE(markBelow());  // line 10 is still below
  // The rectangle scroll moved the other rows: only the two rows concerned
  // were drawn again.
  EXPECT_EQ(drawnFor(7), 2);
  for (size_t k = 0; k < 7; ++k) EXPECT_EQ(drawnFor(k), 2) << "down " << k + 1;
}

TEST_F(MenuWindowTest, FreshMenuShowsOnlyTheMarkBelow) {
  auto m = menu(10);
  runUntilEsc(*m);
  EXPECT_EQ(shown(), range(1));
  EXPECT_EQ(barRow(), 2);
  EXPECT_FALSE(markAbove());
  EXPECT_TRUE(markBelow());
  EXPECT_EQ(rig.screen.textAt(WX, WY, 1), utf8(u8"┌"));
}

TEST_F(MenuWindowTest, MovingOneLineRedrawsTwoRows) {
  auto m = menu(10);
  watch(*m);
  press(HostKey::down);
  press(HostKey::up);
  runUntilEsc(*m);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(drawnFor(k), 2) << k;
    // The line the bar leaves and the line it enters; a change in any other row, the frame
    // included, would raise the count.
    EXPECT_EQ(rowsChangedFor(k), 2) << k;
  }
  EXPECT_EQ(barRow(), 2);
}

TEST_F(MenuWindowTest, UpAtTheTopScrollsHiddenLinesBackOneAtATime) {
  auto m = menu(10);
  watch(*m);
  press(HostKey::down, 9);  // line 10 at the bottom row
  press(HostKey::up, 7);    // the bar back on the top row, line 03
  press(HostKey::up);       // scrolls: line 02 comes in
  runUntilEsc(*m);
  EXPECT_EQ(shown(), range(2));
  EXPECT_EQ(barRow(), 2);
  EXPECT_TRUE(markAbove());
  EXPECT_TRUE(markBelow());
  // Key 16 is the last up, after nine downs and seven ups. The scroll moves the other rows, so two
  // lines are drawn: the one coming in and the one losing the bar.
  EXPECT_EQ(drawnFor(16), 2);
}

TEST_F(MenuWindowTest, DownSkipsRowsWithoutASelectableLine) {
  // Flags of 0 keep the lines where they are placed: row 3 holds a static line and row 4 nothing,
  // so one down must go from row 2 to row 5.
  auto m = std::make_unique<ProbeMenu>(WX, WY, WW, WH, 0, WINDOW_STYLE, WINDOW_COLOUR);
  m->addItem(new ui::MenuItem(2, 2, "Line 01", 1));
  m->addItem(new ui::MenuItem(2, 3, "-------", ui::ID_STATIC));
  m->addItem(new ui::MenuItem(2, 5, "Line 05", 5));
  press(HostKey::down);
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(m->run(), 5);
  EXPECT_EQ(m->chosenItem, m->findById(5));
  EXPECT_EQ(barRow(), 5);
}

TEST_F(MenuWindowTest, WithoutWrapTheEndsStay) {
  auto m = menu(10);
  watch(*m);
  press(HostKey::up);
  press(HostKey::down, 9);
  press(HostKey::down);
  runUntilEsc(*m);
  EXPECT_EQ(rowsChangedFor(0), 0);  // up on the first line
  EXPECT_EQ(drawnFor(0), 0);
  EXPECT_EQ(rowsChangedFor(10), 0);  // down on the last line
  EXPECT_EQ(shown(), range(3));
  EXPECT_EQ(barRow(), 9);
}

TEST_F(MenuWindowTest, WrapBringsTheOtherEndIntoView) {
  auto m = menu(10, ui::MENU_LAYOUT | ui::MENU_WRAP);
  press(HostKey::down, 9);
  press(HostKey::down);  // past the last line: the first line on the top row
  rig.keys.key(HostKey::escape);
  m->run();
  EXPECT_EQ(shown(), range(1));
  EXPECT_EQ(barRow(), 2);
  EXPECT_FALSE(markAbove());

  // This second run goes on from the first line, where the wrap left the bar.
  press(HostKey::up);  // before the first line: the last line on the bottom row
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(m->run(), 110);
  EXPECT_EQ(shown(), range(3));
  EXPECT_EQ(barRow(), 9);
  EXPECT_FALSE(markBelow());
}

TEST_F(MenuWindowTest, WrapInAMenuThatFitsOnlyMovesTheCursor) {
  auto m = menu(4, ui::MENU_LAYOUT | ui::MENU_WRAP);
  watch(*m);
  press(HostKey::up);
  press(HostKey::down);
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(m->run(), 101);
  EXPECT_EQ(drawnFor(0), 2);  // no lines moved: the two rows only
  EXPECT_EQ(drawnFor(1), 2);
}

TEST_F(MenuWindowTest, KeysQueuedByAutoRepeatAreDropped) {
  auto m = menu(10);
  // Five downs already waiting: the first moves, the damping eats the rest.
  for (int i = 0; i < 5; ++i) rig.keys.bios().press(platform::HostKeyStroke::of(HostKey::down));
  runUntilEsc(*m);
  // One move from row 2. The five strokes went straight into the BIOS queue, so they were all
  // waiting at the first read, unlike scripted keys, which come one at a time.
  EXPECT_EQ(barRow(), 3);
}

// What auto-repeat queues is the same key; another key typed behind it
// (Down Enter in one read) still acts.
TEST_F(MenuWindowTest, AnotherKeyQueuedBehindACursorKeyIsKept) {
  auto m = menu(10);
  for (int i = 0; i < 2; ++i) rig.keys.bios().press(platform::HostKeyStroke::of(HostKey::down));
  rig.keys.bios().press(platform::HostKeyStroke::of(HostKey::enter));
  rig.keys.bios().press(platform::HostKeyStroke::of(HostKey::down));
  EXPECT_EQ(m->run(), 102);
  EXPECT_EQ(rig.keys.bios().hasPendingInput(), true);  // the Down after Enter is the next reader's
}

// --- jumps and pages ----------------------------------------------------------------------

TEST_F(MenuWindowTest, ShiftDownJumpsToTheBottomRowThenPagesForward) {
  auto m = menu(10);
  watch(*m);
  press(HostKey::down, 1, HOST_SHIFT);
  rig.keys.key(HostKey::escape);
  m->run();
  EXPECT_EQ(shown(), range(1));
  EXPECT_EQ(barRow(), 9);
  EXPECT_EQ(drawnFor(0), 2);

  press(HostKey::down, 1, HOST_SHIFT);
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(m->run(), 110);
  EXPECT_EQ(shown(), range(3));
  EXPECT_EQ(barRow(), 9);
}

TEST_F(MenuWindowTest, ShiftUpJumpsToTheTopRowThenPagesBack) {
  auto m = menu(10);
  press(HostKey::down, 9);
  press(HostKey::down, 4);  // stays on line 10
  press(HostKey::up, 1, HOST_SHIFT);
  rig.keys.key(HostKey::escape);
  m->run();
  EXPECT_EQ(shown(), range(3));
  EXPECT_EQ(barRow(), 2);
  press(HostKey::up, 1, HOST_SHIFT);
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(m->run(), 101);
  EXPECT_EQ(shown(), range(1));
}

TEST_F(MenuWindowTest, RollUpAndRollDownPageWithTheCursorRowKept) {
  auto m = menu(10);
  watch(*m);
  press(HostKey::down, 3);
  press(HostKey::pageDown);  // ROLL UP: the two hidden lines come in
  rig.keys.key(HostKey::escape);
  m->run();
  EXPECT_EQ(shown(), range(3));
  EXPECT_EQ(barRow(), 5);
  EXPECT_TRUE(markAbove());
  EXPECT_FALSE(markBelow());
  EXPECT_GE(drawnFor(3), 8);  // everything drawn again

  press(HostKey::pageUp);  // ROLL DOWN: back
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(m->run(), 104);
  EXPECT_EQ(shown(), range(1));
  EXPECT_EQ(barRow(), 5);
  EXPECT_FALSE(markAbove());
  EXPECT_TRUE(markBelow());
}

TEST_F(MenuWindowTest, PagingMovesAtMostAWindowHeight) {
  auto m = menu(30);
  press(HostKey::pageDown, 2);
  rig.keys.key(HostKey::escape);
  m->run();
  // Two full pages of eight: 1 + 16 = 17.
  EXPECT_EQ(shown(), range(17));
  press(HostKey::pageDown, 3);  // the last page stops at line 30
  rig.keys.key(HostKey::escape);
  m->run();
  // A third full page would start at 25 and leave empty rows. It stops at 23, because 23 + 7 = 30
  // is the last line, and further pages change nothing.
  EXPECT_EQ(shown(), range(23));
  press(HostKey::pageUp);
  rig.keys.key(HostKey::escape);
  m->run();
  // Back by a full page from where the view stands, 23 - 8 = 15, not to the 17 shown earlier.
  EXPECT_EQ(shown(), range(15));
}

TEST_F(MenuWindowTest, PagingAMenuThatFitsMovesNothing) {
  auto m = menu(5);
  watch(*m);
  press(HostKey::pageDown);
  press(HostKey::pageUp);
  runUntilEsc(*m);
  EXPECT_EQ(rowsChangedFor(0), 0);
  EXPECT_EQ(rowsChangedFor(1), 0);
}

TEST_F(MenuWindowTest, HomeClrGoesBackToTheFirstLine) {
  auto m = menu(30);
  press(HostKey::pageDown, 2);
  press(HostKey::down, 4);
  press(HostKey::home);
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(m->run(), 101);
  EXPECT_EQ(shown(), range(1));
  EXPECT_EQ(barRow(), 2);
  EXPECT_FALSE(markAbove());
}

TEST_F(MenuWindowTest, InitialIdTwoPagesBelowPagesUntilItIsVisible) {
  auto m = menu(30);
  m->initialId = 120;  // line 20, window row 21
  watch(*m);
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(m->run(), 120);
  EXPECT_EQ(shown(), range(17));
  EXPECT_EQ(lineAt(5), "Line 20");
  EXPECT_EQ(barRow(), 5);
  EXPECT_EQ(m->initialId, 120);  // left as it was
}

TEST_F(MenuWindowTest, InitialIdThatMatchesNothingLeavesTheCursorOnTheFirstLine) {
  auto m = menu(10);
  m->initialId = 999;
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(m->run(), 101);
}

TEST_F(MenuWindowTest, ASecondRunPutsTheCursorBackOnTheSameRow) {
  auto m = menu(10);
  press(HostKey::down, 2);
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(m->run(), -1);
  EXPECT_EQ(m->chosenItem, nullptr);
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(m->run(), 103);
  EXPECT_EQ(barRow(), 4);
}

// --- results ----------------------------------------------------------------------------------

TEST_F(MenuWindowTest, RetOnAStaticRowReturnsMinusOne) {
  auto m = std::make_unique<ProbeMenu>(WX, WY, WW, WH, 0, WINDOW_STYLE, WINDOW_COLOUR);
  m->addItem(new ui::MenuItem(2, 2, "Line 01", 1));
  m->addItem(new ui::MenuItem(2, 3, "static ", ui::ID_STATIC));
  // currentId holds a window row, not an item id; row 3 is the static line.
  m->currentId = 3;
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(m->run(), -1);
  EXPECT_EQ(m->chosenItem, nullptr);
  EXPECT_FALSE(barAt(3));
  EXPECT_FALSE(barAt(2));
}

TEST_F(MenuWindowTest, AMenuWithoutSelectableLinesIgnoresMovesAndRet) {
  auto m = std::make_unique<ProbeMenu>(WX, WY, WW, WH, ui::MENU_LAYOUT, WINDOW_STYLE, WINDOW_COLOUR);
  // All twelve lines are static, so the cursor finds no row to stand on and currentId ends as -1,
  // even though four lines are out of view.
  for (int i = 1; i <= 12; ++i) m->addItem(new ui::MenuItem(0, 0, lineText(i).c_str(), ui::ID_STATIC));
  rig.keys.key(HostKey::enter);
  press(HostKey::down, 9);
  press(HostKey::pageDown);
  rig.keys.key(HostKey::enter);
  // Enter on a static row would also give -1. That all keys are used up, which runUntilEsc checks,
  // shows that neither Enter ended the run.
  EXPECT_EQ(runUntilEsc(*m), -1);
  EXPECT_EQ(m->currentId, -1);
  EXPECT_EQ(shown(), range(1));
  EXPECT_EQ(barRow(), 0);
  EXPECT_EQ(rig.screen.textAt(WX, WY + WH - 1, 1), utf8(u8"└"));  // no marks without selectable lines
}

TEST_F(MenuWindowTest, TheHookDecidesBeforeTheKeys) {
  struct Case {
    int16_t answer;
    int16_t result;
    bool chosen;
  } cases[] = {
      {ui::FILTER_ACCEPT, 102, true},  // the current line is chosen
      {ui::FILTER_CANCEL, -1, false},
      {-7, -7, false},  // below -2: returned as it is
      {1, 103, true},   // handled: the key is ignored, RET follows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    auto m = menu(5);
    press(HostKey::down);
    rig.keys.type("x");
    if (c.answer > 0) {
      press(HostKey::down);
      rig.keys.key(HostKey::enter);
    }
    // The low byte of the code holds the character. Down and Enter get 0 and are handled as usual.
    m->onKey = [&c](keyboard::InputEvent& e) { return (e.code & 0xFF) == 'x' ? c.answer : int16_t{0}; };
    EXPECT_EQ(m->run(), c.result);
    EXPECT_EQ(rig.keys.remaining(), 0u);
    EXPECT_EQ(m->chosenItem != nullptr, c.chosen);
    if (c.chosen) {
      EXPECT_EQ(m->chosenItem->id, c.result);
    }
  }
}

TEST_F(MenuWindowTest, HelpCallsTheCallback) {
  // Static, so that the lambda needs no capture and can be passed as a plain function. It keeps
  // its value when the test is repeated in one process, hence the reset on the next line.
  static int calls;
  calls = 0;
  ProbeMenu m(WX, WY, WW, WH, ui::MENU_LAYOUT, 0, 2, [] { ++calls; });
  m.addItem(new ui::MenuItem(0, 0, "Line 01", 1));
  press(HostKey::end);
  runUntilEsc(m);
  EXPECT_EQ(calls, 1);
}

class MenuWindowIbmTest : public MenuWindowTest {
 protected:
  MenuWindowIbmTest() : MenuWindowTest("ibm") {}
};

TEST_F(MenuWindowIbmTest, ACarriageReturnWithAnyScanCodeIsRet) {
  // The low byte is 0x0D in all three codes and the high byte differs: 0x1C, 0xE0 and 0x32. A
  // comparison of the whole code would accept one of them at most.
  for (uint16_t code : {uint16_t{0x1C0D}, uint16_t{0xE00D}, uint16_t{0x320D}}) {
    SCOPED_TRACE(code);
    auto m = menu(5);
    press(HostKey::down);
    rig.keys.ibm(code);
    EXPECT_EQ(m->run(), 102);
  }
}

TEST_F(MenuWindowIbmTest, ScrollMarksUseTheFrameCornersOfTheProfile) {
  auto m = menu(10);
  press(HostKey::down, 8);
  runUntilEsc(*m);
  EXPECT_TRUE(markAbove());
  EXPECT_TRUE(markBelow());
  press(HostKey::down);
  press(HostKey::home);
  runUntilEsc(*m);
  EXPECT_FALSE(markAbove());
  EXPECT_EQ(rig.screen.cell(WX, WY).byte, 0x01);  // the IBM corner code
}

}  // namespace
