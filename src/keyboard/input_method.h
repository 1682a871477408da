// Finding the resident Japanese input method on the PC-9800.
#pragma once
#include <cstdint>

namespace keyboard::pc98 {

// Character devices that announce an input method: entries of a kind byte
// and a zero-terminated name of up to eight characters (ten bytes each),
// ending at an entry of kind 0.
constexpr int DEVICE_ENTRY_SIZE = 10;
extern const uint8_t INPUT_METHOD_DEVICES[];

// Stores the kind found in the adapter state (and, for kind 4, its status
// pointer) and returns it.
uint16_t detectInputMethod();

}  // namespace keyboard::pc98
