#include "platform/host/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host/posix_host.h"

namespace platform::host::terminal_signals {

namespace {

volatile sig_atomic_t termination = 0;
volatile sig_atomic_t stopRequested = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
// The self-pipe: the handlers write a byte, the idle wait polls it.
int wakeRead = -1, wakeWrite = -1;

// SIGALRM is the watchdog's: see noteSignal.
constexpr int MAIN_LOOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGWINCH, SIGCONT, SIGALRM};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int MAIN_COUNT = sizeof MAIN_LOOP_SIGNALS / sizeof MAIN_LOOP_SIGNALS[0];
constexpr int CRASH_COUNT = sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0];

struct sigaction previousMain[MAIN_COUNT];
bool mainInstalled = false;
struct sigaction previousCrash[CRASH_COUNT];
bool crashInstalled = false;

// Prepared outside the handler; the handler only reads them.
char restoreBytes[256];
volatile sig_atomic_t restoreLength = 0;
struct termios restoreModes;
volatile sig_atomic_t restoreInput = 0, restoreOutput = 1;
volatile sig_atomic_t armed = 0;

// While the screen is ours, a terminating signal that the main loop has
// not taken this long after it came (a loop that never polls) ends the
// process from the watchdog instead.
volatile sig_atomic_t watchdogMilliseconds = 2000;

// Starts (or, with 0, stops) the watchdog's SIGALRM; setitimer is a plain
// system call on Linux, so the handler may call it too.
void setWatchdogAlarm(long milliseconds) {
  struct itimerval timer;
  std::memset(&timer, 0, sizeof timer);
  timer.it_value.tv_sec = milliseconds / 1000;
  timer.it_value.tv_usec = (milliseconds % 1000) * 1000;
  setitimer(ITIMER_REAL, &timer, nullptr);
}

// Async-signal-safe: the bytes and modes were prepared beforehand.
void restoreTerminalNow() {
  if (!armed) return;
  armed = 0;
  writeAll(restoreOutput, std::string_view(restoreBytes, static_cast<size_t>(restoreLength)));
  tcsetattr(restoreInput, TCSANOW, &restoreModes);
}

// The signal's default action, from inside a handler.
[[noreturn]] void endBySignal(int sig) {
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
  _exit(128 + sig);  // the signal was ignored by whoever started us
}

void onWatchdog() {
  const int sig = termination;
  // Taken in time, or noted while a child program had the terminal.
  if (sig == 0 || !armed) return;
  restoreTerminalNow();
  endBySignal(sig);
}

void noteSignal(int sig) {
  switch (sig) {
    case SIGTSTP: stopRequested = 1; break;
    case SIGWINCH: resized = 1; break;
    case SIGCONT: continued = 1; break;
    case SIGALRM: onWatchdog(); break;
    default:
      if (termination != 0) break;
      termination = sig;
      if (armed) setWatchdogAlarm(watchdogMilliseconds);
  }
  const int saved = errno;
  if (wakeWrite >= 0) {
    const ssize_t ignored = write(wakeWrite, "", 1);  // a full pipe wakes the wait already
    (void)ignored;
  }
  errno = saved;
}

void openWakeupPipe() {
  if (wakeRead >= 0) return;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return;
  wakeRead = fds[0];
  wakeWrite = fds[1];
}

// The action of handler (noteSignal or SIG_DFL), with interrupted system
// calls restarted.
struct sigaction restartingAction(void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  return sa;
}

bool take(volatile sig_atomic_t& flag) {
  const bool r = flag != 0;
  flag = 0;
  return r;
}

void onCrash(int sig, siginfo_t* info, void* context) {
  const int saved = errno;
  restoreTerminalNow();
  errno = saved;
  // Hand over to whatever was there before (a sanitizer's report, or the
  // default action that ends the process).
  for (int i = 0; i < CRASH_COUNT; ++i) {
    if (CRASH_SIGNALS[i] != sig) continue;
    const struct sigaction& old = previousCrash[i];
    sigaction(sig, &old, nullptr);
    if ((old.sa_flags & SA_SIGINFO) && old.sa_sigaction) {
      old.sa_sigaction(sig, info, context);
      return;
    }
    if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN) {
      old.sa_handler(sig);
      return;
    }
  }
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void installMainLoopHandlers() {
  if (mainInstalled) return;
  openWakeupPipe();
  const struct sigaction sa = restartingAction(noteSignal);  // poll() still wakes up: it is never restarted
  for (int i = 0; i < MAIN_COUNT; ++i) {
    const int sig = MAIN_LOOP_SIGNALS[i];
    sigaction(sig, &sa, &previousMain[i]);
    // A signal that whoever started us ignores (nohup, a background job)
    // stays ignored.
    const bool ending = sig == SIGINT || sig == SIGTERM || sig == SIGHUP || sig == SIGQUIT;
    if (ending && previousMain[i].sa_handler == SIG_IGN) sigaction(sig, &previousMain[i], nullptr);
  }
  mainInstalled = true;
}

void restoreMainLoopHandlers() {
  if (!mainInstalled) return;
  setWatchdogAlarm(0);  // a SIGALRM by default would end the process
  for (int i = 0; i < MAIN_COUNT; ++i) sigaction(MAIN_LOOP_SIGNALS[i], &previousMain[i], nullptr);
  mainInstalled = false;
}

int takeTermination() {
  const int sig = termination;
  termination = 0;
  if (sig != 0) setWatchdogAlarm(0);
  return sig;
}

int wakeupDescriptor() { return wakeRead; }

void drainWakeups() {
  char buf[64];
  while (wakeRead >= 0 && read(wakeRead, buf, sizeof buf) > 0) {
  }
}

bool takeStop() { return take(stopRequested); }
bool takeResize() { return take(resized); }
bool takeContinue() { return take(continued); }

void forgetInterrupts() {
  if (termination == SIGINT || termination == SIGQUIT) termination = 0;
}

void stopNow() {
  const struct sigaction dfl = restartingAction(SIG_DFL);
  struct sigaction ours;
  sigaction(SIGTSTP, &dfl, &ours);
  sigset_t set, old;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, &old);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigprocmask(SIG_SETMASK, &old, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
}

void stopWithChildren(bool on) {
  if (!mainInstalled) return;
  const struct sigaction sa = restartingAction(on ? SIG_DFL : noteSignal);
  sigaction(SIGTSTP, &sa, nullptr);
}

void terminateBy(int sig) { endBySignal(sig); }

void installCrashHandlers() {
  if (crashInstalled) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = onCrash;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
  for (int i = 0; i < CRASH_COUNT; ++i) sigaction(CRASH_SIGNALS[i], &sa, &previousCrash[i]);
  crashInstalled = true;
}

void armCrashRestore(std::string_view restore, const struct termios& modes, int input, int output) {
  armed = 0;
  restoreInput = input;
  restoreOutput = output;
  const size_t n = restore.size() < sizeof restoreBytes ? restore.size() : sizeof restoreBytes;
  std::memcpy(restoreBytes, restore.data(), n);
  restoreLength = static_cast<sig_atomic_t>(n);
  restoreModes = modes;
  armed = 1;
}

void disarmCrashRestore() { armed = 0; }

void setWatchdogPeriod(long milliseconds) {
  watchdogMilliseconds = static_cast<sig_atomic_t>(milliseconds > 0 ? milliseconds : 1);
}

}  // namespace platform::host::terminal_signals
