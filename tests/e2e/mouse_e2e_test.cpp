// The real program in tmux with SGR mouse reports written to it as bytes,
// on a copy of the demo drive: the mouse modes it asks for and gives back
// (at the end, around a shell, after a crash, not at all with
// ZIVIZUZ_MOUSE=0), and clicks, double clicks and the wheel in the restart
// menu, the yes/no boxes, the help page, the boot-drive menu, the settings
// menu, the option and value windows, the filer and its sort and drive
// menus.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "platform/console/glyphs.h"
#include "settings/records.h"
#include "support/terminal_width.h"
#include "tmux_session.h"

namespace {

using zze2e::Screen;
using zze2e::TmuxSession;
using zze2e::u8s;
constexpr int WAIT_MS = 10000;
// The demo menu: the drive rows A: and B: on rows 2 and 3, then STD, WIN.
constexpr int ROW_B = 3, ROW_STD = 4, ROW_WIN = 5;

// The cell where the text starts, (0, 0) when it is not shown.
std::pair<int, int> cellOf(const Screen& s, const std::string& utf8) {
  const int width = zztest::terminalWidth(utf8, platform::AmbiguousWidth::narrow);
  for (int y = 1; y <= s.rows(); ++y)
    for (int x = 1; x + width - 1 <= 80; ++x)
      if (s.text(x, y, width) == utf8) return {x, y};
  return {0, 0};
}

class MouseE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    drives_ = zze2e::copyOfDemoDrive("mouse");
    ASSERT_FALSE(drives_.empty());
    std::filesystem::create_directory(drives_ + "/B");
    std::ofstream(drives_ + "/B/FILE.TXT") << "b";
    std::ofstream(drives_ + "/A/ZOTHER.MEN") << "ONE  @1  One\r\n";
  }
  void TearDown() override {
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(drives_, ignored);
  }

  void start(const std::string& environment = "", const std::string& program = ZIVIZUZ_BINARY) {
    std::string s = "drives='" + drives_ + "'\nPATH='" + zze2e::DEMO + "/bin':\"$PATH\"\n";
    s += R"(export ZIVIZUZ_DRIVES="A=$drives/A;B=$drives/B:2hd" PATH
export ZKV_DEMO_LOG="$1/boot.log" SHELL=/bin/sh LC_ALL=C.UTF-8
unset ZKVEXT COMSPEC ZIVIZUZ_IMAGE_FD ZIVIZUZ_MACHINE ZIVIZUZ_MOUSE EDITOR
cd "$drives/A"
)";
    s += environment + " '" + program + "'\necho \"zivizuz-exit=$?\"\nexec sleep 600\n";
    session_ = std::make_unique<TmuxSession>(s);
    ASSERT_TRUE(menuShown()) << dump();
  }
  TmuxSession& tmux() { return *session_; }
  std::string dump() { return tmux().screen().dump(); }
  bool menuShown() {
    return tmux().waitFor([](const Screen& s) { return s.text(5, 1, 14) == " Zelkova MENU "; }, WAIT_MS);
  }
  bool shown(const std::string& utf8) { return tmux().waitForText(utf8, WAIT_MS); }
  bool gone(const std::string& utf8) {
    return tmux().waitFor([&](const Screen& s) { return !s.contains(utf8); }, WAIT_MS);
  }
  // Both modes the program asks for: button reports (1000) in SGR (1006).
  std::string mouseModes() { return tmux().format("#{mouse_standard_flag}#{mouse_sgr_flag}"); }
  bool modesBecome(const std::string& want) {
    for (int waited = 0; waited <= WAIT_MS; waited += 20, usleep(20000))
      if (mouseModes() == want) return true;
    return false;
  }
  // A click (or a double click) on a text once it shows.
  void clickOn(const std::u8string& text, int times = 1) {
    ASSERT_TRUE(shown(u8s(text))) << dump();
    const auto [x, y] = cellOf(tmux().screen(), u8s(text));
    tmux().click(x, y, times);
  }
  // The moves of the damping after a cursor step are over.
  void settle() { usleep(200000); }
  int exitStatus() { return tmux().exitStatus(WAIT_MS); }
  std::string bootLog() { return zze2e::readText(tmux().path("boot.log")); }
  bool bootLogSays(const std::string& text) {
    for (int waited = 0; waited < WAIT_MS; waited += 50, usleep(50000))
      if (bootLog() == text) return true;
    return false;
  }

  std::string drives_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(MouseE2e, ADoubleClickInTheRestartMenuStartsTheRowAndTheModesGoBackAtTheEnd) {
  start();
  EXPECT_TRUE(modesBecome("11")) << mouseModes();
  tmux().click(30, ROW_WIN);  // one click: the bar moves, nothing starts
  settle();
  tmux().wheel(30, ROW_WIN, false);
  tmux().wheel(30, ROW_WIN, true);
  tmux().click(30, 20);  // below the menu
  settle();
  EXPECT_EQ(bootLog(), "");
  EXPECT_TRUE(tmux().screen().contains("A:\\ZKV.MEN")) << dump();
  tmux().click(30, ROW_WIN, 2);
  EXPECT_EQ(exitStatus(), ROW_WIN) << dump();
  EXPECT_EQ(bootLog(), "ZKV [DIR=\\] [A:WIN,6.2] [C&] [/X]\n");
  EXPECT_EQ(mouseModes(), "00");
}

