// The real program in tmux when its terminal misbehaves while a window is
// open: resized below 80x25 and back (and larger) under the quit
// confirmation, and hung up - by a signal or by closing the terminal -
// while the option window holds a changed setting that was not saved; and
// a settings save under a file-size limit.
// The program runs as a copy in a folder of its own, so that a settings
// write would show there and never reach the build output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace {

using zze2e::Screen;
using zze2e::TmuxSession;

using zze2e::u8s;
using zze2e::DEMO;
constexpr int WAIT_MS = 10000;
// A program that notices its end has long gone by then.
constexpr int GONE_WITHIN_MS = 3000;
// Only drive A: is shown above the menu rows.
constexpr int ROW_WIN = 4;

long long nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Gone, or a zombie nobody has reaped yet.
bool processEnded(int pid) {
  const std::string stat = zze2e::readText("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || stat.compare(close + 2, 1, "Z") == 0;
}

class TerminalFaultE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = zze2e::copyOfDemoDrive("fault");
    ASSERT_FALSE(work_.empty());
    std::filesystem::create_directory(work_ + "/bin");
    std::filesystem::copy_file(ZIVIZUZ_BINARY, program());
    chmod(program().c_str(), 0755);
  }
  void TearDown() override {
    // A program that did not end is not left running.
    if (const int p = pid(); p > 0 && !processEnded(p)) kill(p, SIGKILL);
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(work_, ignored);
  }

  std::string program() const { return work_ + "/bin/zivizuz"; }

  // `prelude` runs in the shell first; the shell records the program's
  // status in a file, as its terminal may be gone by then, and stays on
  // the terminal only when `stay` says so.
  void start(const std::string& prelude = "", bool stay = true) {
    std::string s = "work='" + work_ + "'\nPATH='" + DEMO + "/bin':\"$PATH\"\n" + prelude + "\n";
    s += R"(export ZIVIZUZ_DRIVES="A=$work/A" PATH ZKV_DEMO_LOG="$work/boot.log" SHELL=/bin/sh LC_ALL=C.UTF-8
unset ZKVEXT COMSPEC ZIVIZUZ_IMAGE_FD ZIVIZUZ_MACHINE EDITOR
cd "$work/A"
sh -c 'echo $$ > "$1"; exec "$2"' sh "$work/pid" "$work/bin/zivizuz"
s=$?
echo "$s" > "$work/status"
echo "zivizuz-exit=$s"
)";
    if (stay) s += "exec sleep 600\n";
    session_ = std::make_unique<TmuxSession>(s);
  }
  TmuxSession& tmux() { return *session_; }
  std::string dump() { return tmux().screen().dump(); }
  int pid() const { return std::atoi(zze2e::readText(work_ + "/pid").c_str()); }

  bool menuShown() {
    return tmux().waitFor(
        [](const Screen& s) { return s.text(5, 1, 14) == " Zelkova MENU " && s.contains("A:\\ZKV.MEN"); }, WAIT_MS);
  }
  bool shown(const std::string& utf8) { return tmux().waitForText(utf8, WAIT_MS); }
  // Keys after a cursor key are damped for a moment, as on the machine.
  void key(const std::string& name) {
    tmux().sendKeys(name);
    usleep(200000);
  }

  // The status the shell recorded, -1 when none came in time.
  int recordedStatus(int timeoutMs = WAIT_MS) {
    for (long long end = nowMs() + timeoutMs; nowMs() < end; usleep(20000)) {
      const std::string s = zze2e::readText(work_ + "/status");
      if (!s.empty() && s.back() == '\n') return std::atoi(s.c_str());
    }
    return -1;
  }
  // How long the program took to end, -1 when it still runs.
  long long msUntilEnded(int p) {
    const long long start = nowMs();
    for (; nowMs() - start < GONE_WITHIN_MS; usleep(10000))
      if (processEnded(p)) return nowMs() - start;
    return -1;
  }

  std::string work_;
  std::unique_ptr<TmuxSession> session_;
};

// The 80 columns of the program's 25 rows.
std::vector<std::string> programRows(const Screen& s) {
  std::vector<std::string> rows;
  for (int y = 1; y <= 25; ++y) rows.push_back(s.text(1, y, 80));
  return rows;
}

