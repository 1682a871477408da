// A headless machine with a screen and a scripted keyboard of one profile,
// for the window tests.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/console/console_model.h"
#include "support/screen_harness.h"
#include "support/scripted_keyboard.h"
#include "support/test_machine.h"
#include "ui/dialog.h"

namespace zztest {

inline platform::MachineProfile profileNamed(const char* name) { return *platform::MachineProfile::parse(name); }

inline constexpr const char* ALL_PROFILES[] = {"pc98", "pc98-hires", "ibm", "ibm-graphic"};

struct WindowRig {
  explicit WindowRig(const char* profile) : screen(machine, profileNamed(profile)), keys(machine) {
    ui::resetWindowState();
  }
  ~WindowRig() { ui::resetWindowState(); }

  platform::ConsoleModel& con() { return screen.console(); }
  bool pc98() const { return machine.profile().isPc98(); }

  // The attribute of reverse white on this profile (the current item).
  uint16_t reverseWhite() const { return ui::consoleAttribute(machine.profile(), 7, 2); }
  uint16_t normalWhite() const { return ui::consoleAttribute(machine.profile(), 7, 0); }

  // Every cell of the text area gets a letter by its column and an
  // attribute by its row, so that anything not put back shows.
  void fillPattern() {
    con().setWindow(1, 1, 80, con().textRows());
    con().setAutoScroll(false);
    for (int y = 1; y <= con().textRows(); ++y) {
      std::string line;
      for (int x = 1; x <= 80; ++x) line += static_cast<char>('a' + (x + y) % 26);
      con().moveCursor(1, y);
      con().setAttribute(static_cast<uint16_t>(y % 8 + 1));
      con().writeText(line);
    }
    con().setAutoScroll(true);
  }

  std::vector<platform::Cell> cells() {
    std::vector<platform::Cell> all;
    for (int y = 1; y <= con().rows(); ++y) {
      auto r = con().row(y);
      all.insert(all.end(), r.begin(), r.end());
    }
    return all;
  }

  std::array<uint8_t, platform::KEYDEF_BLOCK> keyBlock() {
    std::array<uint8_t, platform::KEYDEF_BLOCK> b{};
    con().keys().read(platform::KEYNUM_ALL, b);
    return b;
  }

  TestMachine machine;
  ScreenHarness screen;
  ScriptedKeyboard keys;
};

}  // namespace zztest
