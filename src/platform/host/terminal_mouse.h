// Mouse reports of the terminal in the SGR form that mode 1006 asks for:
// ESC [ < button ; column ; row, then M for a press or m for a release.
// Pure functions on bytes, for whatever assembles the terminal's input:
// given the bytes from where a report may begin, scanSgrMouse says whether
// one does and how many bytes it takes.
//
//   MouseScan s = scanSgrMouse(pending);
//   switch (s.status) {
//     case MouseScan::notReport: break;             // a key: decode as usual
//     case MouseScan::incomplete: return;           // keep pending for the next read
//     case MouseScan::complete: use(s.report);      // then, as a malformed one,
//     case MouseScan::malformed: pending.erase(0, s.length);  // never typed
//   }
#pragma once
#include <cstddef>
#include <cstdint>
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

struct MouseScan {
  enum Status {
    notReport,   // the bytes do not begin a report
    incomplete,  // they begin one: the rest is still to come
    malformed,   // a report gone wrong: length bytes to drop
    complete,    // a report of length bytes
  };
  Status status = notReport;
  size_t length = 0;
  SgrMouseReport report;
};

// What every report begins with.
constexpr std::string_view SGR_MOUSE_PREFIX = "\x1b[<";
// The longest report taken: more bytes without a final one are malformed.
constexpr size_t SGR_MOUSE_MAX_BYTES = 32;

MouseScan scanSgrMouse(std::string_view bytes);

// What a report is for the machine: a press of a button or a notch of the
// wheel (without motion, sideways notches or extra buttons), or nothing.
std::optional<MouseButton> pressedButton(const SgrMouseReport& report);

}  // namespace platform::host
