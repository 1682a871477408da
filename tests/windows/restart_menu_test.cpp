// The restart menu window on the headless screen: its frame and title
// line, the bottom path, the rows and their colours, the height, the
// scroll marks and where the cursor starts.
#include "windows/restart_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "windows/restart_menu_rig.h"

using platform::HostKey;
using zztest::MenuRig;
using zztest::utf8;

namespace {

constexpr std::u8string_view NOT_FOUND = u8"が見つかりません";

std::string entryTitle(int n) { return "Entry " + std::to_string(n) + " "; }

TEST(RestartMenuWindow, FrameTitleVersionAndPathOnEveryProfile) {
  for (const char* profile : {"pc98", "pc98-hires", "ibm", "ibm-graphic"}) {
    for (bool fileExists : {false, true}) {
      SCOPED_TRACE(std::string(profile) + (fileExists ? " with the menu file" : " without it"));
      MenuRig rig(profile);
      if (fileExists) rig.machine.writeFile('A', "ZKV/ZKV.MEN", "E1 Entry\r\n");
      rig.numbered(5);
      auto m = rig.menu();
      EXPECT_EQ(m->dirLength, 7);  // A:\ZKV\ .
      EXPECT_EQ(m->menuFileFound == -1, !fileExists);
      rig.keys.function(10);
      ASSERT_EQ(rig.run(*m), windows::RUN_QUIT);

      // Five rows: the window shrinks to 7 rows, entries on rows 2-6.
      EXPECT_EQ(m->height, 7);
      for (int i = 1; i <= 5; ++i) EXPECT_EQ(rig.rowOf("Entry " + std::to_string(i)), i + 1);
      EXPECT_EQ(rig.screen.find(u8" Zelkova MENU "), (zztest::ScreenPos{5, 1}));
      EXPECT_EQ(rig.screen.find(u8" Ver3.00c "), (zztest::ScreenPos{69, 1}));
      auto notice = rig.screen.find(u8" 起動する構成を選んでください ");
      ASSERT_TRUE(notice);
      EXPECT_EQ(notice->x, 29);
      const uint16_t frame = rig.attr(ui::COLOUR_GREEN, ui::STYLE_REVERSE);
      EXPECT_EQ(rig.screen.attribute(69, 1), frame);
      EXPECT_EQ(rig.screen.attribute(1, 4), frame);   // the left side
      EXPECT_EQ(rig.screen.attribute(79, 4), frame);  // the right side
      // Nothing hidden: both corners show the frame, not a mark.
      EXPECT_EQ(rig.screen.textAt(1, 1, 2).find(utf8(u8"▲")), std::string::npos);
      EXPECT_EQ(rig.screen.textAt(1, 7, 2).find(utf8(u8"▼")), std::string::npos);
      EXPECT_EQ(rig.screen.attribute(1, 1), frame);

      // The bottom line: the path blinking in reverse, and the notice when
      // the file is missing, directly after it.
      EXPECT_EQ(rig.screen.find(u8"A:\\ZKV\\ZKV.MEN"), (zztest::ScreenPos{7, 7}));
      EXPECT_EQ(rig.screen.attribute(7, 7), rig.attr(ui::COLOUR_GREEN, ui::STYLE_BLINK_REVERSE));
      auto missing = rig.screen.find(NOT_FOUND);
      EXPECT_EQ(missing.has_value(), !fileExists);
      if (missing) {
        EXPECT_EQ(*missing, (zztest::ScreenPos{7 + 14, 7}));
      }
    }
  }
}

TEST(RestartMenuWindow, FortyRowsFillTheScreenAndShowTheMarks) {
  for (const char* profile : {"pc98", "pc98-hires", "ibm", "ibm-graphic"}) {
    SCOPED_TRACE(profile);
    MenuRig rig(profile);
    const int rows = zztest::windowRowsOf(profile);
    rig.numbered(40);
    auto m = rig.menu();
    rig.keys.then([&] {
      EXPECT_EQ(ui::windowRows(), rows);
      EXPECT_EQ(rig.rowOf(entryTitle(1)), 2);
      EXPECT_EQ(rig.rowOf(entryTitle(rows - 2)), rows - 1);
      EXPECT_EQ(rig.rowOf(entryTitle(rows - 1)), 0);
      EXPECT_EQ(rig.screen.find(u8"▼"), (zztest::ScreenPos{1, rows}));
      EXPECT_EQ(rig.screen.attribute(1, rows), rig.attr(ui::COLOUR_RED, ui::STYLE_REVERSE));
      EXPECT_FALSE(rig.screen.contains(u8"▲"));
    });
    rig.keys.key(HostKey::pageDown);  // ROLL UP
    rig.keys.then([&] {
      EXPECT_EQ(rig.rowOf(entryTitle(1)), 0);
      EXPECT_EQ(rig.rowOf(entryTitle(40)), rows - 1);
      EXPECT_EQ(rig.screen.find(u8"▲"), (zztest::ScreenPos{1, 1}));
      EXPECT_EQ(rig.screen.attribute(1, 1), rig.attr(ui::COLOUR_RED, ui::STYLE_REVERSE));
      EXPECT_FALSE(rig.screen.contains(u8"▼"));
      EXPECT_EQ(rig.cursorRow(rows), 2);  // the cursor keeps its screen row
    });
    rig.keys.function(10);
    EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
    EXPECT_EQ(m->height, rows);
  }
}

// The key, separator and text columns of one row (screen columns 4, 5 and
// 6 on), with the show-extension option on and off.
TEST(RestartMenuWindow, RowColumnsWithAndWithoutTheExtension) {
  struct Case {
    bool showExtension;
    bool drive;
    std::u8string key, separator, text;
  } cases[] = {
      {true, false, u8"A", u8" ", u8"│AB │Normal"},
      {false, false, u8"A", u8" ", u8"│Normal"},
      {true, true, u8" ", u8" ", u8"│C: │Drive C"},
      {false, true, u8"C", u8":", u8"│Drive C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.showExtension ? "extension shown, " : "no extension, ") +
                 (c.drive ? "drive C:" : "entry AB"));
    MenuRig rig("pc98");
    rig.setOption(settings::rec::SHOW_EXTENSION, c.showExtension);
    if (c.drive) rig.driveEntries("C");
    else rig.entry("AB", "AB", "Normal");
    rig.entry("", "Z", "Other");
    auto m = rig.menu();
    rig.keys.key(HostKey::down).function(10);  // the cursor off the row: its own colours show
    rig.run(*m);
    EXPECT_EQ(rig.screen.textAt(4, 2, 1), utf8(c.key));
    EXPECT_EQ(rig.screen.textAt(5, 2, 1), utf8(c.separator));
    EXPECT_EQ(rig.screen.textAt(6, 2, static_cast<int>(c.text.size())).substr(0, utf8(c.text).size()), utf8(c.text));
    if (c.drive) {
      for (int x : {4, 5, 6, 20}) EXPECT_EQ(rig.screen.attribute(x, 2), rig.attr(ui::COLOUR_MAGENTA)) << x;
    } else {
      EXPECT_EQ(rig.screen.attribute(4, 2), rig.attr(ui::COLOUR_YELLOW, ui::STYLE_REVERSE));
      EXPECT_EQ(rig.screen.attribute(6, 2), rig.attr(ui::COLOUR_WHITE));
    }
  }
}

TEST(RestartMenuWindow, RowColoursHiddenEntriesAndTheBootDriveRow) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    MenuRig rig(profile);
    rig.entry("", "P", "Plain");
    menu::ZkvOptionTBL& multi = rig.entry("", "M", "Multi");
    menu::setSections(multi, "", menu::TextRange{3, 10, 20}, menu::TextRange{});
    rig.add(rig.entries, menu::ENTRY_MENU | menu::ENTRY_HIDDEN, "", "H", "Hidden");
    rig.driveMenuEntry();
    auto m = rig.menu(true);
    rig.keys.key(HostKey::up).function(10);  // the cursor to the last row
    rig.run(*m);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_FALSE(rig.screen.contains(u8"Hidden"));
    EXPECT_EQ(rig.rowOf(u8"起動ドライブ・メニュー"), 2);
    // The boot-drive row has no extension: three blanks between the lines.
    EXPECT_TRUE(rig.screen.contains(u8"│   │起動ドライブ・メニュー"));
    EXPECT_EQ(rig.screen.attribute(6, 2), rig.attr(ui::COLOUR_MAGENTA));
    EXPECT_EQ(rig.screen.attribute(4, 2), rig.attr(ui::COLOUR_MAGENTA));
    EXPECT_EQ(rig.screen.attribute(3, 2), rig.attr(ui::COLOUR_WHITE));  // the marker keeps white
    EXPECT_EQ(rig.screen.attribute(6, 3), rig.attr(ui::COLOUR_WHITE));  // plain
    EXPECT_EQ(rig.screen.attribute(4, 3), rig.attr(ui::COLOUR_WHITE));  // no key characters
    EXPECT_EQ(rig.cursorRow(6), 4);                                     // on the multi-file row
  }
  MenuRig rig("pc98");
  menu::ZkvOptionTBL& multi = rig.entry("", "M", "Multi");
  menu::setSections(multi, "", menu::TextRange{}, menu::TextRange{5, 40, 8});
  rig.entry("", "P", "Plain");
  auto m = rig.menu();
  rig.keys.key(HostKey::down).function(10);
  rig.run(*m);
  EXPECT_EQ(rig.screen.attribute(6, 2), rig.attr(ui::COLOUR_CYAN));
}

