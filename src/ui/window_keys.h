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

// Whether a key closes a confirmation (and the forms of the settings
// windows, which follow the same rule): the PF keys that stand for actions
// of the windows underneath, so that a key pressed by habit in a dialog
// never starts that action. PF4 and PF9 have no action to guard against.
constexpr bool closesConfirmation(uint16_t code) {
  switch (code) {
    case keyboard::KEY_PF1:
    case keyboard::KEY_PF2:
    case keyboard::KEY_PF3:
    case keyboard::KEY_PF5:
    case keyboard::KEY_PF6:
    case keyboard::KEY_PF7:
    case keyboard::KEY_PF8:
    case keyboard::KEY_PF10: return true;
    default: return false;
  }
}

// Either SHIFT key held now.
inline bool shiftHeld() { return (keyboard::shiftState() & keyboard::SHIFT_EITHER) != 0; }

}  // namespace ui
