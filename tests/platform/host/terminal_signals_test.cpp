// The signal half of the terminal binding: main-loop signals are only
// noted, crash signals put the terminal back before the process dies.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/host/terminal_signals.h"

namespace {

namespace sig = platform::host::terminal_signals;

std::string drain(int fd) {
  fcntl(fd, F_SETFL, O_NONBLOCK);
  std::string s;
  char buf[256];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
  return s;
}

bool diedBadly(int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); }

TEST(TerminalSignals, MainLoopSignalsAreNotedUntilTaken) {
  sig::installMainLoopHandlers();
  raise(SIGTERM);
  raise(SIGWINCH);
  EXPECT_EQ(sig::takeTermination(), SIGTERM);
  EXPECT_EQ(sig::takeTermination(), 0);
  EXPECT_TRUE(sig::takeResize());
  EXPECT_FALSE(sig::takeResize());
  raise(SIGINT);
  sig::forgetInterrupts();  // typed at a child program
  EXPECT_EQ(sig::takeTermination(), 0);
  raise(SIGHUP);
  sig::forgetInterrupts();
  EXPECT_EQ(sig::takeTermination(), SIGHUP);
  sig::restoreMainLoopHandlers();
}

// The watchdog period of these tests, and a busy loop without a poll for
// at most `period`, then a normal exit.
constexpr long WATCHDOG = 50;
long nowMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000 + t.tv_nsec / 1000000;
}
void spinFor(long milliseconds) {
  const long end = nowMilliseconds() + milliseconds;
  volatile unsigned long spins = 0;
  while (nowMilliseconds() < end) spins = spins + 1;
}

// Where the restore bytes go.
struct RestorePipe {
  RestorePipe() { EXPECT_EQ(pipe(fds), 0); }
  ~RestorePipe() {
    close(fds[0]);
    close(fds[1]);
  }
  // In the death test's child: the screen is ours.
  void arm() {
    termios modes{};
    sig::installMainLoopHandlers();
    sig::setWatchdogPeriod(WATCHDOG);
    sig::armCrashRestore("RESTORED", modes, fds[0], fds[1]);
  }
  std::string written() { return drain(fds[0]); }
  int fds[2] = {-1, -1};
};

class Watchdog : public ::testing::TestWithParam<int> {};

// A loop that never polls cannot keep a terminating signal from ending the
// program: the terminal is put back and the signal takes its course.
TEST_P(Watchdog, EndsABusyLoopThatNeverTakesTheSignal) {
  RestorePipe restore;
  const int signal = GetParam();
  EXPECT_EXIT(
      {
        restore.arm();
        raise(signal);
        spinFor(100 * WATCHDOG);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(signal), "");
  EXPECT_EQ(restore.written(), "RESTORED");
}

INSTANTIATE_TEST_SUITE_P(Signals, Watchdog, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

TEST(WatchdogQuiet, ASignalTheMainLoopTookInTimeIsLeftToIt) {
  RestorePipe restore;
  EXPECT_EXIT(
      {
        restore.arm();
        raise(SIGTERM);
        if (sig::takeTermination() != SIGTERM) std::_Exit(1);
        spinFor(4 * WATCHDOG);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(restore.written(), "");
}

// A child program has the terminal: the wait for it is no hang.
TEST(WatchdogQuiet, WhileAChildProgramHasTheTerminal) {
  RestorePipe restore;
  EXPECT_EXIT(
      {
        restore.arm();
        sig::disarmCrashRestore();
        raise(SIGTERM);
        spinFor(4 * WATCHDOG);
        std::_Exit(sig::takeTermination() == SIGTERM ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(restore.written(), "");
}

class CrashRestore : public ::testing::TestWithParam<int> {};

TEST_P(CrashRestore, WritesThePreparedBytesBeforeTheProcessDies) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int signal = GetParam();
  EXPECT_EXIT(
      {
        termios modes{};
        sig::installCrashHandlers();
        sig::armCrashRestore("\x1b[?1049l-RESTORED", modes, fds[0], fds[1]);
        raise(signal);
        std::_Exit(0);
      },
      diedBadly, "");
  EXPECT_EQ(drain(fds[0]), "\x1b[?1049l-RESTORED");
  close(fds[0]);
  close(fds[1]);
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashRestore, ::testing::Values(SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL));

TEST(TerminalSignals, ADisarmedRestoreWritesNothing) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EXIT(
      {
        termios modes{};
        sig::installCrashHandlers();
        sig::armCrashRestore("RESTORED", modes, fds[0], fds[1]);
        sig::disarmCrashRestore();
        raise(SIGABRT);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(drain(fds[0]), "");
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
