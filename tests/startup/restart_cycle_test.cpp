// The restart cycle run whole through start(): the menu path of a pass,
// the direct start, multi-file extraction, the menu cache, the echo on
// standard error and the delivery to the command processor or to the
// loader's shared block. Where the restart menu is shown it runs on the
// headless screen with a scripted keyboard.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <memory>

#include "loader/shared_block.h"
#include "platform/host/file_replacement.h"
#include "platform/machine/dos_table_layout.h"
#include "settings/records.h"
#include "startup/restart_command.h"
#include "startup/restart_cycle.h"
#include "startup/startup_fixture.h"
#include "support/screen_harness.h"
#include "support/scripted_keyboard.h"
#include "ui/dialog.h"
#include "windows/editor_launch.h"
#include "windows/settings_menu.h"

namespace {

using settings::setFieldText;
namespace rec = settings::rec;
namespace block = loader::block;

class Cycle : public zztest::StartupTest {
 protected:
  Cycle() { setOptions(0, 0, 0); }  // no drive rows unless a test asks for them
  ~Cycle() override { ui::resetWindowState(); }

  // Runs the program to its end and gives the exit status.
  int runToEnd(std::vector<std::string> args) {
    args.insert(args.begin(), program);
    try {
      startup::start(m, args);
    } catch (const zztest::ExitCalled& e) {
      return e.status;
    } catch (const zztest::ScriptedKeyboard::RanDry&) {
      ADD_FAILURE() << "ran dry with " << (keys ? keys->remaining() : 0) << " keys left";
      return -1;
    }
    ADD_FAILURE() << "start() returned";
    return -1;
  }

  // For the tests that show the restart menu.
  void withScreen() {
    screen = std::make_unique<zztest::ScreenHarness>(m, platform::MachineProfile{});
    keys = std::make_unique<zztest::ScriptedKeyboard>(m);
    ui::resetWindowState();
  }

  uint8_t* settingsRecord() { return settings::builtinSettingsRecord(); }
  std::string echo() { return m.testHost().stderrSjis(); }
  const std::vector<zztest::TestHost::Run>& runs() { return m.testHost().runs; }
  void forgetOutput() {
    m.testHost().clearOutput();
    m.testHost().runs.clear();
  }

  std::unique_ptr<zztest::ScreenHarness> screen;
  std::unique_ptr<zztest::ScriptedKeyboard> keys;
};

TEST_F(Cycle, DirectStartEchoesTheCommandAndRunsItWithStatus252) {
  m.writeFile('A', "ZKV.MEN", "STD Standard\r\nWIN @W Windows\r\n");
  EXPECT_EQ(runToEnd({"WIN"}), 252);
  EXPECT_EQ(echo(), "ZKV DIR=\\ A:WIN C&\n");
  EXPECT_EQ(m.testHost().stdoutText, "");
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].program, "ZKV");
  EXPECT_EQ(runs()[0].args, (std::vector<std::string>{"DIR=\\", "A:WIN", "C&"}));
}

