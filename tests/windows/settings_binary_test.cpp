// Settings saved into a copy of the built program: changed in the windows,
// saved, and found again in the file and in the restart command the copy
// builds when it is started once more; a write-protected copy is reported
// and left as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/customize.h"
#include "settings/records.h"
#include "startup/run_program.h"
#include "windows/settings_rig.h"

using platform::HostKey;
using settingstest::SettingsRig;

namespace {

namespace fs = std::filesystem;
namespace rec = settings::rec;
namespace tool = settings::tool;

constexpr int PC98_SHOW_EXTENSION = 4;

struct BinaryRig : SettingsRig {
  BinaryRig() {
    copy = machine.hostPath('A', "zivizuz");
    fs::copy_file(ZIVIZUZ_BINARY, copy);
    programPath = copy;  // a host path, as the program's own path is
  }
  std::string copy;
};

// Show extension off; command name ZKV -> ZKVX, extension option C& -> Q&;
// then "保存".
void changeAndSave(BinaryRig& rig, std::u8string_view message) {
  rig.keys.key(HostKey::down).key(HostKey::enter);
  settingstest::down(rig.keys, PC98_SHOW_EXTENSION);
  rig.keys.key(HostKey::enter).key(HostKey::tab).key(HostKey::enter).key(HostKey::escape);
  rig.keys.key(HostKey::up).key(HostKey::enter).type("X");
  rig.keys.key(HostKey::down).key(HostKey::down).key(HostKey::backspace).key(HostKey::backspace).type("Q&");
  rig.keys.key(HostKey::enter).key(HostKey::enter);
  settingstest::down(rig.keys, 2);
  rig.keys.key(HostKey::enter).then([&rig, message] { EXPECT_TRUE(rig.shows(message)); }).key(HostKey::enter);
}

TEST(SettingsInTheProgram, SavedSettingsHoldAtTheNextStart) {
  BinaryRig rig;
  changeAndSave(rig, u8"設定を保存しました");
  EXPECT_EQ(rig.runSettingsMenu(), 1);

  settingstest::Settings s = settingstest::builtinSettings();
  settingstest::Tool zkv = settingstest::builtinZkv();
  ASSERT_EQ(settings::loadRecord(rig.machine.dos(), rig.copy, s.data(), settings::SETTINGS_RECORD_SIZE), 0);
  ASSERT_EQ(settings::loadRecord(rig.machine.dos(), rig.copy, zkv.data(), settings::TOOL_RECORD_SIZE), 0);
  EXPECT_EQ(s[rec::SHOW_EXTENSION], 0);
  EXPECT_EQ(settings::fieldText(zkv.data(), tool::COMMAND_NAME), "ZKVX");
  EXPECT_EQ(settings::fieldText(zkv.data(), tool::EXT_OPTION), "Q&");
  EXPECT_EQ(s, rig.liveSettings);
  EXPECT_EQ(zkv, rig.liveZkv);

  // Started again with a configuration named on the command line, the copy
  // builds its restart command from the saved record.
  fs::create_directory(rig.machine.root('A') + "/run");
  zztest::ProgramResult r = zztest::runProgram(rig.copy, {"WIN"}, rig.machine.root('A') + "/run",
                                               {{"ZIVIZUZ_DRIVES", "A=" + rig.machine.root('C')}});
  EXPECT_EQ(r.status, 253);  // no ZKVX to run
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "ZKVX DIR=\\ A:WIN Q&");
}

TEST(SettingsInTheProgram, AWriteProtectedCopyIsReportedAndUnchanged) {
  BinaryRig rig;
  const std::string before = zztest::readWhole(rig.copy);
  fs::permissions(rig.copy, fs::perms::owner_read | fs::perms::owner_exec);
  changeAndSave(rig, u8"設定を書き戻せません");
  rig.runSettingsMenu();
  EXPECT_EQ(zztest::readWhole(rig.copy), before);
}

}  // namespace
