// What the fuzz targets share: the entry point every harness defines, a
// property check that ends the run as a crash, and a machine over
// temporary drives for one input.
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//     zzfuzz::FuzzMachine m;                  // drives A: and C:, installed
//     m.writeFile('A', "MENU/ZKV.MEN", ...);  // zztest::TestMachine helpers
//     zzfuzz::expect(result >= -1, "a known result");
//   }
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/test_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace zzfuzz {

// Inputs larger than this are skipped: they only make a run slower.
constexpr size_t INPUT_LIMIT = 64 * 1024;

// A property of the system that an input broke: says which and aborts, so
// that the fuzzer keeps the input as a crash.
void expect(bool holds, std::string_view what);

// Every temporary drive of this process lies in one folder, made on first
// use (TMPDIR points there afterwards) and removed when the process ends.
void useScratchFolder();

namespace detail {
struct ScratchFirst {
  ScratchFirst() { useScratchFolder(); }
};
}  // namespace detail

// A test machine for one input, with the program-wide state of the screen,
// window and keyboard layers and the critical-error flag back at program
// start when it is built and again when it goes.
class FuzzMachine : private detail::ScratchFirst, public zztest::TestMachine {
 public:
  explicit FuzzMachine(std::string_view letters = "AC");
  ~FuzzMachine() override;
};

}  // namespace zzfuzz
