// The restart menu's start: a 1,000-entry menu from building the window to
// its first full screen (the rows filled, the frame and the visible rows
// drawn on the console model, the key loop at its first poll that finds no
// key). Tearing the window down is not counted.
//
//   zivizuz_bench --benchmark_filter=RestartMenu
//
// Goal: under 20 ms of CPU time per start.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/element_list.h"
#include "keyboard/keyboard.h"
#include "menu/menu_entry.h"
#include "platform/console/console_model.h"
#include "platform/dos/drive_map.h"
#include "platform/host/posix_host.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/machine/machine.h"
#include "ui/dialog.h"
#include "ui/screen.h"
#include "windows/restart_menu.h"

namespace {

constexpr int ENTRIES = 1000;

platform::host::PosixHost& benchHost() {
  static platform::host::PosixHost h;
  return h;
}

// A headless PC-9800 without drives.
struct StartMachine {
  platform::Machine machine{benchHost(), platform::DriveMap{}};
  std::unique_ptr<platform::ConsoleModel> console;
  std::shared_ptr<platform::KeyboardBios> bios;

  StartMachine() {
    machine.setProfile(platform::MachineProfile{});
    console = std::make_unique<platform::ConsoleModel>(machine.profile());
    machine.attachConsole(console.get());
    bios = std::make_shared<platform::KeyboardBios>(machine.profile().kind);
    bios->useConsole(console.get());
    keyboard::attach(*bios, machine);
    platform::installMachine(&machine);
    keyboard::resetKeyboard();
  }
  ~StartMachine() {
    bios->setIdleHook(nullptr);
    keyboard::detach(bios.get());
    keyboard::resetKeyboard();
    platform::installMachine(nullptr);
    ui::resetScreenState();
    ui::resetWindowState();
  }
};

// Menu entries as a large menu file gives them: key characters, an
// extension, a Japanese title; every tenth a multi-file entry.
void makeEntries(base::UI_LIST& list) {
  for (int i = 0; i < ENTRIES; ++i) {
    std::string n = std::to_string(i);
    auto* e = new menu::ZkvOptionTBL(menu::ENTRY_MENU, i % 7 == 0 ? "K" : "", "C&", n.substr(0, 3), "",
                                     "構成 " + n + " ウィンドウズ起動メニュー項目");
    if (i % 10 == 0) menu::setSections(*e, "", menu::TextRange{static_cast<uint16_t>(i + 1), 0, 40}, {});
    list.add(e);
  }
}

void BM_RestartMenuFirstScreen(benchmark::State& state) {
  StartMachine m;
  base::UI_LIST entries;
  makeEntries(entries);
  const std::string path = "A:\\MENU\\ZKV.MEN";
  windows::RunContext run(m.machine);  // standalone, on the built-in records
  bool idle = false;
  bool drawn = true;
  // The first poll without a key is the first full screen: the clock stops
  // there and PF10 ends the menu.
  m.bios->setIdleHook([&] {
    if (idle) return;
    idle = true;
    state.PauseTiming();
    // The last visible row holds its entry by then.
    drawn = drawn && m.machine.console().row(ui::windowRows() - 1)[6].byte != ' ';
    m.bios->press(platform::HostKeyStroke::function(10));
  });
  for (auto _ : state) {
    idle = false;
    {
      windows::MenuManager menu(run, &path, 1, 1, 80, ui::windowRows(), nullptr);
      menu.fill(entries);
      benchmark::DoNotOptimize(menu.run());
    }
    state.ResumeTiming();
  }
  if (!drawn) state.SkipWithError("the first idle came before the rows were drawn");
  state.counters["rows"] = ENTRIES;
}

}  // namespace

BENCHMARK(BM_RestartMenuFirstScreen)->Unit(benchmark::kMillisecond);