TEST_F(MouseE2e, TheYesNoBoxesAnswerClicksAndAShellRunsWithTheTerminalsOwnMouse) {
  start();
  tmux().sendKeys("Escape");
  clickOn(u8"いいえ");
  ASSERT_TRUE(gone(u8s(u8"終了してよろしいですか？"))) << dump();
  tmux().sendKeys("F8");
  clickOn(u8"は　い");
  ASSERT_TRUE(shown(u8s(u8"EXIT で戻ります"))) << dump();
  EXPECT_TRUE(modesBecome("00")) << mouseModes();
  tmux().sendText("exit");
  tmux().sendKeys("Enter");
  ASSERT_TRUE(menuShown()) << dump();
  EXPECT_TRUE(modesBecome("11")) << mouseModes();
  tmux().sendKeys("Escape");
  clickOn(u8"は　い");
  EXPECT_EQ(exitStatus(), 255) << dump();
}

TEST_F(MouseE2e, AClickOnTheHelpPageClosesIt) {
  start();
  tmux().sendKeys("End");
  ASSERT_TRUE(shown(u8s(u8"数字 0"))) << dump();
  tmux().click(1, 1);  // beside the page: it stays
  settle();
  EXPECT_TRUE(tmux().screen().contains(u8s(u8"数字 0"))) << dump();
  tmux().click(40, 10);
  ASSERT_TRUE(gone(u8s(u8"数字 0"))) << dump();
  tmux().sendKeys("F10");
  EXPECT_EQ(exitStatus(), 255);
}

// The drive-window option set in a copy of the program file.
TEST_F(MouseE2e, TheBootDriveMenuChoosesADriveOnADoubleClick) {
  const std::string copy = drives_ + "/zivizuz";
  std::string program = zze2e::readText(ZIVIZUZ_BINARY);
  const size_t at = program.find(settings::tagOf(settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE));
  ASSERT_NE(at, std::string::npos);
  program[at + settings::rec::DRIVE_WINDOW] = 1;
  std::ofstream(copy, std::ios::binary) << program;
  chmod(copy.c_str(), 0700);
  start("", copy);
  tmux().click(30, 2, 2);  // the boot-drive row
  ASSERT_TRUE(shown(u8s(u8"２ＨＤ"))) << dump();
  clickOn(u8"２ＨＤ", 2);
  EXPECT_EQ(exitStatus(), 2) << dump();
  EXPECT_EQ(bootLog(), "ZKV [B:]\n");
}

