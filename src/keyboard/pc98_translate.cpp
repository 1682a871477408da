// The PC-9800 translation tables and rules.
#include "keyboard/pc98_translate.h"

#include "platform/keyboard/keyboard_bios.h"

namespace keyboard::pc98 {

namespace {

// Entries that no later line sets stay NO_COUNTERPART. Several keys may share one IBM code (1Ah
// and 1Bh both give 1Ah), so the table cannot be inverted.
constexpr std::array<uint8_t, 0xB0> buildScanTable() {
  std::array<uint8_t, 0xB0> t{};
  for (auto& v : t) v = NO_COUNTERPART;
  for (int i = 0x00; i <= 0x0A; ++i) t[i] = static_cast<uint8_t>(i + 1);  // ESC, 1 ... 0
  t[0x0B] = 0x0D;                                                         // -
  t[0x0C] = 0x07;                                                         // ^
  t[0x0D] = 0x2B;                                                         // yen
  for (int i = 0x0E; i <= 0x19; ++i) t[i] = static_cast<uint8_t>(i);      // BS, TAB, Q ... P
  t[0x1A] = 0x1A;                                                         // @
  t[0x1B] = 0x1A;                                                         // [
  t[0x1C] = 0x1C;                                                         // RET
  for (int i = 0x1D; i <= 0x26; ++i) t[i] = static_cast<uint8_t>(i + 1);  // A ... L, ;
  t[0x27] = 0x09;                                                         // :
  t[0x28] = 0x1B;                                                         // ]
  for (int i = 0x29; i <= 0x32; ++i) t[i] = static_cast<uint8_t>(i + 3);  // Z ... /
  t[0x33] = 0x0C;                                                         // _
  t[0x34] = 0x39;                                                         // SPACE
  t[0x35] = 0x35;                                                         // XFER
  const uint8_t editing[] = {0x51, 0x49, 0x52, 0x53, 0x48, 0x4B, 0x4D, 0x50, 0x47, 0x4F};
  for (int i = 0; i < 10; ++i) t[0x36 + i] = editing[i];  // ROLL UP ... HELP
  // These seventeen codes fill 40h-50h and end just before the entry for 51h. Some repeat a code
  // from the editing list: 4Eh gives 52h, as 38h does.
  const uint8_t keypad[] = {0x4A, 0x35, 0x47, 0x48, 0x49, 0x37, 0x4B, 0x4C, 0x4D,
                            0x4E, 0x4F, 0x50, 0x51, 0x0D, 0x52, 0x53, 0x53};
  for (int i = 0; i < 17; ++i) t[0x40 + i] = keypad[i];  // keypad - ... keypad period
  t[0x51] = 0x51;                                        // NFER
  t[0x5E] = 0x47;
  for (int i = 0; i < 10; ++i) {
    t[0x62 + i] = static_cast<uint8_t>(0x3B + i);  // f·1 ... f·10
    t[0x82 + i] = static_cast<uint8_t>(0x54 + i);  // SHIFT+f·1 ...
    t[0x92 + i] = static_cast<uint8_t>(0x5E + i);  // CTRL+f·1 ...
  }
  t[0xAE] = 0x47;  // SHIFT+HOME CLR
  return t;
}

// A table value: FFh keeps s and the character, 0 drops, v gives v * 256.
uint16_t fromTable(uint8_t value, uint8_t s, uint8_t ch) {
  // FFh has to be tested first, as it would otherwise come out as FF00h. A 0 needs no test:
  // shifted it is still 0, which means dropped.
  if (value == NO_COUNTERPART) return static_cast<uint16_t>(s << 8 | ch);
  return static_cast<uint16_t>(value << 8);
}

// N is the table's size, so the range follows the table: with first 48h and nine entries, 48h to
// 50h pass and 51h does not. Only then is s - first a valid index.
template <size_t N>
bool inTable(uint8_t s, uint8_t first) {
  return s >= first && s < first + N;
}

}  // namespace

const std::array<uint8_t, 0xB0> SCAN_TABLE = buildScanTable();

const std::array<uint8_t, 32> GRAPHIC_TABLE_80 = {0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x00, 0x00, 0x00, 0x00,
                                                  0x83, 0x82, 0x19, 0x26, 0x79, 0x00, 0x7F, 0x7A, 0x78, 0x00, 0x00,
                                                  0x00, 0x00, 0x7E, 0x80, 0x81, 0x00, 0x10, 0x11, 0x1E, 0x1F};
const std::array<uint8_t, 32> GRAPHIC_TABLE_E0 = {0x00, 0x7B, 0x7C, 0x7D, 0x12, 0x13, 0x20, 0x21, 0x17, 0x18, 0x24,
                                                  0x25, 0x22, 0x23, 0x14, 0x15, 0x16, 0x00, 0x7C, 0x7D, 0x7E, 0x7F,
                                                  0x80, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

const std::array<uint8_t, 9> GRPH_CURSOR_TABLE = {0x49, 0x49, 0xFF, 0x47, 0x00, 0x4F, 0xFF, 0x4F, 0x51};
// The index is the scan code less 47h: 4Bh is entry 4, 73h, and gives 7300h, while 4Ch is entry 5
// and is dropped.
const std::array<uint8_t, 13> CTRL_CURSOR_TABLE = {0x77, 0x48, 0x84, 0xFF, 0x73, 0x00, 0x74,
                                                   0xFF, 0x75, 0x50, 0x76, 0x04, 0x06};

uint8_t ibmScan(uint8_t pc98Scan) { return pc98Scan < SCAN_TABLE.size() ? SCAN_TABLE[pc98Scan] : NO_COUNTERPART; }

// Characters 80h-9Fh and E0h-FFh decide the result alone, whatever the scan code and shift status.
// For the others the scan code is replaced first, and the rules below test the IBM code.
uint16_t translate(uint16_t raw, uint8_t shiftStatus) {
  const uint8_t ch = static_cast<uint8_t>(raw);
  if (ch >= 0x80 && ch <= 0x9F) return static_cast<uint16_t>(GRAPHIC_TABLE_80[ch - 0x80] << 8);
  if (ch >= 0xE0) return static_cast<uint16_t>(GRAPHIC_TABLE_E0[ch - 0xE0] << 8);

  const uint8_t s = ibmScan(static_cast<uint8_t>(raw >> 8));
  // The result when no rule applies. A scan code without counterpart leaves FFh in the high byte
  // and is not dropped: raw 5241h gives FF41h.
  const uint16_t kept = static_cast<uint16_t>(s << 8 | ch);
  // GRPH goes before CTRL, and CTRL before SHIFT. The flag picks the branch, not a matching rule:
  // with GRPH and CTRL both held, a key that no GRPH rule covers is kept and the CTRL rules are
  // not tried.
  if (shiftStatus & platform::PC98_GRPH) {
    if (ch == 0x20) return 0x0200;
    if (s == 0x0E) return 0x0800;
    if (inTable<GRPH_CURSOR_TABLE.size()>(s, GRPH_CURSOR_FIRST))
      return fromTable(GRPH_CURSOR_TABLE[s - GRPH_CURSOR_FIRST], s, ch);
  } else if (shiftStatus & platform::PC98_CTRL) {
    if (s == 0x0E) return 0x0E7F;
    if (s == 0x1C) return 0x1C0A;
    if (inTable<CTRL_CURSOR_TABLE.size()>(s, CTRL_CURSOR_FIRST))
      return fromTable(CTRL_CURSOR_TABLE[s - CTRL_CURSOR_FIRST], s, ch);
  } else if (shiftStatus & platform::PC98_SHIFT) {
    // This compares the whole value, so the character must be 09h. The two tests after it look at
    // the IBM scan code alone, so PC-9800 codes 38h and 4Eh both give 0500h.
    if (kept == 0x0F09) return 0x0F00;
    if (s == 0x52) return 0x0500;
    if (s == 0x53) return 0x0700;
  }
  return kept;
}

}  // namespace keyboard::pc98
