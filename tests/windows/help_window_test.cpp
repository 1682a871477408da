// Help pages on the headless screen: paging with the cursor and ROLL
// keys, closing with any other key, the option value page.
#include "windows/help_pages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "filer/filer_help.h"
#include "keyboard/key_codes.h"
#include "ui/menu_window.h"
#include "ui/window_rig.h"

using platform::HostKey;
using zztest::WindowRig;

namespace {

// The two-digit number keeps the text seven characters wide for 1 to 99, which is the width
// shownOn reads back.
std::string helpText(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Help %02d", n);
  return buf;
}

// The restart menu's page with 22 numbered lines: line i at column 3, row
// i + 2 of a 22-row window at column 2, row 2.
ui::HelpPage restartPage() {
  ui::HelpPage page = windows::restartMenuHelpPage();
  for (int i = 0; i < 22; ++i) page.line(3, static_cast<int16_t>(i + 2), helpText(i + 1));
  return page;
}

class HelpWindowTest : public ::testing::Test {
 protected:
  // The profile is fixed when the rig is built, so a test on another machine needs a derived
  // fixture that passes its name here.
  explicit HelpWindowTest(const char* profile = "pc98") : rig(profile) {}

  // The numbers of the lines on screen rows from..to (column 4).
  std::vector<int> shownOn(int from, int to) {
    std::vector<int> v;
    for (int y = from; y <= to; ++y) {
      std::string t = rig.screen.textAt(4, y, 7);
      // A row that doesn't begin with "Help " yields 0, so a blank or overwritten row shows up in
      // the comparison. "Help 03" is parsed from index 5 and gives 3.
      v.push_back(t.rfind("Help ", 0) == 0 ? std::atoi(t.c_str() + 5) : 0);
    }
    return v;
  }
  // Both ends are included: numbers(3, 22) holds twenty values.
  static std::vector<int> numbers(int from, int to) {
    std::vector<int> v;
    for (int n = from; n <= to; ++n) v.push_back(n);
    return v;
  }
  uint16_t attr(int16_t colour, int16_t style = 0) {
    return ui::consoleAttribute(rig.machine.profile(), colour, style);
  }
  // Keys already queued are read before k, so a test queues its paging keys first and passes the
  // closing key here. If the window closed too early, unread keys would remain and fail the check.
  // The window stays drawn after run returns, which lets the tests inspect the screen afterwards.
  int16_t runWith(ui::MenuWindow& w, HostKey k) {
    rig.keys.key(k);
    int16_t r = w.run();
    EXPECT_EQ(rig.keys.remaining(), 0u);
    return r;
  }

