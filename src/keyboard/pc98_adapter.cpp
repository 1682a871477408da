// The PC-9800 adapter: key fetching, key-matrix sensing and the byte queue.
#include "keyboard/pc98_adapter.h"
#include "keyboard/keyboard.h"

#include <optional>

#include "keyboard/pc98_translate.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/memory/memory.h"

namespace keyboard::pc98 {

namespace {

AdapterState g_state;

platform::KeyboardBios& bios() { return attachedBios(); }
uint8_t biosShift() { return bios().pc98ShiftStatus(); }
bool held(uint8_t bit) { return (biosShift() & bit) != 0; }
std::optional<uint8_t> dosInput() { return bios().dosDirectInput(); }

bool isGraphicCharacter(uint8_t ch) { return (ch >= 0x80 && ch <= 0x9F) || ch >= 0xE0; }

// Key-matrix groups the adapter watches, in the order of matrixMemory.
enum MatrixSlot { GROUP_00, GROUP_07, GROUP_0C, GROUP_0D };
constexpr uint8_t GROUP_NUMBER[] = {0x00, 0x07, 0x0C, 0x0D};

// Reads a group and gives the keys pressed since it was last read.
uint8_t newlyPressed(MatrixSlot slot) {
  uint8_t value = bios().pc98KeyGroup(GROUP_NUMBER[slot]);
  uint8_t& remembered = g_state.matrixMemory[slot];
  uint8_t fresh = static_cast<uint8_t>((value ^ remembered) & value);
  remembered = value;
  return fresh;
}

// The first set bit from `first` on (count bits), as its position from first.
std::optional<int> firstBit(uint8_t bits, int first, int count) {
  for (int i = 0; i < count; ++i) {
    if (bits & (1u << (first + i))) return i;
  }
  return std::nullopt;
}

// ---- the byte queue ---------------------------------------------------------

uint8_t takeQueued() {
  --g_state.queueCount;
  return g_state.queue[g_state.queuePos++];
}

// An FFh with a byte after it is a function or editing key: FFh, scan code.
uint16_t takeFromQueue() {
  uint8_t b = takeQueued();
  if (b == 0xFF && g_state.queueCount > 0) return static_cast<uint16_t>(takeQueued() << 8);
  return b;
}

uint16_t queueInputMethodOutput(uint8_t first) {
  g_state.queuePos = 0;
  g_state.queueCount = 0;
  g_state.queue[g_state.queueCount++] = first;
  while (g_state.queueCount < QUEUE_SIZE) {
    auto next = dosInput();
    if (!next) break;
    g_state.queue[g_state.queueCount++] = *next;
  }
  return takeFromQueue();
}

// ---- DOS console input --------------------------------------------------------

// After FFh the scan code follows at once; the idle call lets the machine
// (and a resident input method) run while it is awaited.
uint8_t awaitDosByte() {
  for (;;) {
    if (auto b = dosInput()) return *b;
    bios().dosIdle();
  }
}

uint16_t fromDos(uint8_t b) {
  if (b == 0xFF) return static_cast<uint16_t>(awaitDosByte() << 8);
  if (b == static_cast<uint8_t>(g_state.rememberedKey)) return g_state.rememberedKey;
  return queueInputMethodOutput(b);
}

uint16_t pollDosForKey() {
  auto b = dosInput();
  if (!b) {
    if (static_cast<uint8_t>(g_state.rememberedKey) != 0) return 0;
    b = dosInput();
    if (!b) return 0;
  }
  return fromDos(*b);
}

// ---- CTRL keys and the input method ---------------------------------------------

bool inputMethodActive() {
  switch (g_state.inputMethod) {
    case IM_VJE:
    case IM_ERGO: return (bios().inputMethodInterrupt({0, 0, 0}).ax & 0xFF) != 0;
    case IM_MTTK: {
      platform::FarPointer p = g_state.statusPointer;
      p.offset = static_cast<uint16_t>(p.offset + 5);
      return attached().memory->readByte(p).value_or(0) != 0;
    }
    default: return false;
  }
}

// CTRL held: does the BIOS give this key, or DOS (whose definitions and the
// input method see it first)?
bool ctrlKeyFromBios(uint8_t scan) {
  switch (g_state.inputMethod) {
    case IM_NONE_OLD_DOS:
    case IM_ATOK: return true;
    case IM_VJE:
    case IM_ERGO:
    case IM_MTTK: return !inputMethodActive() && scan >= 0x92 && scan <= 0x9B;
    default: return false;
  }
}

}  // namespace

AdapterState& state() { return g_state; }
void resetState() { g_state = AdapterState{}; }

uint16_t dosVersion() {
  if (g_state.dosVersion == 0) {
    uint16_t v = attached().dos->version();  // major low, minor high
    g_state.dosVersion = static_cast<uint16_t>((v & 0xFF) << 8 | v >> 8);
  }
  return g_state.dosVersion;
}

uint16_t translateKey(uint16_t raw) { return translate(raw, biosShift()); }

uint16_t senseGraphKeys() {
  if (!held(platform::PC98_GRPH)) return 0;
  if (auto i = firstBit(newlyPressed(GROUP_0C), 2, 6)) return static_cast<uint16_t>((0x68 + *i) << 8);
  if (auto i = firstBit(newlyPressed(GROUP_0D), 0, 4)) return static_cast<uint16_t>((0x6E + *i) << 8);
  if (auto i = firstBit(newlyPressed(GROUP_00), 1, 4)) return static_cast<uint16_t>((0x78 + *i) << 8);
  return 0;
}

uint16_t senseCtrlHome() {
  if (!held(platform::PC98_CTRL)) return 0;
  if (newlyPressed(GROUP_07) & 0x40) return held(platform::PC98_SHIFT) ? 0x7500 : 0x7700;
  return 0;
}

uint16_t fetchRaw() {
  if (g_state.queueCount > 0) return takeFromQueue();

  auto waiting = bios().pc98Sense();
  if (!waiting) {
    if (held(platform::PC98_GRPH)) return 0;
    if (++g_state.emptyPolls < DOS_POLL_INTERVAL) return 0;
    g_state.emptyPolls = 0;
    auto b = dosInput();
    return b ? fromDos(*b) : 0;
  }

  g_state.emptyPolls = 0;
  const uint16_t key = *waiting;
  const uint8_t scan = static_cast<uint8_t>(key >> 8), ch = static_cast<uint8_t>(key);
  if (ch == 0x1B) return pollDosForKey();
  if (scan == 0 || isGraphicCharacter(ch)) return bios().pc98Read();

  g_state.rememberedKey = key;
  if (!held(platform::PC98_CTRL) || scan == 0xB5 || scan == 0xB1) return pollDosForKey();
  if (ctrlKeyFromBios(scan)) return bios().pc98Read();
  return pollDosForKey();
}

uint16_t peekKey() {
  bios().dosIdle();
  if (g_state.lookahead) return g_state.lookahead;

  if (!bios().pc98Sense()) {
    uint16_t sensed = senseGraphKeys();
    if (!sensed) sensed = senseCtrlHome();
    if (sensed) return g_state.lookahead = sensed;
  }

  const uint16_t raw = fetchRaw();
  if (!raw) return 0;
  const uint16_t code = (raw == 0x001B || (raw >> 8) != 0) ? translateKey(raw) : raw;
  g_state.lookahead = code;  // 0 when the key was dropped
  return code;
}

uint16_t readKey() {
  uint16_t code;
  while ((code = peekKey()) == 0) {
  }
  g_state.lookahead = 0;
  return code;
}

uint8_t shiftState() {
  const uint8_t s = biosShift();
  uint8_t r = 0;
  if (s & platform::PC98_SHIFT) r |= 0x03;
  if (s & platform::PC98_CAPS) r |= 0x40;
  if (s & platform::PC98_KANA) r |= 0x10;
  if (s & platform::PC98_GRPH) r |= 0x08;
  if (s & platform::PC98_CTRL) r |= 0x04;
  return r;
}

}  // namespace keyboard::pc98
