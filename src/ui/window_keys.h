// The key rules every window's loop and hook share.
#pragma once
#include <cstdint>

#include "keyboard/key_codes.h"
#include "keyboard/keyboard.h"

namespace ui {

// A carriage return with any scan code counts as RET.
constexpr bool isCarriageReturn(uint16_t code) { return (code & 0xFF) == 0x0D; }

// PF1-PF10 without SHIFT, CTRL or GRPH.
constexpr bool isFunctionKey(uint16_t code) {
  return code >= keyboard::KEY_PF1 && code <= keyboard::KEY_PF10 && (code & 0xFF) == 0;
}

// Either SHIFT key held now.
inline bool shiftHeld() { return (keyboard::shiftState() & keyboard::SHIFT_EITHER) != 0; }

}  // namespace ui
