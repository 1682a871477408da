// Memory per menu entry, measured on the real program in tmux at 80x25:
// menu files of 1,000 to 8,000 lines like a real menu's, the peak resident
// size (VmHWM) and the processor time once the restart menu is on the
// screen. Prints the figures; fails when an entry costs far more than it
// does now.
//
//   ctest --test-dir build -R MemoryPerEntry --output-on-failure -V
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace {

using zze2e::Screen;
using zze2e::TmuxSession;

// Goal 0.3 kB an entry, about what it is. Rows that kept copies of their
// texts again (about 0.7 kB) or entries of strings besides (about 0.95 kB)
// stand out.
constexpr double BOUND_KB_PER_ENTRY = 0.4;
constexpr int WAIT_MS = 20000;

// The lines of the menu benchmark: key, option, DOS value and a title with
// Japanese text (literals are Shift-JIS in this build).
std::string menuText(int lines) {
  std::string s;
  for (int i = 0; i < lines; ++i) {
    const std::string n = std::to_string(i);
    s += "W" + n + " @" + char('A' + i % 26) + " @\"/X\" @dos=6.2 Windows 3.1 起動構成 " + n + "\r\n";
  }
  return s;
}

// The program replaces the shell, so the shell's pid is the program's.
std::string script(const std::string& drive) {
  return "set -u\nexport ZIVIZUZ_DRIVES='A=" + drive +
         "' LC_ALL=C.UTF-8\n"
         "unset ZKVEXT COMSPEC ZIVIZUZ_IMAGE_FD ZIVIZUZ_MACHINE\n"
         "cd '" +
         drive + "'\necho $$ > \"$1/pid\"\nexec '" + ZIVIZUZ_BINARY + "'\n";
}

// A drive folder of its own with the menu file.
struct MenuDrive {
  explicit MenuDrive(int lines) {
    std::string templ = "/tmp/zze2e-memory-XXXXXX";
    if (mkdtemp(templ.data()) == nullptr) return;
    dir = templ;
    std::ofstream(dir + "/ZKV.MEN", std::ios::binary) << menuText(lines);
  }
  ~MenuDrive() {
    if (!dir.empty()) zze2e::runProgram({"rm", "-rf", dir});
  }
  std::string dir;
};

struct Figures {
  long hwmKb = -1;
  double cpuMs = -1;
};

// Time on the processor so far (/proc/PID/schedstat, nanoseconds).
double cpuMs(int pid) {
  std::istringstream s(zze2e::readText("/proc/" + std::to_string(pid) + "/schedstat"));
  double ns = -1;
  s >> ns;
  return ns / 1e6;
}

Figures measure(int lines) {
  MenuDrive drive(lines);
  TmuxSession tmux(script(drive.dir));
  const bool shown =
      tmux.waitFor([](const Screen& s) { return s.contains("A:\\ZKV.MEN") && s.text(7, 3, 2) == "W0"; }, WAIT_MS);
  EXPECT_TRUE(shown) << lines << " lines\n" << tmux.screen().dump();
  Figures f;
  const int pid = std::atoi(zze2e::readText(tmux.path("pid")).c_str());
  if (!shown || pid <= 0) return f;
  usleep(300000);  // past the first screen: the key loop waits
  f.hwmKb = zze2e::statusKb(pid, "VmHWM");
  f.cpuMs = cpuMs(pid);
  return f;
}

TEST(MemoryPerEntry, TheRestartMenuOf1000To8000EntriesStaysLean) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps memory of its own";
#endif
  const int sizes[] = {1, 1000, 2000, 4000, 8000};
  std::vector<Figures> f;
  for (int n : sizes) f.push_back(measure(n));
  for (const Figures& x : f) ASSERT_GT(x.hwmKb, 0);

  std::printf("entries  VmHWM kB  kB/entry over the size before  CPU ms to the first screen\n");
  for (size_t i = 0; i < f.size(); ++i) {
    std::printf("%7d  %8ld", sizes[i], f[i].hwmKb);
    if (i > 0) std::printf("  %30.3f", double(f[i].hwmKb - f[i - 1].hwmKb) / (sizes[i] - sizes[i - 1]));
    else std::printf("  %30s", "");
    std::printf("  %26.1f\n", f[i].cpuMs);
  }
  const double perEntry = double(f[4].hwmKb - f[1].hwmKb) / (8000 - 1000);
  const double at8000 = double(f[4].hwmKb - f[0].hwmKb) / (8000 - 1);
  std::printf("memory per entry: %.3f kB from 1,000 to 8,000 entries, %.3f kB at 8,000 (over a 1-entry menu)\n",
              perEntry, at8000);
  RecordProperty("kb_per_entry", std::to_string(perEntry));
  EXPECT_LT(perEntry, BOUND_KB_PER_ENTRY);
}

}  // namespace
