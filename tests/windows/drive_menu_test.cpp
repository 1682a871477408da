// The boot-drive menu over the restart menu: its rows and size, the keys
// that pick a drive, the confirmations, and the reopen request that brings
// it back after an editor run by the loader.
#include "windows/drive_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/dialog.h"
#include "windows/restart_menu.h"
#include "windows/restart_menu_rig.h"

using platform::HOST_SHIFT;
using platform::HostKey;
using zztest::MenuRig;
using zztest::utf8;

namespace {

constexpr std::u8string_view TITLE = u8"起動ドライブの選択";
constexpr int16_t BOOT_ROW = 2;  // the boot-drive-menu row heads the restart menu

// Drives in their own window: the restart menu has the boot-drive row
// first, then two menu entries.
class DriveMenuTest : public ::testing::Test {
 protected:
  explicit DriveMenuTest(const char* profile = "pc98") : rig(profile) {
    rig.setOption(settings::rec::DRIVE_WINDOW, true);
    rig.entry("W", "WIN", "Windows");
    rig.entry("D", "DOS", "Plain DOS");
    rig.driveMenuEntry();
  }
  // The screen row of the drive menu's cursor bar (its text in reverse
  // white at screen column 7), 0 when none.
  int cursorRow() const {
    for (int y = 3; y < 22; ++y) {
      if (rig.screen.attribute(7, y) == rig.attr(ui::COLOUR_WHITE, ui::STYLE_REVERSE)) return y;
    }
    return 0;
  }
  bool driveMenuShown() const { return rig.screen.contains(TITLE); }
  // The restart menu ended on the boot-drive row with a drive as its entry.
  void expectDriveChosen(windows::MenuManager& m, int16_t r, const std::string& drive) {
    EXPECT_EQ(r, BOOT_ROW);
    ASSERT_NE(m.chosenEntry(), nullptr);
    EXPECT_EQ(m.chosenEntry()->extension(), drive);
    EXPECT_EQ(m.chosenEntry()->type, menu::ENTRY_DRIVE);
  }

