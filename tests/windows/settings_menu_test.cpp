// The settings menu on the headless screen: the record editors made once
// from the program file, the update of the live records on leaving (what
// rebuilds the restart menu and what does not), saving with its two
// messages, records the program file lacks, and the switch of the
// boot-tool record with the restart type.
#include "windows/settings_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/records.h"
#include "windows/settings_rig.h"

using platform::HostKey;
using settingstest::SettingsRig;
using zztest::utf8;

namespace {

namespace rec = settings::rec;
namespace tool = settings::tool;

// Option rows from the top of the option window.
constexpr int PC98_DRIVE_WINDOW = 3, PC98_SHOW_EXTENSION = 4, PC98_FAST_MENU = 5;
constexpr int IBM_RESTART_TYPE = 3;

// From the settings menu's first row: the option window, the value of one
// row switched to the other button, the option window left again. The
// menu's cursor is left on "オプションの設定".
void toggleOption(zztest::ProbeKeys& k, int row) {
  k.key(HostKey::down).key(HostKey::enter);
  settingstest::down(k, row);
  k.key(HostKey::enter).key(HostKey::tab).key(HostKey::enter).key(HostKey::escape);
}

// From the first row: the environment window, text typed at the end of
// the field of the given row (counted from 0; the cursor starts after
// each field's text), confirmed.
void appendToField(zztest::ProbeKeys& k, int field, std::string_view text) {
  k.key(HostKey::enter);
  settingstest::down(k, field);
  k.type(text).key(HostKey::enter).key(HostKey::enter);
}

// From the first row: "保存", then RET closes the message.
void save(zztest::ProbeKeys& k, std::function<void()> look) {
  settingstest::down(k, 2);
  k.key(HostKey::enter).then(std::move(look)).key(HostKey::enter);
}

TEST(SettingsMenu, LeavingAtOnceChangesNothingWhenTheFileHoldsTheLiveValues) {
  SettingsRig rig;
  const auto before = rig.liveSettings;
  rig.keys.then([&] {
    EXPECT_TRUE(rig.shows(u8"   環境の設定   "));
    EXPECT_EQ(rig.where(u8"   環境の設定"), (zztest::ScreenPos{7, 3}));
    EXPECT_EQ(rig.where(u8"オプションの設定"), (zztest::ScreenPos{7, 4}));
    EXPECT_EQ(rig.where(u8"    保    存"), (zztest::ScreenPos{7, 5}));
  });
  rig.keys.key(HostKey::escape);
  EXPECT_LE(rig.runSettingsMenu(), 0);
  EXPECT_EQ(rig.liveSettings, before);
  const windows::RecordEditors* e = rig.runContext.recordEditors();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->zkv.found && e->wmt.found && e->settings.found);
  EXPECT_EQ(e->rememberedShowDrives, 1);
}

TEST(SettingsMenu, LeavingAtOnceTakesTheFilesValuesWhenTheyDiffer) {
  SettingsRig rig;
  auto s = settingstest::builtinSettings();
  auto zkv = settingstest::builtinZkv();
  settings::setFieldText(s.data(), rec::EDITOR_NAME, "MIFES");
  s[rec::FAST_MENU] = 1;
  settings::setFieldText(zkv.data(), tool::COMMAND_NAME, "ZKV2");
  rig.storeProgram(s, zkv, settingstest::builtinWmt());
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(rig.runSettingsMenu(), 1);
  EXPECT_EQ(rig.liveSettings, s);
  EXPECT_EQ(rig.liveZkv, zkv);
}

