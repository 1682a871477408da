// The restart menu's key loop on the headless screen: key characters,
// drive-name mode, the quit and restart confirmations, the cursor keys and
// help.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/text/sjis.h"
#include "windows/restart_menu.h"
#include "windows/restart_menu_rig.h"

using platform::HOST_SHIFT;
using platform::HostKey;
using zztest::MenuRig;
using zztest::utf8;

namespace {

// Scripts whole keyboard sessions against the restart menu and checks where each one ends. A test
// queues keys and probes on its rig first; nothing happens until run, which plays them in order
// and then expects no key to be left over. Probes are lambdas that look at the screen between two
// keys, so variables such as before are filled during the run. Entries start on screen row 2, so
// Entry n is on row n + 1 until the list scrolls, and a chosen entry returns its screen row. The
// blank closing entryTitle keeps Entry 1 from matching Entry 10.
std::string entryTitle(int n) { return "Entry " + std::to_string(n) + " "; }

// --- quitting --------------------------------------------------------------------

TEST(RestartMenuKeys, Pf10QuitsAtOnceAndTheDeadKeysDoNothing) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    MenuRig rig(profile);
    rig.numbered(3);
    auto m = rig.menu();
    std::string before;
    rig.keys.then([&] { before = rig.screen.text(); });
    // None of these four keys may open a dialog, move the cursor or end the run, so the screen
    // text must stay the same up to PF10.
    rig.keys.function(3).function(4).function(9).key(HostKey::insert);
    rig.keys.then([&] { EXPECT_EQ(rig.screen.text(), before); });
    rig.keys.function(10);
    EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
    EXPECT_EQ(m->chosenItem, nullptr);
  }
}

TEST(RestartMenuKeys, EscAsksBeforeQuitting) {
  struct Case {
    std::vector<HostKey> answer;  // in the dialog
    bool quits;
  } cases[] = {{{HostKey::enter}, true},
               {{HostKey::tab, HostKey::enter}, false},
               {{HostKey::escape}, false},
               {{HostKey::f1}, false}};
  for (const Case& c : cases) {
    MenuRig rig("pc98");
    rig.numbered(3);
    auto m = rig.menu();
    std::string before;
    rig.keys.then([&] { before = rig.screen.text(); }).key(HostKey::escape);
    rig.keys.then([&] {
      EXPECT_EQ(rig.screen.find(u8"終了してよろしいですか？"), (zztest::ScreenPos{28, 13}));
      EXPECT_EQ(rig.screen.attribute(27, 11), rig.attr(ui::COLOUR_YELLOW));
    });
    for (HostKey k : c.answer) rig.keys.key(k);
    // Both outcomes end in RUN_QUIT, so the leftover-key check tells them apart: if a refused
    // dialog quit after all, the PF10 queued here would never be taken.
    if (!c.quits) {
      rig.keys.then([&] { EXPECT_EQ(rig.screen.text(), before); }).function(10);
    }
    EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
  }
}

// --- key characters ----------------------------------------------------------------