// Each case restarts WIN directly; the DOS field 6.2 in the command shows
// that the expected menu file was the one read.
struct PathCase {
  const char* name;
  const char* settingsDrive;
  const char* settingsDirectory;
  const char* settingsName;
  const char* currentDirectory;  // of A:, without leading backslash
  const char* argument;
  const char* menuFile;  // drive letter, then the host path on it
  const char* command;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class MenuPaths : public Cycle, public testing::WithParamInterface<PathCase> {};

TEST_P(MenuPaths, ReadTheMenuFileTheSettingsAndArgumentName) {
  const PathCase& c = GetParam();
  m.addDrive('B');
  setFieldText(settingsRecord(), rec::MENU_DRIVE, c.settingsDrive);
  setFieldText(settingsRecord(), rec::MENU_DIRECTORY, c.settingsDirectory);
  setFieldText(settingsRecord(), rec::MENU_NAME, c.settingsName);
  if (*c.currentDirectory) {
    m.makeDirectory('A', c.currentDirectory);
    ASSERT_EQ(m.dos().changeDirectory(std::string("A:\\") + c.currentDirectory), 0);
  }
  m.writeFile(c.menuFile[0], c.menuFile + 1, "STD Standard\r\nwin @W @dos=6.2 Windows\r\n");
  EXPECT_EQ(runToEnd({c.argument}), 252);
  EXPECT_EQ(echo(), std::string(c.command) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPaths,
    testing::Values(PathCase{"BuiltinSettingsAtTheRoot", "", "\\", "ZKV.MEN", "", "WIN", "AZKV.MEN",
                             "ZKV DIR=\\ A:WIN,6.2 C&"},
                    PathCase{"RelativeDirectoryUnderTheCurrentOne", "", "MENU", "ZKV.MEN", "WORK", "WIN",
                             "AWORK/MENU/ZKV.MEN", "ZKV DIR=\\WORK\\MENU A:WIN,6.2 C&"},
                    PathCase{"RelativeDirectoryAtTheRoot", "", "MENU", "ZKV.MEN", "", "WIN", "AMENU/ZKV.MEN",
                             "ZKV DIR=\\MENU A:WIN,6.2 C&"},
                    PathCase{"EmptyDirectoryIsTheCurrentOne", "", "", "ZKV.MEN", "WORK", "WIN", "AWORK/ZKV.MEN",
                             "ZKV DIR=\\WORK A:WIN,6.2 C&"},
                    PathCase{"AbsoluteDirectoryLosesItsFinalBackslash", "", "\\ZKV\\", "ZKV.MEN", "WORK", "WIN",
                             "AZKV/ZKV.MEN", "ZKV DIR=\\ZKV A:WIN,6.2 C&"},
                    PathCase{"SettingsDrive", "B", "\\", "ZKV.MEN", "", "WIN", "BZKV.MEN", "ZKV DIR=\\ B:WIN,6.2 C&"},
                    PathCase{"SettingsName", "", "\\", "MY.MEN", "", "WIN", "AMY.MEN", "ZKV DIR=\\ A:WIN,6.2 C&"},
                    PathCase{"DriveInTheArgumentWithTheSettingsDirectory", "", "\\MENU", "ZKV.MEN", "", "B:WIN",
                             "BMENU/ZKV.MEN", "ZKV DIR=\\MENU B:WIN,6.2 C&"},
                    PathCase{"LowerCaseArgumentFindsTheEntry", "", "\\", "ZKV.MEN", "", "win", "AZKV.MEN",
                             "ZKV DIR=\\ A:WIN,6.2 C&"},
                    // The boot tool is told the directory the menu was read
                    // from: dots resolved, never above the root.
                    PathCase{"DotsInTheArgumentStopAtTheRoot", "", "\\", "ZKV.MEN", "", "..\\..\\WIN", "AZKV.MEN",
                             "ZKV DIR=\\ A:WIN,6.2 C&"},
                    PathCase{"DotsAfterADriveStopAtTheRoot", "", "\\", "ZKV.MEN", "", "A:..\\WIN", "AZKV.MEN",
                             "ZKV DIR=\\ A:WIN,6.2 C&"},
                    PathCase{"DotsClimbFromTheCurrentDirectory", "", "\\", "ZKV.MEN", "WORK", "..\\WIN", "AZKV.MEN",
                             "ZKV DIR=\\ A:WIN,6.2 C&"},
                    PathCase{"DotsInARelativeSettingsDirectory", "", "..\\MENU", "ZKV.MEN", "WORK", "WIN",
                             "AMENU/ZKV.MEN", "ZKV DIR=\\MENU A:WIN,6.2 C&"},
                    PathCase{"DotsInAnAbsoluteSettingsDirectory", "", "\\..\\MENU\\.", "ZKV.MEN", "", "WIN",
                             "AMENU/ZKV.MEN", "ZKV DIR=\\MENU A:WIN,6.2 C&"}),
    [](const testing::TestParamInfo<PathCase>& i) { return std::string(i.param.name); });

TEST_F(Cycle, ExtensionNoEntryHasStillRestartsWithTheExtensionOption) {
  m.writeFile('A', "ZKV.MEN", "WIN @W Windows\r\n");
  EXPECT_EQ(runToEnd({"XYZ"}), 252);
  EXPECT_EQ(echo(), "ZKV DIR=\\ A:XYZ C&\n");
}

TEST_F(Cycle, WithTheExtensionVariableSetTheNewEntryHasNoOptions) {
  m.testHost().env["ZKVEXT"] = "1";
  EXPECT_EQ(runToEnd({"XYZ"}), 252);
  EXPECT_EQ(echo(), "ZKV DIR=\\ A:XYZ \n");  // the final blank of the empty options
}

TEST_F(Cycle, RestartTypeOneUsesTheWmtRecordAndForm) {
  settingsRecord()[rec::RESTART_TYPE] = 1;
  setFieldText(settingsRecord(), rec::MENU_DIRECTORY, "\\MENU");
  m.writeFile('A', "MENU/ZKV.MEN", "WIN @W @\"/X\" Windows\r\n");
  EXPECT_EQ(runToEnd({"WIN"}), 252);
  EXPECT_EQ(echo(), "Boot A:\\MENU\\WIN   /X\n");
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].program, "Boot");
  EXPECT_EQ(runs()[0].args, (std::vector<std::string>{m.hostPath('A', "MENU/WIN"), "/X"}));
}