TEST(SettingsMenu, WhichOptionChangesRebuildTheRestartMenu) {
  struct Case {
    const char* what;
    int row;
    uint16_t offset;
    uint8_t showDrives;  // when the menu first opens
    bool rebuilds;
  } cases[] = {
      {"fast menu", PC98_FAST_MENU, rec::FAST_MENU, 1, false},
      {"show extension", PC98_SHOW_EXTENSION, rec::SHOW_EXTENSION, 1, true},
      {"drive window, drives not shown", PC98_DRIVE_WINDOW, rec::DRIVE_WINDOW, 0, false},
      {"drive window, drives shown", PC98_DRIVE_WINDOW, rec::DRIVE_WINDOW, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsRig rig;
    rig.liveSettings[rec::SHOW_DRIVES] = c.showDrives;
    rig.storeProgram(rig.liveSettings, rig.liveZkv, rig.liveWmt);
    const uint8_t was = rig.liveSettings[c.offset];
    toggleOption(rig.keys, c.row);
    rig.keys.key(HostKey::escape);
    int16_t r = rig.runSettingsMenu();
    EXPECT_EQ(r > 0, c.rebuilds) << r;
    // Either way the running program has the new value.
    EXPECT_EQ(rig.liveSettings[c.offset], was == 0 ? 1 : 0);
  }
}

TEST(SettingsMenu, AnEnvironmentChangeRebuildsAndReachesTheCurrentBootToolRecord) {
  SettingsRig rig;
  appendToField(rig.keys, 0, "X");
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(rig.runSettingsMenu(), 1);
  EXPECT_EQ(settings::fieldText(rig.liveZkv.data(), tool::COMMAND_NAME), "ZKVX");
  EXPECT_EQ(rig.liveWmt, settingstest::builtinWmt());
}

// A command name differing only in letter case names another program on
// this host, so it counts as a change.
TEST(SettingsMenu, ACaseOnlyChangeStillReachesTheLiveRecord) {
  SettingsRig rig;
  auto zkv = settingstest::builtinZkv();
  settings::setFieldText(zkv.data(), tool::COMMAND_NAME, "zkv");
  rig.storeProgram(rig.liveSettings, zkv, rig.liveWmt);
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(rig.runSettingsMenu(), 1);
  EXPECT_EQ(settings::fieldText(rig.liveZkv.data(), tool::COMMAND_NAME), "zkv");
}

TEST(SettingsMenu, SavingWritesAllThreeRecordsAndKeepsTheStamp) {
  SettingsRig rig;
  rig.machine.setModificationTime('A', SettingsRig::PROGRAM_REL, 1500000000);
  const int64_t stamp = rig.machine.modificationTimeNs('A', SettingsRig::PROGRAM_REL);
  toggleOption(rig.keys, PC98_FAST_MENU);  // the cursor stays on the option row
  rig.keys.key(HostKey::up);
  appendToField(rig.keys, 7, "X");  // editor name
  save(rig.keys, [&] {
    auto at = rig.screen.find(u8"設定を保存しました");
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, (zztest::ScreenPos{27, 7}));
    EXPECT_EQ(rig.screen.attribute(27, 7), rig.attr(ui::COLOUR_GREEN));
    EXPECT_EQ(rig.where(u8"ＲＥＴキーを押して下さい"), (zztest::ScreenPos{29, 9}));
  });
  EXPECT_EQ(rig.runSettingsMenu(), 1);
  auto stored = rig.stored(rig.liveSettings);
  EXPECT_EQ(settings::fieldText(stored.data(), rec::EDITOR_NAME), "VZX");
  EXPECT_EQ(stored[rec::FAST_MENU], 1);
  EXPECT_EQ(stored, rig.liveSettings);
  EXPECT_EQ(rig.stored(rig.liveZkv), rig.liveZkv);
  EXPECT_EQ(rig.stored(rig.liveWmt), rig.liveWmt);
  EXPECT_EQ(rig.machine.modificationTimeNs('A', SettingsRig::PROGRAM_REL), stamp);
}

