// A menu file of 10,000 lines: parsed as text, and loaded from its menu
// cache, as one pass of the restart cycle does either.
//
//   zivizuz_bench --benchmark_filter=Menu
//
// lines/s counts menu lines (one entry each); bytes_per_second is menu file
// bytes parsed. MenuCacheSpeedup times one parse and one cache load per
// iteration and reports cache/parse, how many times faster the cache is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/flags.h"
#include "menu/menu_cache.h"
#include "menu/multi_menu.h"
#include "platform/host/posix_host.h"
#include "platform/machine/machine.h"

namespace {

constexpr int LINES = 10000;
constexpr const char* MENU_PATH = "A:\\ZKV.MEN";

// Lines like a real menu's: items, a title with Japanese text.
std::string menuText() {
  std::string s;
  for (int i = 0; i < LINES; ++i) {
    std::string n = std::to_string(i);
    s += "W" + n + " @" + char('A' + i % 26) + " @\"/X\" @dos=6.2 Windows 3.1 起動構成 " + n + "\r\n";
    if (i % 100 == 0) s += "* comment\r\n";
  }
  return s;
}

struct MenuBench {
  std::string base;
  platform::host::PosixHost host;
  std::unique_ptr<platform::Machine> machine;
  size_t bytes = 0;

  MenuBench() {
    std::string templ = std::filesystem::temp_directory_path().string() + "/zzmenu-XXXXXX";
    base = mkdtemp(templ.data()) ? templ : "/tmp";
    std::string text = menuText();
    bytes = text.size();
    std::ofstream(base + "/ZKV.MEN", std::ios::binary) << text;
    machine = std::make_unique<platform::Machine>(host, *platform::DriveMap::parse("A=" + base, base, host));
    platform::installMachine(machine.get());
    menu::MultiBin table(platform::machine(), base::FLAG_NO_DRIVES, "C&");
    table.readMenuFile(MENU_PATH);
    menu::writeCache(table, menu::cacheName(table, MENU_PATH));
  }
  ~MenuBench() {
    platform::installMachine(nullptr);
    std::error_code ec;
    if (base != "/tmp") {
      std::filesystem::remove(base + "/ZKV.MEN", ec);
      std::filesystem::remove(base + "/ZKV.BIN", ec);
      std::filesystem::remove(base, ec);
    }
  }
};

// One pass: the table cleared and refilled from the text.
int parsePass(menu::MultiBin& table) {
  table.entries().clear();
  return table.readMenuFile(MENU_PATH);
}

// One pass with a fresh cache: the freshness test, then the load.
int cachePass(menu::MultiBin& table) {
  table.entries().clear();
  if (menu::isCacheStale(table, menu::cacheName(table, MENU_PATH))) return -1;
  return table.readMenuFile(menu::cacheName(table, MENU_PATH));
}

void report(benchmark::State& state, int entries) {
  if (entries != LINES) state.SkipWithError("the menu did not give every entry");
  state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * LINES, benchmark::Counter::kIsRate);
}

void BM_MenuParse(benchmark::State& state) {
  MenuBench bench;
  menu::MultiBin table(platform::machine(), base::FLAG_NO_DRIVES, "C&");
  int entries = 0;
  for (auto _ : state) entries = parsePass(table);
  report(state, entries);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bench.bytes));
}

void BM_MenuCacheLoad(benchmark::State& state) {
  MenuBench bench;
  menu::MultiBin table(platform::machine(), base::FLAG_NO_DRIVES, "C&");
  int entries = 0;
  for (auto _ : state) entries = cachePass(table);
  report(state, entries);
}

// <chrono> does not build with the Shift-JIS execution character set.
double seconds() {
  timespec t{};
  timespec_get(&t, TIME_UTC);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_MenuCacheSpeedup(benchmark::State& state) {
  MenuBench bench;
  menu::MultiBin table(platform::machine(), base::FLAG_NO_DRIVES, "C&");
  double parse = 0, cache = 0;
  int entries = LINES;
  for (auto _ : state) {
    double t0 = seconds();
    if (parsePass(table) != LINES) entries = 0;
    double t1 = seconds();
    if (cachePass(table) != LINES) entries = 0;
    cache += seconds() - t1;
    parse += t1 - t0;
  }
  if (entries != LINES) state.SkipWithError("the menu did not give every entry");
  state.counters["cache/parse"] = parse / std::max(cache, 1e-9);
}

}  // namespace

BENCHMARK(BM_MenuParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuCacheLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MenuCacheSpeedup)->Unit(benchmark::kMillisecond);