TEST(RestartMenuKeys, KeyCharactersStartTheFirstEntryThatHasThem) {
  // Upper-case letters come with CAPS LOCK (typed with SHIFT they edit).
  struct Case {
    char key;
    // A nonzero value selects the ibm profile and is the key word handed to its BIOS, with the
    // character in the low byte: 0x1E41 ends in 41, the letter A.
    uint16_t ibmEntry;  // 0: typed as a plain key
    int16_t row;        // window row returned; 0: nothing happens
  } cases[] = {{'a', 0, 3}, {'b', 0, 3},      {'c', 0, 4},      {'7', 0, 5},
               {'x', 0, 0}, {'A', 0x1E41, 3}, {'B', 0x3042, 3}, {'C', 0x2E43, 4}};
  // None takes row 2, so First is on row 3, Second on 4 and Seventh on 5. The letter b belongs to
  // both AB and BC, and the earlier entry wins with row 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    MenuRig rig(c.ibmEntry != 0 ? "ibm" : "pc98");
    rig.entry("", "N", "None");
    rig.entry("AB", "AB", "First");
    rig.entry("BC", "BC", "Second");
    rig.entry("7", "7", "Seventh");
    auto m = rig.menu();
    // The word is pressed from a probe, while the menu is already running, because this call can
    // pass the CAPS LOCK state along with the key.
    if (c.ibmEntry != 0) rig.keys.then([&] { rig.keys.bios().pressIbm(c.ibmEntry, 0x40 /* CAPS LOCK */); });
    else rig.keys.type(std::string(1, c.key));
    // An unknown key leaves the menu waiting, so the script needs PF10 to end the run.
    if (c.row == 0) rig.keys.function(10);
    const int16_t r = rig.run(*m);
    if (c.row == 0) {
      EXPECT_EQ(r, windows::RUN_QUIT);  // nothing happened on the unknown key
    } else {
      EXPECT_EQ(r, c.row);
      ASSERT_NE(m->chosenEntry(), nullptr);
      EXPECT_NE(m->chosenEntry()->keyChars().find(sjis::asciiUpper(c.key)), std::string::npos);
    }
  }
}

// The 31 rows do not fit the 22 that the window shows, so Last starts out of view. The returned
// row must be the one after paging, where both the text and the cursor bar now are.
TEST(RestartMenuKeys, AKeyCharacterBelowTheViewPagesToItsRow) {
  MenuRig rig("pc98");
  rig.numbered(30);
  rig.entry("Q", "Q", "Last");
  auto m = rig.menu();
  rig.keys.type("q");
  const int16_t r = rig.run(*m);
  EXPECT_EQ(rig.rowOf("Last"), r);
  EXPECT_EQ(rig.cursorRow(), r);
  EXPECT_EQ(m->chosenEntry()->title(), "Last");
}

TEST(RestartMenuKeys, ShiftWithAKeyCharacterEditsInsteadOfStarting) {
  MenuRig rig("pc98");
  rig.entry("", "N", "None");
  rig.entry("W", "WIN", "Windows");
  auto m = rig.menu();
  // The same letter without SHIFT would start the entry and end the run; here a dialog must open,
  // naming the two files built from the extension WIN.
  rig.keys.type("W", HOST_SHIFT);
  rig.keys.then([&] {
    EXPECT_TRUE(rig.screen.contains(u8"A:\\ZKV\\AUTOEXEC.WIN"));
    EXPECT_TRUE(rig.screen.contains(u8"A:\\ZKV\\CONFIG.WIN"));
    EXPECT_TRUE(rig.screen.contains(u8"の編集を行いますか？"));
  });
  rig.keys.key(HostKey::escape).function(10);
  EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
}

// --- drive-name mode ---------------------------------------------------------------------

class DriveNameMode : public ::testing::Test {
 protected:
  // Drives A, C and D take rows 2 to 4, Menu C row 5 and Menu X row 6. Menu C has the key
  // character C on purpose, so that a typed C has to be told apart from drive C:. With the
  // extension column off, text begins further left, at the columns probed below.
  DriveNameMode() {
    rig.setOption(settings::rec::SHOW_EXTENSION, false);
    rig.driveEntries("ACD");
    rig.entry("C", "C1", "Menu C");
    rig.entry("X", "X", "Menu X");
  }
  // Menu rows 5 and 6 drawn black, drive rows 2-4 white.
  void expectDrivesOnly() {
    for (int y = 5; y <= 6; ++y) EXPECT_EQ(rig.screen.attribute(10, y), rig.attr(ui::COLOUR_BLACK)) << y;
    for (int y = 2; y <= 4; ++y) EXPECT_EQ(rig.screen.attribute(10, y), rig.attr(ui::COLOUR_WHITE)) << y;
    // No row carries the cursor bar in this mode. The limit 7 is the bottom frame line of this
    // five-row window, so rows 2 to 6 are searched.
    EXPECT_EQ(rig.cursorRow(7), 0);
  }
  // Checks that normal mode is back: key column, drive colour and cursor bar. The cursor's own row
  // is drawn in reverse white, so the magenta is read from a drive row the cursor is not on: row 3
  // when it is on 2, otherwise row 2.
  void expectOwnColours(int cursor) {
    EXPECT_EQ(rig.screen.attribute(4, 5), rig.attr(ui::COLOUR_YELLOW, ui::STYLE_REVERSE));
    EXPECT_EQ(rig.screen.attribute(10, cursor == 2 ? 3 : 2), rig.attr(ui::COLOUR_MAGENTA));
    EXPECT_EQ(rig.cursorRow(7), cursor);
  }
  MenuRig rig{"pc98"};
};

