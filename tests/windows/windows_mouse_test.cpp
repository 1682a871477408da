// The mouse in the application windows on the headless screen: the
// restart menu, the boot-drive menu, the help page, the quit question, the
// settings menu and the option window with its value window.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "settings/records.h"
#include "windows/restart_menu.h"
#include "windows/restart_menu_rig.h"
#include "windows/settings_rig.h"

using platform::HostKey;
using zztest::MenuRig;

namespace {

namespace rec = settings::rec;

// Where a text shows, for a click on it.
auto on(const MenuRig& rig, std::u8string_view text) {
  return [&rig, text] {
    const auto at = rig.screen.find(text);
    EXPECT_TRUE(at) << zztest::utf8(text) << "\n" << rig.screen.dump();
    return at ? std::pair{at->x, at->y} : std::pair{0, 0};
  };
}

TEST(RestartMenuMouse, AClickMovesTheBarTheWheelStepsAndADoubleClickStarts) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    MenuRig rig(profile);
    rig.numbered(5);  // rows 2-6, the bottom frame line on row 7
    auto m = rig.menu();
    rig.keys.click(40, 4).then([&] { EXPECT_EQ(rig.cursorRow(), 4); });
    rig.keys.wheel(40, 4, false, 2).then([&] { EXPECT_EQ(rig.cursorRow(), 6); });
    rig.keys.wheel(40, 4, false).then([&] { EXPECT_EQ(rig.cursorRow(), 2); });  // wraps as ↓ does
    rig.keys.wheel(40, 4, true).then([&] { EXPECT_EQ(rig.cursorRow(), 6); });
    rig.keys.click(40, 1).click(40, 7).click(40, 12).then([&] { EXPECT_EQ(rig.cursorRow(), 6); });
    rig.keys.doubleClick(3, 3);
    EXPECT_EQ(rig.run(*m), 3);
    EXPECT_EQ(m->chosenEntry()->title(), "Entry 2");
  }
}

TEST(RestartMenuMouse, TheBootDriveRowAndTheDriveMenuTakeDoubleClicks) {
  MenuRig rig("pc98");
  rig.setOption(rec::DRIVE_WINDOW, true);
  rig.entry("W", "WIN", "Windows");
  rig.driveMenuEntry();
  rig.driveEntries("ABC");
  auto m = rig.menu(true);
  rig.keys.doubleClick(40, 2);  // the boot-drive row: the drive menu opens at (6, 2)
  rig.keys.then([&] { EXPECT_TRUE(rig.screen.contains(u8"起動ドライブの選択")); });
  rig.keys.click(20, 4).then(
      [&] { EXPECT_EQ(rig.screen.attribute(7, 4), rig.attr(ui::COLOUR_WHITE, ui::STYLE_REVERSE)); });
  rig.keys.click(3, 4);  // beside the drive menu, over the restart menu: nothing
  rig.keys.doubleClick(20, 5);
  EXPECT_EQ(rig.run(*m), 2);
  ASSERT_NE(m->chosenEntry(), nullptr);
  EXPECT_EQ(m->chosenEntry()->extension(), "C:");
}

TEST(RestartMenuMouse, AClickOnTheHelpPageClosesItAndOneBesideItDoesNot) {
  MenuRig rig("pc98");
  rig.numbered(5);
  auto m = rig.menu();
  std::string before;
  rig.keys.then([&] { before = rig.screen.text(); }).key(HostKey::end);  // HELP: the page at (2, 2)
  rig.keys.click(1, 1).then([&] { EXPECT_NE(rig.screen.text(), before); });
  rig.keys.wheel(40, 10, false).then([&] {  // pages as ↓ does
    EXPECT_NE(rig.rowOf(u8"PF10　確認なしでメニュ－選択画面を中止します"), 0);
  });
  rig.keys.click(40, 10).then([&] { EXPECT_EQ(rig.screen.text(), before); });
  rig.keys.click(40, 3).then([&] { EXPECT_EQ(rig.cursorRow(), 3); });  // the menu takes clicks again
  rig.keys.function(10);
  EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
}

TEST(RestartMenuMouse, TheQuitQuestionIsAnsweredByAClickOnItsButtons) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    MenuRig rig(profile);
    rig.numbered(3);
    auto m = rig.menu();
    rig.keys.key(HostKey::escape).clickWhere(on(rig, u8"いいえ"));
    rig.keys.then([&] { EXPECT_FALSE(rig.screen.contains(u8"終了してよろしいですか？")); });
    rig.keys.key(HostKey::escape).clickWhere(on(rig, u8"は　い"));
    EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
  }
}

// The settings menu at (6, 2), the option window's rows from row 6, its
// value window's buttons on row 11.
TEST(SettingsMouse, TheSettingsMenuTheOptionWindowAndItsValueWindowTakeClicks) {
  settingstest::SettingsRig rig("pc98");
  ASSERT_EQ(rig.liveSettings[rec::SHOW_EXTENSION], 1);
  rig.keys.doubleClick(10, 4);   // オプションの設定
  rig.keys.doubleClick(12, 10);  // 　拡張子名表示, the fifth row on the PC-9800
  rig.keys.then([&] { EXPECT_TRUE(rig.shows(u8" しない ")); });
  rig.keys.clickWhere(on(rig, u8" しない "));
  rig.keys.then([&] { EXPECT_TRUE(rig.shows(u8"　拡張子名表示      [  しない  ]")); });
  rig.keys.clickWhere(on(rig, u8"終　　　了"), 2);
  rig.keys.then([&] { EXPECT_FALSE(rig.shows(u8"終　　　了")); });
  rig.keys.key(HostKey::escape);
  EXPECT_GT(rig.runSettingsMenu(), 0);  // the restart menu is rebuilt
  EXPECT_EQ(rig.liveSettings[rec::SHOW_EXTENSION], 0);
}

}  // namespace
