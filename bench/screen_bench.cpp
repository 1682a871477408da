// Screen drawing: a full 80x25 screen, and a one-row cursor bar moving
// down a menu, on the console model and as terminal bytes.
//
//   zivizuz_bench --benchmark_filter=Screen
//
// ops/s counts console operations (cursor moves, attribute sets, string
// writes); term_bytes/move is what the terminal receives for one move of
// the bar (two changed rows), rows/move the rows the model marked changed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/console/console_model.h"
#include "platform/console/glyphs.h"
#include "platform/host/posix_host.h"
#include "platform/host/terminal_caps.h"
#include "platform/host/terminal_screen.h"

namespace {

using platform::ConsoleModel;

constexpr uint16_t NORMAL = 0x00F;  // white
constexpr uint16_t FRAME = 0x00A;   // green
constexpr uint16_t BAR = 0x20E;     // yellow, reverse
constexpr int MENU_TOP = 2, MENU_ROWS = 22;

platform::host::PosixHost& host() {
  static platform::host::PosixHost h;
  return h;
}

// One menu line of 76 columns: a key, a title in Japanese, an extension.
std::string entryText(int row) {
  std::string s = " ";
  s += static_cast<char>('A' + row % 26);
  s += "  ";
  s += "ウィンドウズ起動メニュー項目";  // 28 columns
  s += std::to_string(row);
  s.resize(76, ' ');
  return s;
}

struct MenuScreen {
  ConsoleModel con{platform::MachineProfile{}};
  std::vector<std::string> entries;
  std::string top, bottom, side = "\x86\xA4";
  uint64_t ops = 0;

  MenuScreen() {
    for (int r = 0; r < MENU_ROWS; ++r) entries.push_back(entryText(r));
    top = "\x86\xAE";
    bottom = "\x86\xB6";
    for (int i = 0; i < 38; ++i) {
      top += "\x86\xA2";
      bottom += "\x86\xA2";
    }
    top += "\x86\xB2";
    bottom += "\x86\xBA";
  }

  void put(int x, int y, uint16_t attribute, const std::string& text) {
    con.moveCursor(x, y);
    con.setAttribute(attribute);
    con.writeText(text);
    ops += 3;
  }

  void drawAll() {
    con.setAutoScroll(false);
    put(1, 1, FRAME, top);
    for (int r = 0; r < MENU_ROWS; ++r) {
      put(1, MENU_TOP + r, FRAME, side);
      put(3, MENU_TOP + r, NORMAL, entries[r]);
      put(79, MENU_TOP + r, FRAME, side);
    }
    put(1, MENU_TOP + MENU_ROWS, FRAME, bottom);
  }

  // The bar leaves one row and lands on the next, as the list menu does.
  void moveBar(int from, int to) {
    put(3, MENU_TOP + from, NORMAL, entries[from]);
    put(3, MENU_TOP + to, BAR, entries[to]);
  }
};

int changedRows(const ConsoleModel& con, std::vector<uint64_t>& seen) {
  int n = 0;
  for (int y = 1; y <= con.rows(); ++y) {
    if (con.changes().rowVersion(y) != seen[y - 1]) ++n;
    seen[y - 1] = con.changes().rowVersion(y);
  }
  return n;
}

void BM_ScreenDrawFull(benchmark::State& state) {
  MenuScreen m;
  for (auto _ : state) {
    m.drawAll();
    benchmark::DoNotOptimize(m.con.changes().version());
  }
  state.counters["ops/s"] = benchmark::Counter(static_cast<double>(m.ops), benchmark::Counter::kIsRate);
  state.counters["screens/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScreenDrawFull);

void BM_ScreenMoveBarModel(benchmark::State& state) {
  MenuScreen m;
  m.drawAll();
  std::vector<uint64_t> seen(m.con.rows(), 0);
  changedRows(m.con, seen);
  int row = 0;
  uint64_t rows = 0;
  for (auto _ : state) {
    int next = (row + 1) % MENU_ROWS;
    m.moveBar(row, next);
    row = next;
    rows += static_cast<uint64_t>(changedRows(m.con, seen));
  }
  auto moves = static_cast<double>(state.iterations());
  state.counters["ops/s"] = benchmark::Counter(static_cast<double>(m.ops), benchmark::Counter::kIsRate);
  state.counters["moves/s"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
  state.counters["rows/move"] = static_cast<double>(rows) / moves;
}
BENCHMARK(BM_ScreenMoveBarModel);

// The same moves drawn by the terminal binding against a plain ANSI
// terminal: what reaches the terminal per move.
void BM_ScreenMoveBarTerminal(benchmark::State& state) {
  MenuScreen m;
  platform::host::TerminalCaps caps = platform::host::TerminalCaps::ansi();
  platform::GlyphTable glyphs(m.con.profile(), platform::AmbiguousWidth::narrow,
                              [](std::string_view s) { return host().fromShiftJis(s); });
  platform::host::TerminalScreen terminal(caps, glyphs);
  terminal.setSize(80, 25);
  std::string out;
  m.drawAll();
  terminal.frame(m.con, out);  // the first frame draws everything
  state.counters["full_screen_bytes"] = static_cast<double>(out.size());
  int row = 0;
  uint64_t bytes = 0;
  for (auto _ : state) {
    int next = (row + 1) % MENU_ROWS;
    m.moveBar(row, next);
    row = next;
    out.clear();
    terminal.frame(m.con, out);
    bytes += out.size();
  }
  auto moves = static_cast<double>(state.iterations());
  state.counters["term_bytes/move"] = static_cast<double>(bytes) / moves;
  state.counters["moves/s"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScreenMoveBarTerminal);

}  // namespace
