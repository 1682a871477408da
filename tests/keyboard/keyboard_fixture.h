// A machine with a headless console and a scripted keyboard, for the
// keyboard layer's tests.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "keyboard/keyboard.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/profile/machine_profile.h"
#include "support/screen_harness.h"
#include "support/scripted_keyboard.h"
#include "support/test_machine.h"

namespace kbtest {

inline platform::MachineProfile pc98Profile() { return {}; }
inline platform::MachineProfile ibmProfile() { return {platform::MachineKind::ibm, false, false}; }

class KeyboardTest : public ::testing::Test {
 protected:
  explicit KeyboardTest(platform::MachineProfile profile = pc98Profile()) : screen(machine, profile), keys(machine) {}

  // Polls as a window does until a key comes; 0 when none came in limit polls.
  uint16_t nextKey(int limit = 200) {
    keyboard::InputEvent e;
    for (int i = 0; i < limit; ++i) {
      keyboard::pollKey(e);
      if (e.kind == keyboard::EVENT_KEY) return e.code;
    }
    return 0;
  }

  // Every key the script yields, until limit polls bring nothing more.
  std::vector<uint16_t> allKeys(int limit = 200) {
    std::vector<uint16_t> codes;
    while (uint16_t c = nextKey(limit)) codes.push_back(c);
    return codes;
  }

  // The screen taken over: keys programmed as the windows have them.
  void takeOver() {
    keyboard::prepareKeyboard();
    keyboard::programKeys();
  }

  platform::KeyboardBios& bios() { return keys.bios(); }

  zztest::TestMachine machine;
  zztest::ScreenHarness screen;
  zztest::ScriptedKeyboard keys;
};

class IbmKeyboardTest : public KeyboardTest {
 protected:
  IbmKeyboardTest() : KeyboardTest(ibmProfile()) {}
};

}  // namespace kbtest
