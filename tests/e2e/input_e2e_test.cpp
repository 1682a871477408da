// Only the user's keys act, on the real program in tmux on a copy of the
// demo drive: sequences a terminal or a paste brings start nothing, a
// double-click start leaves nothing for the next reader, a key queued
// behind a cursor key acts, and a huge LINES and COLUMNS cost neither
// memory nor the ending signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace {

using zze2e::DEMO;
using zze2e::Screen;
using zze2e::TmuxSession;
constexpr int WAIT_MS = 10000;
// The demo menu: the drive rows A: and B:, then STD and WIN.
constexpr int ROW_STD = 4, ROW_WIN = 5;

// The session's folder ($1) gets the drives; after the program, what the
// terminal still holds for the next reader goes to left.txt.
std::string script(const std::string& environment) {
  return "demo='" + DEMO + "'\nprogram='" + ZIVIZUZ_BINARY + "'\n" + R"(set -u
d="$1"
cp -R "$demo/drive" "$d/A" && cp -R "$demo/floppy" "$d/B"
export ZIVIZUZ_DRIVES="A=$d/A;B=$d/B:2hd" PATH="$demo/bin:$PATH"
export ZKV_DEMO_LOG="$d/boot.log" SHELL=/bin/sh LC_ALL=C.UTF-8
unset ZKVEXT COMSPEC ZIVIZUZ_IMAGE_FD ZIVIZUZ_MACHINE
cd "$d/A"
echo $$ > "$d/pid"
)" + environment +
         R"(
"$program"
status=$?
stty -icanon -echo min 0 time 5
head -c 64 | od -An -c > "$d/left.txt"
echo "zivizuz-exit=$status"
exec sleep 600
)";
}

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

class InputE2e : public ::testing::Test {
 protected:
  void start(const std::string& environment = "") { session_ = std::make_unique<TmuxSession>(script(environment)); }
  TmuxSession& tmux() { return *session_; }
  bool menuShown() {
    return tmux().waitFor([](const Screen& s) { return s.contains("A:\\ZKV.MEN"); }, WAIT_MS);
  }
  int exitStatus() { return tmux().exitStatus(WAIT_MS); }
  std::string file(const std::string& name) { return zze2e::readText(tmux().path(name)); }
  // The program: the one child of the script's shell.
  int pid() {
    std::string shell = file("pid");
    while (!shell.empty() && shell.back() == '\n') shell.pop_back();
    return std::atoi(zze2e::readText("/proc/" + shell + "/task/" + shell + "/children").c_str());
  }

  std::unique_ptr<TmuxSession> session_;
};

TEST_F(InputE2e, SequencesPastedIntoTheRestartMenuStartNothing) {
  start();
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  const std::string hostile[] = {
      "\x1b]11;rgb:1e1e/1e1e/1e1e\x1b\\",                                     // a colour reply: its g would start GAM
      "\x1b[<0;" + std::string(30, '1') + ";5M",                              // a mouse report past any limit
      "\x1b[5;9999~",                                                         // an unknown CSI
      "\x1bP1$r5 q\x1b\\",                                                    // a DCS holding a 5 (D50)
      "\x1b_G5;w\x1b\\\x1b]0;g5\x07\x1b[?5;" + std::string(5000, '5') + "c",  // APC, OSC with BEL, a long CSI
  };
  for (const std::string& h : hostile) tmux().sendBytes(h);
  usleep(500000);
  EXPECT_EQ(file("boot.log"), "");
  EXPECT_TRUE(tmux().screen().contains("A:\\ZKV.MEN")) << tmux().screen().dump();
  tmux().sendKeys("w");  // and the keys typed after them still act
  EXPECT_EQ(exitStatus(), ROW_WIN) << tmux().screen().dump();
}

TEST_F(InputE2e, AKeyQueuedBehindACursorKeyActs) {
  start();
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  tmux().sendKeys("Down");
  usleep(200000);
  tmux().sendKeys(std::vector<std::string>{"Down", "Enter"});  // one read
  EXPECT_EQ(exitStatus(), ROW_STD) << tmux().screen().dump();
}

// The release of the double click comes after the press that started the
// entry: it is the terminal's, not the next reader's.
TEST_F(InputE2e, AfterADoubleClickStartTheNextReaderReadsNothing) {
  start();
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  auto report = [](char end) { return "\x1b[<0;30;" + std::to_string(ROW_WIN) + end; };
  tmux().sendBytes(report('M') + report('m') + report('M'));
  tmux().sendBytes(report('m'));
  EXPECT_EQ(exitStatus(), ROW_WIN) << tmux().screen().dump();
  EXPECT_EQ(file("left.txt"), "") << tmux().screen().dump();
}

TEST_F(InputE2e, AHugeLinesAndColumnsCostNoMemoryAndTermEndsTheProgramAtOnce) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps memory of its own";
#endif
  start("export LINES=20000 COLUMNS=20000");
  ASSERT_TRUE(menuShown()) << tmux().screen().dump();
  const int program = pid();
  ASSERT_GT(program, 0);
  const long kb = zze2e::statusKb(program, "VmHWM");
  EXPECT_GT(kb, 0);
  EXPECT_LT(kb, 50 * 1024);
  const double sent = nowMs();
  kill(program, SIGTERM);
  while (kill(program, 0) == 0 && zze2e::statusKb(program, "VmRSS") > 0 && nowMs() - sent < 5000) usleep(10000);
  EXPECT_LT(nowMs() - sent, 2000);
}

}  // namespace