// Menu text reaches the boot tool only as words of its command line: shell
// metacharacters in an option or the DOS field start nothing else.
TEST_F(Cycle, MetacharactersInTheMenuReachTheBootToolAsPlainWords) {
  m.writeFile('A', "ZKV.MEN", "WIN @W @\"; rm -rf x | cat & y > z $(id) `id` 'q'\" @dos=6.2;ls Windows\r\n");
  EXPECT_EQ(runToEnd({"WIN"}), 252);
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].program, "ZKV");
  EXPECT_EQ(runs()[0].args, (std::vector<std::string>{"DIR=\\", "A:WIN,6.2;ls", "C&", ";", "rm", "-rf", "x", "|", "cat",
                                                      "&", "y", ">", "z", "$(id)", "`id`", "'q'"}));
}

// The menu grammar keeps a tab inside a word, and so does the command
// processor: the DOS field with a tab is one argument of the boot tool.
TEST_F(Cycle, ATabInTheDosFieldAddsNoArgument) {
  m.writeFile('A', "ZKV.MEN", "WIN @W @dos=6.2\t-x Windows\r\n");
  EXPECT_EQ(runToEnd({"WIN"}), 252);
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].args, (std::vector<std::string>{"DIR=\\", "A:WIN,6.2\t-x", "C&"}));
}

// NET extends STD, a plain entry whose texts are the files CONFIG.STD and
// AUTOEXEC.STD; both are written out in the menu's directory.
TEST_F(Cycle, MultiFileEntryIsExtractedAndRestartedAsAmpersands) {
  setFieldText(settingsRecord(), rec::MENU_DIRECTORY, "\\MENU");
  m.writeFile('A', "MENU/ZKV.MEN",
              "STD Standard\r\n"
              "SECTION START +STD\r\n@MENU\r\nNET @N Network\r\n"
              "@CONFIG\r\nDEVICE=NET.SYS\r\n@AUTOEXEC\r\nNET START\r\nSECTION END\r\n");
  m.writeFile('A', "MENU/CONFIG.STD", "FILES=30\r\n");
  m.writeFile('A', "MENU/AUTOEXEC.STD", "PATH A:\\DOS\r\n");
  EXPECT_EQ(runToEnd({"NET"}), 252);
  EXPECT_EQ(echo(), "ZKV DIR=\\MENU A:&&& C&\n");
  EXPECT_EQ(m.readFile('A', "MENU/CONFIG.&&&"), "FILES=30\r\nDEVICE=NET.SYS\r\n");
  EXPECT_EQ(m.readFile('A', "MENU/AUTOEXEC.&&&"), "PATH A:\\DOS\r\nNET START\r\n");
}