TEST_F(MouseE2e, TheSettingsMenuTheOptionWindowAndTheValueWindowTakeClicks) {
  start();
  ASSERT_EQ(tmux().screen().text(6, ROW_STD, 5), u8s(u8"│STD│")) << dump();
  tmux().sendKeys("F5");
  clickOn(u8"オプションの設定", 2);
  clickOn(u8"　拡張子名表示", 2);
  clickOn(u8" しない ");  // a button of the value window
  ASSERT_TRUE(shown(u8s(u8"　拡張子名表示      [  しない  ]"))) << dump();
  clickOn(u8"     終　　　了", 2);
  ASSERT_TRUE(gone(u8s(u8"     終　　　了"))) << dump();
  tmux().sendKeys("Escape");
  // The menu rebuilt without the extension column.
  ASSERT_TRUE(
      tmux().waitFor([](const Screen& s) { return s.text(1, ROW_STD, 14) == u8s(u8"│  S │標準構成"); }, WAIT_MS))
      << dump();
  tmux().sendKeys("F10");
  EXPECT_EQ(exitStatus(), 255);
}

TEST_F(MouseE2e, TheFilerAndItsSortAndDriveMenusTakeDoubleClicks) {
  start();
  tmux().sendKeys("F2");
  ASSERT_TRUE(shown(u8s(u8"メニューファイルの一時変更"))) << dump();
  tmux().sendKeys("Enter");
  ASSERT_TRUE(shown(" << A:\\*.* >>")) << dump();
  tmux().sendKeys("s");
  clickOn(u8" L 大きい順", 2);
  ASSERT_TRUE(gone(u8s(u8" L 大きい順"))) << dump();
  tmux().sendKeys("l");
  clickOn(u8" = B =", 2);
  ASSERT_TRUE(shown(" << B:\\*.* >>")) << dump();
  tmux().sendKeys("l");
  clickOn(u8" [ A ]", 2);
  ASSERT_TRUE(shown(" << A:\\*.* >>")) << dump();
  clickOn(u8"ZOTHER  .MEN", 2);
  ASSERT_TRUE(gone(" << A:\\*.* >>")) << dump();
  ASSERT_TRUE(shown("A:\\ZOTHER.MEN")) << dump();
  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(u8s(u8"メニューファイルの一時変更"))) << dump();
  tmux().sendKeys("F10");
  EXPECT_EQ(exitStatus(), 255);
}

// ZIVIZUZ_MOUSE=0: nothing asked for, and a report that comes anyway is
// still never taken for keys (its digits would start drive-name mode).
TEST_F(MouseE2e, WithZivizuzMouse0TheModesStayTheTerminalsOwn) {
  start("ZIVIZUZ_MOUSE=0");
  settle();
  EXPECT_EQ(mouseModes(), "00");
  const std::string before = tmux().screen().dump();
  tmux().click(30, ROW_B, 2);
  settle();
  EXPECT_EQ(tmux().screen().dump(), before);
  tmux().sendKeys("F10");
  EXPECT_EQ(exitStatus(), 255);
}

TEST_F(MouseE2e, ACrashGivesTheMouseBackToTheTerminal) {
  start();
  ASSERT_TRUE(modesBecome("11")) << mouseModes();
  // The program is the only child of the pane's shell.
  const std::string shell = tmux().format("#{pane_pid}");
  const std::string children = zze2e::readText("/proc/" + shell + "/task/" + shell + "/children");
  const pid_t program = static_cast<pid_t>(std::atoi(children.c_str()));
  ASSERT_GT(program, 0) << children;
  kill(program, SIGSEGV);
  const int status = exitStatus();  // 139; 1 where a sanitizer reports the crash
  EXPECT_TRUE(status == 128 + SIGSEGV || status == 1) << status << "\n" << dump();
  EXPECT_EQ(mouseModes(), "00");
}

}  // namespace
