/*
 * Scans a possible mouse report from its first byte, without keeping state between calls, so a
 * caller rescans the grown buffer until the status is no longer incomplete. A complete report can
 * then be reduced to a button press or wheel notch.
 */
#include "platform/host/terminal_mouse.h"

namespace platform::host {

namespace {

constexpr int FIELDS = 3;
constexpr int NUMBER_LIMIT = 99999;  // larger numbers are held at this

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// ECMA-48: parameter bytes 30h-3Fh, intermediate bytes 20h-2Fh, a final
// byte 40h-7Eh ends the sequence.
bool isFinal(char c) { return c >= 0x40 && c <= 0x7E; }
bool insideSequence(char c) { return c >= 0x20 && c <= 0x3F; }

}  // namespace

MouseScan scanSgrMouse(std::string_view bytes) {
  MouseScan scan;
  // Compares only the bytes present: a lone ESC, or no bytes, is incomplete.
  const size_t prefix = bytes.size() < SGR_MOUSE_PREFIX.size() ? bytes.size() : SGR_MOUSE_PREFIX.size();
  if (bytes.substr(0, prefix) != SGR_MOUSE_PREFIX.substr(0, prefix)) return scan;
  int numbers[FIELDS] = {};
  int field = 0;
  bool digits = false, broken = false;
  for (size_t i = SGR_MOUSE_PREFIX.size(); i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (i >= SGR_MOUSE_MAX_BYTES || !(insideSequence(c) || isFinal(c))) {
      // Cut short (a control byte is not part of it, nor what follows).
      scan.status = MouseScan::malformed;
      // The offending byte is left out of the length, so it stays in the input.
      scan.length = i;
      return scan;
    }
    if (isDigit(c)) {
      int& n = numbers[field];
      n = n * 10 + (c - '0');
      // Holding the number here keeps the next multiplication by ten from overflowing.
      if (n > NUMBER_LIMIT) n = NUMBER_LIMIT;
      digits = true;
    } else if (c == ';') {
      // A broken report is still scanned to its final byte, so that all of it gets dropped.
      broken |= !digits || field + 1 >= FIELDS;
      if (field + 1 < FIELDS) ++field;
      digits = false;
    } else if (isFinal(c)) {
      scan.length = i + 1;
      // ESC [ < 0 ; 5 ; 7 M gives length 9, button 0, column 5, row 7, pressed.
      const bool whole = !broken && digits && field == FIELDS - 1 && (c == 'M' || c == 'm');
      scan.status = whole ? MouseScan::complete : MouseScan::malformed;
      if (whole) scan.report = {numbers[0], numbers[1], numbers[2], c == 'M'};
      return scan;
    } else {
      broken = true;  // another parameter or an intermediate byte
    }
  }
  scan.status = MouseScan::incomplete;
  return scan;
}

std::optional<MouseButton> pressedButton(const SgrMouseReport& report) {
  if (!report.pressed || (report.button & (SGR_MOTION | SGR_EXTRA))) return std::nullopt;
  // Modifier flags are ignored: 69 is wheel 64, shift 4 and code 1, so wheelDown.
  const int code = report.button & 3;
  if (report.button & SGR_WHEEL) {
    if (code == 0) return MouseButton::wheelUp;
    if (code == 1) return MouseButton::wheelDown;
    return std::nullopt;
  }
  switch (code) {
    case 0: return MouseButton::left;
    case 1: return MouseButton::middle;
    case 2: return MouseButton::right;
    default: return std::nullopt;
  }
}

}  // namespace platform::host
