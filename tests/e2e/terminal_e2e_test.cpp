// The terminal binding end to end: the probe tool in tmux at 80x25 draws a
// frame with Shift-JIS texts and PC-9800 line characters and echoes the
// keys it reads through the keyboard layer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tmux_session.h"

namespace {

using zze2e::Screen;
using zze2e::TmuxSession;

// UTF-8 from a u8"" literal (plain literals are Shift-JIS in this build).
using zze2e::u8s;
// The probe under a shell that records the terminal modes before and
// after it and its exit status. A locale that is not UTF-8: the terminal
// is used as UTF-8 all the same.
const std::string PROBE_SCRIPT = std::string("export LC_ALL=C\nstty -g > \"$1/before\"\n") + TERMINAL_PROBE +
                                 " --pid-file \"$1/pid\"\n"
                                 "echo probe-exit=$?\n"
                                 "stty -g > \"$1/after\"\n"
                                 "exec sleep 600\n";

class ProbeInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    session_ = std::make_unique<TmuxSession>(PROBE_SCRIPT);
    ASSERT_TRUE(session_->waitForText("PROBE READY")) << session_->screen().dump();
  }

  TmuxSession& tmux() { return *session_; }
  int pid() { return std::atoi(zze2e::readText(tmux().path("pid")).c_str()); }

  // Sends a key and waits for the probe to show the n-th key read.
  std::string key(const std::string& name, int n) {
    tmux().sendKeys(name);
    const std::string count = "COUNT " + std::to_string(n) + " ";
    if (!tmux().waitForText(count)) return "(no key " + std::to_string(n) + ")\n" + tmux().screen().dump();
    return tmux().screen().text(3, 13, 18);
  }

  void expectTerminalGivenBack(const std::string& exitLine) {
    ASSERT_TRUE(tmux().waitForText(exitLine)) << tmux().screen().dump();
    EXPECT_EQ(tmux().format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}"), "0 1 0 0");
    for (int i = 0; i < 100 && zze2e::readText(tmux().path("after")).empty(); ++i) usleep(20000);
    EXPECT_EQ(zze2e::readText(tmux().path("after")), zze2e::readText(tmux().path("before")));
    EXPECT_FALSE(tmux().screen().contains("PROBE READY"));
  }

  std::unique_ptr<TmuxSession> session_;
};

TEST_F(ProbeInTmux, FramesAndJapaneseTextKeepTheirColumns) {
  const Screen s = tmux().screen();
  // The thin frame, one column per line character: columns 3-24.
  EXPECT_EQ(s.cell(3, 3), u8s(u8"┌"));
  for (int x = 4; x <= 23; ++x) EXPECT_EQ(s.cell(x, 3), u8s(u8"─")) << x;
  EXPECT_EQ(s.cell(24, 3), u8s(u8"┐"));
  EXPECT_EQ(s.cell(3, 4), u8s(u8"│"));
  EXPECT_EQ(s.text(4, 4, 12), u8s(u8"メニュー ABC"));
  EXPECT_EQ(s.cell(24, 4), u8s(u8"│"));
  EXPECT_EQ(s.cell(3, 5), u8s(u8"└"));
  EXPECT_EQ(s.cell(24, 5), u8s(u8"┘"));
  // The wide frame, two columns per line character: columns 3-26.
  EXPECT_EQ(s.text(3, 7, 4), u8s(u8"┌───"));
  EXPECT_EQ(s.text(23, 7, 4), u8s(u8"──┐ "));
  EXPECT_EQ(s.text(3, 8, 2), u8s(u8"│ "));
  EXPECT_EQ(s.text(5, 8, 14), u8s(u8"日本語テキスト"));
  EXPECT_EQ(s.text(25, 8, 2), u8s(u8"│ "));
  EXPECT_EQ(s.text(3, 9, 2), u8s(u8"└─"));
  EXPECT_EQ(s.text(25, 9, 2), u8s(u8"┘ "));
  EXPECT_EQ(s.text(10, 11, 12), u8s(u8"漢字かな|END"));
  // The console's label line on the last row.
  EXPECT_NE(s.row(25).find("C1"), std::string::npos) << s.dump();
  EXPECT_EQ(s.text(3, 15, 11), "REVERSE BAR");
}

TEST_F(ProbeInTmux, KeysArriveAsTheirCodes) {
  EXPECT_EQ(key("F1", 1), "KEY 3B00 SHIFT 00 ");
  EXPECT_EQ(key("NPage", 2), "KEY 5100 SHIFT 00 ");
  EXPECT_EQ(key("S-Up", 3), "KEY 4800 SHIFT 03 ");
  EXPECT_EQ(key("Home", 4), "KEY 4700 SHIFT 00 ");
  EXPECT_EQ(key("End", 5), "KEY 4F00 SHIFT 00 ");
  EXPECT_EQ(key("S-Enter", 6), "KEY 1C0D SHIFT 03 ");
  EXPECT_EQ(key("S-Tab", 7).substr(0, 18), "KEY 0F00 SHIFT 03 ");
  EXPECT_EQ(key("F10", 8), "KEY 4400 SHIFT 00 ");
  EXPECT_EQ(key("PPage", 9), "KEY 4900 SHIFT 00 ");
  // Typed Japanese reaches the machine as input-method bytes (82h A0h).
  tmux().sendText(u8s(u8"あ"));
  ASSERT_TRUE(tmux().waitForText("COUNT 11 ")) << tmux().screen().dump();
  EXPECT_EQ(tmux().screen().text(3, 13, 8), "KEY 00A0");
}

