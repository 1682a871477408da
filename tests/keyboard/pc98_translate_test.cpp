// The PC-9800 translation tables and the GRPH / CTRL / SHIFT rules, row by
// row as the adapter must reproduce them.
#include "keyboard/pc98_translate.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/keyboard/keyboard_bios.h"

namespace {

using keyboard::pc98::translate;
using platform::PC98_CTRL;
using platform::PC98_GRPH;
using platform::PC98_SHIFT;

// Compares translate() and ibmScan() with expected values written out here: all 256 scan codes,
// two blocks of graphic characters and single key combinations. raw() packs the input words with
// the scan code in the high byte and the character in the low byte, and the expected results use
// the same layout. The scan rows are expanded into a full array first, so codes without a row are
// tested too. The modifier cases share one parameterized test that is fed from three lists.
uint16_t raw(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

// The scan translation table by its rows: PC-9800 scans from..to give IBM
// scans from ibm on (counting up when step is 1, the same value when 0).
struct ScanRow {
  // Both ends belong to the range. {0x1D, 0x26, 0x1E, 1} turns 1Dh into 1Eh and 26h into 1Eh + 9 =
  // 27h, while {0x1A, 0x1B, 0x1A, 0} turns both scans into 1Ah.
  uint8_t from, to, ibm, step;
};
// The rows ascend and must not overlap: the expansion below would let a later row silently
// overwrite an earlier one.
const ScanRow SCAN_ROWS[] = {
    {0x00, 0x0A, 0x01, 1}, {0x0B, 0x0B, 0x0D, 0}, {0x0C, 0x0C, 0x07, 0}, {0x0D, 0x0D, 0x2B, 0}, {0x0E, 0x19, 0x0E, 1},
    {0x1A, 0x1B, 0x1A, 0}, {0x1C, 0x1C, 0x1C, 0}, {0x1D, 0x26, 0x1E, 1}, {0x27, 0x27, 0x09, 0}, {0x28, 0x28, 0x1B, 0},
    {0x29, 0x32, 0x2C, 1}, {0x33, 0x33, 0x0C, 0}, {0x34, 0x34, 0x39, 0}, {0x35, 0x35, 0x35, 0}, {0x36, 0x36, 0x51, 0},
    {0x37, 0x37, 0x49, 0}, {0x38, 0x38, 0x52, 0}, {0x39, 0x39, 0x53, 0}, {0x3A, 0x3A, 0x48, 0}, {0x3B, 0x3B, 0x4B, 0},
    {0x3C, 0x3C, 0x4D, 0}, {0x3D, 0x3D, 0x50, 0}, {0x3E, 0x3E, 0x47, 0}, {0x3F, 0x3F, 0x4F, 0}, {0x40, 0x40, 0x4A, 0},
    {0x41, 0x41, 0x35, 0}, {0x42, 0x42, 0x47, 0}, {0x43, 0x43, 0x48, 0}, {0x44, 0x44, 0x49, 0}, {0x45, 0x45, 0x37, 0},
    {0x46, 0x46, 0x4B, 0}, {0x47, 0x47, 0x4C, 0}, {0x48, 0x48, 0x4D, 0}, {0x49, 0x49, 0x4E, 0}, {0x4A, 0x4A, 0x4F, 0},
    {0x4B, 0x4B, 0x50, 0}, {0x4C, 0x4C, 0x51, 0}, {0x4D, 0x4D, 0x0D, 0}, {0x4E, 0x4E, 0x52, 0}, {0x4F, 0x50, 0x53, 0},
    {0x51, 0x51, 0x51, 0}, {0x5E, 0x5E, 0x47, 0}, {0x62, 0x6B, 0x3B, 1}, {0x82, 0x8B, 0x54, 1}, {0x92, 0x9B, 0x5E, 1},
    {0xAE, 0xAE, 0x47, 0},
};

TEST(Pc98ScanTable, EveryEntryMatchesItsRowAndTheRestHaveNoCounterpart) {
  // FFh marks a scan code without a counterpart, so whatever the rows leave untouched must come
  // back as FFh.
  std::vector<int> expected(0x100, 0xFF);
  for (const ScanRow& r : SCAN_ROWS) {
    for (int s = r.from; s <= r.to; ++s) expected[s] = r.ibm + (s - r.from) * r.step;
  }
  // The counter is an int because a uint8_t would wrap from FFh to 0 and never end the loop.
  for (int s = 0; s < 0x100; ++s) {
    EXPECT_EQ(keyboard::pc98::ibmScan(static_cast<uint8_t>(s)), expected[s]) << std::hex << "scan " << s;
    // Unshifted, a key keeps its character under the IBM scan code.
    EXPECT_EQ(translate(raw(static_cast<uint8_t>(s), 0x31), 0), expected[s] << 8 | 0x31) << std::hex << "scan " << s;
  }
}

// Reads hex numbers separated by blanks until the text ends or something is no hex number. A
// typing error therefore shortens the result, which the size check in the caller catches.
std::vector<int> hexBytes(const char* text) {
  std::istringstream in(text);
  std::vector<int> v;
  for (int b; in >> std::hex >> b;) v.push_back(b);
  return v;
}

struct GraphicCase {
  int first;
  const char* scans;
};

TEST(Pc98GraphicTables, EveryGraphicCharacterGivesItsScanCodeOrIsDropped) {
  // Position in the list is the character's offset from first: 80h gives 2Ch and so the word
  // 2C00h, 8Bh gives 8300h, and 87h has 00 and is dropped.
  const GraphicCase tables[] = {
      {0x80, "2C 2D 2E 2F 30 31 32 00 00 00 00 83 82 19 26 79 00 7F 7A 78 00 00 00 00 7E 80 81 00 10 11 1E 1F"},
      {0xE0, "00 7B 7C 7D 12 13 20 21 17 18 24 25 22 23 14 15 16 00 7C 7D 7E 7F 80 81 00 00 00 00 00 00 00 00"},
  };
  for (const GraphicCase& t : tables) {
    std::vector<int> scans = hexBytes(t.scans);
    // Has to be fatal, since the loop below indexes 32 elements without a check of its own.
    ASSERT_EQ(scans.size(), 32u);
    for (int i = 0; i < 32; ++i) {
      const uint8_t ch = static_cast<uint8_t>(t.first + i);
      // The character alone decides, whatever scan code and shift came with it.
      for (uint8_t shift : {uint8_t(0), PC98_GRPH, PC98_CTRL}) {
        // Scan 2Ah alone would translate to 2Dh, so a result such as 2C00h for character 80h
        // proves that the incoming scan was ignored.
        EXPECT_EQ(translate(raw(0x2A, ch), shift), scans[i] << 8) << std::hex << "character " << int(ch);
      }
    }
  }
}

// scan is the PC-9800 code, while expected holds the IBM scan code in its high byte. In the cursor
// tables, what names the IBM code between the two: 43h becomes 48h by the scan table, and GRPH
// then makes it 4900h with the character cleared.
struct RuleCase {
  const char* what;
  uint8_t scan, ch, shift;
  uint16_t expected;  // 0: dropped
};

class Pc98Rules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Pc98Rules, Translate) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(translate(raw(c.scan, c.ch), c.shift), c.expected) << c.what;
}

