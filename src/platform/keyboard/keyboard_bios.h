// The keyboard side of the emulated machine, for both profiles: the IBM
// keyboard BIOS (int 16h), the PC-9800 keyboard BIOS (int 18h) with its key
// matrix, DOS direct console input (int 21h function 06h, DL = FFh), the DOS
// idle call (int 28h) and the resident Japanese input methods as the
// keyboard layer detects them.
//
// Feeding: bindings and tests press keys (in the machine's own terms or as
// neutral host keys) and type input-method text. Inputs are presented one at
// a time, like a user typing: a key stays held (shift state, key matrix)
// until the code has taken it and then found the buffer empty, so that the
// shift state read right after a key is that key's. The key's own matrix bit
// goes up one empty check before its modifiers, as fingers leave the keys.
// Only the buffer checks (int 16h / int 18h function 01h) move on to the
// next input; DOS console input takes just the input presented.
//
// The mouse of the host terminal (which the machines lack) queues beside
// the keys: each report keeps its place among the keys pressed around it,
// and never holds a key back from code that does not ask for the mouse.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/memory/memory.h"
#include "platform/profile/machine_profile.h"

namespace platform {

class ConsoleModel;
class Dos;

// ---- neutral host keys (one mapping for the terminal and scripted tests) --

enum class HostKey : uint8_t {
  character,  // a printable byte (or a control byte 01h-1Ah) in `character`
  escape,
  tab,
  backspace,
  enter,
  up,
  down,
  left,
  right,
  home,      // HOME CLR
  end,       // HELP
  pageUp,    // ROLL DOWN
  pageDown,  // ROLL UP
  insert,
  del,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,  // PF1-PF10 (f·1-f·10)
};

constexpr uint8_t HOST_SHIFT = 0x01;
constexpr uint8_t HOST_CTRL = 0x02;
constexpr uint8_t HOST_ALT = 0x04;  // GRPH on the PC-9800

struct HostKeyStroke {
  HostKey key = HostKey::character;
  uint8_t character = 0;  // for HostKey::character: an ASCII byte
  uint8_t modifiers = 0;  // HOST_SHIFT | HOST_CTRL | HOST_ALT

  static HostKeyStroke of(HostKey k, uint8_t mods = 0) { return {k, 0, mods}; }
  static HostKeyStroke text(char c, uint8_t mods = 0) { return {HostKey::character, static_cast<uint8_t>(c), mods}; }
  static HostKeyStroke function(int n, uint8_t mods = 0) {  // n = 1..10
    return {static_cast<HostKey>(static_cast<int>(HostKey::f1) + n - 1), 0, mods};
  }
};

// ---- the host's mouse ---------------------------------------------------------

enum class MouseButton : uint8_t { left, middle, right, wheelUp, wheelDown };

// A press of a button or a notch of the wheel over a console cell.
struct MouseReport {
  MouseButton button = MouseButton::left;
  int16_t x = 0, y = 0;  // column and row, from 1
  uint32_t time = 0;     // milliseconds of the host's monotonic clock
};

// ---- IBM keyboard BIOS -----------------------------------------------------

// Shift flag byte (0040:0017; 01h is the right SHIFT).
constexpr uint8_t IBM_LEFT_SHIFT = 0x02;
constexpr uint8_t IBM_CTRL = 0x04;
constexpr uint8_t IBM_ALT = 0x08;

// ---- PC-9800 keyboard BIOS -------------------------------------------------

// Shift status byte (int 18h function 02h).
constexpr uint8_t PC98_SHIFT = 0x01;
constexpr uint8_t PC98_CAPS = 0x02;
constexpr uint8_t PC98_KANA = 0x04;
constexpr uint8_t PC98_GRPH = 0x08;
constexpr uint8_t PC98_CTRL = 0x10;

constexpr uint8_t PC98_NO_KEY = 0xFF;

// One press of a PC-9800 key.
struct Pc98Key {
  uint8_t scan = 0;       // scan code of the buffer entry (82h for SHIFT+f·1, ...)
  uint8_t character = 0;  // character of the buffer entry
  uint8_t shift = 0;      // shift status while the key is held
  // Key number held in the key matrix; PC98_NO_KEY derives it from scan.
  uint8_t matrixKey = PC98_NO_KEY;
  // False for combinations the BIOS puts nowhere but the key matrix
  // (GRPH+f·1-f·10, GRPH+1-4, CTRL+HOME CLR).
  bool buffered = true;
};

// The key-matrix position of a buffer scan code: SHIFT and CTRL variants of
// f·1-f·10 and SHIFT+HOME CLR are the same physical keys.
uint8_t pc98KeyNumber(uint8_t scan);

// ---- input methods ---------------------------------------------------------

enum class InputMethod {
  none,
  atokDevice,  // device "ATOKF%%%"
  vje,         // device "AS$VJE", int 70h AX=0 status
  mttk,        // "MTTK2" in the int 70h handler's segment, status byte via AH=21h
  ergo,        // "ERGO" in the int 70h handler's segment, int 70h AX=0 status
  atok7,       // "ATOK7" at the int 6Fh handler + 30h
};

struct Int70Registers {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t es = 0;
};

// Where the installed input methods live in the memory image.
constexpr uint16_t INPUT_METHOD_SEGMENT = 0xE000;  // 256 bytes: handler segment and status area
constexpr uint16_t INPUT_METHOD_STATUS_OFFSET = 0x0080;

// ---- the keyboard ------------------------------------------------------------

class KeyboardBios {
 public:
  explicit KeyboardBios(MachineKind kind = MachineKind::pc98);