  MenuRig rig;
};

class DriveMenuOnIbm : public DriveMenuTest {
 protected:
  DriveMenuOnIbm() : DriveMenuTest("ibm") {}
};

void expectTwentyFiveDrives(MenuRig& rig) {
  std::string letters;
  for (char c = 'A'; c <= 'Y'; ++c) letters += c;
  rig.driveEntries(letters);
  auto m = rig.menu(true);
  rig.keys.type("0");  // the boot-drive row at once
  rig.keys.then([&] {
    // 18 rows at a time: a window 20 rows high from screen row 2.
    EXPECT_EQ(rig.screen.find(TITLE)->y, 2);
    const std::string v = rig.screen.textAt(10, 3, 1);
    EXPECT_EQ(rig.screen.find(utf8(u8"A: ") + v + "Drive A"), (zztest::ScreenPos{7, 3}));
    EXPECT_EQ(rig.rowOf("R: " + v + "Drive R"), 20);
    EXPECT_EQ(rig.rowOf("S: " + v + "Drive S"), 0);
    EXPECT_EQ(rig.screen.cell(6, 21).byte, 'v');  // lines hidden below
    EXPECT_EQ(rig.screen.attribute(6, 21), rig.attr(ui::COLOUR_RED, ui::STYLE_REVERSE));
    EXPECT_EQ(rig.screen.attribute(7, 3), rig.attr(ui::COLOUR_WHITE, ui::STYLE_REVERSE));  // the cursor
    EXPECT_EQ(rig.screen.attribute(7, 4), rig.attr(ui::COLOUR_MAGENTA));
  });
  rig.keys.key(HostKey::up);  // wraps to Y:, the last drive, at the bottom row
  rig.keys.then([&] { EXPECT_EQ(rig.rowOf("Y: " + rig.screen.textAt(10, 3, 1) + "Drive Y"), 20); });
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(rig.run(*m), BOOT_ROW);
  EXPECT_EQ(m->chosenEntry()->extension(), "Y:");
}

TEST_F(DriveMenuTest, TwentyFiveDrivesShowEighteenRowsAtATime) { expectTwentyFiveDrives(rig); }
TEST_F(DriveMenuOnIbm, TwentyFiveDrivesShowEighteenRowsAtATime) { expectTwentyFiveDrives(rig); }

TEST_F(DriveMenuTest, DigitsAndLettersPickTheDrive) {
  rig.driveEntries("ACD");
  for (const char* key : {"3", "c"}) {
    SCOPED_TRACE(key);
    auto m = rig.menu(true);
    rig.keys.key(HostKey::enter);  // RET on the boot-drive row
    rig.keys.then([&] { EXPECT_TRUE(driveMenuShown()); });
    rig.keys.type(key);
    expectDriveChosen(*m, rig.run(*m), "C:");
  }
  auto m = rig.menu(true);
  rig.keys.type("0").key(HostKey::down).key(HostKey::down).key(HostKey::enter);
  expectDriveChosen(*m, rig.run(*m), "D:");
}

TEST_F(DriveMenuTest, AKeyThatNamesNoDriveClosesItAndDropsTheReopenRequest) {
  rig.driveEntries("AC");
  for (const char* key : {"z", "0"}) {
    SCOPED_TRACE(key);
    auto m = rig.menu(true);
    m->reopenDriveMenu = 1;  // opens before the first key
    rig.keys.then([&] { EXPECT_TRUE(driveMenuShown()); });
    rig.keys.type(key);
    rig.keys.then([&] {
      EXPECT_FALSE(driveMenuShown());
      EXPECT_EQ(rig.rowOf("Windows"), 3);
    });
    rig.keys.function(10);  // read from the keyboard: the request is gone
    EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
    EXPECT_EQ(m->reopenDriveMenu, 0);
  }
}

TEST_F(DriveMenuTest, ShiftWithALetterAsksToEditTheDrivesFiles) {
  rig.driveEntries("AC");
  auto m = rig.menu(true);
  rig.keys.type("0").type("C", HOST_SHIFT);
  rig.keys.then([&] {
    EXPECT_TRUE(rig.screen.contains(u8"C:\\AUTOEXEC.BAT"));
    EXPECT_TRUE(rig.screen.contains(u8"C:\\CONFIG.SYS"));
    EXPECT_TRUE(rig.screen.contains(u8"の編集を行いますか？"));
  });
  rig.keys.key(HostKey::escape);
  rig.keys.then([&] {
    EXPECT_TRUE(driveMenuShown());
    EXPECT_EQ(cursorRow(), 4);  // C:
  });
  rig.keys.key(HostKey::escape).function(10);
  EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
}

TEST_F(DriveMenuTest, Pf1AsksToRestartFromTheDrive) {
  rig.driveEntries("AC");
  for (bool yes : {true, false}) {
    auto m = rig.menu(true);
    rig.keys.type("0").key(HostKey::down).function(1);
    rig.keys.then([&] {
      EXPECT_TRUE(rig.screen.contains(u8"で再起動を行いますか？"));
      EXPECT_TRUE(rig.screen.contains(u8"C:\\AUTOEXEC.BAT"));
      EXPECT_TRUE(rig.screen.contains(u8"C:\\CONFIG.SYS"));
    });
    if (yes) {
      rig.keys.key(HostKey::enter);
      expectDriveChosen(*m, rig.run(*m), "C:");
    } else {
      rig.keys.key(HostKey::escape);
      rig.keys.then([&] { EXPECT_TRUE(driveMenuShown()); });
      rig.keys.key(HostKey::escape).function(10);
      EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
    }
  }
}

TEST_F(DriveMenuTest, UnderTheLoaderPf7EndsBothMenusAndTheNextStartReopens) {
  rig.driveEntries("ACD");
  rig.underLoader();
  {
    auto m = rig.menu(true);
    rig.keys.key(HostKey::enter).key(HostKey::down).function(7).key(HostKey::enter);
    EXPECT_EQ(rig.run(*m), windows::RUN_LOADER_EDITOR);
    EXPECT_EQ(settings::fieldText(rig.block.data(), loader::block::COMMAND), "VZ C:\\AUTOEXEC.BAT C:\\CONFIG.SYS");
    EXPECT_EQ(rig.blockWord(loader::block::REOPEN), 1);
    EXPECT_EQ(rig.blockWord(loader::block::CURSOR_ID), 0);  // the boot-drive menu leaves it
  }
  // The next start, as the restart cycle sets it up from the block.
  auto m = rig.menu(true);
  m->reopenDriveMenu = static_cast<int16_t>(rig.blockWord(loader::block::REOPEN));
  m->initialId = 1;
  rig.keys.then([&] {
    EXPECT_TRUE(driveMenuShown());  // open before any key
    EXPECT_EQ(cursorRow(), 4);      // on the drive with id 1
  });
  rig.keys.key(HostKey::enter);
  expectDriveChosen(*m, rig.run(*m), "C:");
}

TEST_F(DriveMenuTest, WithoutADriveListNothingOpens) {
  auto m = rig.menu(false);
  const int16_t before = ui::openWindows();
  EXPECT_EQ(windows::openDriveMenu(*m, 0), -1);
  EXPECT_EQ(ui::openWindows(), before);
}

TEST_F(DriveMenuTest, AnEmptyDriveListGivesTwoFrameLines) {
  auto m = rig.menu(true);
  rig.keys.key(HostKey::enter);
  rig.keys.then([&] {
    EXPECT_EQ(rig.screen.find(TITLE)->y, 2);
    EXPECT_EQ(rig.screen.textAt(6, 3, 1), utf8(u8"└"));  // the bottom line right below the title
  });
  rig.keys.key(HostKey::enter);  // chooses nothing
  rig.keys.then([&] { EXPECT_FALSE(driveMenuShown()); });
  rig.keys.function(10);
  EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
}

// A reopen request that no boot-drive row can serve (drives in the same
// window, or no drives at all) is dropped: the keyboard is read.
TEST(ReopenRequest, WithoutABootDriveRowItIsDropped) {
  for (bool driveWindow : {false, true}) {
    SCOPED_TRACE(driveWindow ? "drive window on, no drives" : "drives in the same window");
    MenuRig rig("pc98");
    rig.setOption(settings::rec::DRIVE_WINDOW, driveWindow);
    if (!driveWindow) rig.driveEntries("AC");
    rig.numbered(3);
    auto m = rig.menu(false);
    m->reopenDriveMenu = 1;
    m->initialId = 2;
    rig.keys.then([&] { EXPECT_FALSE(rig.screen.contains(TITLE)); });
    rig.keys.key(HostKey::down).key(HostKey::enter);
    // The cursor id is honoured: row id 2, then one down (wrapping on
    // three rows).
    EXPECT_EQ(rig.run(*m), driveWindow ? 2 : 5);
    EXPECT_EQ(m->reopenDriveMenu, 0);
  }
}

}  // namespace