TEST(SettingsMenu, AWriteProtectedFileIsReportedAndALaterSaveTriesAgain) {
  SettingsRig rig;
  const std::string image = rig.machine.readFile('A', SettingsRig::PROGRAM_REL);
  rig.machine.setReadOnly('A', SettingsRig::PROGRAM_REL);
  toggleOption(rig.keys, PC98_FAST_MENU);
  rig.keys.key(HostKey::up);
  save(rig.keys, [&] {
    auto at = rig.screen.find(u8"設定を書き戻せません");
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, (zztest::ScreenPos{27, 7}));
    EXPECT_EQ(rig.screen.attribute(27, 7), rig.attr(ui::COLOUR_RED));
    EXPECT_TRUE(rig.shows(u8"ＲＥＴキーを押して下さい"));
  });
  // Only the quiet fast-menu change: nothing to rebuild.
  EXPECT_EQ(rig.runSettingsMenu(), -1);
  EXPECT_EQ(rig.machine.readFile('A', SettingsRig::PROGRAM_REL), image);
  EXPECT_EQ(rig.liveSettings[rec::FAST_MENU], 1);

  rig.machine.setReadOnly('A', SettingsRig::PROGRAM_REL, false);
  save(rig.keys, [&] { EXPECT_TRUE(rig.shows(u8"設定を保存しました")); });
  EXPECT_LE(rig.runSettingsMenu(), 0);
  EXPECT_EQ(rig.stored(rig.liveSettings)[rec::FAST_MENU], 1);
}

TEST(SettingsMenu, TheRecordEditorsAreMadeOnceAndKeepUnsavedChanges) {
  SettingsRig rig;
  toggleOption(rig.keys, PC98_FAST_MENU);
  rig.keys.key(HostKey::escape);
  EXPECT_LE(rig.runSettingsMenu(), 0);

  // The file changes behind the program's back; the copies stay.
  auto s = rig.liveSettings;
  settings::setFieldText(s.data(), rec::EDITOR_NAME, "MIFES");
  rig.storeProgram(s, rig.liveZkv, rig.liveWmt);
  rig.keys.key(HostKey::down).key(HostKey::enter);
  rig.keys.then([&] { EXPECT_TRUE(rig.shows(u8"＊メニューの高速化  [  Ｏ　Ｎ  ]")); });
  rig.keys.key(HostKey::escape).key(HostKey::escape);
  EXPECT_LE(rig.runSettingsMenu(), 0);
  EXPECT_EQ(settings::fieldText(rig.liveSettings.data(), rec::EDITOR_NAME), "VZ");
}

TEST(SettingsMenu, ARecordMissingFromTheFileKeepsItsLiveRecordAndCannotBeSaved) {
  SettingsRig rig;
  settings::setFieldText(rig.liveSettings.data(), rec::EDITOR_NAME, "LIVEED");
  rig.storeProgram(settingstest::builtinSettings(), rig.liveZkv, rig.liveWmt, /*withSettings=*/false);
  const auto before = rig.liveSettings;
  const std::string image = rig.machine.readFile('A', SettingsRig::PROGRAM_REL);
  toggleOption(rig.keys, PC98_SHOW_EXTENSION);
  rig.keys.key(HostKey::up).key(HostKey::enter);
  // The window shows the values in use.
  rig.keys.then([&] { EXPECT_TRUE(rig.shows(u8"LIVEED")); });
  rig.keys.key(HostKey::escape);
  save(rig.keys, [&] { EXPECT_TRUE(rig.shows(u8"設定を書き戻せません")); });
  EXPECT_EQ(rig.runSettingsMenu(), -1);
  EXPECT_FALSE(rig.runContext.recordEditors()->settings.found);
  EXPECT_EQ(rig.liveSettings, before);
  EXPECT_EQ(rig.machine.readFile('A', SettingsRig::PROGRAM_REL), image);
}

