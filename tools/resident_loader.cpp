// ZIVIZUZ.COM, the stand-in resident loader: keeps the shared block and
// its own settings records in memory that outlives each run of zivizuz,
// starts zivizuz (found next to it) with the block's address, and acts on
// how it ends:
//   0    run the restart command in the block's command field, then end
//   250  run the editor command in the command field, start zivizuz again
//   251  run the shell, start zivizuz again
//   else end with that status
// Commands run by the command processor's rules (no shell), exactly as
// zivizuz runs them itself. It ends with the boot tool's own status (253
// when the tool could not run). INT, TERM and HUP to the loader end
// zivizuz too; a zivizuz that comes back at once again and again is not
// started without end.
#include <fcntl.h>
#include <langinfo.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/version.h"
#include "loader_image.h"
#include "platform/dos/drive_map.h"
#include "platform/host/posix_host.h"
#include "platform/machine/machine.h"

namespace {

constexpr int STATUS_RESTART = 0;
constexpr int STATUS_EDITOR = 250;
constexpr int STATUS_SHELL = 251;
constexpr int STATUS_FAILED = 255;
// The restart failed: the boot tool could not run (as zivizuz says it).
constexpr int STATUS_NOT_RUN = 253;
const char* const IMAGE_VARIABLE = "ZIVIZUZ_IMAGE_FD";

// Comebacks with 250 or 251 within a second, this many in a row, stop it.
constexpr int QUICK_RETURNS = 5;
constexpr int64_t QUICK_NS = 1000000000;

// The zivizuz running now, for the signal handler; the signal that ends
// the loader once zivizuz is gone.
volatile sig_atomic_t runningChild = 0;
volatile sig_atomic_t endingSignal = 0;

// TERM and HUP end the loader, after zivizuz or the command it runs now.
// INT only reaches zivizuz: a ^C typed into the editor or shell the loader
// runs is theirs, as before.
void forwardSignal(int sig) {
  if (sig != SIGINT) endingSignal = sig;
  if (runningChild > 0) kill(pid_t(runningChild), sig);
}

// INT, TERM and HUP are passed on to zivizuz, which gives the terminal
// back; the loader then ends by the same signal.
void catchEndingSignals() {
  struct sigaction sa {};
  sa.sa_handler = forwardSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  std::signal(SIGQUIT, SIG_IGN);
}

// sig, else a TERM or HUP the loader was sent.
void endBySignalIfAsked(int sig = 0) {
  if (sig == 0) sig = endingSignal;
  if (sig == 0) return;
  platform::installMachine(nullptr);
  std::signal(sig, SIG_DFL);
  raise(sig);
  std::_Exit(128 + sig);
}

int64_t nowNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "ZIVIZUZ.COM: %s\n", message.c_str());
  std::exit(STATUS_FAILED);
}

// The same rule as zivizuz: the terminal is UTF-8 whatever the locale says.
void useUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset && std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_ALL, "C.UTF-8");
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

struct Loader {
  platform::host::PosixHost host;
  std::optional<platform::Machine> machine;
  std::unique_ptr<loader::LoaderImage> image;
  std::string selfPath;                    // what zivizuz gets as its program path
  std::string programPath;                 // zivizuz next to the loader's own file
  std::vector<std::string> userArguments;  // host bytes
};

// zivizuz with the block's address and this loader's version before the
// user's own arguments, so that its version check is made; only it
// inherits the image.
int startProgram(Loader& l, int& endedBy) {
  std::vector<std::string> args{l.selfPath, l.image->blockArgument(),
                                "-VER" + std::to_string(base::REQUIRED_LOADER_VERSION)};
  args.insert(args.end(), l.userArguments.begin(), l.userArguments.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string fd = std::to_string(l.image->descriptor());
  std::fflush(nullptr);
  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid < 0) fail(std::string("cannot start zivizuz: ") + std::strerror(errno));
  if (pid == 0) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, SIG_DFL);
    // The backstop: a loader killed outright takes zivizuz with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(STATUS_FAILED);
    int flags = fcntl(l.image->descriptor(), F_GETFD);
    fcntl(l.image->descriptor(), F_SETFD, flags & ~FD_CLOEXEC);
    setenv(IMAGE_VARIABLE, fd.c_str(), 1);
    execv(l.programPath.c_str(), argv.data());
    std::fprintf(stderr, "ZIVIZUZ.COM: cannot start %s: %s\n", l.programPath.c_str(), std::strerror(errno));
    _exit(STATUS_FAILED);
  }
  runningChild = pid;
  // A signal that came before the child could be told is passed on now.
  if (endingSignal) kill(pid, endingSignal);
  int ws = 0;
  pid_t w;
  do w = waitpid(pid, &ws, 0);
  while (w < 0 && errno == EINTR);
  runningChild = 0;
  if (w != pid) return STATUS_FAILED;
  endedBy = WIFSIGNALED(ws) ? WTERMSIG(ws) : 0;
  return WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
}