  // The console whose key definitions a PC-9800 function or editing key
  // sends to DOS console input; lent by the owner of both (null: none, and
  // such keys send nothing).
  void useConsole(const ConsoleModel* console) { console_ = console; }

  MachineKind kind() const { return kind_; }
  void setKind(MachineKind kind) { kind_ = kind; }
  // Back to the state at power-on: no input, no keys held, counters zero.
  // Hooks and installed input methods stay.
  void reset();

  // -- feeding ---------------------------------------------------------------

  // A host key in the active profile's terms (see pressIbm / pressPc98).
  void press(const HostKeyStroke& stroke);
  void pressIbm(uint16_t entry, uint8_t shiftFlags = 0);
  void pressPc98(const Pc98Key& key);
  // Shift-JIS text from an input method: on the PC-9800 through DOS console
  // input with no BIOS key, on the IBM profile as BIOS entries of scan code 0.
  void typeInputMethodText(std::string_view sjis);
  // A mouse report, after the keys pressed so far.
  void pressMouse(const MouseReport& report);
  // Anything queued, waiting in the buffer, or still held; a mouse report
  // not yet taken.
  bool hasPendingInput() const;
  // Grows whenever the code takes something (an entry, a DOS byte, a matrix
  // read of the held key); a scripted keyboard watches it for progress.
  uint64_t progress() const { return progress_; }

  // The translation of host keys, exposed for the bindings' tests.
  static std::optional<uint16_t> ibmEntryFor(const HostKeyStroke& stroke, uint8_t* flags);
  static std::optional<Pc98Key> pc98KeyFor(const HostKeyStroke& stroke);

  // -- the mouse -------------------------------------------------------------------

  // The oldest mouse report, once no key pressed before it waits to be
  // taken. keyInHand: the key presented now has been peeked at and counts
  // as waiting, even where the peek took it out of the buffer.
  bool mouseWaits(bool keyInHand = false) const;
  std::optional<MouseReport> takeMouse(bool keyInHand = false);
  // Reports the code has not taken are dropped beyond this many.
  static constexpr size_t MOUSE_QUEUE_LIMIT = 64;

  // -- IBM keyboard BIOS, int 16h -----------------------------------------------

