// What came from the terminal, into the keyboard BIOS: keys as they are,
// mouse reports on the model's cells, and text from the host's input
// method as input-method output in Shift-JIS.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/host/terminal_input.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/machine/machine.h"

namespace platform::host {

class KeyboardFeed {
 public:
  KeyboardFeed(Machine& machine, KeyboardBios& keyboard, HostServices& host)
      : machine_(machine), keyboard_(keyboard), host_(host) {}

  // mouseReports: whether the terminal was asked for them; a report that
  // comes anyway is not ours.
  void deliver(std::vector<TypedInput> typed, bool mouseReports);

 private:
  std::optional<MouseReport> mouseInModel(const SgrMouseReport& report) const;
  void deliverText(std::string& utf8);

  Machine& machine_;
  KeyboardBios& keyboard_;
  HostServices& host_;
};

}  // namespace platform::host
