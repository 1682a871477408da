// The mouse rules every window's loop shares: a click is the left button,
// the wheel stands for the cursor keys, and two clicks on one line within
// DOUBLE_CLICK_MS choose it.
#pragma once
#include <cstdint>

#include "keyboard/key_codes.h"

namespace ui {

constexpr uint32_t DOUBLE_CLICK_MS = 400;

constexpr bool isClick(const keyboard::InputEvent& e) {
  return e.kind == keyboard::EVENT_MOUSE && e.code == keyboard::MOUSE_LEFT;
}

constexpr bool isWheel(const keyboard::InputEvent& e) {
  return e.kind == keyboard::EVENT_MOUSE &&
         (e.code == keyboard::MOUSE_WHEEL_UP || e.code == keyboard::MOUSE_WHEEL_DOWN);
}

// ↑ for a notch up, ↓ for a notch down.
constexpr uint16_t wheelKey(const keyboard::InputEvent& e) {
  return e.code == keyboard::MOUSE_WHEEL_UP ? keyboard::KEY_UP : keyboard::KEY_DOWN;
}

// The event from now on stands for a key.
constexpr void becomeKey(keyboard::InputEvent& e, uint16_t code) {
  e.kind = keyboard::EVENT_KEY;
  e.code = code;
}

}  // namespace ui