TEST_F(Cycle, MultiFileEntryAtTheRootWritesIntoTheRoot) {
  m.writeFile('A', "ZKV.MEN", "SECTION START\r\n@MENU\r\nMIN Minimal\r\n@CONFIG\r\nFILES=10\r\nSECTION END\r\n");
  EXPECT_EQ(runToEnd({"MIN"}), 252);
  EXPECT_EQ(echo(), "ZKV DIR=\\ A:&&& C&\n");
  EXPECT_EQ(m.readFile('A', "CONFIG.&&&"), "FILES=10\r\n");
}

// Files that cannot be written whole start nothing: the screen names the
// file and why, a key brings the menu back, and the old pair stays.
TEST_F(Cycle, AFailedExtractionRunsNoBootToolAndGoesBackToTheMenu) {
  const std::string menuText = "SECTION START\r\n@MENU\r\nMIN @M Minimal\r\n@CONFIG\r\nFILES=10\r\nSECTION END\r\n";
  for (bool readOnly : {true, false}) {
    SCOPED_TRACE(readOnly);
    withScreen();
    forgetOutput();
    m.writeFile('A', "ZKV.MEN", menuText);
    m.writeFile('A', "CONFIG.&&&", "STALE\r\n");
    m.mapping('A').readOnly = readOnly;
    if (!readOnly) platform::host::setReplaceFault(platform::host::ReplaceFault::afterFsync);
    keys->type("m").then([&] {
      EXPECT_TRUE(screen->contains(u8"A:\\CONFIG.&&&を書き込めません")) << screen->dump();
      EXPECT_EQ(screen->contains(u8"ドライブが書き込み禁止です"), readOnly) << screen->dump();
    });
    keys->key(platform::HostKey::enter).then([&] { EXPECT_TRUE(screen->contains(u8"Minimal")) << screen->dump(); });
    keys->function(10);
    EXPECT_EQ(runToEnd({}), 255);
    platform::host::setReplaceFault(platform::host::ReplaceFault::none);
    m.mapping('A').readOnly = false;
    EXPECT_TRUE(runs().empty());
    EXPECT_EQ(m.readFile('A', "CONFIG.&&&"), "STALE\r\n");
  }
}

// Named on the command line, it ends with the failed-restart status.
TEST_F(Cycle, AFailedDirectRestartEndsWith253) {
  m.writeFile('A', "ZKV.MEN", "SECTION START\r\n@MENU\r\nMIN Minimal\r\n@CONFIG\r\nFILES=10\r\nSECTION END\r\n");
  m.mapping('A').readOnly = true;
  EXPECT_EQ(runToEnd({"MIN"}), startup::EXIT_RESTART_FAILED);
  m.mapping('A').readOnly = false;
  EXPECT_TRUE(runs().empty());
  EXPECT_NE(echo().find("CONFIG.&&&"), std::string::npos);
  // A boot tool that fails ends the same way.
  m.testHost().runStatus = 3;
  EXPECT_EQ(runToEnd({"MIN"}), startup::EXIT_RESTART_FAILED);
  m.testHost().runStatus = -1;
  EXPECT_EQ(runToEnd({"MIN"}), startup::EXIT_RESTART_FAILED);
}

