// Saving, programming and restoring the PC-9800 console key definitions.
#include "keyboard/key_programming.h"

#include <cstring>
#include <span>

#include "keyboard/keyboard.h"
#include "keyboard/pc98_adapter.h"
#include "platform/console/console_model.h"

namespace keyboard::pc98 {

// Each label has to supply five bytes, because labelledRecord copies LABEL_BYTES of them without
// looking for a terminator.
const char* const PROGRAM_KEY_LABELS[10] = {" C1  ", " CU  ", " CA  ", " S1  ", " SU  ",
                                            "VOID ", "NWL  ", "INS  ", "REP  ", " ^Z  "};

namespace {

constexpr int RECORD = platform::KEYDEF_RECORD;
constexpr int EDIT_RECORD = platform::KEYDEF_EDIT_RECORD;
// What the editing keys send after FFh, in block order.
constexpr uint8_t EDIT_KEY_SCANS[11] = {0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0xAE};
// The console's CTRL-key mode query answers 8000h for mode 1.
constexpr uint16_t CTRL_MODE_QUERY = 0x8000;

platform::KeyDefinitions& keyDefinitions() { return *attached().keys; }

// Layout: FEh, the five label bytes at 1 to 5, FFh at 6, the scan code at 7, zeros after. The key
// thus sends FFh and its scan code, which the adapter's queue and DOS input paths recognise as a
// pair.
std::array<uint8_t, 16> labelledRecord(const char* label, uint8_t scan) {
  std::array<uint8_t, 16> r{};
  r[0] = 0xFE;
  std::memcpy(&r[1], label, LABEL_BYTES);
  r[6] = 0xFF;
  r[7] = scan;
  return r;
}

}  // namespace

std::array<uint8_t, 16> functionKeyRecord(int index, const char* label) {
  return labelledRecord(label, static_cast<uint8_t>(0x62 + index));
}

// Ten plain records, ten more with the same labels but codes from 82h on, then eleven shorter
// editing-key records. f·1 sends 62h from the first ten and 82h from the second. With records of
// 16 and 6 bytes that makes 20 * 16 + 11 * 6 = 386.
std::array<uint8_t, 386> programKeyBlock() {
  std::array<uint8_t, 386> block{};
  for (int i = 0; i < 10; ++i) {
    auto plain = functionKeyRecord(i, PROGRAM_KEY_LABELS[i]);
    auto shifted = labelledRecord(PROGRAM_KEY_LABELS[i], static_cast<uint8_t>(0x82 + i));
    std::memcpy(&block[i * RECORD], plain.data(), RECORD);
    std::memcpy(&block[(10 + i) * RECORD], shifted.data(), RECORD);
  }
  for (int k = 0; k < 11; ++k) {
    uint8_t* r = &block[20 * RECORD + k * EDIT_RECORD];
    r[0] = 0xFF;
    r[1] = EDIT_KEY_SCANS[k];
  }
  return block;
}

// Gives 92h to 9Bh for index 0 to 9, the same range ctrlKeyFromBios tests, so the two must change
// together.
std::array<uint8_t, 16> programCtrlKey(int index) {
  std::array<uint8_t, 16> r{};
  r[0] = 0xFF;
  r[1] = static_cast<uint8_t>(0x92 + index);
  return r;
}

// Called again while the set is in force (a child program that never ran),
// it keeps the user's definitions it saved the first time.
void programKeys() {
  // Without a console keysProgrammed stays false, so a later restoreKeys writes nothing either.
  if (!attached().keys) return;
  AdapterState& st = state();
  const bool dos3 = dos3OrLater();
  if (!st.keysProgrammed) {
    keyDefinitions().read(platform::KEYNUM_ALL, st.savedBlock);
    if (dos3) {
      for (int i = 0; i < 10; ++i) keyDefinitions().read(platform::KEYNUM_CTRL_F1 + i, st.savedCtrlKeys[i]);
    }
    st.keysProgrammed = true;
    if (dos3) {
      // The query's 8000h is kept as 1, the form setCtrlKeyMode takes when restoreKeys hands it
      // back; other answers are kept unchanged.
      uint16_t answer = keyDefinitions().ctrlKeyMode();
      st.savedCtrlMode = answer == CTRL_MODE_QUERY ? 1 : answer;
    }
  }
  // Comes after the old mode has been saved, which it overwrites. Being outside the first-time
  // branch, it sets mode 0 again on a repeated call.
  if (dos3) keyDefinitions().setCtrlKeyMode(0);

  const auto block = programKeyBlock();
  keyDefinitions().write(platform::KEYNUM_ALL, block);
  if (dos3) {
    for (int i = 0; i < 10; ++i) keyDefinitions().write(platform::KEYNUM_CTRL_F1 + i, programCtrlKey(i));
  }
}

void restoreKeys() {
  AdapterState& st = state();
  if (!st.keysProgrammed || !attached().keys) return;
  // Clearing the flag makes a second restore do nothing and lets the next programKeys save the
  // user's definitions afresh.
  st.keysProgrammed = false;
  const bool dos3 = dos3OrLater();
  if (dos3) keyDefinitions().setCtrlKeyMode(st.savedCtrlMode);
  keyDefinitions().write(platform::KEYNUM_ALL, st.savedBlock);
  if (dos3) {
    for (int i = 0; i < 10; ++i) keyDefinitions().write(platform::KEYNUM_CTRL_F1 + i, st.savedCtrlKeys[i]);
  }
}

}  // namespace keyboard::pc98