TEST(SettingsMenu, WithoutAProgramFileNothingChangesAndNothingIsSaved) {
  SettingsRig rig;
  rig.programPath = rig.machine.hostPath('A', "NOWHERE/ZIVIZUZ.EXE");
  const auto before = rig.liveSettings;
  appendToField(rig.keys, 0, "X");
  save(rig.keys, [&] { EXPECT_TRUE(rig.shows(u8"設定を書き戻せません")); });
  EXPECT_EQ(rig.runSettingsMenu(), -1);
  EXPECT_EQ(rig.liveSettings, before);
  EXPECT_EQ(rig.liveZkv, settingstest::builtinZkv());
}

TEST(SettingsMenu, TheRestartTypeSwitchesTheBootToolRecordAtOnce) {
  SettingsRig rig("ibm");
  toggleOption(rig.keys, IBM_RESTART_TYPE);
  rig.keys.key(HostKey::up).key(HostKey::enter);
  // The environment window now edits the WMT record.
  rig.keys.then([&] {
    EXPECT_TRUE(rig.shows(u8"Boot"));
    EXPECT_FALSE(rig.shows(u8"ZKVEXT"));
  });
  rig.keys.type("2").key(HostKey::enter).key(HostKey::enter).key(HostKey::escape);
  EXPECT_EQ(rig.runSettingsMenu(), 1);
  EXPECT_EQ(rig.liveSettings[rec::RESTART_TYPE], 1);
  EXPECT_EQ(rig.currentTool, rig.liveWmt.data());
  EXPECT_EQ(settings::fieldText(rig.liveWmt.data(), tool::COMMAND_NAME), "Boot2");
  EXPECT_EQ(rig.liveZkv, settingstest::builtinZkv());
}

TEST(SettingsMenu, TheRestartTypeAloneDoesNotRebuild) {
  SettingsRig rig("ibm");
  toggleOption(rig.keys, IBM_RESTART_TYPE);
  rig.keys.key(HostKey::escape);
  EXPECT_LE(rig.runSettingsMenu(), 0);
  EXPECT_EQ(rig.currentTool, rig.liveWmt.data());
  EXPECT_EQ(rig.liveSettings[rec::RESTART_TYPE], 1);
}

// The PC-9800 shows no restart-type row and resets it in the copy.
TEST(SettingsMenu, OnThePc98TheOptionWindowGoesBackToZkv) {
  SettingsRig rig("pc98");
  rig.liveSettings[rec::RESTART_TYPE] = 1;
  rig.currentTool = rig.liveWmt.data();
  rig.storeProgram(rig.liveSettings, rig.liveZkv, rig.liveWmt);
  rig.keys.key(HostKey::down).key(HostKey::enter).key(HostKey::escape).key(HostKey::escape);
  EXPECT_LE(rig.runSettingsMenu(), 0);
  EXPECT_EQ(rig.liveSettings[rec::RESTART_TYPE], 0);
  EXPECT_EQ(rig.currentTool, rig.liveZkv.data());
}

TEST(SettingsMenu, HelpShowsItsPageWhichDoesNotScroll) {
  SettingsRig rig;
  std::string page;
  rig.keys.key(HostKey::end);
  rig.keys.then([&] {
    EXPECT_EQ(rig.where(u8"環境の設定           メニュー・ファイルの位置や実行するＥＸＥ名称などの"),
              (zztest::ScreenPos{4, 8}));
    EXPECT_EQ(rig.where(u8"オプションの設定     ZIVIZUZ の動作オプションを設定します。"), (zztest::ScreenPos{4, 11}));
    EXPECT_EQ(rig.where(u8"                     は次回の起動でも以前の設定のままとなります。").y, 14);
    page = rig.screen.text();
  });
  rig.keys.key(HostKey::down);
  rig.keys.then([&] { EXPECT_EQ(rig.screen.text(), page); });
  rig.keys.key(HostKey::escape);  // closes the page
  rig.keys.then([&] { EXPECT_FALSE(rig.shows(u8"ZIVIZUZ の動作オプション")); });
  rig.keys.key(HostKey::escape);
  EXPECT_LE(rig.runSettingsMenu(), 0);
}

}  // namespace
