// The real program in tmux at 80x25 on a copy of the demo drive, with the
// demo boot tools (which log the arguments they get) and a host editor
// that adds a row to the file it is given: the main screen, choosing and
// quitting, the shell and the editor, a direct start, a host folder as the
// argument, the boot-drive menu, and a round under the stand-in loader
// ZIVIZUZ.COM.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "settings/records.h"
#include "tmux_session.h"

namespace {

using zze2e::Screen;
using zze2e::TmuxSession;

using zze2e::u8s;
using zze2e::DEMO;
const std::string EDITOR_SCRIPT = std::string(ZIVIZUZ_SOURCE_DIR) + "/tests/e2e/demo_editor.sh";
constexpr int WAIT_MS = 10000;

// The demo menu under the two drive rows: window rows 2 (A:) to 10 (MIN).
constexpr int ROW_STD = 4, ROW_WIN = 5, BOTTOM_ROW = 11;

// The session's folder ($1) gets the drives A: and B:; the tools log there.
std::string script(const std::string& program, const std::string& arguments) {
  std::string s = "demo='" + DEMO + "'\neditor='" + EDITOR_SCRIPT + "'\nprogram='" + program + "'\n";
  s += R"(set -u
d="$1"
cp -R "$demo/drive" "$d/A" && cp -R "$demo/floppy" "$d/B"
export ZIVIZUZ_DRIVES="A=$d/A;B=$d/B:2hd" PATH="$demo/bin:$PATH"
export ZKV_DEMO_LOG="$d/boot.log" E2E_EDITOR_LOG="$d/editor.log"
export EDITOR="sh $editor" SHELL=/bin/sh LC_ALL=C.UTF-8
unset ZKVEXT COMSPEC ZIVIZUZ_IMAGE_FD ZIVIZUZ_MACHINE
# Where the build's own boot tool is found, it starts no DOSBox.
export ZIVIZUZ_DOSBOX=/nonexistent
cd "$d/A"
"$program" )";
  return s + arguments + "\necho \"zivizuz-exit=$?\"\nexec sleep 600\n";
}

class DemoDrive : public ::testing::Test {
 protected:
  void start(const std::string& program = ZIVIZUZ_BINARY, const std::string& arguments = "") {
    session_ = std::make_unique<TmuxSession>(script(program, arguments));
  }
  TmuxSession& tmux() { return *session_; }

  bool menuShown() {
    return tmux().waitFor(
        [](const Screen& s) { return s.text(5, 1, 14) == " Zelkova MENU " && s.contains("A:\\ZKV.MEN"); }, WAIT_MS);
  }
  // Keys after a cursor key are damped for a moment, as on the machine.
  void key(const std::string& name) {
    tmux().sendKeys(name);
    usleep(200000);
  }
  int exitStatus() { return tmux().exitStatus(WAIT_MS); }
  std::string file(const std::string& name) { return zze2e::readText(tmux().path(name)); }
  std::string bootLog() { return file("boot.log"); }
  std::string drive(const std::string& rel) { return tmux().path("A/" + rel); }
  bool fileSays(const std::string& name, const std::string& text) {
    for (int waited = 0; waited < WAIT_MS; waited += 50, usleep(50000))
      if (file(name).find(text) != std::string::npos) return true;
    return false;
  }

  // PF6 and yes, with no demo tool (no editor, no boot tool) on PATH.
  // The programs run from copies in the scratch folder, where the build's
  // own boot tools are not beside them either.
  void editWithoutTheDemoTools(const std::string& program) {
    const std::string name = program.substr(program.rfind('/') + 1);
    start("/bin/sh", std::string("-c \"cp ") + ZIVIZUZ_BINARY + " " + ZIVIZUZ_LOADER +
                         " $d/ && exec env PATH=/usr/bin:/bin $d/" + name + "\"");
    ASSERT_TRUE(menuShown()) << tmux().screen().dump();
    key("F6");
    ASSERT_TRUE(tmux().waitForText(u8s(u8"の修正を行いますか？"), WAIT_MS)) << tmux().screen().dump();
    key("Enter");
  }

