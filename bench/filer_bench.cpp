// The filer's listing of a directory of 10,000 files in each of the seven
// orders, as one cycle of the filer reads it (two DOS searches, each entry
// inserted in order as it is read), and the parts of that cost:
//
//   zivizuz_bench --benchmark_filter=Filer
//
// FilerListing/<order>  a whole loadDirectory; goal: under 100 ms
// FilerSearch           the two DOS searches alone (the emulated DOS over
//                       the host directory), no records kept
// FilerInsert/<order>   making the records and inserting them in order,
//                       from find records read beforehand (no DOS)
// FilerResort/<order>   moving the records of a name-ordered list into
//                       the order (the sort menu)
// FilerWindow           the list window of the 10,001 entries: built with
//                       copies of them, shown on the console model, ended
//                       by ESC, destroyed (one filer cycle on screen)
//
// entries/s counts listed entries (files and the parent entry).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "filer/directory_listing.h"
#include "filer/file_order.h"
#include "filer/filer_window.h"
#include "keyboard/key_codes.h"
#include "keyboard/keyboard.h"
#include "platform/console/console_model.h"
#include "platform/host/posix_host.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/machine/machine.h"
#include "ui/dialog.h"
#include "ui/menu_window.h"
#include "ui/screen.h"

namespace {

constexpr int FILES = 10000;
const char* const DIRECTORY = "A:\\BIG\\";
const char* const PATTERN = "A:\\BIG\\*.*";

namespace fs = std::filesystem;

// A:\BIG\ with 10,000 files of random sizes and times, named in an order
// that matches neither.
struct FilerBench {
  std::string base;
  platform::host::PosixHost host;
  std::unique_ptr<platform::Machine> machine;
  std::unique_ptr<platform::ConsoleModel> console;
  std::shared_ptr<platform::KeyboardBios> keyboard;

  FilerBench() {
    std::string templ = fs::temp_directory_path().string() + "/zzfiler-XXXXXX";
    base = mkdtemp(templ.data()) ? templ : "";
    fs::create_directories(base + "/A/BIG");
    std::mt19937 random(7);
    auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < FILES; ++i) {
      char name[16];
      // Unique names in no order of the index: 7919 is prime to 10^7.
      std::snprintf(name, sizeof name, "F%07d.%s", int(int64_t(i) * 7919 % 10000000), i % 3 ? "TXT" : "MEN");
      fs::path p = base + "/A/BIG/" + name;
      std::ofstream(p).put('x');
      fs::resize_file(p, random() % 100000);
      fs::last_write_time(p, now - std::chrono::seconds(random() % 300000000));
    }
    machine = std::make_unique<platform::Machine>(host, *platform::DriveMap::parse("A=" + base + "/A", base, host));
    machine->setProfile(platform::MachineProfile{});
    console = std::make_unique<platform::ConsoleModel>(machine->profile());
    machine->attachConsole(console.get());
    keyboard = std::make_shared<platform::KeyboardBios>(machine->profile().kind);
    keyboard->useConsole(console.get());
    keyboard::attach(*keyboard, *machine);
    platform::installMachine(machine.get());
  }
  ~FilerBench() {
    keyboard::detach(keyboard.get());
    platform::installMachine(nullptr);
    ui::resetScreenState();
    ui::resetWindowState();
    std::error_code ec;
    if (!base.empty()) fs::remove_all(base, ec);
  }
  static FilerBench& instance() {
    static FilerBench bench;
    return bench;
  }

  // What the two searches of a listing give.
  std::vector<platform::FindData> read() {
    std::vector<platform::FindData> all;
    platform::Dos& dos = machine->dos();
    platform::FindData found;
    for (int r = dos.findFirst(PATTERN, filer::DIRECTORY_MASK, found); r >= 0; r = dos.findNext(found))
      if ((found.attribute & platform::ATTR_DIRECTORY) && found.name != ".") all.push_back(found);
    for (int r = dos.findFirst(PATTERN, filer::FILE_MASK, found); r >= 0; r = dos.findNext(found)) all.push_back(found);
    return all;
  }
};

void perEntry(benchmark::State& state, size_t entries) {
  state.counters["entries/s"] =
      benchmark::Counter(double(state.iterations()) * double(entries), benchmark::Counter::kIsRate);
}

void FilerListing(benchmark::State& state) {
  FilerBench::instance();
  base::ElementCompare compare = filer::comparisonOf(int16_t(state.range(0)));
  size_t entries = 0;
  for (auto _ : state) {
    filer::Listing listing =
        filer::loadDirectory(FilerBench::instance().machine->dos(), DIRECTORY, PATTERN, compare, "");
    entries = listing.entries ? size_t(listing.entries->count()) : 0;
    benchmark::DoNotOptimize(listing);
  }
  if (entries != FILES + 1) state.SkipWithError("not every file was listed");
  perEntry(state, entries);
}

void FilerSearch(benchmark::State& state) {
  FilerBench& bench = FilerBench::instance();
  size_t entries = 0;
  for (auto _ : state) {
    entries = bench.read().size();
    benchmark::DoNotOptimize(entries);
  }
  perEntry(state, entries);
}

void FilerInsert(benchmark::State& state) {
  FilerBench& bench = FilerBench::instance();
  std::vector<platform::FindData> records = bench.read();
  base::ElementCompare compare = filer::comparisonOf(int16_t(state.range(0)));
  for (auto _ : state) {
    base::UI_LIST list(compare);
    filer::OrderedInsertion insertion(list);
    int16_t id = 0;
    for (const platform::FindData& r : records) {
      auto* entry = new filer::FileInfo(r, id++);
      if (entry->isDirectory()) filer::describeDirectory(*entry);
      else filer::describeFile(*entry);
      insertion.add(entry);
    }
    benchmark::DoNotOptimize(list.head());
  }
  perEntry(state, records.size());
}

void FilerResort(benchmark::State& state) {
  FilerBench::instance();
  std::unique_ptr<base::UI_LIST> list =
      filer::loadDirectory(FilerBench::instance().machine->dos(), DIRECTORY, PATTERN, filer::compareName, "").entries;
  size_t entries = size_t(list->count());
  for (auto _ : state) {
    state.PauseTiming();
    list = filer::resort(*list, filer::SORT_NAME);
    state.ResumeTiming();
    list = filer::resort(*list, int16_t(state.range(0)));
    benchmark::DoNotOptimize(list->head());
  }
  perEntry(state, entries);
}

void FilerWindow(benchmark::State& state) {
  FilerBench& bench = FilerBench::instance();
  std::unique_ptr<base::UI_LIST> list =
      filer::loadDirectory(FilerBench::instance().machine->dos(), DIRECTORY, PATTERN, filer::compareName, "").entries;
  for (auto _ : state) {
    filer::FileListWin window(*bench.machine, 13, 5, filer::FILER_WIDTH, 25, ui::MENU_LAYOUT, 0, 2, nullptr);
    window.setTitle(" << A:\\BIG\\*.* >>");
    window.addCopies(*list);
    window.initialId = 5000;  // paged to, as after going up from a directory
    bench.keyboard->pressIbm(keyboard::KEY_ESC);
    benchmark::DoNotOptimize(window.run());
  }
  perEntry(state, size_t(list->count()));
}

BENCHMARK(FilerListing)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(FilerSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(FilerInsert)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(FilerResort)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(FilerWindow)->Unit(benchmark::kMillisecond);

}  // namespace
