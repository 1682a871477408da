// The PC-9800 adapter: reads the PC-9800 keyboard BIOS and DOS console
// input and gives IBM key codes, senses GRPH and CTRL combinations in the
// key matrix, and passes input-method output through a byte queue.
#pragma once
#include <array>
#include <cstdint>

#include "platform/memory/memory.h"

namespace keyboard::pc98 {

// Input-method kinds found by detectInputMethod.
constexpr uint16_t IM_NONE_OLD_DOS = 0;  // DOS before 3.0: CTRL keys from the BIOS
constexpr uint16_t IM_VJE = 2;
constexpr uint16_t IM_ERGO = 3;
constexpr uint16_t IM_MTTK = 4;
constexpr uint16_t IM_ATOK = 5;
constexpr uint16_t IM_NONE = 0xFE;  // DOS 3.0 and later: CTRL keys through DOS

constexpr int QUEUE_SIZE = 40;
constexpr uint8_t DOS_POLL_INTERVAL = 10;  // empty polls per DOS poll

struct AdapterState {
  uint16_t lookahead = 0;
  std::array<uint8_t, QUEUE_SIZE> queue{};
  uint8_t queuePos = 0;
  uint8_t queueCount = 0;
  uint8_t emptyPolls = 0;
  // Last values read from key-matrix groups 00h, 07h, 0Ch, 0Dh.
  std::array<uint8_t, 4> matrixMemory{};
  uint16_t inputMethod = 0;
  platform::FarPointer statusPointer{};
  bool keysProgrammed = false;
  uint16_t savedCtrlMode = 0;
  uint16_t dosVersion = 0;     // major * 256 + minor; 0 = not yet asked
  uint16_t rememberedKey = 0;  // the key fetchRaw last compared DOS input with
  std::array<uint8_t, 386> savedBlock{};
  std::array<std::array<uint8_t, 16>, 10> savedCtrlKeys{};
};

AdapterState& state();
void resetState();

uint16_t peekKey();
uint16_t readKey();
uint8_t shiftState();

// The steps of peekKey, for tests.
uint16_t translateKey(uint16_t raw);  // with the live shift status; 0 = dropped
uint16_t senseGraphKeys();
uint16_t senseCtrlHome();
uint16_t fetchRaw();  // 0 = no key

// The DOS version as major * 256 + minor, asked once.
uint16_t dosVersion();
inline bool dos3OrLater() { return dosVersion() >= 0x0300; }

}  // namespace keyboard::pc98
