// Translation of PC-9800 keys into IBM key codes: the scan translation
// table, the graphic-character tables and the GRPH / CTRL / SHIFT rules.
#pragma once
#include <array>
#include <cstdint>

namespace keyboard::pc98 {

constexpr uint8_t NO_COUNTERPART = 0xFF;

// IBM scan code by PC-9800 scan code 00h-AFh; FFh = no counterpart.
extern const std::array<uint8_t, 0xB0> SCAN_TABLE;
// IBM scan code by GRPH character 80h-9Fh and E0h-FFh; 0 drops the key.
extern const std::array<uint8_t, 32> GRAPHIC_TABLE_80;
extern const std::array<uint8_t, 32> GRAPHIC_TABLE_E0;
// By IBM scan code from the first entry on: FFh keeps the key, 0 drops it,
// any other value v gives v * 256.
constexpr uint8_t GRPH_CURSOR_FIRST = 0x48;
extern const std::array<uint8_t, 9> GRPH_CURSOR_TABLE;  // 48h-50h
constexpr uint8_t CTRL_CURSOR_FIRST = 0x47;
extern const std::array<uint8_t, 13> CTRL_CURSOR_TABLE;  // 47h-53h

// The IBM scan code for a PC-9800 scan code (FFh from B0h on).
uint8_t ibmScan(uint8_t pc98Scan);

// raw: PC-9800 scan code high, character low; shiftStatus: the PC-9800
// BIOS shift status at the time. 0 when the key is dropped.
uint16_t translate(uint16_t raw, uint8_t shiftStatus);

}  // namespace keyboard::pc98