// An editor that failed said why on the terminal; the menu that comes
// back next would cover it, so the user reads it first.
void waitForReturn() {
  int tty = open("/dev/tty", O_RDONLY | O_CLOEXEC);
  if (tty < 0) return;
  std::fprintf(stderr, "ZIVIZUZ.COM: the editor failed; press RETURN\n");
  char c = 0;
  ssize_t n;
  do n = read(tty, &c, 1);
  while ((n > 0 && c != '\n') || (n < 0 && errno == EINTR));
  close(tty);
}

int runCommand(Loader& l, const std::string& command) {
  if (command.empty()) return 0;
  return l.machine->dos().runCommand(command);
}

// The same shell the program itself runs: COMSPEC, else SHELL, else /bin/sh.
void runShell(Loader& l) { l.machine->dos().runCommand(l.machine->dos().shellCommand()); }

void setUp(Loader& l, int argc, char** argv) {
  // A descriptor inherited from an outer loader means nothing here, and the
  // commands this loader runs must not see one.
  unsetenv(IMAGE_VARIABLE);
  std::string error;
  const char* drives = std::getenv("ZIVIZUZ_DRIVES");
  std::optional<platform::DriveMap> map =
      platform::DriveMap::parse(drives ? drives : "", l.host.workingDirectory(), l.host, &error);
  if (!map) fail("ZIVIZUZ_DRIVES: " + error);
  l.machine.emplace(l.host, std::move(*map));
  platform::installMachine(&*l.machine);
  l.image = loader::LoaderImage::create();
  if (!l.image) fail(std::string("cannot make the shared memory: ") + std::strerror(errno));
  std::string executable = l.host.executablePath();
  if (executable.empty()) fail("cannot find its own program file");
  l.selfPath = argc > 0 && argv[0][0] == '/' ? argv[0] : executable;
  l.programPath = directoryOf(executable) + "/zivizuz";
  // Passed on as given: zivizuz converts its arguments itself.
  for (int i = 1; i < argc; ++i) l.userArguments.push_back(argv[i]);
}

}  // namespace

int main(int argc, char** argv) {
  useUtf8Locale();
  Loader l;
  setUp(l, argc, argv);
  catchEndingSignals();
  int quickReturns = 0;
  for (;;) {
    l.image->clearCommand();
    endBySignalIfAsked();
    const int64_t started = nowNs();
    int endedBy = 0;
    int status = startProgram(l, endedBy);
    // A zivizuz ended by a signal passed on ends the loader the same way.
    endBySignalIfAsked(endingSignal ? int(endingSignal) : endedBy == SIGINT ? SIGINT : 0);
    if (status == STATUS_RESTART) {
      int result = runCommand(l, l.image->command());
      platform::installMachine(nullptr);
      return result < 0 ? STATUS_NOT_RUN : result;
    }
    const bool again = status == STATUS_EDITOR || status == STATUS_SHELL;
    quickReturns = again && nowNs() - started < QUICK_NS ? quickReturns + 1 : 0;
    if (quickReturns >= QUICK_RETURNS) {
      std::fprintf(stderr, "ZIVIZUZ.COM: zivizuz came back with %d at once %d times in a row; not started again\n",
                   status, QUICK_RETURNS);
      platform::installMachine(nullptr);
      return STATUS_FAILED;
    }
    if (status == STATUS_EDITOR) {
      if (runCommand(l, l.image->command()) != 0) waitForReturn();
    } else if (status == STATUS_SHELL) {
      runShell(l);
    } else {
      platform::installMachine(nullptr);
      return status;
    }
  }
}
