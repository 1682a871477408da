// The console of the emulated machine: a text VRAM of 80 columns with the
// services the system calls (window, cursor, attribute, Shift-JIS output,
// rectangles, scrolling, text mode) and, on the PC-9800, the console's key
// definitions and its function-key label line.
//
// Coordinates are 1-based. "Screen" coordinates count from the top-left
// cell of the screen; "window" coordinates from the top-left cell of the
// current console window.
//
// The host binding draws the model: it reads rows with row() and redraws
// the rows whose rowVersion() changed since it last drew them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile/machine_profile.h"

namespace platform {

enum class CellKind : uint8_t {
  single = 0,  // a one-byte character
  lead = 1,    // left half of a two-column double-byte character
  trail = 2,   // right half; byte holds the second byte
  narrow = 3,  // PC-9800 one-column line character 86h xx; byte holds xx
};

struct Cell {
  uint8_t byte = 0x20;
  CellKind kind = CellKind::single;
  uint16_t attribute = 0;
  bool operator==(const Cell&) const = default;
};

// A rectangle cell as read and written by readRect/writeRect, 4 bytes:
// byte 0 the character byte, byte 1 the CellKind, bytes 2-3 the attribute
// word (low byte first). Reading a rectangle and writing it back leaves the
// screen as it was.
constexpr int CELL_BYTES = 4;

struct Rect {
  int left = 1, top = 1, right = 80, bottom = 25;  // inclusive
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  bool operator==(const Rect&) const = default;
};

// The text information snapshot (window edges in screen coordinates,
// cursor window-relative).
struct TextInfo {
  int winLeft = 1, winTop = 1, winRight = 80, winBottom = 25;
  uint16_t attribute = 0;
  int textMode = 0;
  int screenHeight = 25;  // rows that text can reach (without the label line)
  int screenWidth = 80;
  int cursorX = 1, cursorY = 1;
};

enum class ScrollDirection { up, down };

// One rectangle scroll, as the host binding may repeat it with the
// terminal's own lines.
struct ScrollRecord {
  int top = 1, bottom = 1;  // screen rows, inclusive
  int lines = 1;            // at most the height
  ScrollDirection direction = ScrollDirection::up;
  bool operator==(const ScrollRecord&) const = default;
};

// Cursor types of the console's cursor-shape service.
constexpr int CURSOR_BLOCK = 1;      // full cell
constexpr int CURSOR_UNDERLINE = 3;  // lower lines of the cell

// How an attribute word looks: colours in the IBM numbering 0-15.
struct CellAppearance {
  int foreground = 7;
  int background = 0;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellAppearance&) const = default;
};
CellAppearance appearanceOf(const MachineProfile& profile, uint16_t attribute);

// PC-9800 key-definition layout (key numbers of the console service).
constexpr int KEYDEF_RECORD = 16;         // function key record
constexpr int KEYDEF_EDIT_RECORD = 6;     // editing key record
constexpr int KEYDEF_FUNCTION_KEYS = 20;  // f·1-f·10, SHIFT+f·1-f·10
constexpr int KEYDEF_EDIT_KEYS = 11;
constexpr int KEYDEF_BLOCK = KEYDEF_FUNCTION_KEYS * KEYDEF_RECORD + KEYDEF_EDIT_KEYS * KEYDEF_EDIT_RECORD;  // 386
constexpr int KEYNUM_ALL = 0x00;         // the whole 386-byte block
constexpr int KEYNUM_F1 = 0x01;          // 01h-0Ah f·1-f·10
constexpr int KEYNUM_SHIFT_F1 = 0x0B;    // 0Bh-14h SHIFT+f·1-f·10
constexpr int KEYNUM_EDIT_FIRST = 0x15;  // 15h-1Fh the editing keys, in block order
constexpr int KEYNUM_CTRL_F1 = 0x2A;     // 2Ah-33h CTRL+f·1-f·10
// Editing keys in block order.
enum EditKey {
  EDIT_ROLL_UP,
  EDIT_ROLL_DOWN,
  EDIT_INS,
  EDIT_DEL,
  EDIT_UP,
  EDIT_LEFT,
  EDIT_RIGHT,
  EDIT_DOWN,
  EDIT_HOME_CLR,
  EDIT_HELP,
  EDIT_SHIFT_HOME_CLR
};