TEST(RestartMenuWindow, InitialIdPagesUntilItsRowIsVisible) {
  struct Case {
    int16_t initialId;
    std::string title;  // of the row RET chooses
  } cases[] = {{30, entryTitle(31)},
               {39, entryTitle(40)},
               {3, entryTitle(4)},
               {77, entryTitle(1)},
               {ui::ID_STATIC, entryTitle(1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initialId);
    MenuRig rig("pc98");
    rig.numbered(40);
    auto m = rig.menu();
    m->initialId = c.initialId;
    int shownOn = 0;
    rig.keys.then([&] {
      shownOn = rig.rowOf(c.title);
      EXPECT_EQ(rig.cursorRow(24), shownOn);
    });
    rig.keys.key(HostKey::enter);
    const int16_t r = rig.run(*m);
    EXPECT_GE(shownOn, 2);
    EXPECT_EQ(r, shownOn);
    ASSERT_NE(m->chosenEntry(), nullptr);
    EXPECT_EQ(std::string(m->chosenEntry()->title()) + " ", c.title);
    EXPECT_EQ(m->chosenItem, m->rowItem(r));
    // Used once found; an id that names no row stays as it was.
    EXPECT_EQ(m->initialId, c.initialId < 40 ? ui::ID_STATIC : c.initialId);
  }
}

TEST(RestartMenuWindow, InitialisationAndLabels) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    MenuRig rig(profile);
    const bool pc98 = rig.machine.profile().isPc98();
    {
      auto m = rig.menu();
      EXPECT_EQ(m->leftMargin, 2);
      EXPECT_EQ(m->rightMargin, 2);
      ASSERT_TRUE(m->changeBuffer);
      EXPECT_EQ(std::string(m->changeBuffer.get(), windows::CHANGE_BUFFER_SIZE),
                std::string(windows::CHANGE_BUFFER_SIZE, '\0'));
      const int labels = pc98 ? 25 : 24;
      const std::string line = rig.rowText(labels);
      for (std::u8string_view label : {u8"起動", u8"変更", u8"設定", u8"修正", u8"Edit", u8"Shell", u8"終了"}) {
        EXPECT_NE(line.find(utf8(label)), std::string::npos) << utf8(label);
      }
    }
    // Closed: the label line is the one before.
    EXPECT_EQ(rig.rowText(pc98 ? 25 : 24).find(utf8(u8"終了")), std::string::npos);
  }
  struct PathCase {
    std::string path;
    int16_t dirLength;
  } paths[] = {{"A:\\ZKV.MEN", 3}, {"ZKV.MEN", 0}, {"A:\\表.MEN", 3}, {"B:\\表\\A.MEN", 6}, {"A:\\MENU\\", 8}};
  for (const PathCase& p : paths) {
    MenuRig rig("pc98");
    rig.path = p.path;
    EXPECT_EQ(rig.menu()->dirLength, p.dirLength) << p.path;
  }
}

