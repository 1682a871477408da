// The terminal binding's drawing: what a full screen and a moving cursor
// bar cost in terminal bytes, and how fast frames are built. The bytes go
// to /dev/null, counted on the way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/console/console_model.h"
#include "platform/console/glyphs.h"
#include "platform/host/posix_host.h"
#include "platform/host/terminal_caps.h"
#include "platform/host/terminal_screen.h"

namespace {

using platform::ConsoleModel;
using platform::host::TerminalCaps;
using platform::host::TerminalScreen;

constexpr uint16_t NORMAL = 0x0F;    // PC-9800 white
// Differs from NORMAL only by the 0x200 bit (0x00F | 0x200), so a bar move changes attributes and
// leaves the text as it was.
constexpr uint16_t REVERSE = 0x20F;  // white, reverse
// Entries fill rows 3 to 22, between the top border on row 2 and the key help on row 24.
constexpr int LIST_TOP = 3, LIST_ROWS = 20;

// Terminal output into /dev/null, counted.
struct Sink {
  Sink() : fd(open("/dev/null", O_WRONLY)) {}
  ~Sink() { close(fd); }
  void write(const std::string& s) {
    // Counted from the string before the write, so the figures do not depend on what the system
    // call returns.
    bytes += s.size();
    ssize_t ignored = ::write(fd, s.data(), s.size());
    (void)ignored;
  }
  int fd;
  uint64_t bytes = 0;
};

// Member order matters: glyphs is built from console and screen from caps and glyphs, so each must
// be declared after what it uses. The conversion lambda holds this, which ties the object to the
// place where it was built.
struct Bench {
  Bench()
      : console(platform::MachineProfile{}), caps(TerminalCaps::ansi()),
        glyphs(console.profile(), platform::AmbiguousWidth::narrow,
               [this](std::string_view s) { return host.fromShiftJis(s); }),
        screen(caps, glyphs) {
    screen.setSize(80, 25);
    console.setCursorVisible(false);
  }

  bool frame() {
    out.clear();
    const bool wrote = screen.frame(console, out);
    if (wrote) sink.write(out);
    return wrote;
  }

  platform::host::PosixHost host;
  ConsoleModel console;
  TerminalCaps caps;
  platform::GlyphTable glyphs;
  TerminalScreen screen;
  std::string out;
  Sink sink;
};

// One entry of the list as the menu window writes it: frame sides, text
// (seven console operations).
constexpr int OPS_PER_ENTRY = 7;
void drawEntry(ConsoleModel& c, int index, bool bar) {
  const std::string number = std::to_string(index + 1);
  // Right-aligns the number in two columns: index 0 gives "  1", index 9 gives " 10". The text
  // comes to 57 or 58 bytes, so the resize to 68 only pads and never cuts.
  std::string line = " " + std::string(number.size() < 2 ? 1 : 0, ' ') + number + "  ENTRY" + number +
                     "  AUTOEXEC.WIN CONFIG.WIN  W  restart with WIN";
  line.resize(68, ' ');
  const int y = LIST_TOP + index;
  c.setAttribute(NORMAL);
  c.moveCursor(4, y);
  c.writeText("\x86\xA4");
  c.setAttribute(bar ? REVERSE : NORMAL);
  c.writeText(line);
  c.setAttribute(NORMAL);
  c.writeText("\x86\xA4");
}

void drawFullScreen(ConsoleModel& c) {
  c.setAttribute(NORMAL);
  c.moveCursor(4, 2);
  std::string top = "\x86\xAE";
  for (int i = 0; i < 35; ++i) top += "\x86\xA2";
  c.writeText(top + "\x86\xB2");
  // The bar starts on entry 0, which is where BM_CursorBarMove begins counting.
  for (int i = 0; i < LIST_ROWS; ++i) drawEntry(c, i, i == 0);
  c.moveCursor(1, 24);
  c.writeText("メニューを選んでください  RET:再起動  ESC:終了  HELP:説明");
}

void BM_FullScreenDraw(benchmark::State& state) {
  Bench b;
  drawFullScreen(b.console);
  for (auto _ : state) {
    // The console is drawn once, before the loop. Without this call later frames would find
    // nothing changed, and the average would not be that of a full screen.
    b.screen.invalidate();
    b.frame();
  }
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(b.sink.bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FullScreenDraw);

void BM_CursorBarMove(benchmark::State& state) {
  Bench b;
  drawFullScreen(b.console);
  b.frame();
  // Drops the bytes of the first full frame, so the average covers moves only.
  b.sink.bytes = 0;
  int bar = 0;
  for (auto _ : state) {
    drawEntry(b.console, bar, false);
    // Wraps from the last entry to the first: (19 + 1) % 20 = 0. Both rows are rewritten before
    // the single frame, so one iteration is one complete move.
    bar = (bar + 1) % LIST_ROWS;
    drawEntry(b.console, bar, true);
    b.frame();
  }
  state.counters["bytes_per_move"] =
      benchmark::Counter(static_cast<double>(b.sink.bytes) / static_cast<double>(state.iterations()));
  state.counters["moves_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Two drawEntry calls per move make 14 operations; OPS_PER_ENTRY must follow any change to the
  // calls there.
  state.counters["model_ops_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2 * OPS_PER_ENTRY, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CursorBarMove);

// An idle frame: nothing changed, nothing written.
void BM_IdleFrame(benchmark::State& state) {
  Bench b;
  drawFullScreen(b.console);
  // Sends the initial screen outside the timing, so the loop meets only an unchanged console.
  b.frame();
  for (auto _ : state) benchmark::DoNotOptimize(b.frame());
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IdleFrame);

}  // namespace