// The cache is used (not written again) while the menu file is unchanged;
// a change of the same size under the old time stamp is seen by its
// status-change time.
TEST_F(Cycle, FastMenuReadsAFreshCacheInsteadOfTheMenuFile) {
  settingsRecord()[rec::FAST_MENU] = 1;
  int cachesWritten = 0;
  m.testHost().beforeAccess = [&](std::string_view call, const std::string& path) {
    if (call == "createFile" && path.ends_with("ZKV.BIN")) ++cachesWritten;
  };
  m.writeFile('A', "ZKV.MEN", "WIN @dos=5 Windows\r\n");
  m.setModificationTime('A', "ZKV.MEN", 1700000000);
  // The cache's own change lies clearly after the menu's.
  usleep(20000);
  EXPECT_EQ(runToEnd({"WIN"}), 252);
  EXPECT_EQ(echo(), "ZKV DIR=\\ A:WIN,5 C&\n");
  ASSERT_TRUE(m.exists('A', "ZKV.BIN"));
  EXPECT_EQ(cachesWritten, 1);

  forgetOutput();
  EXPECT_EQ(runToEnd({"WIN"}), 252);
  EXPECT_EQ(echo(), "ZKV DIR=\\ A:WIN,5 C&\n");
  EXPECT_EQ(cachesWritten, 1);

  forgetOutput();
  usleep(20000);
  m.writeFile('A', "ZKV.MEN", "WIN @dos=6 Windows\r\n");
  m.setModificationTime('A', "ZKV.MEN", 1700000000);
  EXPECT_EQ(runToEnd({"WIN"}), 252);
  EXPECT_EQ(echo(), "ZKV DIR=\\ A:WIN,6 C&\n");
  EXPECT_EQ(cachesWritten, 2);
  m.testHost().beforeAccess = nullptr;
}

TEST_F(Cycle, WithoutFastMenuNoCacheIsWritten) {
  m.writeFile('A', "ZKV.MEN", "WIN Windows\r\n");
  EXPECT_EQ(runToEnd({"WIN"}), 252);
  EXPECT_FALSE(m.exists('A', "ZKV.BIN"));
}

// --- With the restart menu shown ---

TEST_F(Cycle, MenuFileArgumentShowsThatMenuAndTheKeyRestartsItsEntry) {
  withScreen();
  m.addDrive('B');
  m.writeFile('B', "X/MY.MEN", "STD @S Standard\r\nWIN @W Windows\r\n");
  keys->type("w");
  EXPECT_EQ(runToEnd({"B:\\X\\MY.MEN"}), 3);  // the window row of WIN, under the frame line and STD
  EXPECT_EQ(echo(), "ZKV DIR=\\X B:WIN C&\n");
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].args, (std::vector<std::string>{"DIR=\\X", "B:WIN", "C&"}));
}

// PF2: the path typed into the change window is the next pass's menu.
TEST_F(Cycle, ChangedMenuPathIsReadNext) {
  withScreen();
  m.writeFile('A', "ZKV.MEN", "WIN @W Windows\r\n");
  m.writeFile('A', "OTHER/ZKV.MEN", "STD @S Standard\r\nNEW @N Other\r\n");
  // Enter, then yes to "この設定でよろしいですか？".
  keys->function(2).type("other\\zkv.men").key(platform::HostKey::enter).key(platform::HostKey::enter).type("n");
  EXPECT_EQ(runToEnd({}), 3);
  EXPECT_EQ(echo(), "ZKV DIR=\\OTHER A:NEW C&\n");
}

// A menu file saved as UTF-8 is read as it stands (its titles garbled)
// and the menu says so after the path; a Shift-JIS file says nothing.
TEST_F(Cycle, AUtf8MenuFileIsNamedAsSuchUnderTheMenu) {
  const std::string notice = zztest::utf8(u8"A:\\ZKV.MENはUTF-8です。Shift-JISに変換して下さい");
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(utf8);
    withScreen();
    m.writeFile(
        'A', "ZKV.MEN",
        std::string("\xEF\xBB\xBF* comment\r\nSTD @S ") + (utf8 ? "\xE6\xA8\x99\xE6\xBA\x96" : "標準") + "\r\n");
    keys->then([&] {
      EXPECT_EQ(screen->contains(notice), utf8) << screen->dump();
      EXPECT_FALSE(screen->contains(u8"comment"));
    });
    keys->function(10);
    EXPECT_EQ(runToEnd({}), 255);
  }
}

TEST_F(Cycle, QuitEndsWith255WithoutACommand) {
  withScreen();
  m.writeFile('A', "ZKV.MEN", "WIN @W Windows\r\n");
  keys->function(10);
  EXPECT_EQ(runToEnd({}), 255);
  EXPECT_EQ(echo(), "");
  EXPECT_TRUE(runs().empty());
}

