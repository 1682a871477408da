/*
 * Checks and splits one complete control sequence into a mouse report, then reduces that report to
 * the button or wheel notch the machine takes. Neither step keeps state.
 */
#include "platform/host/terminal_mouse.h"

#include <algorithm>
#include <cstddef>

namespace platform::host {

namespace {

constexpr int FIELDS = 3;
constexpr int NUMBER_LIMIT = 99999;  // larger numbers are held at this
// The longest report taken: no terminal sends longer ones.
constexpr size_t MAX_BYTES = 32;

// All of the text as a decimal number, held at NUMBER_LIMIT.
std::optional<int> heldNumber(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    // Held at every digit, so a long run of digits cannot overflow: at most 99999 * 10 + 9 is
    // computed.
    n = std::min(n * 10 + (c - '0'), NUMBER_LIMIT);
  }
  return n;
}

}  // namespace

std::optional<SgrMouseReport> parseSgrMouse(std::string_view sequence) {
  if (sequence.size() > MAX_BYTES || !sequence.starts_with(SGR_MOUSE_PREFIX)) return std::nullopt;
  // The prefix alone ends in '<' and is refused here, so the length taken for rest below cannot
  // wrap.
  const char final = sequence.back();
  if (final != 'M' && final != 'm') return std::nullopt;
  std::string_view rest = sequence.substr(SGR_MOUSE_PREFIX.size(), sequence.size() - SGR_MOUSE_PREFIX.size() - 1);
  int numbers[FIELDS] = {};
  for (int i = 0; i < FIELDS; ++i) {
    const bool last = i == FIELDS - 1;
    // The last field takes all that remains: a fourth one leaves a ';' in it, which heldNumber
    // refuses.
    const size_t end = last ? rest.size() : rest.find(';');
    if (end == std::string_view::npos) return std::nullopt;
    const std::optional<int> n = heldNumber(rest.substr(0, end));
    if (!n) return std::nullopt;
    numbers[i] = *n;
    rest.remove_prefix(last ? end : end + 1);
  }
  return SgrMouseReport{numbers[0], numbers[1], numbers[2], final == 'M'};
}

std::optional<MouseButton> pressedButton(const SgrMouseReport& report) {
  if (!report.pressed || (report.button & (SGR_MOTION | SGR_EXTRA))) return std::nullopt;
  // SHIFT, META and CTRL drop out: 20 (16 + 4) is still left, and 65 gives code 1, wheel down.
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