TEST_F(DriveNameMode, DigitOrLetterStartsTheDrive) {
  // The digit is the drive's number in the alphabet, not its place in the list: 3 means C:,
  // although C: is the second drive shown and the third is D:. Row 3 is returned because the list
  // starts on row 2.
  for (const char* key : {"3", "c"}) {
    SCOPED_TRACE(key);
    MenuRig& r = rig;
    auto m = r.menu();
    r.keys.key(HostKey::down).type("0");
    r.keys.then([&] { expectDrivesOnly(); });
    r.keys.type(key);
    EXPECT_EQ(r.run(*m), 3);
    ASSERT_NE(m->chosenEntry(), nullptr);
    EXPECT_EQ(m->chosenEntry()->extension(), "C:");
  }
}

TEST_F(DriveNameMode, EscAndRetOnlyLeaveTheMode) {
  for (HostKey k : {HostKey::escape, HostKey::enter}) {
    auto m = rig.menu();
    rig.keys.key(HostKey::down).type("0");  // the cursor goes to the top row
    rig.keys.key(k);
    rig.keys.then([&] { expectOwnColours(2); });
    // RET did not start the entry under the cursor, so the menu is still running and PF10 has to
    // end it.
    rig.keys.function(10);
    EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
  }
}

TEST_F(DriveNameMode, ALetterWithoutADriveLeavesTheModeAndRedraws) {
  auto m = rig.menu();
  // There is no drive Z, so the z is used up by leaving the mode.
  rig.keys.type("0z");
  rig.keys.then([&] { expectOwnColours(2); });
  rig.keys.type("x");  // normal mode again: the key character X
  EXPECT_EQ(rig.run(*m), 6);
  EXPECT_EQ(m->chosenEntry()->title(), "Menu X");
}

TEST_F(DriveNameMode, ShiftEditsTheDrivesOwnFiles) {
  auto m = rig.menu();
  // SHIFT with C asks for the files in the root of drive C:, not for those of Menu C, which would
  // be named after its extension in the menu's directory.
  rig.keys.type("0").type("C", HOST_SHIFT);
  rig.keys.then([&] {
    EXPECT_TRUE(rig.screen.contains(u8"C:\\AUTOEXEC.BAT"));
    EXPECT_TRUE(rig.screen.contains(u8"C:\\CONFIG.SYS"));
    EXPECT_TRUE(rig.screen.contains(u8"の編集を行いますか？"));
  });
  rig.keys.key(HostKey::escape);
  rig.keys.then([&] { expectOwnColours(3); });  // redrawn whole, the cursor on C:
  rig.keys.function(10);
  EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
}

// --- the cursor keys ------------------------------------------------------------------------