  std::unique_ptr<TmuxSession> session_;
};

TEST_F(DemoDrive, MainScreenShowsFrameTitleVersionRowsPathAndLabels) {
  start();
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  const Screen s = tmux().screen();
  EXPECT_EQ(s.text(1, 1, 4), u8s(u8"┌───")) << s.dump();
  EXPECT_EQ(s.text(69, 1, 12), u8s(u8" Ver3.00c ┐ "));
  // Drive rows first, magenta letters in the extension column.
  EXPECT_EQ(s.text(1, 2, 10), u8s(u8"│    │A: │"));
  EXPECT_EQ(s.text(11, 2, 13), u8s(u8"ＳＡＳＩ ＃０")) << s.dump();
  EXPECT_EQ(s.text(6, 3, 5), u8s(u8"│B: │"));
  // Menu rows: key character, extension, title.
  EXPECT_EQ(s.text(1, ROW_STD, 18), u8s(u8"│  S │STD│標準構成"));
  EXPECT_EQ(s.text(4, ROW_WIN, 38), u8s(u8"W │WIN│Windows 3.1 (EMS なし、DOS 6.2)"));
  EXPECT_EQ(s.text(6, 10, 5), u8s(u8"│MIN│"));
  EXPECT_FALSE(s.contains("BAS"));  // @MENU OFF
  EXPECT_EQ(s.text(1, BOTTOM_ROW, 16), u8s(u8"└─────A:\\ZKV.MEN"));
  EXPECT_EQ(s.text(79, BOTTOM_ROW, 2), u8s(u8"┘ "));
  EXPECT_EQ(s.row(BOTTOM_ROW + 1), std::string(80, ' '));
  const std::string labels = s.row(25);
  for (const char8_t* label : {u8"起動", u8"変更", u8"設定", u8"修正", u8"Edit", u8"Shell", u8"終了"})
    EXPECT_NE(labels.find(u8s(label)), std::string::npos) << u8s(label) << "\n" << s.dump();
}

TEST_F(DemoDrive, KeyCharacterRestartsWithTheBootTool) {
  start();
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("w");
  EXPECT_EQ(exitStatus(), ROW_WIN) << tmux().screen().dump();
  EXPECT_EQ(bootLog(), "ZKV [DIR=\\] [A:WIN,6.2] [C&] [/X]\n");
  EXPECT_TRUE(tmux().screen().contains("ZKV DIR=\\ A:WIN,6.2 C& /X"));
  EXPECT_EQ(zze2e::readText(drive("CONFIG.SYS")), zze2e::readText(drive("CONFIG.WIN")));
  EXPECT_EQ(zze2e::readText(drive("AUTOEXEC.BAT")), zze2e::readText(drive("AUTOEXEC.WIN")));
}

TEST_F(DemoDrive, ReturnRestartsTheRowUnderTheCursor) {
  start();
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("Down");
  key("Down");
  key("Enter");
  EXPECT_EQ(exitStatus(), ROW_STD) << tmux().screen().dump();
  EXPECT_EQ(bootLog(), "ZKV [DIR=\\] [A:STD] [C&]\n");
}

TEST_F(DemoDrive, MultiFileEntryIsWrittenOutBeforeTheRestart) {
  start();
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("g");
  EXPECT_EQ(exitStatus(), 9) << tmux().screen().dump();
  EXPECT_EQ(bootLog(), "ZKV [DIR=\\] [A:&&&] [C&] [/NOEMS]\n");
  const std::string config = zze2e::readText(drive("CONFIG.SYS"));
  EXPECT_EQ(config.find(zze2e::readText(drive("CONFIG.STD"))), 0u) << config;  // the base first
  EXPECT_NE(config.find("NE2000.DOS"), std::string::npos) << config;
  EXPECT_NE(config.find("EMM386.EXE NOEMS"), std::string::npos) << config;
}