TEST_F(TerminalFaultE2e, ResizedUnderTheQuitConfirmationTheWindowAndTheMenuComeBackAndKeysStillWork) {
  start();
  ASSERT_TRUE(menuShown()) << dump();
  const std::vector<std::string> menu = programRows(tmux().screen());
  key("Escape");
  ASSERT_TRUE(shown(u8s(u8"終了してよろしいですか？"))) << dump();
  const Screen confirmation = tmux().screen();
  ASSERT_NE(confirmation.row(15).find(u8s(u8"は　い    いいえ")), std::string::npos) << confirmation.dump();
  const std::vector<std::string> asked = programRows(confirmation);

  tmux().resize(60, 20);
  ASSERT_TRUE(tmux().waitFor(
      [](const Screen& s) {
        return s.contains("The terminal is too small: ZIVIZUZ needs 80x25,") && s.contains("60x20.") &&
               !s.contains("Zelkova") && !s.contains(u8s(u8"終了してよろしいですか？"));
      },
      WAIT_MS))
      << dump();

  // Back to 80x25: both exactly as they were.
  tmux().resize(80, 25);
  EXPECT_TRUE(tmux().waitFor([&](const Screen& s) { return programRows(s) == asked; }, WAIT_MS))
      << dump() << "\nexpected:\n"
      << confirmation.dump();

  // Larger: the same 80x25 at the top left, nothing beside or below it.
  tmux().resize(100, 30);
  EXPECT_TRUE(tmux().waitFor(
      [&](const Screen& s) {
        if (programRows(s) != asked || s.rows() != 30) return false;
        for (int y = 1; y <= 30; ++y)
          if (s.text(y <= 25 ? 81 : 1, y, y <= 25 ? 20 : 100) != std::string(y <= 25 ? 20 : 100, ' ')) return false;
        return true;
      },
      WAIT_MS))
      << dump();
  EXPECT_FALSE(tmux().screen().contains("too small"));

  // ESC answers the window: the menu under it is back whole, and takes keys.
  key("Escape");
  EXPECT_TRUE(tmux().waitFor([&](const Screen& s) { return programRows(s) == menu; }, WAIT_MS)) << dump();
  key("w");
  ASSERT_TRUE(shown("zivizuz-exit=")) << dump();
  EXPECT_EQ(recordedStatus(), ROW_WIN) << dump();
  EXPECT_EQ(zze2e::readText(work_ + "/boot.log"), "ZKV [DIR=\\] [A:WIN,6.2] [C&] [/X]\n");
  EXPECT_EQ(tmux().format("#{alternate_on} #{cursor_flag}"), "0 1");
}

// The shell's file-size limit (500 KB) is far below the program file: the
// save's copy cannot be written. The save fails with the message, the copy
// is gone, and the program goes on as before.
TEST_F(TerminalFaultE2e, UnderAFileSizeLimitTheSaveFailsAndTheProgramGoesOn) {
  const std::string original = zze2e::readText(program());
  ASSERT_GT(original.size(), 1000000u);
  start("ulimit -f 1000");
  ASSERT_TRUE(menuShown()) << dump();
  key("F5");
  ASSERT_TRUE(shown(u8s(u8"オプションの設定"))) << dump();
  key("Down");
  key("Down");
  key("Enter");  // 保存
  ASSERT_TRUE(shown(u8s(u8"設定を書き戻せません"))) << dump();
  key("Enter");
  ASSERT_TRUE(tmux().waitFor([](const Screen& s) { return !s.contains(u8s(u8"設定を書き戻せません")); }, WAIT_MS))
      << dump();
  ASSERT_TRUE(menuShown()) << dump();
  EXPECT_TRUE(zze2e::readText(program()) == original) << "the program file changed";
  std::vector<std::string> beside;
  for (const auto& e : std::filesystem::directory_iterator(work_ + "/bin")) beside.push_back(e.path().filename());
  EXPECT_EQ(beside, std::vector<std::string>{"zivizuz"});
  key("F10");
  EXPECT_EQ(recordedStatus(), 255) << dump();
  EXPECT_EQ(tmux().format("#{alternate_on} #{cursor_flag}"), "0 1");
}

// Nothing acts unseen: W restarts WIN from the menu, but not while the
// menu cannot be seen.
TEST_F(TerminalFaultE2e, KeysTypedWhileTheTerminalIsTooSmallDoNothing) {
  start();
  ASSERT_TRUE(menuShown()) << dump();
  const std::vector<std::string> menu = programRows(tmux().screen());
  tmux().resize(60, 20);
  ASSERT_TRUE(shown("too small")) << dump();
  for (const char* k : {"w", "Enter", "F10", "Escape", "Down"}) key(k);
  tmux().resize(80, 25);
  EXPECT_TRUE(tmux().waitFor([&](const Screen& s) { return programRows(s) == menu; }, WAIT_MS)) << dump();
  EXPECT_FALSE(processEnded(pid()));
  EXPECT_EQ(zze2e::readText(work_ + "/boot.log"), "");
  key("w");
  ASSERT_TRUE(shown("zivizuz-exit=")) << dump();
  EXPECT_EQ(recordedStatus(), ROW_WIN) << dump();
}

