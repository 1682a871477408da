// The keyboard BIOS of both profiles, DOS console input and the idle call.
#include "platform/keyboard/keyboard_bios.h"

#include <utility>

#include "platform/console/console_model.h"

namespace platform {

uint8_t pc98KeyNumber(uint8_t scan) {
  if (scan >= 0x82 && scan <= 0x8B) return static_cast<uint8_t>(scan - 0x20);
  if (scan >= 0x92 && scan <= 0x9B) return static_cast<uint8_t>(scan - 0x30);
  if (scan == 0xAE) return 0x3E;
  return scan < 0x80 ? scan : PC98_NO_KEY;
}

namespace {

// Key numbers of the shift keys in the PC-9800 key matrix (group 0Eh).
constexpr uint8_t MATRIX_SHIFT = 0x70;
constexpr uint8_t MATRIX_CAPS = 0x71;
constexpr uint8_t MATRIX_KANA = 0x72;
constexpr uint8_t MATRIX_GRPH = 0x73;
constexpr uint8_t MATRIX_CTRL = 0x74;

uint8_t bitInGroup(uint8_t keyNumber, uint8_t group) {
  if (keyNumber == PC98_NO_KEY || keyNumber / 8 != group) return 0;
  return static_cast<uint8_t>(1u << (keyNumber % 8));
}

}  // namespace

KeyboardBios::KeyboardBios(MachineKind kind) : kind_(kind) {}

void KeyboardBios::reset() {
  pending_.clear();
  current_.reset();
  stage_ = Stage::waiting;
  dosBytes_.clear();
  mouse_.clear();
  progress_ = idleCalls_ = dosPolls_ = idleSinceInput_ = 0;
}

// ---- feeding -------------------------------------------------------------

void KeyboardBios::press(const HostKeyStroke& stroke) {
  if (kind_ == MachineKind::ibm) {
    uint8_t flags = 0;
    if (auto entry = ibmEntryFor(stroke, &flags)) {
      pressIbm(*entry, flags);
      return;
    }
  } else if (auto key = pc98KeyFor(stroke)) {
    pressPc98(*key);
    return;
  }
  // A byte no key produces (kana from the terminal) comes as converted text.
  if (stroke.key == HostKey::character && stroke.character >= 0x80) {
    typeInputMethodText(std::string(1, static_cast<char>(stroke.character)));
  }
}

void KeyboardBios::pressIbm(uint16_t entry, uint8_t shiftFlags) {
  Input in;
  in.entry = entry;
  in.shift = shiftFlags;
  queue(std::move(in));
}

void KeyboardBios::pressPc98(const Pc98Key& key) {
  Input in;
  in.entry = static_cast<uint16_t>(key.scan << 8 | key.character);
  in.shift = key.shift;
  in.inBuffer = key.buffered;
  in.matrixOnly = !key.buffered;
  in.matrixKey = key.matrixKey != PC98_NO_KEY ? key.matrixKey : pc98KeyNumber(key.scan);
  queue(std::move(in));
}

void KeyboardBios::typeInputMethodText(std::string_view sjis) {
  if (sjis.empty()) return;
  Input in;
  in.isText = true;
  in.inBuffer = false;
  in.text = std::string(sjis);
  queue(std::move(in));
}

void KeyboardBios::queue(Input in) {
  in.order = nextOrder_++;
  pending_.push_back(std::move(in));
  if (!current_) promote();
}

bool KeyboardBios::hasPendingInput() const {
  return current_.has_value() || !pending_.empty() || !dosBytes_.empty() || !mouse_.empty();
}

void KeyboardBios::promote() {
  current_.reset();
  stage_ = Stage::waiting;
  if (pending_.empty()) return;
  current_ = std::move(pending_.front());
  pending_.pop_front();
  idleSinceInput_ = 0;
}

void KeyboardBios::consumed() {
  ++progress_;
  idleSinceInput_ = 0;
}

// Something of the current input is still to be taken (buffer entry, bytes
// on their way to DOS, a matrix-only key not yet read).
bool KeyboardBios::currentWaiting() const {
  if (!current_) return false;
  if (current_->isText) return !current_->text.empty();
  return current_->inBuffer || !dosBytes_.empty() || (current_->matrixOnly && !current_->matrixSeen);
}

void KeyboardBios::settle() {
  if (!current_) {
    promote();
    return;
  }
  if (currentWaiting()) return;
  // The PC-9800 key goes up before its shift keys; a matrix read in between
  // sees the shift keys still held and the key released.
  if (kind_ == MachineKind::pc98 && !current_->isText && stage_ == Stage::waiting) {
    stage_ = Stage::keyUp;
    return;
  }
  promote();
}

std::optional<uint16_t> KeyboardBios::bufferHead() const {
  if (!current_) return std::nullopt;
  if (current_->isText) {
    // Input-method text reaches the IBM BIOS buffer as entries of scan 0;
    // on the PC-9800 it comes only through DOS.
    if (kind_ == MachineKind::ibm && !current_->text.empty()) {
      return static_cast<uint8_t>(current_->text.front());
    }
    return std::nullopt;
  }
  if (!current_->inBuffer) return std::nullopt;
  return current_->entry;
}

uint16_t KeyboardBios::takeEntry() {
  uint16_t entry = *bufferHead();
  if (current_->isText) {
    current_->text.erase(0, 1);
  } else {
    current_->inBuffer = false;
  }
  consumed();
  return entry;
}

// ---- IBM int 16h -----------------------------------------------------------

std::optional<uint16_t> KeyboardBios::ibmCheck() {
  settle();
  return bufferHead();
}

uint16_t KeyboardBios::ibmRead() {
  while (!ibmCheck()) dosIdle();
  return takeEntry();
}

uint8_t KeyboardBios::ibmShiftFlags() const { return current_ && !current_->isText ? current_->shift : 0; }

// ---- PC-9800 int 18h ---------------------------------------------------------

std::optional<uint16_t> KeyboardBios::pc98Sense() {
  settle();
  return bufferHead();
}

uint16_t KeyboardBios::pc98Read() {
  while (!pc98Sense()) dosIdle();
  return takeEntry();
}

uint8_t KeyboardBios::pc98ShiftStatus() const { return current_ && !current_->isText ? current_->shift : 0; }

uint8_t KeyboardBios::pc98KeyGroup(uint8_t group) {
  if (!current_ || current_->isText) return 0;
  uint8_t bits = 0;
  if (stage_ == Stage::waiting) {
    bits = bitInGroup(current_->matrixKey, group);
    // A combination only the matrix sees is taken when its group is read;
    // the key stays down until the next empty check.
    if (bits && current_->matrixOnly && !current_->matrixSeen) {
      current_->matrixSeen = true;
      consumed();
    }
  }
  const uint8_t s = current_->shift;
  if (s & PC98_SHIFT) bits |= bitInGroup(MATRIX_SHIFT, group);
  if (s & PC98_CAPS) bits |= bitInGroup(MATRIX_CAPS, group);
  if (s & PC98_KANA) bits |= bitInGroup(MATRIX_KANA, group);
  if (s & PC98_GRPH) bits |= bitInGroup(MATRIX_GRPH, group);
  if (s & PC98_CTRL) bits |= bitInGroup(MATRIX_CTRL, group);
  return bits;
}

// ---- DOS ---------------------------------------------------------------------

std::optional<uint8_t> KeyboardBios::dosDirectInput() {
  ++dosPolls_;
  if (dosBytes_.empty() && current_) {
    if (current_->isText && !current_->text.empty()) {
      dosBytes_.push_back(current_->text.front());
      current_->text.erase(0, 1);
    } else if (!current_->isText && current_->inBuffer) {
      expandForDos(takeEntry());
    }
  }
  if (dosBytes_.empty()) return std::nullopt;
  uint8_t b = static_cast<uint8_t>(dosBytes_.front());
  dosBytes_.erase(0, 1);
  consumed();
  return b;
}

void KeyboardBios::expandForDos(uint16_t entry) {
  if (kind_ == MachineKind::pc98) {
    dosBytes_ += pc98Sends(entry);
  } else {
    ibmSends(entry, dosBytes_);
  }
}

// A function or editing key sends its definition; any other key its
// character (a key without one sends nothing).
std::string KeyboardBios::pc98Sends(uint16_t entry) const {
  const uint8_t scan = static_cast<uint8_t>(entry >> 8);
  const uint8_t ch = static_cast<uint8_t>(entry);
  if (KeyDefinitions::keyNumberForScan(scan) >= 0) {
    if (console_) {
      if (auto sends = console_->keys().sendsForScan(scan)) return *sends;
    }
    return {};
  }
  return ch ? std::string(1, static_cast<char>(ch)) : std::string();
}

// DOS gives an extended key as 00h followed by its scan code.
void KeyboardBios::ibmSends(uint16_t entry, std::string& out) {
  const uint8_t ch = static_cast<uint8_t>(entry);
  if (ch != 0 && ch != 0xE0) {
    out.push_back(static_cast<char>(ch));
  } else if (entry != 0) {
    out.push_back('\0');
    out.push_back(static_cast<char>(entry >> 8));
  }
}

void KeyboardBios::dosIdle() {
  ++idleCalls_;
  ++idleSinceInput_;
  if (idleHook_) idleHook_();
}

}  // namespace platform
