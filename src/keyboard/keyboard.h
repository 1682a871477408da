// The keyboard layer: one way for every window to read keys, with the same
// IBM key codes on both machines. On the PC-9800 an adapter translates the
// machine's keyboard and cooperates with a resident input method.
#pragma once
#include <cstdint>

#include "keyboard/key_codes.h"

namespace platform {
class Dos;
class KeyDefinitions;
class KeyboardBios;
class Machine;
class MemoryImage;
struct MachineProfile;
}  // namespace platform

namespace keyboard {

// What the layer reads: the keyboard BIOS and, of the machine it belongs
// to, DOS (device tests, the version), memory (input-method signatures),
// the profile, and the console's key definitions (null: no console).
struct KeyboardParts {
  platform::KeyboardBios* bios = nullptr;
  platform::Dos* dos = nullptr;
  platform::MemoryImage* memory = nullptr;
  const platform::MachineProfile* profile = nullptr;
  platform::KeyDefinitions* keys = nullptr;
};

// The BIOS's owner (the program's main, a test's scripted keyboard)
// attaches it with the machine it serves and detaches it before either
// goes; detaching a BIOS that another has replaced leaves that one.
void attach(platform::KeyboardBios& bios, platform::Machine& machine);
void detach(const platform::KeyboardBios* bios);
// Aborts when nothing is attached.
const KeyboardParts& attached();
platform::KeyboardBios& attachedBios();

// Never waits: kind EVENT_KEY and the code when a key waits, EVENT_MOUSE
// for a mouse report (in order with the keys), else kind EVENT_NONE with
// the code left as it was.
void pollKey(InputEvent& event);
// One poll of the key-repeat damping after the key `code`: a repeat of it
// waiting is taken and dropped. False when something else waits (another
// key, a mouse report): it stays, and so does everything after it.
bool discardRepeat(uint16_t code);
// The shift state in the IBM bit layout.
uint8_t shiftState();

// When the screen is taken over: prepareKeyboard() then programKeys(); when
// it is given back (and before a child program runs): restoreKeys().
void prepareKeyboard();
void programKeys();
void restoreKeys();

// The parts of pollKey: the next key without taking it (0 when none), and
// taking it (waits).
uint16_t peekKey();
uint16_t readKey();

// Back to the state at program start: the adapter state (tests).
void resetKeyboard();

}  // namespace keyboard