TEST_F(DemoDrive, EscapeAndYesQuitWith255) {
  start();
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("Escape");
  ASSERT_TRUE(tmux().waitForText(u8s(u8"終了してよろしいですか？"), WAIT_MS)) << tmux().screen().dump();
  key("Enter");
  EXPECT_EQ(exitStatus(), 255) << tmux().screen().dump();
  EXPECT_EQ(bootLog(), "");
}

TEST_F(DemoDrive, Pf10QuitsWith255) {
  start();
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("F10");
  EXPECT_EQ(exitStatus(), 255) << tmux().screen().dump();
  EXPECT_EQ(bootLog(), "");
  EXPECT_EQ(tmux().format("#{alternate_on}"), "0");
}

TEST_F(DemoDrive, Pf8RunsTheShellAndComesBackToTheMenu) {
  start();
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("F8");
  ASSERT_TRUE(tmux().waitForText(u8s(u8"Ｓｈｅｌｌを実行しますか？"), WAIT_MS)) << tmux().screen().dump();
  key("Enter");
  ASSERT_TRUE(tmux().waitForText(u8s(u8"EXIT で戻ります"), WAIT_MS)) << tmux().screen().dump();
  tmux().sendText("echo shell-$((6*7))");
  key("Enter");
  ASSERT_TRUE(tmux().waitForText("shell-42", WAIT_MS)) << tmux().screen().dump();
  {
    // The notice ends its line: the shell's prompt and what was typed
    // come on the next.
    const zze2e::Screen s = tmux().screen();
    const std::string notice = u8s(u8"EXIT で戻ります");
    for (int y = 1; y <= s.rows(); ++y) {
      std::string row = s.row(y);
      if (row.find(notice) == std::string::npos) continue;
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_EQ(row, notice) << s.dump();
    }
  }
  tmux().sendText("exit");
  key("Enter");
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  EXPECT_FALSE(tmux().screen().contains("shell-42"));
  key("F10");
  EXPECT_EQ(exitStatus(), 255);
}

TEST_F(DemoDrive, Pf6EditsTheMenuFileAndTheMenuIsRebuilt) {
  start();
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("F6");
  ASSERT_TRUE(tmux().waitForText(u8s(u8"の修正を行いますか？"), WAIT_MS)) << tmux().screen().dump();
  key("Enter");
  ASSERT_TRUE(tmux().waitForText("Added by the editor", WAIT_MS)) << tmux().screen().dump();
  EXPECT_EQ(file("editor.log"), drive("ZKV.MEN") + "\n");
  EXPECT_EQ(tmux().screen().text(4, 11, 26), u8s(u8"Z │ADD│Added by the editor"));
  key("z");
  // The demo ZKV finds no CONFIG.ADD and fails: the restart failed.
  EXPECT_EQ(exitStatus(), 253) << tmux().screen().dump();
  // The demo tools share the log: VZ got the menu file as a host path.
  EXPECT_EQ(bootLog(), "VZ [" + drive("ZKV.MEN") + "]\nZKV [DIR=\\] [A:ADD] [C&]\n");
}

TEST_F(DemoDrive, DirectStartRestartsWithoutTheMenu) {
  start(ZIVIZUZ_BINARY, "win");
  EXPECT_EQ(exitStatus(), 252) << tmux().screen().dump();
  EXPECT_EQ(bootLog(), "ZKV [DIR=\\] [A:WIN,6.2] [C&] [/X]\n");
  EXPECT_TRUE(tmux().screen().contains("ZKV DIR=\\ A:WIN,6.2 C& /X"));
  EXPECT_FALSE(tmux().screen().contains("Zelkova"));
}

// The folder of drive B: as the shell completes it: B:'s menu file is read.
TEST_F(DemoDrive, AHostFolderOnTheCommandLineShowsTheMenuOfItsDosFolder) {
  start(ZIVIZUZ_BINARY, "\"$d/B/\"");
  const std::string notFound = u8s(u8"B:\\ZKV.MENが見つかりません");
  EXPECT_TRUE(tmux().waitFor([&](const Screen& s) { return s.contains(notFound); }, WAIT_MS)) << tmux().screen().dump();
  EXPECT_FALSE(tmux().screen().contains("WIN"));
}