TEST_F(Cycle, DrivesInTheirOwnWindowGiveTheBootDriveMenuRowFirst) {
  withScreen();
  platform::buildDosTables(m);
  setOptions(0, 0, 1);
  settingsRecord()[rec::DRIVE_WINDOW] = 1;
  m.writeFile('A', "ZKV.MEN", "WIN @W Windows\r\n");
  keys->key(platform::HostKey::down).key(platform::HostKey::enter);
  EXPECT_EQ(runToEnd({}), 3);
  EXPECT_EQ(echo(), "ZKV DIR=\\ A:WIN C&\n");
}

TEST_F(Cycle, DrivesInTheSameWindowComeFirstAndRestartAsTheDrive) {
  withScreen();
  platform::buildDosTables(m);
  setOptions(0, 0, 1);
  m.writeFile('A', "ZKV.MEN", "WIN @W Windows\r\n");
  keys->key(platform::HostKey::enter);  // the first row: drive A:
  EXPECT_EQ(runToEnd({}), 2);
  EXPECT_EQ(echo(), "ZKV A: \n");
}

// --- Under the loader ---

constexpr uint16_t SEGMENT = 0x2000;
constexpr uint16_t SETTINGS_AT = 0x100, ZKV_AT = 0x200, WMT_AT = 0x280;

// The loader's block at 2000:0000 with copies of the built-in records.
class UnderLoader : public Cycle {
 protected:
  uint8_t* image = m.memory().mapOwned(platform::FarPointer{SEGMENT, 0}.linear(), 0x400);
  uint8_t* loaderSettings = image + SETTINGS_AT;

  UnderLoader() {
    std::memcpy(loaderSettings, settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE);
    std::memcpy(image + ZKV_AT, settings::builtinZkvRecord(), settings::TOOL_RECORD_SIZE);
    std::memcpy(image + WMT_AT, settings::builtinWmtRecord(), settings::TOOL_RECORD_SIZE);
    setFar(block::SETTINGS_RECORD, SETTINGS_AT);
    setFar(block::ZKV_RECORD, ZKV_AT);
    setFar(block::WMT_RECORD, WMT_AT);
    loaderSettings[rec::SHOW_DRIVES] = 0;
    setFieldText(loaderSettings, rec::MENU_DIRECTORY, "\\MENU");
    m.writeFile('A', "MENU/ZKV.MEN", "STD @S Standard\r\nWIN @W Windows\r\nDOS @D DOS\r\n");
  }

  void setFar(uint16_t field, uint16_t offset) { loader::setBlockFar(image, field, {SEGMENT, offset}); }
  void setMenuPathField(const std::string& path) { ASSERT_TRUE(loader::putBlockText(image, block::MENU_PATH, path)); }
  std::string field(settings::Field f) { return settings::fieldText(image, f); }
  uint16_t word(uint16_t offset) { return loader::blockWord(image, offset); }

  int runUnderLoader(std::vector<std::string> more = {}) {
    more.insert(more.begin(), {"-ZKV_D20000000", "-VER300"});
    return runToEnd(more);
  }
};

TEST_F(UnderLoader, ChosenEntryGoesToTheCommandFieldWithStatus0) {
  withScreen();
  keys->type("w");
  EXPECT_EQ(runUnderLoader(), 0);
  EXPECT_EQ(field(block::COMMAND), "ZKV DIR=\\MENU A:WIN C&");
  EXPECT_EQ(echo(), "ZKV DIR=\\MENU A:WIN C&\n");
  EXPECT_TRUE(runs().empty());
}

TEST_F(UnderLoader, RememberedPathIsShownAndTheArgumentIgnored) {
  withScreen();
  m.writeFile('A', "OTHER/ZKV.MEN", "NEW @N Other\r\n");
  setMenuPathField("A:\\OTHER\\ZKV.MEN");
  keys->type("n");
  EXPECT_EQ(runUnderLoader({"WIN"}), 0);
  EXPECT_EQ(field(block::COMMAND), "ZKV DIR=\\OTHER A:NEW C&");
}

