// Key codes every window compares, in the IBM BIOS layout on both
// machines: scan code in the high byte, character in the low byte.
#pragma once
#include <cstdint>

namespace keyboard {

// What pollKey reports. EVENT_MOUSE is ours, for the host terminal's
// mouse (no key kind takes its value): the code is the button, and the
// event says where and when.
constexpr uint16_t EVENT_NONE = 0;
constexpr uint16_t EVENT_KEY = 16;
constexpr uint16_t EVENT_MOUSE = 32;

// The codes of EVENT_MOUSE: a button pressed or a notch of the wheel.
constexpr uint16_t MOUSE_LEFT = 1;
constexpr uint16_t MOUSE_MIDDLE = 2;
constexpr uint16_t MOUSE_RIGHT = 3;
constexpr uint16_t MOUSE_WHEEL_UP = 4;
constexpr uint16_t MOUSE_WHEEL_DOWN = 5;

struct InputEvent {
  uint16_t kind = EVENT_NONE;
  uint16_t code = 0;
  // EVENT_MOUSE: the screen cell (from 1), and the time in milliseconds of
  // a clock that only goes forward.
  int16_t x = 0, y = 0;
  uint32_t time = 0;
};

constexpr uint16_t KEY_ESC = 0x011B;
constexpr uint16_t KEY_BS = 0x0E08;
constexpr uint16_t KEY_TAB = 0x0F09;
constexpr uint16_t KEY_RET = 0x1C0D;
constexpr uint16_t KEY_PF1 = 0x3B00;
constexpr uint16_t KEY_PF2 = 0x3C00;
constexpr uint16_t KEY_PF3 = 0x3D00;
constexpr uint16_t KEY_PF4 = 0x3E00;
constexpr uint16_t KEY_PF5 = 0x3F00;
constexpr uint16_t KEY_PF6 = 0x4000;
constexpr uint16_t KEY_PF7 = 0x4100;
constexpr uint16_t KEY_PF8 = 0x4200;
constexpr uint16_t KEY_PF9 = 0x4300;
constexpr uint16_t KEY_PF10 = 0x4400;
constexpr uint16_t KEY_HOME_CLR = 0x4700;
constexpr uint16_t KEY_UP = 0x4800;
constexpr uint16_t KEY_ROLL_DOWN = 0x4900;
constexpr uint16_t KEY_LEFT = 0x4B00;
constexpr uint16_t KEY_RIGHT = 0x4D00;
constexpr uint16_t KEY_HELP = 0x4F00;
constexpr uint16_t KEY_DOWN = 0x5000;
constexpr uint16_t KEY_ROLL_UP = 0x5100;
constexpr uint16_t KEY_INS = 0x5200;
constexpr uint16_t KEY_DEL = 0x5300;

// Shift state bits (IBM layout: 01h right and 02h left SHIFT, 04h CTRL,
// 08h ALT, 10h-80h the locks and INSERT). SHIFT held: state & SHIFT_EITHER.
constexpr uint8_t SHIFT_EITHER = 0x03;

}  // namespace keyboard