// The drive-window option is set in a copy of the program file.
TEST_F(DemoDrive, BootDriveMenuRestartsFromTheChosenDrive) {
  char tmpl[] = "/tmp/zze2e-program-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, copy = dir + "/zivizuz";
  std::string program = zze2e::readText(ZIVIZUZ_BINARY);
  const uint8_t* builtin = settings::builtinSettingsRecord();
  const size_t at = program.find(settings::tagOf(builtin, settings::SETTINGS_RECORD_SIZE));
  ASSERT_NE(at, std::string::npos);
  program[at + settings::rec::DRIVE_WINDOW] = 1;
  std::ofstream(copy, std::ios::binary) << program;
  chmod(copy.c_str(), 0700);

  start(copy);
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  const Screen s = tmux().screen();
  EXPECT_EQ(s.text(1, 2, 32), u8s(u8"│    │   │起動ドライブ・メニュー")) << s.dump();
  EXPECT_EQ(s.text(6, 3, 5), u8s(u8"│STD│"));
  key("Enter");
  ASSERT_TRUE(tmux().waitForText(u8s(u8"２ＨＤ"), WAIT_MS)) << tmux().screen().dump();
  key("Down");
  key("Enter");
  EXPECT_EQ(exitStatus(), 2) << tmux().screen().dump();
  EXPECT_EQ(bootLog(), "ZKV [B:]\n");
  zze2e::runProgram({"rm", "-rf", dir});
}

// PF7 on a row under the loader: the editor runs from the loader, which
// starts the program again with the cursor on the same row.
TEST_F(DemoDrive, UnderTheLoaderTheEditorRoundComesBackToTheSameRow) {
  start(ZIVIZUZ_LOADER);
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("Down");
  key("Down");
  key("F7");
  ASSERT_TRUE(tmux().waitForText(u8s(u8"の編集を行いますか？"), WAIT_MS)) << tmux().screen().dump();
  EXPECT_TRUE(tmux().screen().contains("A:\\AUTOEXEC.STD"));
  key("Enter");
  ASSERT_TRUE(fileSays("editor.log", "CONFIG.STD")) << tmux().screen().dump();
  EXPECT_EQ(file("editor.log"), drive("AUTOEXEC.STD") + " " + drive("CONFIG.STD") + "\n");
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("Enter");
  EXPECT_EQ(exitStatus(), 0) << tmux().screen().dump();
  EXPECT_EQ(bootLog(), "VZ [" + drive("AUTOEXEC.STD") + "] [" + drive("CONFIG.STD") + "]\nZKV [DIR=\\] [A:STD] [C&]\n");
}

// A multi-file entry on a write-protected drive: the box names the file
// and why, no boot tool runs, RET brings the menu back.
TEST_F(DemoDrive, AMultiFileEntryOnAReadOnlyDriveRunsNoBootTool) {
  start("/usr/bin/env", std::string("\"ZIVIZUZ_DRIVES=A=$d/A:ro;B=$d/B:2hd\" ") + ZIVIZUZ_BINARY);
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("n");
  ASSERT_TRUE(tmux().waitForText(u8s(u8"A:\\CONFIG.&&&を書き込めません"), WAIT_MS)) << tmux().screen().dump();
  EXPECT_TRUE(tmux().screen().contains(u8s(u8"ドライブが書き込み禁止です"))) << tmux().screen().dump();
  key("Enter");
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("F10");
  EXPECT_EQ(exitStatus(), 255) << tmux().screen().dump();
  EXPECT_EQ(bootLog(), "");
}

