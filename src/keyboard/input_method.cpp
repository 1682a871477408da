// Input-method detection: device names first, then the signatures the
// resident programs leave beside their interrupt handlers.
#include "keyboard/input_method.h"

#include <cstring>
#include <string>

#include "keyboard/keyboard.h"
#include "keyboard/pc98_adapter.h"
#include "platform/dos/dos.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/memory/memory.h"

namespace keyboard::pc98 {

// Each entry is DEVICE_ENTRY_SIZE bytes: the kind, then a zero-terminated device name. A zero kind
// ends the table, and the first device found wins, so the sequence matters.
const uint8_t INPUT_METHOD_DEVICES[] = {
    IM_ATOK, 'A', 'T', 'O', 'K', 'F', '%', '%', '%', 0, IM_VJE, 'A', 'S', '$', 'V',
    'J',     'E', 0,   0,   0,   0,   0,   0,   0,   0, 0,      0,   0,   0,   0,
};

namespace {

// A device test succeeds only for a character device, not a file that
// happens to have the name.
bool isCharacterDevice(const char* name) {
  uint16_t info = 0;
  return attached().dos->deviceInfo(name, info) >= 0 && (info & platform::DEVINFO_CHARACTER_DEVICE) != 0;
}

// The terminator is not compared, so a longer text that begins the same also matches. Memory that
// cannot be had counts as no match.
bool memoryHolds(platform::FarPointer at, const char* text) {
  const size_t n = std::strlen(text);
  const uint8_t* bytes = attached().memory->bytes(at, n);
  return bytes && std::memcmp(bytes, text, n) == 0;
}

// A vector is a four-byte far pointer, so number 0x70 is read from linear address 0x1C0.
platform::FarPointer vector(uint8_t number) {
  auto v = attached().memory->readFar(platform::FarPointer::fromLinear(number * 4u));
  return v.value_or(platform::FarPointer{});
}

uint16_t deviceKind() {
  for (const uint8_t* e = INPUT_METHOD_DEVICES; e[0] != 0; e += DEVICE_ENTRY_SIZE) {
    if (isCharacterDevice(reinterpret_cast<const char*>(e + 1))) return e[0];
  }
  return 0;
}

bool isMttk() {
  // The signature is checked before the interrupt is issued, so the call goes out only when the
  // text is in the handler's segment.
  if (!memoryHolds({vector(0x70).segment, 0x12}, "MTTK2")) return false;
  platform::Int70Registers r = attachedBios().inputMethodInterrupt({0x2100, 0, 0});
  if ((r.ax & 0xFF) != 1) return false;
  // Stored only once the low byte of ax has come back as 1; a failed test leaves the pointer as it
  // was.
  state().statusPointer = {r.es, r.bx};
  return true;
}

bool isErgo() { return memoryHolds({vector(0x70).segment, 0x28}, "ERGO"); }

bool isAtok7() {
  platform::FarPointer handler = vector(0x6F);
  // Counted from the handler's entry, unlike the fixed segment offsets of the two tests above:
  // 1234:0100 looks at 1234:0130.
  handler.offset = static_cast<uint16_t>(handler.offset + 0x30);
  return memoryHolds(handler, "ATOK7");
}

// The first match ends the search, so a device name outranks the signatures, and isMttk with its
// interrupt call runs only when no device was found.
uint16_t findKind() {
  if (uint16_t kind = deviceKind()) return kind;
  if (isMttk()) return IM_MTTK;
  if (isErgo()) return IM_ERGO;
  if (isAtok7()) return IM_ATOK;
  return dos3OrLater() ? IM_NONE : IM_NONE_OLD_DOS;
}

}  // namespace

uint16_t detectInputMethod() { return state().inputMethod = findKind(); }

}  // namespace keyboard::pc98