// The keypad reaches every IBM scan code of the cursor tables: 42h 7 -> 47h,
// 43h 8 -> 48h, 44h 9 -> 49h, 40h - -> 4Ah, 46h 4 -> 4Bh, 47h 5 -> 4Ch,
// 48h 6 -> 4Dh, 49h + -> 4Eh, 4Ah 1 -> 4Fh, 4Bh 2 -> 50h, 4Ch 3 -> 51h,
// 4Eh 0 -> 52h, 4Fh comma -> 53h.
INSTANTIATE_TEST_SUITE_P(
    GrphCursorTable, Pc98Rules,
    ::testing::Values(RuleCase{"48h", 0x43, '8', PC98_GRPH, 0x4900}, RuleCase{"49h", 0x44, '9', PC98_GRPH, 0x4900},
                      RuleCase{"4Ah kept", 0x40, '-', PC98_GRPH, 0x4A2D}, RuleCase{"4Bh", 0x46, '4', PC98_GRPH, 0x4700},
                      RuleCase{"4Ch dropped", 0x47, '5', PC98_GRPH, 0}, RuleCase{"4Dh", 0x48, '6', PC98_GRPH, 0x4F00},
                      RuleCase{"4Eh kept", 0x49, '+', PC98_GRPH, 0x4E2B}, RuleCase{"4Fh", 0x4A, '1', PC98_GRPH, 0x4F00},
                      RuleCase{"50h", 0x4B, '2', PC98_GRPH, 0x5100}, RuleCase{"up", 0x3A, 0, PC98_GRPH, 0x4900},
                      RuleCase{"ROLL UP beyond the table", 0x36, 0, PC98_GRPH, 0x5100}));

