// Terminal keys as the machine's keys: the key strings of the terminfo
// entry, and fallbacks for sequences the entry lacks (Home and End under
// tmux or screen, the xterm modifier forms of the cursor, editing and
// function keys, modifyOtherKeys and CSI u for Enter and Tab), each with
// the host key and modifiers it stands for. Where the entry and a fallback
// name the same bytes, the fallback's meaning holds.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/input_parser.h"
#include "platform/keyboard/keyboard_bios.h"

namespace platform::host {

class TerminalKeys final : public KeyStrings {
 public:
  // The fallbacks alone.
  TerminalKeys();
  // With the key strings of the terminfo entry ncurses has loaded.
  static TerminalKeys fromTerminfo();

  // What the bytes of a key stand for.
  std::optional<HostKeyStroke> find(std::string_view bytes) const;
  bool isKey(std::string_view bytes) const override { return find(bytes).has_value(); }
  bool continuesKey(std::string_view bytes) const override;

 private:
  // The first meaning of a string holds; only control sequences are keys.
  void add(std::string bytes, const HostKeyStroke& stroke);

  std::map<std::string, HostKeyStroke, std::less<>> keys_;
};

}  // namespace platform::host
