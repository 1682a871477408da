// The drive survey of all 26 letters, as the drive list of the restart
// menu makes it: the brief form reads only the DOS tables, the detailed
// form also senses floppies and asks the host file system for each size.
//
//   zivizuz_bench --benchmark_filter=DriveSurvey
//
// drives/s counts surveyed letters.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "drives/drive_description.h"
#include "drives/drive_survey.h"
#include "platform/host/posix_host.h"
#include "platform/machine/critical_error.h"
#include "platform/machine/dos_table_layout.h"
#include "platform/machine/machine.h"

namespace {

// Hard disks, floppies, a RAM disk, then network, CD-ROM, SUBST and JOIN drives.
const char* const KINDS[26] = {"sasi", "2hd",        "2dd",   "scsi1",         "scsi2",           "sasi1",
                               "2hd",  "2hd",        "ram",   "scsi3",         "sasi2",           "scsi4",
                               "2dd",  "ram",        "sasi3", "scsi5",         "cdrom",           "net",
                               "nfs",  "cdrom",      "net",   "subst=A:\\DOS", "subst=C:\\TOOLS", "join=A:\\FD",
                               "net",  "subst=A:\\X"};

struct DriveBench {
  std::string base;
  platform::host::PosixHost host;
  std::unique_ptr<platform::Machine> machine;

  DriveBench() {
    std::string templ = std::filesystem::temp_directory_path().string() + "/zzbench-XXXXXX";
    base = mkdtemp(templ.data()) ? templ : "/tmp";
    std::string value;
    for (int d = 0; d < 26; ++d) {
      std::string dir = base + "/" + char('A' + d);
      std::filesystem::create_directory(dir);
      value += std::string(1, char('A' + d)) + "=" + dir + ":" + KINDS[d] + ";";
    }
    machine = std::make_unique<platform::Machine>(host, *platform::DriveMap::parse(value, base, host));
    platform::installMachine(machine.get());
    platform::buildDosTables(*machine);
    platform::installCriticalErrorHandler(machine->dos());
    drives::resetDriveSurvey();
  }
  ~DriveBench() {
    platform::installMachine(nullptr);
    drives::resetDriveSurvey();
    std::error_code ec;
    if (base != "/tmp") std::filesystem::remove_all(base, ec);
  }
};

void surveyAll(benchmark::State& state, bool detail) {
  DriveBench bench;
  int flags = drives::SURVEY_PHYSICAL | drives::SURVEY_LOGICAL;
  size_t shown = 0;
  for (auto _ : state) {
    shown = 0;
    for (int drive = 1; drive <= 26; ++drive) {
      const std::string* text = drives::describeDrive(platform::machine(), drive, detail, flags);
      if (text) ++shown;
      benchmark::DoNotOptimize(text);
    }
  }
  if (shown != 26) state.SkipWithError("not every drive was recognised");
  state.counters["drives/s"] = benchmark::Counter(double(state.iterations()) * 26, benchmark::Counter::kIsRate);
}

void DriveSurveyBrief(benchmark::State& state) { surveyAll(state, false); }
void DriveSurveyDetailed(benchmark::State& state) { surveyAll(state, true); }

BENCHMARK(DriveSurveyBrief);
BENCHMARK(DriveSurveyDetailed);

}  // namespace