  std::optional<uint16_t> ibmCheck();  // function 01h: the waiting entry, not taken
  uint16_t ibmRead();                  // function 00h: waits (through the idle call)
  uint8_t ibmShiftFlags() const;       // function 02h

  // -- PC-9800 keyboard BIOS, int 18h -------------------------------------------

  std::optional<uint16_t> pc98Sense();  // function 01h: scan << 8 | character
  uint16_t pc98Read();                  // function 00h: waits (through the idle call)
  uint8_t pc98ShiftStatus() const;      // function 02h
  uint8_t pc98KeyGroup(uint8_t group);  // function 04h: one bit per held key

  // -- DOS -----------------------------------------------------------------------

  // Function 06h with DL = FFh: one byte, or none waiting. On the PC-9800 a
  // buffered key gives what its current key definition sends.
  std::optional<uint8_t> dosDirectInput();
  // int 28h: counts, then calls the hook (the host waits on the terminal
  // there after a run of empty polls; a scripted keyboard feeds keys).
  void dosIdle();
  void setIdleHook(std::function<void()> hook) { idleHook_ = std::move(hook); }

  // Counters for tests and for the host's idle policy.
  uint64_t idleCalls() const { return idleCalls_; }
  uint64_t dosInputPolls() const { return dosPolls_; }
  // Idle calls since input last arrived or was taken.
  uint64_t idleCallsWithoutInput() const { return idleSinceInput_; }

  // -- input methods -------------------------------------------------------------

  // Makes the machine look as if the input method were resident: its device
  // name registered with DOS, interrupt vectors 70h/6Fh and the handler
  // segment in the memory image. none clears the vectors and the segment
  // (DOS keeps device names once registered).
  void installInputMethod(InputMethod method, MemoryImage& memory, Dos& dos);
  InputMethod inputMethod() const { return method_; }
  // The conversion state the status calls report (nonzero = active); the
  // status byte of MTTK lies in the memory image.
  void setInputMethodActive(bool active, MemoryImage* memory = nullptr);
  // Software interrupt 70h as the resident input method answers it; with
  // none resident the registers come back unchanged.
  Int70Registers inputMethodInterrupt(Int70Registers in);

 private:
  struct Input {
    bool isText = false;
    bool inBuffer = true;     // the entry still waits in the BIOS buffer
    bool matrixOnly = false;  // a combination only the key matrix shows
    bool matrixSeen = false;  // ... and the code has read its group
    uint16_t entry = 0;       // scan << 8 | character
    uint8_t shift = 0;        // IBM flags or PC-9800 status
    uint8_t matrixKey = PC98_NO_KEY;
    std::string text;    // input-method bytes not yet taken
    uint64_t order = 0;  // place among the inputs and mouse reports
  };
  struct QueuedMouse {
    MouseReport report;
    uint64_t order = 0;
  };
  enum class Stage { waiting, keyUp };

  void queue(Input in);
  void settle();  // at every buffer check: releases and presents the next input
  void promote();
  bool currentWaiting() const;
  void consumed();
  std::optional<uint16_t> bufferHead() const;
  uint16_t takeEntry();
  void expandForDos(uint16_t entry);
  std::string pc98Sends(uint16_t entry) const;
  static void ibmSends(uint16_t entry, std::string& out);

  MachineKind kind_;
  const ConsoleModel* console_ = nullptr;
  std::deque<Input> pending_;
  std::optional<Input> current_;
  Stage stage_ = Stage::waiting;
  std::string dosBytes_;  // expansion of a key taken by DOS input
  std::deque<QueuedMouse> mouse_;
  uint64_t nextOrder_ = 0;
  uint64_t progress_ = 0;
  uint64_t idleCalls_ = 0;
  uint64_t dosPolls_ = 0;
  uint64_t idleSinceInput_ = 0;
  std::function<void()> idleHook_;
  InputMethod method_ = InputMethod::none;
  bool methodActive_ = false;
};

}  // namespace platform