  WindowRig rig;
};

TEST_F(HelpWindowTest, RestartPageShowsTwentyLinesAndPagesToTheLastTwo) {
  struct Keys {
    HostKey forward, back;
  } pairs[] = {{HostKey::down, HostKey::up}, {HostKey::pageDown, HostKey::pageUp}};
  for (const Keys& k : pairs) {
    auto w = ui::makeHelpWindow(restartPage());
    EXPECT_EQ(w->height, 22);
    runWith(*w, HostKey::escape);
    EXPECT_EQ(shownOn(3, 22), numbers(1, 20));
    EXPECT_EQ(rig.screen.cell(2, 2).byte, 0x9C);  // the graphic frame corner: nothing above
    // The scroll mark takes the place of the frame's left corner: 'v' at the bottom while lines
    // remain below, '^' at the top while lines remain above. The bottom row is 2 + 22 - 1 = 23.
    EXPECT_EQ(rig.screen.cell(2, 23).byte, 'v');
    EXPECT_EQ(rig.screen.attribute(2, 23), attr(ui::COLOUR_RED));

    rig.keys.key(k.forward);
    runWith(*w, HostKey::escape);
    EXPECT_EQ(shownOn(3, 22), numbers(3, 22));
    EXPECT_EQ(rig.screen.cell(2, 2).byte, '^');
    EXPECT_EQ(rig.screen.cell(2, 23).byte, 0x9E);

    rig.keys.key(k.forward);  // nothing more below
    rig.keys.key(k.back);
    runWith(*w, HostKey::escape);
    EXPECT_EQ(shownOn(3, 22), numbers(1, 20));
  }
}

TEST_F(HelpWindowTest, NoLineIsHighlightedAndTheCursorIsHidden) {
  auto w = ui::makeHelpWindow(restartPage());
  ui::cursorOn();  // as a form under the page leaves it
  // Without a visible cursor beforehand, the final check would pass even if the page never hid it.
  ASSERT_TRUE(rig.con().cursorVisible());
  runWith(*w, HostKey::escape);
  for (int y = 3; y <= 22; ++y) EXPECT_EQ(rig.screen.attribute(4, y), attr(ui::COLOUR_WHITE)) << y;
  EXPECT_EQ(rig.screen.attribute(3, 2), attr(ui::HELP_COLOUR));  // the frame in yellow
  EXPECT_FALSE(rig.con().cursorVisible());
}

TEST_F(HelpWindowTest, AnyOtherKeyClosesThePageAndLeavesTheWindowUnderIt) {
  ui::MenuWindow under(5, 4, 40, 12, ui::MENU_LAYOUT, 0, 2);
  for (int i = 1; i <= 5; ++i) under.addItem(new ui::MenuItem(0, 0, helpText(i).c_str(), static_cast<int16_t>(i)));
  // This run draws the lower window and leaves it on screen, so the snapshot holds what the help
  // page must restore.
  runWith(under, HostKey::escape);
  const auto before = rig.cells();
  // The list includes end, the key that opens help from the option window; on an open page it
  // closes like the others.
  for (HostKey k : {HostKey::escape, HostKey::enter, HostKey::end, HostKey::left, HostKey::home, HostKey::f1}) {
    rig.keys.key(k);
    ui::showHelp(restartPage());
    EXPECT_EQ(rig.keys.remaining(), 0u);
    EXPECT_TRUE(rig.cells() == before) << "key " << static_cast<int>(k);
  }
  rig.keys.type("a");
  ui::showHelp(restartPage());
  EXPECT_EQ(rig.keys.remaining(), 0u);
}

TEST_F(HelpWindowTest, APageThatFitsDoesNotMove) {
  ui::HelpPage page = windows::settingsMenuHelpPage();
  // The window is 11 rows high, so rows 2 to 10 are inside the frame and row 9 still fits.
  for (int16_t row : {3, 5, 7, 8, 9}) page.line(3, row, helpText(row));
  auto w = ui::makeHelpWindow(page);
  runWith(*w, HostKey::escape);
  const auto first = rig.cells();
  // Ignored paging keys must not close the page either: that would leave escape unread and fail
  // the check in runWith.
  rig.keys.key(HostKey::down).key(HostKey::pageDown).key(HostKey::up);
  runWith(*w, HostKey::escape);
  EXPECT_TRUE(rig.cells() == first);
  EXPECT_EQ(rig.screen.textAt(4, 6 + 2, 7), "Help 03");
}

TEST_F(HelpWindowTest, OptionValuePageLeavesOutAnEmptyLine) {
  auto w = ui::makeHelpWindow(windows::optionValueHelpPage("", "Second line"));
  ASSERT_EQ(w->items.count(), 1);
  EXPECT_EQ(w->itemAt(0)->id, ui::ID_STATIC);
  // The second line keeps row 5 when the first is left out. With the window at row 12 that is
  // screen row 12 + 5 - 1 = 16, and row 14, where the first line would stand, stays blank.
  EXPECT_EQ(w->itemAt(0)->y, 5);
  rig.keys.key(HostKey::down);  // pages nothing: the lines take no cursor
  runWith(*w, HostKey::escape);
  EXPECT_EQ(rig.screen.textAt(4, 16, 11), "Second line");
  EXPECT_EQ(rig.screen.textAt(4, 14, 11), std::string(11, ' '));
  EXPECT_EQ(rig.screen.cell(2, 12).byte, 0x9C);
  EXPECT_EQ(rig.screen.cell(2, 18).byte, 0x9E);

  auto both = ui::makeHelpWindow(windows::optionValueHelpPage("First", "Second"));
  EXPECT_EQ(both->items.count(), 2);
}

TEST_F(HelpWindowTest, PageFramesFollowTheWindowRows) {
  struct Want {
    ui::HelpPage page;
    int16_t x, y, w, h;
  } want[] = {
      {windows::restartMenuHelpPage(), 2, 2, 78, 22},  {windows::menuFileHelpPage(), 2, 2, 78, 22},
      {windows::settingsMenuHelpPage(), 2, 6, 78, 11}, {windows::environmentHelpPage(), 2, 2, 78, 22},
      {windows::optionsHelpPage(), 30, 7, 48, 16},     {windows::editorHelpPage(), 11, 12, 60, 8},
      {filer::filerHelpPage(), 2, 2, 78, 8},
  };
  for (const Want& x : want) {
    // Comparing whole vectors makes a failure print all four numbers of the frame.
    EXPECT_EQ((std::vector<int>{x.page.x, x.page.y, x.page.width, x.page.height}),
              (std::vector<int>{x.x, x.y, x.w, x.h}));
  }
  // The texts go on successive rows from the given one: "one" on row 3, "two" on row 4.
  ui::HelpPage editor = windows::editorHelpPage().column(4, 3, {"one", "two"});
  ASSERT_EQ(editor.lines.size(), 2u);
  EXPECT_EQ(editor.lines[1].y, 4);
  EXPECT_EQ(editor.lines[1].text, "two");
}

class HelpWindowIbmTest : public HelpWindowTest {
 protected:
  // TEST_F builds its fixture without arguments, so the profile has to be set in this constructor.
  HelpWindowIbmTest() : HelpWindowTest("ibm") {}
};

TEST_F(HelpWindowIbmTest, TheFrameIsTheProfilesOwn) {
  ui::HelpPage page = windows::restartMenuHelpPage();  // 21 rows: 23 window rows
  for (int i = 0; i < 22; ++i) page.line(3, static_cast<int16_t>(i + 2), helpText(i + 1));
  auto w = ui::makeHelpWindow(page);
  // The same page is 22 rows high on the pc98 profile, so its height depends on the current
  // machine and the page must be built after the rig.
  EXPECT_EQ(w->height, 21);
  runWith(*w, HostKey::escape);
  EXPECT_FALSE(w->graphicFrame);
  EXPECT_EQ(rig.screen.cell(2, 2).byte, 0x01);
  EXPECT_EQ(rig.screen.cell(2, 22).byte, 'v');
  EXPECT_EQ(shownOn(3, 21), numbers(1, 19));
}

}  // namespace