TEST(RestartMenuKeys, CursorWrapsAtBothEnds) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    MenuRig rig(profile);
    // The last entry row is rows - 1, as the bottom frame line takes row rows. The cursor search
    // needs this limit too, because the ibm window is one row shorter than the default of 24.
    const int rows = zztest::windowRowsOf(profile);
    rig.numbered(40);
    auto m = rig.menu();
    rig.keys.key(HostKey::up);  // first row: wraps to the last, at the bottom
    rig.keys.then([&] {
      EXPECT_EQ(rig.rowOf(entryTitle(40)), rows - 1);
      EXPECT_EQ(rig.cursorRow(rows), rows - 1);
      EXPECT_TRUE(rig.screen.contains(u8"▲"));
    });
    rig.keys.key(HostKey::down);  // last row: wraps to the first, at the top
    rig.keys.then([&] {
      EXPECT_EQ(rig.rowOf(entryTitle(1)), 2);
      EXPECT_EQ(rig.cursorRow(rows), 2);
      EXPECT_FALSE(rig.screen.contains(u8"▲"));
    });
    // TAB moves down like the cursor key, from row 2 to row 3, which holds Entry 2.
    rig.keys.key(HostKey::tab).key(HostKey::enter);
    EXPECT_EQ(rig.run(*m), 3);
    EXPECT_EQ(m->chosenEntry()->title(), "Entry 2");
  }
}

TEST(RestartMenuKeys, LineMovesScrollAndShiftJumps) {
  MenuRig rig("pc98");
  rig.numbered(40);
  auto m = rig.menu();
  // The view holds 22 entries. The first 21 moves bring the cursor from row 2 to row 23, and the
  // last one scrolls, leaving Entry 2 at the top and Entry 23 at the bottom.
  for (int i = 0; i < 22; ++i) rig.keys.key(HostKey::down);  // past the bottom row: one line scrolls
  rig.keys.then([&] {
    EXPECT_EQ(rig.cursorRow(), 23);
    EXPECT_EQ(rig.rowOf(entryTitle(23)), 23);
    EXPECT_EQ(rig.rowOf(entryTitle(2)), 2);
  });
  rig.keys.key(HostKey::up, HOST_SHIFT);  // to the top row
  rig.keys.then([&] { EXPECT_EQ(rig.cursorRow(), 2); });
  // Just one row is hidden above, so this page back moves the view by one line and stops at Entry
  // 1.
  rig.keys.key(HostKey::up, HOST_SHIFT);  // already there: a page back
  rig.keys.then([&] {
    EXPECT_EQ(rig.rowOf(entryTitle(1)), 2);
    EXPECT_EQ(rig.cursorRow(), 2);
  });
  rig.keys.key(HostKey::down, HOST_SHIFT);  // to the bottom row
  rig.keys.then([&] { EXPECT_EQ(rig.cursorRow(), 23); });
  rig.keys.key(HostKey::down, HOST_SHIFT);  // already there: a page forward
  rig.keys.then([&] {
    EXPECT_EQ(rig.rowOf(entryTitle(19)), 2);  // the 18 rows hidden below came in
    EXPECT_EQ(rig.rowOf(entryTitle(40)), 23);
    EXPECT_EQ(rig.cursorRow(), 23);
  });
  rig.keys.key(HostKey::up);  // one row up, no scrolling
  rig.keys.key(HostKey::enter);
  // Entry 40 is on row 23 after the page forward, so one row up is row 22 with Entry 39.
  EXPECT_EQ(rig.run(*m), 22);
  EXPECT_EQ(m->chosenEntry()->title(), "Entry 39");
}

TEST(RestartMenuKeys, RollKeysPageAndHomeGoesBackToTheFirstRow) {
  MenuRig rig("pc98");
  rig.numbered(40);
  auto m = rig.menu();
  // Two moves put the cursor on row 4. Paging changes the entries under it but not its screen row,
  // so it then stands on Entry 21.
  rig.keys.key(HostKey::down).key(HostKey::down).key(HostKey::pageDown);  // ROLL UP
  rig.keys.then([&] {
    EXPECT_EQ(rig.rowOf(entryTitle(19)), 2);  // 18 rows hidden below came into view
    EXPECT_EQ(rig.cursorRow(), 4);
  });
  rig.keys.key(HostKey::pageUp);  // ROLL DOWN
  rig.keys.then([&] {
    EXPECT_EQ(rig.rowOf(entryTitle(1)), 2);
    EXPECT_EQ(rig.cursorRow(), 4);
  });
  // The page forward comes first so that HOME has to bring the view back as well as the cursor.
  rig.keys.key(HostKey::pageDown).key(HostKey::home);  // HOME CLR
  rig.keys.then([&] {
    EXPECT_EQ(rig.rowOf(entryTitle(1)), 2);
    EXPECT_EQ(rig.cursorRow(), 2);
  });
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(rig.run(*m), 2);
  EXPECT_EQ(m->chosenEntry()->title(), "Entry 1");
}

