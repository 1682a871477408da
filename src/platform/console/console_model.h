// The console of the emulated machine: a text VRAM of 80 columns with the
// services the system calls (window, cursor, attribute, Shift-JIS output,
// rectangles, scrolling, text mode) and, on the PC-9800, the console's key
// definitions and its function-key label line.
//
// Coordinates are 1-based. "Screen" coordinates count from the top-left
// cell of the screen; "window" coordinates from the top-left cell of the
// current console window.
//
// The model is the screen memory with its cursor. It holds the console's
// other parts, one job each, and callers use the part they need:
// changes() what changed since the host binding last drew (it reads rows
// with row() and redraws those whose version changed), keys() the key
// definitions with the label line they show, escapes() the escape
// interpreter for text written through DOS.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/console/console_changes.h"
#include "platform/console/console_escapes.h"
#include "platform/console/console_keys.h"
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

class ConsoleModel {
 public:
  static constexpr int COLUMNS = 80;

  explicit ConsoleModel(const MachineProfile& profile);
  // The parts keep a reference to the model they belong to.
  ConsoleModel(const ConsoleModel&) = delete;
  ConsoleModel& operator=(const ConsoleModel&) = delete;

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

  // --- Cells, for the host binding ---
  std::span<const Cell> row(int screenRow) const;

  // --- The parts ---
  ConsoleChanges& changes() { return changes_; }
  const ConsoleChanges& changes() const { return changes_; }
  KeyDefinitions& keys() { return keys_; }
  const KeyDefinitions& keys() const { return keys_; }
  EscapeInterpreter& escapes() { return escapes_; }

 private:
  friend class EscapeInterpreter;
  friend class KeyDefinitions;
  struct Region {
    Rect area;
    bool scroll;
    bool wrap;  // on to the next line at the right edge; otherwise clipped there
  };
  Cell& at(int x, int y) { return cells_[static_cast<size_t>(y - 1) * COLUMNS + (x - 1)]; }
  const Cell& at(int x, int y) const { return cells_[static_cast<size_t>(y - 1) * COLUMNS + (x - 1)]; }
  Cell blank() const { return Cell{0x20, CellKind::single, attribute_}; }
  void touchRow(int y) { changes_.touchRow(y); }
  void touchCursor() { changes_.touchCursor(); }
  void setCursorRaw(int x, int y);
  void put(int x, int y, Cell c);
  void breakPairsAt(int x, int y);
  void repairRow(int y);
  bool newLine(const Region& region);
  bool ensureRoom(const Region& region, int columns);
  void writeBytes(std::string_view text, const Region& region);
  void putCharacter(const Region& region, uint8_t first, uint8_t second, int columns);
  void fill(const Rect& r, Cell c);
  void writeAside(const Region& region, std::string_view text, uint16_t attribute);
  void keepInsideTextRows();
  Rect textArea() const;

  MachineProfile profile_;
  int rows_;
  std::vector<Cell> cells_;
  ConsoleChanges changes_;
  Rect window_;
  int curX_ = 1, curY_ = 1;
  bool wrapPending_ = false;
  bool cursorVisible_ = true;
  int cursorShape_ = CURSOR_UNDERLINE;
  uint16_t attribute_;
  bool doubleByte_ = true;
  bool autoScroll_ = true;
  int textMode_;
  KeyDefinitions keys_{*this};
  EscapeInterpreter escapes_{*this};
};

}  // namespace platform
