// The program key set: while the screen is taken over, every PC-9800
// function and editing key sends FFh and its own scan code, so the adapter
// can tell them apart from typed text; the user's definitions come back
// afterwards.
#pragma once
#include <array>
#include <cstdint>

namespace keyboard::pc98 {

constexpr int LABEL_BYTES = 5;  // Shift-JIS bytes of a key definition's label

// The labels of f·1-f·10 in the program key set (five characters each).
extern const char* const PROGRAM_KEY_LABELS[10];

// The 386-byte block (key number 0) and the ten CTRL+f·1-f·10 records.
std::array<uint8_t, 386> programKeyBlock();
std::array<uint8_t, 16> programCtrlKey(int index);

// The record of f·(i+1) that sends FFh, 62h + i, with a five-byte label.
std::array<uint8_t, 16> functionKeyRecord(int index, const char* label);

void programKeys();
void restoreKeys();

}  // namespace keyboard::pc98
