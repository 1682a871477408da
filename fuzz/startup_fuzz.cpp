// The command-line start-up: any argument vector, with a resident loader's
// memory image and program file for -ZKV_D to find. Start-up runs up to
// the hand-over to the restart cycle; where it ends the process instead,
// the machine's exit is caught.
// Input: a flag byte, patches of the loader image and of the loader's
// program file, then the arguments, one a line.
//   flag bit 0 the loader image mapped; bit 1 its records copied in;
//   bit 2 the loader's program file present; bit 3 ZKVEXT set
//   patches: a count byte, then count times (offset word, byte)
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_machine.h"
#include "loader/shared_block.h"
#include "settings/builtin_records_guard.h"
#include "settings/records.h"
#include "startup/arguments.h"
#include "startup/startup.h"

namespace {

using settings::SETTINGS_RECORD_SIZE;
using settings::TOOL_RECORD_SIZE;

// The loader keeps its block and records at 2000:0000 (the seeds address
// it with -ZKV_D20000000).
constexpr uint16_t SEGMENT = 0x2000;
constexpr size_t IMAGE_SIZE = 0x400;
constexpr size_t SETTINGS_AT = 0x100, ZKV_AT = 0x200, WMT_AT = 0x280;
constexpr size_t LOADER_FILE_SIZE = 3000;
constexpr size_t FILE_SETTINGS_AT = 100, FILE_ZKV_AT = 1000, FILE_WMT_AT = 2000;
constexpr size_t MAX_PATCHES = 32;
constexpr size_t MAX_ARGUMENTS = 32;

void setWord(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void copyRecords(uint8_t* to, size_t settingsAt, size_t zkvAt, size_t wmtAt) {
  std::memcpy(to + settingsAt, settings::builtinSettingsRecord(), SETTINGS_RECORD_SIZE);
  std::memcpy(to + zkvAt, settings::builtinZkvRecord(), TOOL_RECORD_SIZE);
  std::memcpy(to + wmtAt, settings::builtinWmtRecord(), TOOL_RECORD_SIZE);
}

void patch(zzfuzz::FuzzInput& in, uint8_t* bytes, size_t size) {
  size_t n = in.byte() % (MAX_PATCHES + 1);
  for (size_t i = 0; i < n; ++i) {
    size_t at = in.word() % size;
    bytes[at] = in.byte();
  }
}

void mapLoaderImage(zzfuzz::FuzzMachine& m, zzfuzz::FuzzInput& in, bool withRecords) {
  uint8_t* image = m.memory().mapOwned(platform::FarPointer{SEGMENT, 0}.linear(), IMAGE_SIZE);
  if (withRecords) {
    copyRecords(image, SETTINGS_AT, ZKV_AT, WMT_AT);
    for (auto [field, at] :
         {std::pair{loader::block::SETTINGS_RECORD, SETTINGS_AT}, std::pair{loader::block::ZKV_RECORD, ZKV_AT},
          std::pair{loader::block::WMT_RECORD, WMT_AT}}) {
      setWord(image + field, static_cast<uint16_t>(at));
      setWord(image + field + 2, SEGMENT);
    }
  }
  patch(in, image, IMAGE_SIZE);
}

void writeLoaderFile(zzfuzz::FuzzMachine& m, zzfuzz::FuzzInput& in) {
  std::string file(LOADER_FILE_SIZE, 'L');
  auto* bytes = reinterpret_cast<uint8_t*>(file.data());
  copyRecords(bytes, FILE_SETTINGS_AT, FILE_ZKV_AT, FILE_WMT_AT);
  patch(in, bytes, file.size());
  m.writeFile('A', "ZIVIZUZ.COM", file);
}

void checkState(const startup::StartupState& s) {
  zzfuzz::expect(s.settingsRecord && s.bootToolRecord && s.block.bytes, "live records and a block");
  zzfuzz::expect(s.argumentIndex < s.arguments.size(), "the positional argument is one of the arguments");
  zzfuzz::expect(s.bootToolRecord == s.block.zkv || s.bootToolRecord == s.block.wmt, "a boot-tool record of the block");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > zzfuzz::INPUT_LIMIT) return 0;
  zzfuzz::FuzzInput in(data, size);
  uint8_t flags = in.byte();

  zzfuzz::FuzzMachine m;
  zztest::BuiltinRecordsGuard guard;  // a loader's file may replace the built-in records
  if (flags & 1) mapLoaderImage(m, in, flags & 2);
  if (flags & 4) writeLoaderFile(m, in);
  if (flags & 8) m.testHost().env["ZKVEXT"] = "WIN";

  std::vector<std::string> args{m.hostPath('A', "ZIVIZUZ.EXE")};
  for (std::string_view a : zzfuzz::splitAt(in.rest(), '\n', false)) {
    if (args.size() > MAX_ARGUMENTS) break;
    args.emplace_back(a);
    startup::textToNumber(a, 10);
    startup::textToNumber(a, 16);
  }
  try {
    checkState(startup::startUp(m, args));
  } catch (const zztest::ExitCalled& e) {
    zzfuzz::expect(e.status == 255, "start-up ends only with status 255");
  }
  return 0;
}