TEST_F(ProbeInTmux, ASmallerTerminalShowsAMessageAndTheScreenComesBack) {
  tmux().resize(60, 20);
  EXPECT_TRUE(tmux().waitForText("too small")) << tmux().screen().dump();
  EXPECT_FALSE(tmux().screen().contains("PROBE READY"));
  tmux().resize(80, 25);
  EXPECT_TRUE(tmux().waitFor([](const Screen& s) {
    return s.contains("PROBE READY") && s.cell(3, 3) == u8s(u8"┌") && !s.contains("too small");
  })) << tmux().screen().dump();
  // Keys still arrive.
  EXPECT_EQ(key("F1", 1), "KEY 3B00 SHIFT 00 ");
}

TEST_F(ProbeInTmux, EscGivesTheTerminalBack) {
  tmux().sendKeys("Escape");
  expectTerminalGivenBack("probe-exit=0");
}

TEST_F(ProbeInTmux, ExitingWhileTheScreenIsTakenGivesTheTerminalBack) {
  tmux().sendKeys("q");
  expectTerminalGivenBack("probe-exit=3");
}

TEST_F(ProbeInTmux, SigtermGivesTheTerminalBack) {
  ASSERT_GT(pid(), 0);
  kill(pid(), SIGTERM);
  expectTerminalGivenBack("probe-exit=143");
}

// Under a shell with job control (an orphaned process group would not
// stop): the stopped probe has given the terminal back; the shell's fg,
// once the test allows it, brings it back redrawn.
TEST(ProbeStopped, GivesTheTerminalBackAndIsRedrawnWhenContinued) {
  TmuxSession tmux(std::string("set -m\nstty -g > \"$1/before\"\n") + TERMINAL_PROBE +
                   " --pid-file \"$1/pid\"\n"
                   "echo probe-exit=$?\n"
                   "stty -g > \"$1/stopped\"\n"
                   "while [ ! -e \"$1/go\" ]; do sleep 0.05; done\n"
                   "fg\n"
                   "echo probe-exit-2=$?\n"
                   "exec sleep 600\n");
  ASSERT_TRUE(tmux.waitForText("PROBE READY")) << tmux.screen().dump();
  const int pid = std::atoi(zze2e::readText(tmux.path("pid")).c_str());
  ASSERT_GT(pid, 0);
  kill(pid, SIGTSTP);
  ASSERT_TRUE(tmux.waitForText("probe-exit=148")) << tmux.screen().dump();
  EXPECT_EQ(tmux.format("#{alternate_on} #{cursor_flag} #{keypad_cursor_flag}"), "0 1 0");
  for (int i = 0; i < 100 && zze2e::readText(tmux.path("stopped")).empty(); ++i) usleep(20000);
  EXPECT_EQ(zze2e::readText(tmux.path("stopped")), zze2e::readText(tmux.path("before")));
  // fg continues it: the whole screen again, and keys.
  std::ofstream(tmux.path("go")) << "\n";
  EXPECT_TRUE(tmux.waitFor([](const Screen& s) { return s.contains("PROBE READY") && s.cell(3, 3) == u8s(u8"┌"); }))
      << tmux.screen().dump();
  EXPECT_EQ(tmux.format("#{alternate_on}"), "1");
  tmux.sendKeys("F1");
  EXPECT_TRUE(tmux.waitForText("KEY 3B00")) << tmux.screen().dump();
  tmux.sendKeys("Escape");
  EXPECT_TRUE(tmux.waitForText("probe-exit-2=0")) << tmux.screen().dump();
}

// Waiting for a key costs next to no processor time, and the process
// never wakes up: it sleeps on the terminal until a key or a signal comes.
TEST_F(ProbeInTmux, WaitingForAKeyIsIdle) {
  const int p = pid();
  ASSERT_GT(p, 0);
  auto cpuTicks = [&] {
    const std::string stat = zze2e::readText("/proc/" + std::to_string(p) + "/stat");
    const size_t close = stat.rfind(')');
    unsigned long utime = 0, stime = 0;
    // Fields after the command name: state is field 3, utime 14, stime 15.
    std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
    return utime + stime;
  };
  // Every wake-up is a context switch.
  auto switches = [&] {
    const std::string status = zze2e::readText("/proc/" + std::to_string(p) + "/status");
    long total = 0;
    for (const char* field : {"voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:"}) {
      const size_t at = status.find(field);
      if (at != std::string::npos) total += std::atol(status.c_str() + at + std::strlen(field));
    }
    return total;
  };
  usleep(300000);  // the first screen and the polls after it
  const unsigned long before = cpuTicks();
  const long switchesBefore = switches();
  const int seconds = 4;
  sleep(seconds);
  const double share = static_cast<double>(cpuTicks() - before) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
  const long woke = switches() - switchesBefore;
  RecordProperty("idle_cpu_percent", std::to_string(share * 100.0));
  RecordProperty("idle_wakeups", std::to_string(woke));
  std::printf("idle CPU of the waiting probe: %.2f%% of a core, %ld wake-ups in %d s\n", share * 100.0, woke, seconds);
  EXPECT_EQ(woke, 0);
#ifdef __SANITIZE_ADDRESS__
  EXPECT_LT(share, 0.05);  // the sanitizers slow every wake-up down
#else
  EXPECT_LT(share, 0.02);
#endif
}

TEST(ProbeWithoutTerminal, EndsWith255AndAMessage) {
  const zze2e::RunResult r = zze2e::runProgram({TERMINAL_PROBE}, "", 5000);
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
}

}  // namespace