// Function-key label line: label i (0-9) is a reverse-video block of six
// columns starting at labelColumn(i); its five label bytes fill the block's
// columns 2-6. Two groups of five: columns 4-37 and 44-77.
int labelColumn(int index);
constexpr int LABEL_BLOCK_WIDTH = 6;

class ConsoleModel {
 public:
  static constexpr int COLUMNS = 80;

  explicit ConsoleModel(const MachineProfile& profile);

  const MachineProfile& profile() const { return profile_; }
  int rows() const { return rows_; }  // all rows, the label line included
  int textRows() const;               // rows text can reach

  // --- Console window, cursor, attribute ---
  // Screen coordinates; an invalid rectangle is ignored. Homes the cursor.
  void setWindow(int left, int top, int right, int bottom);
  Rect window() const { return window_; }
  void moveCursor(int x, int y);  // window-relative; ignored outside the window
  int cursorX() const;            // window-relative
  int cursorY() const;
  int cursorScreenX() const { return curX_; }
  int cursorScreenY() const { return curY_; }
  void setCursorVisible(bool on);
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorShape(int type);  // CURSOR_BLOCK, CURSOR_UNDERLINE
  int cursorShape() const { return cursorShape_; }
  void setAttribute(uint16_t attribute) { attribute_ = attribute; }
  uint16_t attribute() const { return attribute_; }
  uint16_t defaultAttribute() const;

  // --- Output ---
  // Shift-JIS text at the cursor inside the window; stops at a zero byte.
  // CR goes to the window's first column, LF to the first column of the
  // next line, BS one column back, BEL is ignored. Output is clipped at the
  // window's right edge, never wrapped: what does not fit on the line (a
  // double-byte character that would straddle the edge too) is dropped up
  // to the next CR or LF.
  void writeText(std::string_view text);
  void setDoubleByte(bool on) { doubleByte_ = on; }
  bool doubleByte() const { return doubleByte_; }
  void setAutoScroll(bool on) { autoScroll_ = on; }
  bool autoScroll() const { return autoScroll_; }
  void clearWindow();  // blanks in the current attribute, cursor home

  // Text written to the console through DOS (the error stream while the
  // screen is taken over): the escape vocabulary is interpreted, the rest
  // written at the cursor over the whole text area, scrolling as needed.
  void writeConsoleText(std::string_view text);

  // --- Rectangles (screen coordinates) ---
  // buffer holds width x height cells of CELL_BYTES, row by row. False for
  // a rectangle outside the screen or a buffer too small.
  bool readRect(const Rect& r, std::span<uint8_t> buffer) const;
  bool writeRect(const Rect& r, std::span<const uint8_t> buffer);
  // Moves the rectangle's lines up or down by lines; blank lines in the
  // current attribute enter. lines >= height blanks the rectangle.
  void scrollRect(const Rect& r, int lines, ScrollDirection direction);

  TextInfo textInfo() const;

  // --- Modes ---
  // PC-9800: 50h (25 lines), 52h (high resolution), 54h/56h; IBM: the video
  // mode. The geometry of the model stays as the profile made it.
  void setTextMode(int mode) { textMode_ = mode; }
  int textMode() const { return textMode_; }
  int videoMode() const { return textMode_ & 0x7F; }  // IBM video mode query
  // PC-9800 BIOS flag byte at 0000:0501; bit 3 set on a high-resolution machine.
  uint8_t biosFlag0501() const;
  bool highResolutionFlag() const { return (biosFlag0501() & 0x08) != 0; }

