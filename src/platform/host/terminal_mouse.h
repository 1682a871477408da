// Mouse reports of the terminal in the SGR form that mode 1006 asks for:
// ESC [ < button ; column ; row, then M for a press or m for a release.
// Pure functions on one whole control sequence, as the input parser cuts
// it: whether it is a report, and what the report is for the machine.
#pragma once
#include <optional>
#include <string_view>

#include "platform/keyboard/keyboard_bios.h"

namespace platform::host {

// The button parameter: the low two bits the button (3: none, in a
// release of the older forms), the rest flags (4 SHIFT, 8 META and 16 CTRL,
// which no report needs, then these).
constexpr int SGR_MOTION = 32;
constexpr int SGR_WHEEL = 64;   // 64 up, 65 down, 66 and 67 sideways
constexpr int SGR_EXTRA = 128;  // buttons 8 to 11

struct SgrMouseReport {
  int button = 0;
  int column = 0, row = 0;  // of the terminal, from 1
  bool pressed = true;      // M; m is a release
};

// What every report begins with.
constexpr std::string_view SGR_MOUSE_PREFIX = "\x1b[<";

// The report that the sequence is, whole; nothing for any other sequence
// or a report gone wrong (a field missing, empty or extra, another byte).
// Numbers too large are held at 99999.
std::optional<SgrMouseReport> parseSgrMouse(std::string_view sequence);

// What a report is for the machine: a press of a button or a notch of the
// wheel (without motion, sideways notches or extra buttons), or nothing.
std::optional<MouseButton> pressedButton(const SgrMouseReport& report);

}  // namespace platform::host