TEST_F(UnderLoader, CursorIdFieldPlacesTheCursorAndIsCleared) {
  withScreen();
  loader::setBlockWord(image, block::CURSOR_ID, 2);
  keys->key(platform::HostKey::enter);
  EXPECT_EQ(runUnderLoader(), 0);
  EXPECT_EQ(field(block::COMMAND), "ZKV DIR=\\MENU A:DOS C&");
  EXPECT_EQ(word(block::CURSOR_ID), 0);
}

TEST_F(UnderLoader, ReopenFieldOpensTheBootDriveMenuAtOnceAndIsCleared) {
  withScreen();
  platform::buildDosTables(m);
  loaderSettings[rec::SHOW_DRIVES] = 1;
  loaderSettings[rec::DRIVE_WINDOW] = 1;
  loader::setBlockWord(image, block::REOPEN, 1);
  keys->key(platform::HostKey::enter);  // the first drive of the boot-drive menu
  EXPECT_EQ(runUnderLoader(), 0);
  EXPECT_EQ(field(block::COMMAND), "ZKV A: ");
  EXPECT_EQ(word(block::REOPEN), 0);
}

// A direct start builds no restart menu, so it restarts by itself.
TEST_F(UnderLoader, DirectStartRunsTheCommandItself) {
  EXPECT_EQ(runUnderLoader({"WIN"}), 252);
  EXPECT_EQ(field(block::COMMAND), "");
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].program, "ZKV");
}

TEST_F(UnderLoader, CommandOf79CharactersFitsTheField) {
  withScreen();
  // "ZKV DIR=\MENU A:LNG C& " is 23 characters; the quoted option adds the rest.
  std::string option(79 - 23, 'x');
  m.writeFile('A', "MENU/ZKV.MEN", "LNG @L @\"" + option + "\" Long\r\n");
  keys->type("l");
  EXPECT_EQ(runUnderLoader(), 0);
  EXPECT_EQ(field(block::COMMAND), "ZKV DIR=\\MENU A:LNG C& " + option);
}

// 80 characters and far beyond: refused whole, and nothing past the
// field's 80 bytes is touched.
class LongCommand : public UnderLoader, public testing::WithParamInterface<size_t> {};

TEST_P(LongCommand, IsRefusedNotCut) {
  withScreen();
  std::string option(GetParam() - 23, 'x');
  m.writeFile('A', "MENU/ZKV.MEN", "LNG @L @\"" + option + "\" Long\r\n");
  loader::setBlockWord(image, block::CURSOR_ID, 0);
  std::vector<uint8_t> after(image + block::REOPEN, image + 0x400);
  keys->type("l");
  EXPECT_EQ(runUnderLoader(), 255);
  EXPECT_EQ(field(block::COMMAND), "");
  EXPECT_EQ(std::vector<uint8_t>(image + block::REOPEN, image + 0x400), after);
  EXPECT_EQ(echo(), "ZKV DIR=\\MENU A:LNG C& " + option + "\n" + startup::COMMAND_TOO_LONG_ERROR);
  EXPECT_TRUE(runs().empty());
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongCommand, testing::Values(80, 200));

TEST_F(UnderLoader, ShellRequestEndsWith251AndKeepsTheMenuPath) {
  withScreen();
  m.writeFile('A', "OTHER/ZKV.MEN", "NEW @N Other\r\nOLD @O Older\r\n");
  setMenuPathField("A:\\OTHER\\ZKV.MEN");
  keys->key(platform::HostKey::down).function(8).key(platform::HostKey::enter);  // and yes
  EXPECT_EQ(runUnderLoader(), 251);
  EXPECT_EQ(field(block::MENU_PATH), "A:\\OTHER\\ZKV.MEN");
  EXPECT_EQ(word(block::CURSOR_ID), 1);  // the next start comes back to this row
  EXPECT_EQ(field(block::COMMAND), "");
  EXPECT_TRUE(runs().empty());
}

