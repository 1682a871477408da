// The PC-9800 console's key definitions and its function-key label line.
#include "platform/console/console_keys.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/console/console_model.h"

namespace platform {

namespace {

// Keeps the bytes that PC-9800 function and editing keys send, and paints the labels of the first
// ten on the screen's last row. Calls by key number go through size(), which decides what exists,
// and record(), which finds the bytes in one of two arrays; a scan code is first turned into a key
// number. Changes to the first ten records repaint the row through the console model, so its cells
// must exist before reset() runs.
constexpr uint8_t LABEL_MARK = 0xFE;
// Bit 200h is reverse video and the low four bits are colour 15, as appearanceOf() reads them.
constexpr uint16_t PC98_REVERSE_WHITE = 0x20F;
constexpr int EDIT_BLOCK_OFFSET = KEYDEF_FUNCTION_KEYS * KEYDEF_RECORD;  // 320

struct FunctionKeyDefault {
  const char* label;  // five bytes
  const char* sends;
};

// The DOS's own definitions: the line-editing keys on f·1-f·10, and a few
// everyday commands on SHIFT+f·1-f·10.
constexpr FunctionKeyDefault FUNCTION_DEFAULTS[KEYDEF_FUNCTION_KEYS] = {
    {" C1  ", "\x1bS"},
    {" CU  ", "\x1bT"},
    {" CA  ", "\x1bU"},
    {" S1  ", "\x1bV"},
    {" SU  ", "\x1bW"},
    {"VOID ",
     "\x1b"
     "E"},
    {"NWL  ", "\x1bJ"},
    {"INS  ", "\x1bP"},
    {"REP  ", "\x1bQ"},
    {" ^Z  ", "\x1bZ"},
    {"dir a", "dir a:\r"},
    {"dir b", "dir b:\r"},
    {"copy ", "copy "},
    {"del  ", "del "},
    {"ren  ", "ren "},
    {"chkds", "chkdsk\r"},
    {"type ", "type "},
    {"date ", "date\r"},
    {"time ", "time\r"},
    {"cls  ", "cls\r"},
};

// ROLL UP, ROLL DOWN, INS, DEL, up, left, right, down, HOME CLR, HELP,
// SHIFT+HOME CLR.
constexpr const char* EDIT_DEFAULTS[KEYDEF_EDIT_KEYS] = {
    "", "", "\x1bP", "\x7f", "\x0b", "\x08", "\x0c", "\x0a", "\x1a", "", "\x1e",
};

// Cuts the text at room bytes and writes no terminator; the zero after it comes from the block
// having been cleared beforehand.
void copyString(uint8_t* to, size_t room, const char* from) {
  size_t n = std::min(std::strlen(from), room);
  std::memcpy(to, from, n);
}

}  // namespace

// Blocks start 7 columns apart, leaving one blank between them, and the second group shifts by 5
// more: index 4 gives 32, index 5 gives 4 + 35 + 5 = 44.
int labelColumn(int index) { return 4 + index * 7 + (index >= 5 ? 5 : 0); }

// --- the key definitions ----------------------------------------------------------

KeyDefinitions::KeyDefinitions(ConsoleModel& screen)
    : screen_(screen), pc98_(screen.profile().isPc98()), labelLine_(pc98_) {}

// Clearing comes first because shorter defaults must not leave old bytes behind. At most 9 bytes
// go in from offset 6, so byte 15 of a function record stays zero.
void KeyDefinitions::reset() {
  block_.fill(0);
  ctrlKeys_.fill(0);
  for (int i = 0; i < KEYDEF_FUNCTION_KEYS; ++i) {
    uint8_t* r = block_.data() + i * KEYDEF_RECORD;
    r[0] = LABEL_MARK;
    copyString(r + 1, 5, FUNCTION_DEFAULTS[i].label);
    copyString(r + 6, 9, FUNCTION_DEFAULTS[i].sends);
  }
  for (int i = 0; i < KEYDEF_EDIT_KEYS; ++i) {
    copyString(block_.data() + EDIT_BLOCK_OFFSET + i * KEYDEF_EDIT_RECORD, 5, EDIT_DEFAULTS[i]);
  }
  ctrlKeyMode_ = 1;
  drawLabelLine();
}

// Numbers 20h-29h lie between the editing keys and the CTRL keys and give -1; record() relies on
// this and does not check for the gap itself.
int KeyDefinitions::size(int keyNumber) const {
  if (!pc98_) return -1;
  if (keyNumber == KEYNUM_ALL) return KEYDEF_BLOCK;
  if (keyNumber >= KEYNUM_F1 && keyNumber < KEYNUM_EDIT_FIRST) return KEYDEF_RECORD;
  if (keyNumber >= KEYNUM_EDIT_FIRST && keyNumber < KEYNUM_EDIT_FIRST + KEYDEF_EDIT_KEYS) return KEYDEF_EDIT_RECORD;
  if (keyNumber >= KEYNUM_CTRL_F1 && keyNumber < KEYNUM_CTRL_F1 + 10) return KEYDEF_RECORD;
  return -1;
}

// The tests run in ascending key order, so each needs only an upper bound. Key 17h, for example,
// starts at 320 + 2 * 6 = 332 in the block.
std::span<const uint8_t> KeyDefinitions::record(int keyNumber) const {
  int n = size(keyNumber);
  if (n < 0) return {};
  std::span<const uint8_t> block(block_);
  if (keyNumber == KEYNUM_ALL) return block;
  if (keyNumber < KEYNUM_EDIT_FIRST) return block.subspan((keyNumber - KEYNUM_F1) * KEYDEF_RECORD, KEYDEF_RECORD);
  if (keyNumber < KEYNUM_CTRL_F1)
    return block.subspan(EDIT_BLOCK_OFFSET + (keyNumber - KEYNUM_EDIT_FIRST) * KEYDEF_EDIT_RECORD, KEYDEF_EDIT_RECORD);
  return std::span<const uint8_t>(ctrlKeys_).subspan((keyNumber - KEYNUM_CTRL_F1) * KEYDEF_RECORD, KEYDEF_RECORD);
}

std::span<uint8_t> KeyDefinitions::record(int keyNumber) {
  std::span<const uint8_t> r = std::as_const(*this).record(keyNumber);
  // Casting const away is sound here: this overload runs on a non-const object and both arrays are
  // plain members.
  return std::span<uint8_t>(const_cast<uint8_t*>(r.data()), r.size());
}

int KeyDefinitions::read(int keyNumber, std::span<uint8_t> out) const {
  std::span<const uint8_t> r = record(keyNumber);
  // An unknown key yields an empty span, which a buffer of any size would satisfy, so it is tested
  // separately.
  if (r.empty() || out.size() < r.size()) return -1;
  std::copy(r.begin(), r.end(), out.begin());
  return static_cast<int>(r.size());
}

int KeyDefinitions::write(int keyNumber, std::span<const uint8_t> in) {
  std::span<uint8_t> r = record(keyNumber);
  if (r.empty() || in.size() < r.size()) return -1;
  std::copy_n(in.begin(), r.size(), r.begin());
  if (keyNumber <= KEYNUM_F1 + 9) drawLabelLine();  // the whole block or f·1-f·10
  return static_cast<int>(r.size());
}

std::string KeyDefinitions::sends(int keyNumber) const {
  if (keyNumber == KEYNUM_ALL) return {};
  std::span<const uint8_t> r = record(keyNumber);
  if (r.empty()) return {};
  // Skips the mark and five label bytes. The size test keeps an editing record that happens to
  // begin with FEh from losing its whole string.
  if (r.size() == KEYDEF_RECORD && r[0] == LABEL_MARK) r = r.subspan(6);
  // With no zero byte in the record, the string runs to the record's end.
  auto end = std::find(r.begin(), r.end(), 0);
  return std::string(r.begin(), end);
}

int KeyDefinitions::keyNumberForScan(uint8_t scan) {
  if (scan >= 0x62 && scan <= 0x6B) return KEYNUM_F1 + (scan - 0x62);
  if (scan >= 0x82 && scan <= 0x8B) return KEYNUM_SHIFT_F1 + (scan - 0x82);
  if (scan >= 0x92 && scan <= 0x9B) return KEYNUM_CTRL_F1 + (scan - 0x92);
  // Ten scan codes cover the first ten editing keys, 38h giving 17h; the eleventh has its own
  // code, AEh.
  if (scan >= 0x36 && scan <= 0x3F) return KEYNUM_EDIT_FIRST + (scan - 0x36);
  if (scan == 0xAE) return KEYNUM_EDIT_FIRST + EDIT_SHIFT_HOME_CLR;
  return -1;
}

std::optional<std::string> KeyDefinitions::sendsForScan(uint8_t scan) const {
  int key = keyNumberForScan(scan);
  // The scan table ignores the machine profile, so size() rejects every key off the PC-9800. A key
  // defined as empty still returns an empty string, not nullopt.
  if (key < 0 || size(key) < 0) return std::nullopt;
  return sends(key);
}

std::string KeyDefinitions::label(int index) const {
  const uint8_t* r = block_.data() + index * KEYDEF_RECORD;
  std::string text(5, ' ');
  const uint8_t* source = r[0] == LABEL_MARK ? r + 1 : r;
  for (int k = 0; k < 5; ++k) {
    uint8_t b = source[k];
    // Without a mark the label is the start of the sent string, so a zero ends it; in a marked
    // label a zero is just a blank and later bytes still show.
    if (b == 0 && r[0] != LABEL_MARK) break;
    // Control bytes become blanks because writeBytes() would act on CR, LF or BS and shift the
    // label.
    text[static_cast<size_t>(k)] = b < 0x20 ? ' ' : static_cast<char>(b);
  }
  return text;
}

// --- the label line ----------------------------------------------------------------

void KeyDefinitions::setLabelLineVisible(bool on) {
  if (!pc98_ || on == labelLine_) return;
  // Set before keepInsideTextRows(), which takes its limit from textRows(), and that depends on
  // this flag.
  labelLine_ = on;
  if (on) {
    screen_.keepInsideTextRows();
    drawLabelLine();
  } else {
    const int row = screen_.rows();
    // Only the row is blanked; a window shortened when the line appeared keeps its size.
    screen_.fill(Rect{1, row, ConsoleModel::COLUMNS, row}, Cell{0x20, CellKind::single, screen_.defaultAttribute()});
  }
}

// Ten reverse-video blocks on the last row, from the labels of f·1-f·10.
void KeyDefinitions::drawLabelLine() {
  if (!pc98_ || !labelLine_) return;
  const int row = screen_.rows();
  screen_.fill(Rect{1, row, ConsoleModel::COLUMNS, row}, Cell{0x20, CellKind::single, screen_.defaultAttribute()});
  for (int i = 0; i < 10; ++i) {
    const int col = labelColumn(i);
    screen_.put(col, row, Cell{0x20, CellKind::single, PC98_REVERSE_WHITE});
    const Rect area{col + 1, row, col + LABEL_BLOCK_WIDTH - 1, row};
    // The label fills the five columns after the leading blank, 5-9 for the first key. With scroll
    // and wrap off it cannot spill over, and writeAside() puts the cursor and attribute back.
    screen_.writeAside(ConsoleModel::Region{area, false, false}, label(i), PC98_REVERSE_WHITE);
  }
}

}  // namespace platform