  // --- PC-9800 key definitions (no effect on the IBM profile) ---
  // Sizes: key 0 KEYDEF_BLOCK bytes, function keys 16, editing keys 6.
  // Returns the size, or -1 for an unknown key number or a short buffer.
  int keyDefinitionSize(int keyNumber) const;
  int readKeyDefinition(int keyNumber, std::span<uint8_t> out) const;
  int writeKeyDefinition(int keyNumber, std::span<const uint8_t> in);
  // What a key sends: the record's string (after the FEh label when it has
  // one), up to its zero byte.
  std::string keySends(int keyNumber) const;
  // The same by PC-9800 scan code: 62h-6Bh, 82h-8Bh, 92h-9Bh, 36h-3Fh, AEh;
  // -1 for a scan code that has no key definition.
  static int keyNumberForScan(uint8_t scan);
  std::optional<std::string> keySendsForScan(uint8_t scan) const;
  uint16_t ctrlKeyMode() const { return ctrlKeyMode_; }
  void setCtrlKeyMode(uint16_t mode) { ctrlKeyMode_ = mode; }
  void resetKeyDefinitions();  // the user's defaults
  // The label line on the last row (PC-9800 only).
  void setLabelLineVisible(bool on);
  bool labelLineVisible() const { return labelLine_; }

  // --- Damage, for the host binding ---
  std::span<const Cell> row(int screenRow) const;
  const Cell& cell(int x, int y) const;  // screen coordinates
  uint64_t rowVersion(int screenRow) const { return rowVersion_[screenRow - 1]; }
  uint64_t cursorVersion() const { return cursorVersion_; }  // position, visibility, shape
  uint64_t version() const { return version_; }              // any change at all
  void requestFullRedraw();
  bool takeFullRedraw();  // true once after each request
  // The rectangle scrolls since the last take, oldest first (the first
  // MAX_SCROLL_RECORDS only: the rest is plain damage).
  static constexpr size_t MAX_SCROLL_RECORDS = 16;
  std::vector<ScrollRecord> takeScrolls();

 private:
  struct Region {
    Rect area;
    bool scroll;
    bool wrap;  // on to the next line at the right edge; otherwise clipped there
  };
  Cell& at(int x, int y) { return cells_[static_cast<size_t>(y - 1) * COLUMNS + (x - 1)]; }
  const Cell& at(int x, int y) const { return cells_[static_cast<size_t>(y - 1) * COLUMNS + (x - 1)]; }
  Cell blank() const { return Cell{0x20, CellKind::single, attribute_}; }
  void touchRow(int y);
  void touchCursor();
  void setCursorRaw(int x, int y);
  void put(int x, int y, Cell c);
  void breakPairsAt(int x, int y);
  void repairRow(int y);
  bool newLine(const Region& region);
  bool ensureRoom(const Region& region, int columns);
  void writeBytes(std::string_view text, const Region& region);
  void putCharacter(const Region& region, uint8_t first, uint8_t second, int columns);
  void fill(const Rect& r, Cell c);
  Rect textArea() const;
  void drawLabelLine();
  // Escape interpreter.
  size_t interpretEscape(std::string_view text);
  void applyCsi(char final, char privateMark, const std::vector<int>& params);
  void applySgr(const std::vector<int>& params);
  void eraseInDisplay(int mode);
  void eraseInLine(int mode);
  std::span<uint8_t> keyRecord(int keyNumber);
  std::span<const uint8_t> keyRecord(int keyNumber) const;

  MachineProfile profile_;
  int rows_;
  std::vector<Cell> cells_;
  std::vector<uint64_t> rowVersion_;
  uint64_t cursorVersion_ = 0;
  uint64_t version_ = 0;
  bool fullRedraw_ = true;
  std::vector<ScrollRecord> scrolls_;
  Rect window_;
  int curX_ = 1, curY_ = 1;
  bool wrapPending_ = false;
  bool cursorVisible_ = true;
  int cursorShape_ = CURSOR_UNDERLINE;
  uint16_t attribute_;
  bool doubleByte_ = true;
  bool autoScroll_ = true;
  int textMode_;
  int savedX_ = 1, savedY_ = 1;  // "\e[s"
  bool labelLine_;
  std::array<uint8_t, KEYDEF_BLOCK> keyBlock_{};
  std::array<uint8_t, 10 * KEYDEF_RECORD> ctrlKeys_{};
  uint16_t ctrlKeyMode_ = 1;
  std::string pendingEscape_;  // an escape sequence split across writes
};

}  // namespace platform