// The switched menu comes back when the loader starts the program again.
TEST_F(UnderLoader, SwitchedMenuPathGoesToTheFieldWithAnEditorRequest) {
  withScreen();
  m.writeFile('A', "MENU/OTHER/ZKV.MEN", "NEW @N Other\r\n");
  keys->function(2).type("other\\zkv.men").key(platform::HostKey::enter).key(platform::HostKey::enter);
  keys->function(6).key(platform::HostKey::enter);
  EXPECT_EQ(runUnderLoader(), 250);
  EXPECT_EQ(field(block::MENU_PATH), "A:\\MENU\\OTHER\\ZKV.MEN");
  EXPECT_EQ(field(block::COMMAND), "VZ A:\\MENU\\OTHER\\ZKV.MEN");
}

// PF5, the option window, one option toggled and the settings menu left.
void toggleOption(zztest::ScriptedKeyboard& keys, int row) {
  keys.function(5).key(platform::HostKey::down).key(platform::HostKey::enter);
  for (int i = 0; i < row; ++i) keys.key(platform::HostKey::down);
  keys.key(platform::HostKey::enter).key(platform::HostKey::tab).key(platform::HostKey::enter);
  keys.key(platform::HostKey::escape).key(platform::HostKey::escape);
}
constexpr int OPTION_SHOW_EXTENSION = 4;

// The settings menu edits the records it finds in the loader's program file.
void writeLoaderFile(zztest::TestMachine& m) {
  std::string file(4000, 'L');
  file += std::string(reinterpret_cast<const char*>(settings::builtinSettingsRecord()), settings::SETTINGS_RECORD_SIZE);
  file += std::string(reinterpret_cast<const char*>(settings::builtinZkvRecord()), settings::TOOL_RECORD_SIZE);
  file += std::string(reinterpret_cast<const char*>(settings::builtinWmtRecord()), settings::TOOL_RECORD_SIZE);
  m.writeFile('A', "ZIVIZUZ.COM", file + std::string(4000, 'L'));
}

// Changed settings rebuild the path from the settings, except that a
// change of the show-extension option keeps the remembered menu (the
// settings name A:\MENU\ZKV.MEN, which has no entry N).
TEST_F(UnderLoader, ShowExtensionChangeKeepsTheRememberedMenu) {
  withScreen();
  m.writeFile('A', "OTHER/ZKV.MEN", "NEW @N Other\r\n");
  setMenuPathField("A:\\OTHER\\ZKV.MEN");
  writeLoaderFile(m);
  program = m.hostPath('A', "ZIVIZUZ.EXE");
  toggleOption(*keys, OPTION_SHOW_EXTENSION);
  keys->type("n");
  EXPECT_EQ(runUnderLoader(), 0);
  EXPECT_EQ(loaderSettings[rec::SHOW_EXTENSION], 0);
  EXPECT_EQ(field(block::COMMAND), "ZKV DIR=\\OTHER A:NEW C&");
}

// A field of 80 characters has no terminator; it is not written back cut.
TEST_F(UnderLoader, MenuPathTooLongForTheFieldIsNotWrittenBack) {
  withScreen();
  std::memset(image + block::MENU_PATH.offset, 'X', block::MENU_PATH.size);
  keys->function(8).key(platform::HostKey::enter);
  EXPECT_EQ(runUnderLoader(), 251);
  EXPECT_EQ(field(block::MENU_PATH), "");
}

TEST_F(UnderLoader, EditorRequestEndsWith250WithTheEditorCommandInTheField) {
  withScreen();
  keys->function(6).key(platform::HostKey::enter);  // and yes
  EXPECT_EQ(runUnderLoader(), 250);
  EXPECT_EQ(field(block::COMMAND), "VZ A:\\MENU\\ZKV.MEN");
  EXPECT_TRUE(runs().empty());
}

}  // namespace
