// The terminal's input as the machine's keys: bytes cut by the ECMA-48
// rules (InputParser), then every sequence that is a key (TerminalKeys)
// becomes its key stroke, a mouse report in the SGR form its report, an
// answer to a cursor-position request its position; any other sequence is
// nothing. ESC and a printable character is that character with Alt
// (GRPH); an ESC that nothing follows in time is the ESC key; characters
// beyond ASCII are text typed through the host's input method. No terminal
// is involved, so it is tested on byte strings.
//
//   TerminalInput input(keys);
//   input.feed(bytes);                       // as read, in any split
//   if (nothing more came in time) input.expire();
//   for (const TypedInput& t : input.finish()) deliver(t);
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/input_parser.h"
#include "platform/host/terminal_keys.h"
#include "platform/host/terminal_mouse.h"
#include "platform/keyboard/keyboard_bios.h"

namespace platform::host {

// The terminal's answer to ESC [ 6 n.
struct CursorPosition {
  int row = 0, column = 0;
};

// One thing that came: a key, a mouse report, a cursor position, or else a
// run of input-method text (UTF-8).
struct TypedInput {
  std::optional<HostKeyStroke> key;
  std::optional<SgrMouseReport> mouse;
  std::optional<CursorPosition> position;
  std::string text;
};

class TerminalInput {
 public:
  explicit TerminalInput(const TerminalKeys& keys) : keys_(keys), parser_(keys) {}

  void feed(std::string_view bytes);
  // Whether what came last may be the beginning of a key (a lone ESC).
  bool waiting() const { return parser_.waiting(); }
  // Nothing more came in time: what waited is typed.
  void expire();
  // Everything whole so far, in order.
  std::vector<TypedInput> finish();
  // A sequence begun is forgotten (the terminal was handed over).
  void reset();

 private:
  void take(const InputToken& token);
  void takeSequence(const std::string& bytes);
  void press(const HostKeyStroke& key);
  void push(TypedInput typed);
  void endText();

  const TerminalKeys& keys_;
  InputParser parser_;
  std::vector<InputToken> tokens_;
  std::string text_;
  std::vector<TypedInput> typed_;
};

// ESC [ row ; column R, or nothing.
std::optional<CursorPosition> cursorPositionIn(std::string_view sequence);

}  // namespace platform::host