TEST(RestartMenuKeys, QueuedKeysAfterAMoveAreDropped) {
  MenuRig rig("pc98");
  rig.numbered(10);
  auto m = rig.menu();
  // Six keys waiting at once: the first moves, the next four are dropped.
  for (int i = 0; i < 6; ++i) rig.keys.bios().press(platform::HostKeyStroke::of(HostKey::down));
  // This key is scripted and waits the pause, so it is not dropped with the queued ones. The sixth
  // key moved again, which makes the row 2 + 1 + 1 = 4.
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(rig.run(*m), 4);
}

// --- RET and PF1 ----------------------------------------------------------------------------------

TEST(RestartMenuKeys, Pf1AsksWithTheRowsFiles) {
  for (bool yes : {true, false}) {
    MenuRig rig("pc98");
    rig.entry("", "N", "None");
    rig.entry("", "AB", "Second");
    auto m = rig.menu();
    // The entry has no key characters, so PF1 works from the cursor's row, and the dialog names
    // that row's files.
    rig.keys.key(HostKey::down).function(1);
    rig.keys.then([&] {
      EXPECT_TRUE(rig.screen.contains(u8"A:\\ZKV\\AUTOEXEC.AB"));
      EXPECT_TRUE(rig.screen.contains(u8"A:\\ZKV\\CONFIG.AB"));
      EXPECT_TRUE(rig.screen.contains(u8"で再起動を行いますか？"));
    });
    if (yes) {
      rig.keys.key(HostKey::enter);
      EXPECT_EQ(rig.run(*m), 3);
      EXPECT_EQ(m->chosenEntry()->extension(), "AB");
    } else {
      rig.keys.key(HostKey::escape).function(10);
      EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
    }
  }
}

// --- help -------------------------------------------------------------------------------------------

TEST(RestartMenuKeys, HelpShowsThePageAndLeavesTheMenuAsItWas) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    MenuRig rig(profile);
    const int rows = zztest::windowRowsOf(profile);
    rig.numbered(5);
    auto m = rig.menu();
    std::string before;
    rig.keys.then([&] { before = rig.screen.text(); }).key(HostKey::end);  // HELP
    rig.keys.then([&] {
      EXPECT_EQ(rig.screen.find(u8"数字 0　ドライブ名入力モードに切り替えます"), (zztest::ScreenPos{8, 3}));
      EXPECT_EQ(rig.rowOf(u8"ROLL UP  カ－ソル位置はそのままに１ペ－ジ分戻ります"), 10);
      // A result of 0 means the text is not on the screen yet, which shows that the page is longer
      // than the window.
      EXPECT_EQ(rig.rowOf(u8"PF10　確認なしでメニュ－選択画面を中止します"), 0);  // line 22: below
    });
    rig.keys.key(HostKey::down);
    rig.keys.then([&] { EXPECT_EQ(rig.rowOf(u8"PF10　確認なしでメニュ－選択画面を中止します"), rows - 2); });
    rig.keys.type("q");  // any other key closes the page
    // Closing the page must restore the whole menu, with the labels and the list unchanged.
    rig.keys.then([&] { EXPECT_EQ(rig.screen.text(), before); });
    rig.keys.function(10);
    EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
  }
}

}  // namespace