// Without the demo tools on PATH: the missing editor is told on the
// program's screen; the missing boot tool ends the restart with 253.
TEST_F(DemoDrive, AMissingEditorOrBootToolIsTold) {
  editWithoutTheDemoTools(ZIVIZUZ_BINARY);
  ASSERT_TRUE(tmux().waitForText("Bad command or file name", WAIT_MS)) << tmux().screen().dump();
  EXPECT_TRUE(tmux().screen().contains(u8s(u8"ＲＥＴキーを押して下さい"))) << tmux().screen().dump();
  key("Enter");
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("w");
  EXPECT_EQ(exitStatus(), 253) << tmux().screen().dump();
  EXPECT_TRUE(tmux().screen().contains("Bad command or file name")) << tmux().screen().dump();
}

// PF6 on a menu file that is a link out of its drive: refused before the
// question, the file outside untouched.
TEST_F(DemoDrive, Pf6OnAMenuFileLinkedOutIsRefused) {
  start("/bin/sh", std::string("-c \"mv $d/A/ZKV.MEN $d/OUT.MEN && ln -s $d/OUT.MEN $d/A/ZKV.MEN && exec ") +
                       ZIVIZUZ_BINARY + "\"");
  ASSERT_TRUE(tmux().waitForText("ZKV.MEN", WAIT_MS)) << tmux().screen().dump();
  const std::string outside = file("OUT.MEN");
  key("F6");
  ASSERT_TRUE(tmux().waitForText(u8s(u8"リンクがドライブの外を指しています"), WAIT_MS)) << tmux().screen().dump();
  EXPECT_FALSE(tmux().screen().contains(u8s(u8"の修正を行いますか？")));
  key("Enter");
  key("F10");
  EXPECT_EQ(exitStatus(), 255) << tmux().screen().dump();
  EXPECT_EQ(file("OUT.MEN"), outside);
  EXPECT_EQ(file("editor.log"), "");
}

// Under the loader a missing editor is told on the terminal until RETURN,
// then the menu comes back.
TEST_F(DemoDrive, UnderTheLoaderAMissingEditorIsToldBeforeTheMenuComesBack) {
  editWithoutTheDemoTools(ZIVIZUZ_LOADER);
  ASSERT_TRUE(tmux().waitForText("press RETURN", WAIT_MS)) << tmux().screen().dump();
  EXPECT_TRUE(tmux().screen().contains("Bad command or file name")) << tmux().screen().dump();
  key("Enter");
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("F10");
  EXPECT_EQ(exitStatus(), 255) << tmux().screen().dump();
}

// Under the loader the restart's status is the boot tool's own.
TEST_F(DemoDrive, UnderTheLoaderTheBootToolsStatusIsTheLoaders) {
  char folder[] = "/tmp/zze2e-tool-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string tool = std::string(folder) + "/ZKV";
  std::ofstream(tool) << "#!/bin/sh\nexit 3\n";
  chmod(tool.c_str(), 0755);
  start("/usr/bin/env", std::string("PATH=") + folder + ":/usr/bin:/bin " + ZIVIZUZ_LOADER);
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("Enter");
  EXPECT_EQ(exitStatus(), 3) << tmux().screen().dump();
  unlink(tool.c_str());
  rmdir(folder);
}

// PF8 under the loader: the loader runs the shell and then the program.
TEST_F(DemoDrive, UnderTheLoaderTheShellRunsAndTheMenuComesBack) {
  start(ZIVIZUZ_LOADER);
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("F8");
  ASSERT_TRUE(tmux().waitForText(u8s(u8"Ｓｈｅｌｌを実行しますか？"), WAIT_MS)) << tmux().screen().dump();
  key("Enter");
  ASSERT_TRUE(tmux().waitFor([](const Screen& s) { return !s.contains("Zelkova"); }, WAIT_MS));
  tmux().sendText("echo loader-shell-$((6*7))");
  key("Enter");
  ASSERT_TRUE(tmux().waitForText("loader-shell-42", WAIT_MS)) << tmux().screen().dump();
  tmux().sendText("exit");
  key("Enter");
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  key("F10");
  EXPECT_EQ(exitStatus(), 255) << tmux().screen().dump();
  EXPECT_EQ(bootLog(), "");
}

}  // namespace
