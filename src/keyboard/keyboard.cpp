// The keyboard layer: the IBM BIOS taken as it is, or the PC-9800 adapter.
#include "keyboard/keyboard.h"

#include "keyboard/input_method.h"
#include "keyboard/key_programming.h"
#include "keyboard/pc98_adapter.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/machine/machine.h"

namespace keyboard {

namespace {

bool onPc98() { return platform::machine().profile().isPc98(); }
platform::KeyboardBios& bios() { return platform::machine().keyboard(); }

// The BIOS's entry for Ctrl-Break is 0, which would read as "no key".
constexpr uint16_t CTRL_BREAK_SEEN = 0xFFFF;

uint16_t ibmPeekKey() {
  bios().dosIdle();
  auto waiting = bios().ibmCheck();
  if (!waiting) return 0;
  return *waiting == 0 ? CTRL_BREAK_SEEN : *waiting;
}

}  // namespace

uint16_t peekKey() { return onPc98() ? pc98::peekKey() : ibmPeekKey(); }

uint16_t readKey() { return onPc98() ? pc98::readKey() : bios().ibmRead(); }

void pollKey(InputEvent& event) {
  if (peekKey() != 0) {
    event.kind = EVENT_KEY;
    event.code = readKey();
  } else {
    event.kind = EVENT_NONE;
  }
}

uint8_t shiftState() { return onPc98() ? pc98::shiftState() : bios().ibmShiftFlags(); }

void prepareKeyboard() {
  if (onPc98()) pc98::detectInputMethod();
}

void programKeys() {
  if (onPc98()) pc98::programKeys();
}

void restoreKeys() {
  if (onPc98()) pc98::restoreKeys();
}

void resetKeyboard() { pc98::resetState(); }

}  // namespace keyboard
