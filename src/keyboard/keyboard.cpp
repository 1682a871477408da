// The keyboard layer: the IBM BIOS taken as it is, or the PC-9800 adapter.
#include "keyboard/keyboard.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "keyboard/input_method.h"
#include "keyboard/key_programming.h"
#include "keyboard/pc98_adapter.h"
#include "platform/console/console_model.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/machine/machine.h"

namespace keyboard {

namespace {

// Borrowed pointers, not owned; a null bios marks the layer as unattached.
KeyboardParts parts;

bool onPc98() { return attached().profile->isPc98(); }
platform::KeyboardBios& bios() { return attachedBios(); }

// The BIOS's entry for Ctrl-Break is 0, which would read as "no key".
constexpr uint16_t CTRL_BREAK_SEEN = 0xFFFF;

// The key the PC-9800 adapter peeked at and holds for the next read.
bool adapterHoldsKey() { return onPc98() && pc98::state().lookahead != 0; }

// A value outside the enumeration gives 0, which is none of the MOUSE_ codes.
uint16_t mouseCode(platform::MouseButton button) {
  switch (button) {
    case platform::MouseButton::left: return MOUSE_LEFT;
    case platform::MouseButton::middle: return MOUSE_MIDDLE;
    case platform::MouseButton::right: return MOUSE_RIGHT;
    case platform::MouseButton::wheelUp: return MOUSE_WHEEL_UP;
    case platform::MouseButton::wheelDown: return MOUSE_WHEEL_DOWN;
  }
  return 0;
}

// keyInHand: a key peeked at is waiting, so only a report from before it
// comes first.
bool takeMouse(InputEvent& event, bool keyInHand) {
  const std::optional<platform::MouseReport> report = bios().takeMouse(keyInHand);
  if (!report) return false;
  event.kind = EVENT_MOUSE;
  event.code = mouseCode(report->button);
  event.x = report->x;
  event.y = report->y;
  event.time = report->time;
  return true;
}

uint16_t ibmPeekKey() {
  bios().dosIdle();
  // An empty answer means no key, while a waiting 0 is Ctrl-Break. Only the peek is replaced by
  // FFFFh, so that pollKey sees something nonzero; readKey still takes the BIOS's own entry.
  auto waiting = bios().ibmCheck();
  if (!waiting) return 0;
  return *waiting == 0 ? CTRL_BREAK_SEEN : *waiting;
}

}  // namespace

void attach(platform::KeyboardBios& bios, platform::Machine& machine) {
  parts = {&bios, &machine.dos(), &machine.memory(), &machine.profile(),
           machine.hasConsole() ? &machine.console().keys() : nullptr};
}

void detach(const platform::KeyboardBios* bios) {
  if (parts.bios == bios) parts = {};
}

const KeyboardParts& attached() {
  if (!parts.bios) {
    std::fputs("zivizuz: no keyboard attached\n", stderr);
    std::abort();
  }
  return parts;
}

platform::KeyboardBios& attachedBios() { return *attached().bios; }

uint16_t peekKey() { return onPc98() ? pc98::peekKey() : ibmPeekKey(); }

uint16_t readKey() { return onPc98() ? pc98::readKey() : bios().ibmRead(); }

void pollKey(InputEvent& event) {
  // Mouse reports are tried up to three times to keep them in order with the keys. Here a key may
  // already be held from an earlier peek, and then only an older report may pass it. After a fresh
  // peek finds a key the same rule applies, and if no key is found, a report that has arrived
  // meanwhile is still taken.
  if (takeMouse(event, adapterHoldsKey())) return;
  if (peekKey() != 0) {
    if (takeMouse(event, true)) return;
    event.kind = EVENT_KEY;
    // peekKey has just seen a key, so this does not wait; on the PC-9800 the code comes out of
    // lookahead.
    event.code = readKey();
  } else if (!takeMouse(event, false)) {
    event.kind = EVENT_NONE;
  }
}

bool discardRepeat(uint16_t code) {
  // Checked before the peek, so that a mouse report ahead of the keys ends the damping at once.
  if (bios().mouseWaits(adapterHoldsKey())) return false;
  const uint16_t waiting = peekKey();
  // No key waiting also counts as true: nothing stands in the way and the caller may go on
  // polling.
  if (waiting == 0) return true;
  // After KEY_DOWN, a waiting 5000h is dropped but 4800h stays for the next pollKey. The mouse is
  // asked again because the peek may have brought in a key with a report before it.
  if (waiting != code || bios().mouseWaits(true)) return false;
  readKey();
  return true;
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

// Does not ask for the machine, so it also works with nothing attached, where onPc98() would
// abort.
void resetKeyboard() { pc98::resetState(); }

}  // namespace keyboard
