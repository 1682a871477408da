// The list menu's cursor: 10,000 moves in a 500-line menu that fills the
// screen (22 visible lines), run by the real event loop on the console
// model and drawn by the terminal binding against a plain ANSI terminal.
//
//   zivizuz_bench --benchmark_filter=MenuWindow
//
// Bar: the cursor runs up and down inside the visible lines (each move
// redraws two rows). Sweep: the cursor runs down through all 500 lines with
// wrap, so most moves scroll the lines by one. moves/s includes drawing the
// terminal frame after every move; term_bytes/move is what the terminal
// receives for one move, rows/move the console rows the move changed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "keyboard/key_codes.h"
#include "keyboard/keyboard.h"
#include "platform/console/console_model.h"
#include "platform/console/glyphs.h"
#include "platform/dos/drive_map.h"
#include "platform/host/posix_host.h"
#include "platform/host/terminal_caps.h"
#include "platform/host/terminal_screen.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/machine/machine.h"
#include "ui/dialog.h"
#include "ui/menu_window.h"
#include "ui/screen.h"

namespace {

constexpr int LINES = 500;
constexpr int MOVES = 10000;

platform::host::PosixHost& host() {
  static platform::host::PosixHost h;
  return h;
}

// A headless PC-9800 with no drives.
struct BenchMachine {
  platform::Machine machine{host(), platform::DriveMap{}};
  std::unique_ptr<platform::ConsoleModel> console;
  platform::KeyboardBios bios;

  BenchMachine() {
    machine.setProfile(platform::MachineProfile{});
    console = std::make_unique<platform::ConsoleModel>(machine.profile());
    machine.attachConsole(console.get());
    bios.useConsole(console.get());
    keyboard::attach(bios, machine);
    platform::installMachine(&machine);
  }
  ~BenchMachine() {
    keyboard::detach(&bios);
    platform::installMachine(nullptr);
    ui::resetScreenState();
    ui::resetWindowState();
  }
};

std::string lineText(int n) {
  std::string s = " " + std::to_string(n) + "  ウィンドウズ起動メニュー項目";
  return s;
}

// The menu takes its keys from the loop's polls: every poll without a key
// gets the next move, after the terminal has drawn the previous one.
class DrivenMenu : public ui::MenuWindow {
 public:
  DrivenMenu(uint16_t flags, bool bounce, platform::ConsoleModel& con)
      : MenuWindow(1, 1, 80, ui::windowRows(), flags, 0, 2), bounce_(bounce), con_(con),
        glyphs_(con.profile(), platform::AmbiguousWidth::narrow,
                [](std::string_view s) { return host().fromShiftJis(s); }),
        terminal_(caps_, glyphs_), seen_(static_cast<size_t>(con.rows()), 0) {
    terminal_.setSize(80, 25);
    for (int i = 1; i <= LINES; ++i) addItem(new ui::MenuItem(0, 0, lineText(i).c_str(), static_cast<int16_t>(i)));
  }

  int16_t filterEvent(keyboard::InputEvent& event) override {
    if (event.kind == keyboard::EVENT_KEY) return 0;
    drawTerminal();
    if (left_ == 0) return ui::FILTER_CANCEL;
    --left_;
    ++moves;
    event.kind = keyboard::EVENT_KEY;
    event.code = nextKey();
    return 0;
  }

  // One run of MOVES moves; the first frame (the whole window) is not counted.
  void runMoves() {
    left_ = MOVES;
    counting_ = false;
    run();
  }

  uint64_t moves = 0, bytes = 0, rows = 0;

 private:
  uint16_t nextKey() {
    if (!bounce_) return keyboard::KEY_DOWN;
    // 500 lines: every visible row holds one.
    if (currentId >= visibleBottom()) down_ = false;
    if (currentId <= visibleTop()) down_ = true;
    return down_ ? keyboard::KEY_DOWN : keyboard::KEY_UP;
  }

  void drawTerminal() {
    out_.clear();
    terminal_.frame(con_, out_);
    int changed = 0;
    for (int y = 1; y <= con_.rows(); ++y) {
      if (con_.changes().rowVersion(y) != seen_[static_cast<size_t>(y - 1)]) ++changed;
      seen_[static_cast<size_t>(y - 1)] = con_.changes().rowVersion(y);
    }
    if (counting_) {
      bytes += out_.size();
      rows += static_cast<uint64_t>(changed);
    }
    counting_ = true;
  }

  bool bounce_;
  bool down_ = true;
  int left_ = 0;
  bool counting_ = false;
  platform::ConsoleModel& con_;
  platform::host::TerminalCaps caps_ = platform::host::TerminalCaps::ansi();
  platform::GlyphTable glyphs_;
  platform::host::TerminalScreen terminal_;
  std::vector<uint64_t> seen_;
  std::string out_;
};

void report(benchmark::State& state, const DrivenMenu& menu) {
  auto moves = static_cast<double>(menu.moves);
  state.counters["moves/s"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
  state.counters["term_bytes/move"] = static_cast<double>(menu.bytes) / moves;
  state.counters["rows/move"] = static_cast<double>(menu.rows) / moves;
}

void BM_MenuWindowBar(benchmark::State& state) {
  BenchMachine m;
  DrivenMenu menu(ui::MENU_LAYOUT, true, *m.console);
  for (auto _ : state) menu.runMoves();
  report(state, menu);
}
BENCHMARK(BM_MenuWindowBar)->Unit(benchmark::kMillisecond);

void BM_MenuWindowSweep(benchmark::State& state) {
  BenchMachine m;
  DrivenMenu menu(ui::MENU_LAYOUT | ui::MENU_WRAP, false, *m.console);
  for (auto _ : state) menu.runMoves();
  report(state, menu);
}
BENCHMARK(BM_MenuWindowSweep)->Unit(benchmark::kMillisecond);

}  // namespace
