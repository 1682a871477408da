// PF5 and PF2 of the restart menu: the settings menu and the menu-file
// change window opened from its key loop, and the codes the menu ends with.
#include <gtest/gtest.h>

#include <string>

#include "settings/records.h"
#include "windows/restart_menu.h"
#include "windows/settings_rig.h"

using platform::HostKey;
using settingstest::SettingsRig;

namespace {

namespace rec = settings::rec;

struct BoundRig : SettingsRig {
  using SettingsRig::SettingsRig;
  int16_t runMenu() {
    auto m = menu();
    m->programPath = &programPath;
    int16_t r = run(*m);
    changeBuffer = m->changeBuffer.get();
    return r;
  }
  std::string changeBuffer;
};

TEST(RestartMenuBindings, Pf5ChangesThatShowEndTheMenuWithMinus3) {
  BoundRig rig;
  rig.entry("W", "WIN", "Windows");
  rig.keys.function(5).then([&] { EXPECT_TRUE(rig.shows(u8"オプションの設定")); });
  rig.keys.key(HostKey::down).key(HostKey::enter);
  settingstest::down(rig.keys, 4);  // show extension
  rig.keys.key(HostKey::enter).key(HostKey::tab).key(HostKey::enter).key(HostKey::escape).key(HostKey::escape);
  EXPECT_EQ(rig.runMenu(), windows::RUN_SETTINGS_CHANGED);
  EXPECT_EQ(rig.liveSettings[rec::SHOW_EXTENSION], 0);
}

// The menu rebuilt after a visible change takes the screen over afresh:
// what lies below its frame is blank in the console's own colours, not in
// the colours the settings windows used last.
class RebuiltMenu : public testing::TestWithParam<const char*> {};

TEST_P(RebuiltMenu, LeavesTheRowsBelowItsFrameInTheDefaultColours) {
  BoundRig rig(GetParam());
  rig.entry("W", "WIN", "Windows");
  const bool pc98 = std::string(GetParam()) == "pc98";
  rig.keys.function(5).key(HostKey::down).key(HostKey::enter);
  settingstest::down(rig.keys, pc98 ? 4 : 2);  // show extension
  rig.keys.key(HostKey::enter).key(HostKey::tab).key(HostKey::enter).key(HostKey::escape).key(HostKey::escape);
  ASSERT_EQ(rig.runMenu(), windows::RUN_SETTINGS_CHANGED);
  rig.keys.then([&] {
    const uint16_t blank = rig.screen.model().defaultAttribute();
    for (int y = 4; y <= zztest::windowRowsOf(GetParam()); ++y) {
      for (int x = 1; x <= 80; ++x) ASSERT_EQ(rig.screen.attribute(x, y), blank) << x << "," << y;
    }
  });
  rig.keys.function(10);
  EXPECT_EQ(rig.runMenu(), windows::RUN_QUIT);
}

INSTANTIATE_TEST_SUITE_P(Profiles, RebuiltMenu, testing::Values("pc98", "ibm"));

TEST(RestartMenuBindings, Pf5WithoutAVisibleChangeKeepsTheMenu) {
  BoundRig rig;
  rig.entry("W", "WIN", "Windows");
  std::string before;
  rig.keys.then([&] { before = rig.screen.text(); });
  rig.keys.function(5).key(HostKey::escape);
  rig.keys.then([&] { EXPECT_EQ(rig.screen.text(), before); });
  rig.keys.function(10);
  EXPECT_EQ(rig.runMenu(), windows::RUN_QUIT);
}

TEST(RestartMenuBindings, Pf2WithANewPathEndsTheMenuWithMinus4) {
  BoundRig rig;
  rig.machine.writeFile('A', "OLD.MEN", "D:DOS:Plain DOS\r\n");
  rig.entry("W", "WIN", "Windows");
  rig.keys.function(2).then([&] { EXPECT_TRUE(rig.shows(u8"メニューファイルの一時変更")); });
  rig.keys.type("OLD.MEN").key(HostKey::enter).key(HostKey::enter);
  EXPECT_EQ(rig.runMenu(), windows::RUN_NEW_MENU_PATH);
  EXPECT_EQ(rig.changeBuffer, "A:\\OLD.MEN");
}

TEST(RestartMenuBindings, Pf2CancelledKeepsTheMenu) {
  BoundRig rig;
  rig.entry("W", "WIN", "Windows");
  std::string before;
  rig.keys.then([&] { before = rig.screen.text(); });
  rig.keys.function(2).key(HostKey::escape);
  rig.keys.then([&] { EXPECT_EQ(rig.screen.text(), before); });
  rig.keys.function(10);
  EXPECT_EQ(rig.runMenu(), windows::RUN_QUIT);
  EXPECT_EQ(rig.changeBuffer, "");
}

}  // namespace
