// The terminal's input assembled into the machine's keys: what ncurses
// reads (characters, and key codes for the sequences it decoded, our
// fallbacks among them) becomes key strokes and input-method text. ESC and
// a printable character right after it are that character with Alt
// (GRPH); an ESC that nothing follows in the same read is the ESC key;
// characters beyond ASCII are text typed through the host's input method;
// a mouse report (read by the display) takes its place among them. No
// terminal is involved, so it is tested on byte strings.
//
//   TerminalInput input([&](int code) { return keys.translateKeyCode(code); });
//   for (const InputUnit& u : units) input.feed(u);
//   for (const TypedInput& t : input.finish()) deliver(t);
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/cursor_report.h"
#include "platform/keyboard/keyboard_bios.h"

namespace platform::host {

// One thing typed: a key, a mouse report, or else a run of input-method
// text (UTF-8).
struct TypedInput {
  std::optional<HostKeyStroke> key;
  std::optional<MouseReport> mouse;
  std::string text;
};

class TerminalInput {
 public:
  // What a key code stands for (TerminalKeys::translateKeyCode).
  using KeyCodes = std::function<std::optional<HostKeyStroke>(int code)>;
  explicit TerminalInput(KeyCodes keyCodes) : keyCodes_(std::move(keyCodes)) {}

  // One wget_wch result, in the order read.
  void feed(const InputUnit& unit);
  // A mouse report, in its place among the units.
  void mouse(const MouseReport& report);
  // The end of what could be read at once: everything typed, in order.
  std::vector<TypedInput> finish();

 private:
  void press(const HostKeyStroke& key);
  void endText();
  void endEscape();

  KeyCodes keyCodes_;
  bool escape_ = false;  // an ESC, unless a character follows at once
  std::string text_;
  std::vector<TypedInput> typed_;
};

}  // namespace platform::host