// vt100's terminfo pads its strings ($<5>): padding is never printed.
TEST_F(TerminalFaultE2e, AVt100ShowsTheMenuWithoutPaddingCodes) {
  start("export TERM=vt100");
  ASSERT_TRUE(menuShown()) << dump();
  key("Down");
  key("Escape");
  ASSERT_TRUE(shown(u8s(u8"終了してよろしいですか？"))) << dump();
  EXPECT_FALSE(tmux().screen().contains("$<")) << dump();
  EXPECT_FALSE(tmux().screen().contains("<5>")) << dump();
}

// How the hangup comes, and what the shell that started the program does
// with it. A real close hangs up the terminal; the kernel signals the
// session's leader (the shell), and the program only when that one ends.
struct HangUp {
  const char* name;
  const char* prelude;  // shell commands before the program starts
  bool closeTerminal;   // tmux kill-session, else kill -HUP to the program
  int status;           // the status the shell records, -1 when it cannot
};

const HangUp HANG_UPS[] = {
    {"SignalToTheProgram", "", false, 129},
    {"TerminalClosedUnderAPlainShell", "", true, -1},
    // The shell outlives the close and waits for the program.
    {"TerminalClosedUnderAShellThatCatchesIt", "trap : HUP", true, 129},
    // nohup: the program was started with the hangup signal ignored.
    {"TerminalClosedUnderNohup", "trap '' HUP", true, 129},
};

void PrintTo(const HangUp& h, std::ostream* os) { *os << h.name; }

class HangUpE2e : public TerminalFaultE2e, public ::testing::WithParamInterface<HangUp> {};

TEST_P(HangUpE2e, UnderTheOptionWindowWithAnUnsavedChangeTheProgramEndsAndItsFileIsUntouched) {
  const HangUp& h = GetParam();
  const std::string original = zze2e::readText(program());
  ASSERT_GT(original.size(), 100000u);
  start(h.prelude, !h.closeTerminal);
  ASSERT_TRUE(menuShown()) << dump();

  // PF5, the option window, show-extension changed to "no"; not saved.
  key("F5");
  ASSERT_TRUE(shown(u8s(u8"オプションの設定"))) << dump();
  key("Down");
  key("Enter");
  ASSERT_TRUE(shown(u8s(u8"　拡張子名表示      [  す  る  ]"))) << dump();
  for (int i = 0; i < 4; ++i) key("Down");
  key("Enter");
  ASSERT_TRUE(shown(u8s(u8" しない "))) << dump();
  key("Right");
  key("Enter");
  ASSERT_TRUE(shown(u8s(u8"　拡張子名表示      [  しない  ]"))) << dump();
  const int p = pid();
  ASSERT_GT(p, 0);
  ASSERT_FALSE(processEnded(p));

  if (h.closeTerminal) {
    const std::string socket = tmux().format("#{socket_path}");
    zze2e::runProgram({TMUX_PROGRAM, "-S", socket, "kill-session"});
  } else {
    kill(p, SIGHUP);
  }
  const long long took = msUntilEnded(p);
  EXPECT_GE(took, 0) << "still running " << GONE_WITHIN_MS
                     << " ms after the hangup, state: " << zze2e::readText("/proc/" + std::to_string(p) + "/stat");
  RecordProperty("ended_after_ms", std::to_string(took));
  if (h.status >= 0) {
    EXPECT_EQ(recordedStatus(GONE_WITHIN_MS), h.status);
  }
  if (!h.closeTerminal) {
    ASSERT_TRUE(shown("zivizuz-exit=129")) << dump();
    EXPECT_EQ(tmux().format("#{alternate_on} #{cursor_flag}"), "0 1");
  }

  // Nothing was saved, and nothing half written is left beside the file.
  EXPECT_TRUE(zze2e::readText(program()) == original) << "the program file changed";
  std::vector<std::string> beside;
  for (const auto& e : std::filesystem::directory_iterator(work_ + "/bin")) beside.push_back(e.path().filename());
  EXPECT_EQ(beside, std::vector<std::string>{"zivizuz"});
}

INSTANTIATE_TEST_SUITE_P(By, HangUpE2e, ::testing::ValuesIn(HANG_UPS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
