// Every window kind of both machine profiles compared whole, text and
// attributes, with its screen file in tests/golden/ (ZIVIZUZ_UPDATE_GOLDEN=1
// rewrites them). The other window tests say what a behaviour is; these
// catch a change to any part of a screen that no test names.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/golden_screen.h"
#include "windows/menu_file_change.h"
#include "windows/settings_menu.h"
#include "windows/settings_rig.h"

using platform::HostKey;
using settingstest::SettingsRig;

namespace {

class GoldenScreens : public ::testing::TestWithParam<const char*> {
 protected:
  // A probe that compares the screen with <profile>_<name>.screen.
  static auto golden(const zztest::ScreenReader& screen, const std::string& name) {
    return [&screen, file = std::string(GetParam()) + "_" + name] { zztest::expectGoldenScreen(screen, file); };
  }
};

// The filer shows the times: fixed ones, in local time, for these of A:.
void fixTimes(SettingsRig& rig, std::initializer_list<const char*> rels) {
  for (const char* rel : rels) {
    rig.machine.setModificationTime('A', rel, rig.machine.host().fromLocal({1995, 3, 15, 13, 5, 42}));
  }
}

TEST_P(GoldenScreens, TheRestartMenuItsHelpPageAndItsDialogs) {
  zztest::MenuRig rig(GetParam());
  rig.numbered(5);
  auto m = rig.menu();
  rig.keys.then(golden(rig.screen, "restart_menu"));
  rig.keys.key(HostKey::end).then(golden(rig.screen, "help_restart_menu")).key(HostKey::escape);
  rig.keys.key(HostKey::escape).then(golden(rig.screen, "dialog_quit")).key(HostKey::escape);
  rig.keys.function(1).then(golden(rig.screen, "dialog_restart")).key(HostKey::escape);
  rig.keys.function(10);
  EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
}

TEST_P(GoldenScreens, TheRestartMenuWithDriveRows) {
  zztest::MenuRig rig(GetParam());
  rig.driveEntries("AC");
  rig.numbered(3);
  auto m = rig.menu();
  rig.keys.then(golden(rig.screen, "restart_menu_drives")).function(10);
  EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
}

TEST_P(GoldenScreens, TheBootDriveMenu) {
  zztest::MenuRig rig(GetParam());
  rig.driveMenuEntry();
  rig.driveEntries("ACD");
  rig.numbered(2);
  auto m = rig.menu(true);
  rig.keys.then(golden(rig.screen, "restart_menu_boot_drive_row"));
  rig.keys.key(HostKey::enter).then(golden(rig.screen, "drive_menu")).key(HostKey::escape);
  rig.keys.function(10);
  EXPECT_EQ(rig.run(*m), windows::RUN_QUIT);
}

TEST_P(GoldenScreens, TheSettingsMenuAndItsForms) {
  SettingsRig rig(GetParam());
  rig.keys.then(golden(rig.screen, "settings_menu"));
  rig.keys.key(HostKey::end).then(golden(rig.screen, "help_settings_menu")).key(HostKey::escape);
  rig.keys.key(HostKey::enter).then(golden(rig.screen, "form_environment")).key(HostKey::escape);
  rig.keys.key(HostKey::down).key(HostKey::enter).then(golden(rig.screen, "form_options"));
  rig.keys.key(HostKey::enter).then(golden(rig.screen, "form_option_value")).key(HostKey::escape);
  rig.keys.key(HostKey::escape);
  rig.keys.key(HostKey::down).key(HostKey::enter).then(golden(rig.screen, "message_saved")).key(HostKey::enter);
  rig.runSettingsMenu();
}

// The environment form, over the boot-tool record and the settings: its
// PF2 filer over it, the fields a pick fills, and a picked path too long
// for its field refused.
TEST_P(GoldenScreens, TheEnvironmentFormWithItsFiler) {
  SettingsRig rig(GetParam());
  rig.machine.writeFile('A', "MENU/BOOT.MEN", "W:WIN:Windows\r\n");
  rig.machine.writeFile('A', "MENU/LONGNAME.DIR/SUBDIREC.ORY/X.MEN", "");
  fixTimes(rig, {"MENU/BOOT.MEN", "MENU/LONGNAME.DIR/SUBDIREC.ORY/X.MEN", "MENU/LONGNAME.DIR/SUBDIREC.ORY",
                 "MENU/LONGNAME.DIR", "MENU", ""});
  // The form's copies come from the program file.
  settingstest::Settings stored = settingstest::builtinSettings();
  settings::setFieldText(stored.data(), settings::rec::MENU_DRIVE, "A");
  settings::setFieldText(stored.data(), settings::rec::MENU_DIRECTORY, "\\MENU");
  rig.storeProgram(stored, rig.liveZkv, rig.liveWmt);
  rig.keys.key(HostKey::enter).function(2).then(golden(rig.screen, "form_environment_filer"));
  rig.keys.key(HostKey::down)
      .key(HostKey::down)
      .key(HostKey::enter)
      .then(golden(rig.screen, "form_environment_picked"));
  // \MENU\LONGNAME.DIR\SUBDIREC.ORY\ is more than the directory field holds.
  rig.keys.function(2).key(HostKey::down).key(HostKey::enter).key(HostKey::down).key(HostKey::enter);
  rig.keys.key(HostKey::down).key(HostKey::enter).then(golden(rig.screen, "form_environment_path_too_long"));
  rig.keys.key(HostKey::enter).key(HostKey::escape).key(HostKey::escape);
  rig.runSettingsMenu();
}

TEST_P(GoldenScreens, TheMenuFileFormAndTheFilerWithItsMenus) {
  SettingsRig rig(GetParam());
  rig.machine.writeFile('A', "MENU/ZKV.MEN", "W:WIN:Windows\r\n");
  rig.machine.writeFile('A', "MENU/OLD.MEN", "D:DOS:Plain DOS\r\n");
  fixTimes(rig, {"MENU/ZKV.MEN", "MENU/OLD.MEN", "MENU", ""});
  settings::setFieldText(rig.liveSettings.data(), settings::rec::MENU_DRIVE, "A");
  settings::setFieldText(rig.liveSettings.data(), settings::rec::MENU_DIRECTORY, "\\MENU");
  auto restart = rig.menu();
  rig.keys.then(golden(rig.screen, "form_menu_file"));
  rig.keys.key(HostKey::enter).then(golden(rig.screen, "filer"));
  rig.keys.type("L").then(golden(rig.screen, "filer_drive_menu")).key(HostKey::escape);
  rig.keys.type("S").then(golden(rig.screen, "filer_sort_menu")).key(HostKey::escape);
  rig.keys.key(HostKey::escape).key(HostKey::escape);
  windows::menuFileChange(*restart);
  EXPECT_EQ(rig.keys.remaining(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, GoldenScreens, ::testing::Values("pc98", "ibm"));

}  // namespace