TEST(RestartMenuWindow, EmptyMenuIsTwoFrameLines) {
  MenuRig rig("pc98");
  auto m = rig.menu();
  rig.keys.key(HostKey::down).key(HostKey::up).key(HostKey::home).key(HostKey::pageDown);
  rig.keys.then([&] {
    EXPECT_EQ(m->height, 2);
    EXPECT_EQ(rig.screen.find(u8"A:\\ZKV\\ZKV.MEN"), (zztest::ScreenPos{7, 2}));
    EXPECT_TRUE(rig.screen.find(NOT_FOUND));
    EXPECT_FALSE(rig.screen.contains(u8"▲"));
    EXPECT_FALSE(rig.screen.contains(u8"▼"));
  });
  rig.keys.key(HostKey::enter);
  // RET ends with the cursor row and no chosen item: the cycle shows the
  // menu again.
  EXPECT_EQ(rig.run(*m), 2);
  EXPECT_EQ(m->chosenItem, nullptr);

  auto again = rig.menu();
  rig.keys.function(1);
  EXPECT_EQ(rig.run(*again), 2);
  EXPECT_EQ(again->chosenItem, nullptr);
}

// More rows than the 16-bit layout of the window holds: the first 8000
// are shown, the title says so, and they open, page and choose as usual.
TEST(RestartMenuWindow, RowsPastEightThousandAreLeftOutAndTheTitleSaysSo) {
  MenuRig rig("pc98");
  rig.driveEntries("AC");
  for (int i = 1; i <= 8200; ++i)
    rig.entry(i == 6001 ? "K" : "", "E" + std::to_string(i), "Entry " + std::to_string(i));
  auto m = rig.menu();
  EXPECT_EQ(m->rowCount(), windows::MAX_ROWS);
  EXPECT_TRUE(m->rowsLeftOut());
  rig.keys
      .then([&] {
        EXPECT_TRUE(rig.screen.contains(u8" 行が多すぎます：先頭の8000行を表示 "));
        EXPECT_FALSE(rig.screen.contains(u8"起動する構成を選んでください"));
        EXPECT_EQ(rig.rowOf(entryTitle(1)), 4);  // after the two drive rows
        EXPECT_EQ(rig.cursorRow(24), 2);
      })
      .key(HostKey::up)  // wraps to the last row shown
      .then([&] {
        EXPECT_EQ(rig.rowOf(entryTitle(7998)), 23);
        EXPECT_EQ(rig.cursorRow(24), 23);
        EXPECT_EQ(rig.rowOf(entryTitle(7999)), 0);
        EXPECT_TRUE(rig.screen.contains(u8"▲"));
      })
      .key(HostKey::home)
      .then([&] { EXPECT_EQ(rig.rowOf(entryTitle(1)), 4); })
      .key(HostKey::pageDown)
      .then([&] {
        EXPECT_EQ(rig.rowOf(entryTitle(1)), 0);
        EXPECT_EQ(rig.rowOf(entryTitle(21)), 2);
      })
      .type("k");  // pages to the row and takes it (K with SHIFT would edit it)
  const int16_t r = rig.run(*m);
  ASSERT_NE(m->chosenEntry(), nullptr);
  EXPECT_EQ(m->chosenEntry()->title(), "Entry 6001");
  EXPECT_EQ(r, rig.rowOf(entryTitle(6001)));
}

// Counts the pages turned: each one redraws the scroll marks.
class CountingManager : public windows::MenuManager {
 public:
  using MenuManager::MenuManager;
  void drawScrollMarks() override {
    ++marks;
    MenuManager::drawScrollMarks();
  }
  int marks = 0;
};

// A window with no room for a row pages the rows away from the view:
// bringing the cursor's row or a keyed row into view ends at once instead
// of paging until the 16-bit rows wrap around.
TEST(RestartMenuWindow, PagingThatBringsTheRowNoCloserEnds) {
  MenuRig rig("pc98");
  for (int i = 1; i <= 40; ++i) rig.entry(i == 36 ? "K" : "", "E" + std::to_string(i), "Entry " + std::to_string(i));
  CountingManager m(rig.runContext, &rig.path, 1, 1, 80, 1, nullptr);
  m.fill(rig.entries);
  m.initialId = 30;
  rig.keys.type("k");
  rig.run(m);
  EXPECT_LT(m.marks, 10);
}

}  // namespace
