// Terminal keys as the machine's keys. ncurses decodes the escape
// sequences of the terminfo entry; sequences the entry lacks (Home and End
// under tmux or screen, the xterm modifier forms of the cursor, editing and
// function keys, modifyOtherKeys and CSI u for Enter and Tab) are
// registered as fallbacks, each with the host key and modifiers it stands
// for. The beginning of a mouse report is registered as a code of its own
// (ncurses' KEY_MOUSE would read the report its own way, or not at all).
#pragma once
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/keyboard/keyboard_bios.h"

namespace platform::host {

class TerminalKeys {
 public:
  // Registers the fallbacks with the current ncurses screen (after keypad
  // mode is on), and learns which codes ncurses gives for the sequences it
  // already knew.
  void registerFallbacks();

  // A key code of wget_wch (KEY_CODE_YES); the characters are
  // TerminalInput's.
  std::optional<HostKeyStroke> translateKeyCode(int code) const;
  // The code given for ESC [ <, which begins a mouse report in the SGR
  // form; the rest of the report follows as characters.
  bool isMousePrefix(int code) const { return mousePrefix_ != 0 && code == mousePrefix_; }

 private:
  std::unordered_map<int, HostKeyStroke> bound_;
  int mousePrefix_ = 0;
};

}  // namespace platform::host
