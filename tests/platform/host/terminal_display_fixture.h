// The terminal binding on a pseudo-terminal: a machine of the IBM profile
// (its BIOS entries are the key codes) whose terminal is an xterm, for the
// tests of the display's life cycle, its width probe and its mouse.
#pragma once
#include <gtest/gtest.h>
#include <termios.h>
#include <time.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/console_model.h"
#include "platform/host/terminal_display.h"
#include "platform/keyboard/keyboard_bios.h"
#include "pseudo_terminal.h"
#include "support/test_machine.h"

namespace zztest {

inline bool has(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// <chrono> does not build with the Shift-JIS execution charset.
inline double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A machine of the IBM profile (its BIOS entries are the key codes) whose
// terminal is a pseudo-terminal of an xterm.
struct TerminalDisplayTest : ::testing::Test {
  TerminalDisplayTest() {
    machine.setProfile(*platform::MachineProfile::parse("ibm"));
    console = std::make_shared<platform::ConsoleModel>(machine.profile());
    keyboard = std::make_shared<platform::KeyboardBios>(platform::MachineKind::ibm);
    keyboard->useConsole(console.get());
    machine.attachConsole(console.get());
    display = std::make_unique<platform::host::TerminalDisplay>(
        machine, *keyboard, machine.testHost(), platform::AmbiguousWidth::narrow,
        platform::host::TerminalStreams{pty.terminal(), pty.terminal(), "xterm-256color"});
    keyboard->setIdleHook([this] { display->idle(); });
    console->moveCursor(1, 1);
    console->writeText("HELLO TERMINAL");
  }
  ~TerminalDisplayTest() override { display.reset(); }

  termios modes() {
    termios t{};
    tcgetattr(pty.terminal(), &t);
    return t;
  }

  // Idle calls until the keyboard has an entry; the entries taken.
  std::vector<uint16_t> takeKeys(int idleCalls = 5) {
    std::vector<uint16_t> keys;
    for (int i = 0; i < idleCalls; ++i) {
      keyboard->dosIdle();
      while (auto k = keyboard->ibmCheck()) keys.push_back(keyboard->ibmRead()), (void)k;
    }
    return keys;
  }

  zztest::TestMachine machine;
  zztest::PseudoTerminal pty;
  std::shared_ptr<platform::ConsoleModel> console;
  std::shared_ptr<platform::KeyboardBios> keyboard;
  std::unique_ptr<platform::host::TerminalDisplay> display;
};

}  // namespace zztest