// CTRL has its own targets: keypad 7 goes from 42h over 47h to 7700h, and HOME CLR, which also
// maps to 47h, ends at the same word. Keypad 8 and 2 keep their scan code but lose the character,
// whereas minus and plus keep both.
INSTANTIATE_TEST_SUITE_P(
    CtrlCursorTable, Pc98Rules,
    ::testing::Values(RuleCase{"47h", 0x42, '7', PC98_CTRL, 0x7700}, RuleCase{"48h", 0x43, '8', PC98_CTRL, 0x4800},
                      RuleCase{"49h", 0x44, '9', PC98_CTRL, 0x8400}, RuleCase{"4Ah kept", 0x40, '-', PC98_CTRL, 0x4A2D},
                      RuleCase{"4Bh", 0x46, '4', PC98_CTRL, 0x7300}, RuleCase{"4Ch dropped", 0x47, '5', PC98_CTRL, 0},
                      RuleCase{"4Dh", 0x48, '6', PC98_CTRL, 0x7400}, RuleCase{"4Eh kept", 0x49, '+', PC98_CTRL, 0x4E2B},
                      RuleCase{"4Fh", 0x4A, '1', PC98_CTRL, 0x7500}, RuleCase{"50h", 0x4B, '2', PC98_CTRL, 0x5000},
                      RuleCase{"51h", 0x4C, '3', PC98_CTRL, 0x7600}, RuleCase{"52h", 0x4E, '0', PC98_CTRL, 0x0400},
                      RuleCase{"53h", 0x4F, ',', PC98_CTRL, 0x0600},
                      RuleCase{"CTRL+up unchanged", 0x3A, 0, PC98_CTRL, 0x4800},
                      RuleCase{"CTRL+down unchanged", 0x3D, 0, PC98_CTRL, 0x5000},
                      RuleCase{"CTRL+HOME CLR", 0x3E, 0, PC98_CTRL, 0x7700}));

// Two cases fix the precedence. BS with GRPH and CTRL gives the GRPH result 0800h, not 0E7Fh, and
// TAB with CTRL and SHIFT stays 0F09h instead of becoming 0F00h. A key without a counterpart gives
// FF00h, which differs from the 0 of a dropped key.
INSTANTIATE_TEST_SUITE_P(
    ModifierRules, Pc98Rules,
    ::testing::Values(
        RuleCase{"GRPH+SPACE", 0x34, 0x20, PC98_GRPH, 0x0200}, RuleCase{"GRPH+BS", 0x0E, 0x08, PC98_GRPH, 0x0800},
        RuleCase{"GRPH+letter kept", 0x1D, 'a', PC98_GRPH, 0x1E61},
        RuleCase{"GRPH before CTRL", 0x0E, 0x08, PC98_GRPH | PC98_CTRL, 0x0800},
        RuleCase{"CTRL+BS", 0x0E, 0x08, PC98_CTRL, 0x0E7F}, RuleCase{"CTRL+RET", 0x1C, 0x0D, PC98_CTRL, 0x1C0A},
        RuleCase{"CTRL+A", 0x1D, 0x01, PC98_CTRL, 0x1E01},
        RuleCase{"CTRL before SHIFT", 0x0F, 0x09, PC98_CTRL | PC98_SHIFT, 0x0F09},
        RuleCase{"SHIFT+TAB", 0x0F, 0x09, PC98_SHIFT, 0x0F00}, RuleCase{"SHIFT+INS", 0x38, 0, PC98_SHIFT, 0x0500},
        RuleCase{"SHIFT+DEL", 0x39, 0, PC98_SHIFT, 0x0700}, RuleCase{"SHIFT+keypad 0", 0x4E, '0', PC98_SHIFT, 0x0500},
        RuleCase{"SHIFT+keypad comma", 0x4F, ',', PC98_SHIFT, 0x0700},
        RuleCase{"SHIFT+RET unchanged", 0x1C, 0x0D, PC98_SHIFT, 0x1C0D},
        RuleCase{"SHIFT+f1", 0x82, 0, PC98_SHIFT, 0x5400}, RuleCase{"no counterpart keeps FFh", 0x60, 0, 0, 0xFF00},
        RuleCase{"ESC", 0x00, 0x1B, 0, 0x011B}, RuleCase{"scan B0h and above", 0xB5, 0x41, 0, 0xFF41}));

}  // namespace
