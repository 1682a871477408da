// The console's text VRAM: window, cursor, output, rectangles, scrolling.
#include "platform/console/console_model.h"

#include <algorithm>

#include "platform/memory/byte_order.h"
#include "platform/text/sjis.h"

namespace platform {

namespace {

constexpr uint16_t PC98_WHITE = 0x0F;  // colour 15, no style bits
constexpr uint16_t IBM_GREY = 0x07;

// A PC-9800 line character that takes one column: 86h with 40h-9Eh.
bool isNarrowPair(const MachineProfile& p, uint8_t first, uint8_t second) {
  return p.isPc98() && first == 0x86 && second >= 0x40 && second <= 0x9E;
}

// A rectangle of at least one cell, inside columns 1-80 and rows 1-lastRow.
bool fits(const Rect& r, int lastRow) {
  return r.left >= 1 && r.top >= 1 && r.right <= ConsoleModel::COLUMNS && r.bottom <= lastRow && r.left <= r.right &&
         r.top <= r.bottom;
}

// Expects a rectangle that fits() accepted, so that width and height are positive. A full 80 x 25
// screen takes 8000 bytes.
size_t rectBytes(const Rect& r) { return static_cast<size_t>(r.width()) * r.height() * CELL_BYTES; }

}  // namespace

// On the PC-9800 reverse video is reported as a flag and the colours stay unswapped: 20Fh gives
// foreground 15, background 0, reverse. On the IBM profile 2F0h gives foreground 0, background 15
// and no reverse flag, so that a reader does not swap the colours twice.
CellAppearance appearanceOf(const MachineProfile& profile, uint16_t attribute) {
  CellAppearance a;
  a.foreground = attribute & 0x0F;
  a.blink = (attribute & 0x100) != 0;
  if (profile.isPc98()) {
    a.background = 0;
    a.reverse = (attribute & 0x200) != 0;
  } else {
    // The IBM attribute already carries the swapped colours.
    a.background = (attribute >> 4) & 0x0F;
  }
  return a;
}

ConsoleModel::ConsoleModel(const MachineProfile& profile)
    : profile_(profile), rows_(profile.isHighResolution() ? 31 : 25), cells_(static_cast<size_t>(rows_) * COLUMNS),
      changes_(rows_), attribute_(profile.isPc98() ? PC98_WHITE : IBM_GREY),
      textMode_(profile.isIbm()              ? 0x03
                : profile.isHighResolution() ? 0x52
                                             : 0x50) {
  std::fill(cells_.begin(), cells_.end(), blank());
  window_ = textArea();
  keys_.reset();
}

int ConsoleModel::textRows() const { return keys_.labelLineVisible() ? rows_ - 1 : rows_; }

Rect ConsoleModel::textArea() const { return Rect{1, 1, COLUMNS, textRows()}; }

uint16_t ConsoleModel::defaultAttribute() const { return profile_.isPc98() ? PC98_WHITE : IBM_GREY; }

std::span<const Cell> ConsoleModel::row(int screenRow) const {
  // A view of the live cells, not a copy. screenRow must lie in 1 to rows(); it is not checked.
  return std::span<const Cell>(cells_).subspan(static_cast<size_t>(screenRow - 1) * COLUMNS, COLUMNS);
}

// --- window and cursor ------------------------------------------------------------

void ConsoleModel::setWindow(int left, int top, int right, int bottom) {
  Rect r{left, top, right, bottom};
  // Checked against the text rows, so a window that reaches into a visible label line is ignored,
  // not shortened.
  if (!fits(r, textRows())) return;
  window_ = r;
  setCursorRaw(left, top);
}

void ConsoleModel::moveCursor(int x, int y) {
  if (x < 1 || y < 1 || x > window_.width() || y > window_.height()) return;
  setCursorRaw(window_.left + x - 1, window_.top + y - 1);
}

// Can fall outside the window, since escape sequences move the cursor over the whole text area:
// column 1 with a window starting at 10 gives -8.
int ConsoleModel::cursorX() const { return curX_ - window_.left + 1; }
int ConsoleModel::cursorY() const { return curY_ - window_.top + 1; }

// The pending wrap is dropped before the early return, so a move to the cell the cursor is already
// on still cancels it. Code that wants a wrap pending must set it after this call. Positions are
// not checked here; callers pass them in range.
void ConsoleModel::setCursorRaw(int x, int y) {
  wrapPending_ = false;
  if (x == curX_ && y == curY_) return;
  curX_ = x;
  curY_ = y;
  touchCursor();
}

void ConsoleModel::setCursorVisible(bool on) {
  if (on == cursorVisible_) return;
  cursorVisible_ = on;
  touchCursor();
}

void ConsoleModel::setCursorShape(int type) {
  if (type == cursorShape_) return;
  cursorShape_ = type;
  touchCursor();
}

TextInfo ConsoleModel::textInfo() const {
  TextInfo t;
  t.winLeft = window_.left;
  t.winTop = window_.top;
  t.winRight = window_.right;
  t.winBottom = window_.bottom;
  t.attribute = attribute_;
  t.textMode = textMode_;
  t.screenHeight = textRows();
  t.screenWidth = COLUMNS;
  t.cursorX = cursorX();
  t.cursorY = cursorY();
  return t;
}

uint8_t ConsoleModel::biosFlag0501() const { return profile_.isHighResolution() ? 0x08 : 0x00; }

// --- cells ------------------------------------------------------------------------

// Overwriting one half of a double-byte character blanks the other half,
// so that every lead cell is followed by its trail cell.
void ConsoleModel::breakPairsAt(int x, int y) {
  // Changes only the neighbour, which keeps its own attribute. The cell at x itself is left for
  // the caller to overwrite, and marking the row as changed is the caller's task too.
  Cell& c = at(x, y);
  if (c.kind == CellKind::lead && x < COLUMNS) {
    Cell& n = at(x + 1, y);
    if (n.kind == CellKind::trail) n = Cell{0x20, CellKind::single, n.attribute};
  } else if (c.kind == CellKind::trail && x > 1) {
    Cell& p = at(x - 1, y);
    if (p.kind == CellKind::lead) p = Cell{0x20, CellKind::single, p.attribute};
  }
}

void ConsoleModel::put(int x, int y, Cell c) {
  breakPairsAt(x, y);
  at(x, y) = c;
  touchRow(y);
}

// Cells copied in as blocks may leave half characters at the block's edges.
void ConsoleModel::repairRow(int y) {
  for (int x = 1; x <= COLUMNS; ++x) {
    Cell& c = at(x, y);
    if (c.kind == CellKind::lead) {
      if (x < COLUMNS && at(x + 1, y).kind == CellKind::trail) {
        // Steps over the trail of an intact pair, so a trail the loop does meet has lost its lead.
        ++x;
        continue;
      }
      c = Cell{0x20, CellKind::single, c.attribute};
    } else if (c.kind == CellKind::trail) {
      c = Cell{0x20, CellKind::single, c.attribute};
    }
  }
}

void ConsoleModel::fill(const Rect& r, Cell c) {
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) at(x, y) = c;
    // The cells were overwritten without breaking pairs, so a character cut by the rectangle's
    // edge is mended here. Filling columns 10-20 over a pair at 9-10 turns column 9 into a blank.
    repairRow(y);
    touchRow(y);
  }
}

void ConsoleModel::clearWindow() {
  fill(window_, blank());
  setCursorRaw(window_.left, window_.top);
}

// --- output -------------------------------------------------------------------------

void ConsoleModel::writeText(std::string_view text) {
  // The cut is needed here because writeBytes skips zero bytes and goes on.
  size_t end = text.find('\0');
  if (end != std::string_view::npos) text = text.substr(0, end);
  writeBytes(text, Region{window_, autoScroll_, false});
}

// Moves to the first column of the next line, scrolling when allowed.
// False when the cursor is on the region's last line and may not scroll.
bool ConsoleModel::newLine(const Region& region) {
  if (curY_ < region.area.bottom) {
    setCursorRaw(region.area.left, curY_ + 1);
    return true;
  }
  if (!region.scroll) return false;
  // The cursor keeps its row, the region's last, which the scroll has just blanked in the current
  // attribute.
  scrollRect(region.area, 1, ScrollDirection::up);
  setCursorRaw(region.area.left, curY_);
  return true;
}

// Makes room for a character of the given width at the cursor.
bool ConsoleModel::ensureRoom(const Region& region, int columns) {
  // The last character filled the last column and the move to the next line was put off until now,
  // so text that ends exactly at the edge does not scroll. In a clipped region the flag stays set
  // and further characters are dropped.
  if (wrapPending_) {
    if (!region.wrap || !newLine(region)) return false;
  }
  if (columns == 2 && curX_ == region.area.right) {
    // Its left half shows as a blank; clipped, the rest of the line is dropped.
    put(curX_, curY_, blank());
    if (!region.wrap) {
      wrapPending_ = true;
      return false;
    }
    // A region one column wide can't hold a pair on any line; going on would write the trail
    // outside it.
    if (region.area.left == region.area.right) return false;
    if (!newLine(region)) {
      wrapPending_ = true;
      return false;
    }
  }
  return true;
}

void ConsoleModel::putCharacter(const Region& region, uint8_t first, uint8_t second, int columns) {
  if (!ensureRoom(region, columns)) return;
  if (columns == 2) {
    // Break the old pairs under both halves first: breaking them after the
    // lead is written would blank the new lead over an old trail.
    breakPairsAt(curX_, curY_);
    breakPairsAt(curX_ + 1, curY_);
    at(curX_, curY_) = Cell{first, CellKind::lead, attribute_};
    at(curX_ + 1, curY_) = Cell{second, CellKind::trail, attribute_};
    touchRow(curY_);
  } else if (first == 0x86 && second != 0) {
    // Only the second byte is kept; the narrow kind stands for the 86h before it.
    put(curX_, curY_, Cell{second, CellKind::narrow, attribute_});
  } else {
    put(curX_, curY_, Cell{first, CellKind::single, attribute_});
  }
  int next = curX_ + columns;
  if (next > region.area.right) {
    // The cursor rests on the last column with the wrap pending. The flag comes second because
    // setCursorRaw clears it. With the right edge at 80, a pair written at 79 gives next = 81 and
    // ends here.
    setCursorRaw(region.area.right, curY_);
    wrapPending_ = true;
  } else {
    setCursorRaw(next, curY_);
  }
}

// Writes text into the region from its top-left cell in the attribute
// given, and leaves the cursor and the output state as they were.
void ConsoleModel::writeAside(const Region& region, std::string_view text, uint16_t attribute) {
  const int saveX = curX_, saveY = curY_;
  const bool saveWrap = wrapPending_, saveDouble = doubleByte_;
  const uint16_t saveAttribute = attribute_;
  const uint64_t saveCursorVersion = changes_.cursorVersion();
  attribute_ = attribute;
  doubleByte_ = true;
  curX_ = region.area.left;
  curY_ = region.area.top;
  wrapPending_ = false;
  writeBytes(text, region);
  curX_ = saveX;
  curY_ = saveY;
  wrapPending_ = saveWrap;
  doubleByte_ = saveDouble;
  attribute_ = saveAttribute;
  changes_.restoreCursorVersion(saveCursorVersion);
}

// The last row left the text area: the window and the cursor, saved ones
// too, stay inside.
void ConsoleModel::keepInsideTextRows() {
  window_.bottom = std::min(window_.bottom, textRows());
  window_.top = std::min(window_.top, window_.bottom);
  setCursorRaw(curX_, std::min(curY_, textRows()));
  escapes_.clampSavedRow(textRows());
}

void ConsoleModel::writeBytes(std::string_view text, const Region& region) {
  const Rect& a = region.area;
  // The cursor may have been left outside the region by other output; it is pulled to the nearest
  // cell inside before anything is written.
  if (curX_ < a.left || curX_ > a.right || curY_ < a.top || curY_ > a.bottom) {
    setCursorRaw(std::clamp(curX_, a.left, a.right), std::clamp(curY_, a.top, a.bottom));
  }
  for (size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<uint8_t>(text[i]);
    switch (b) {
      case 0x00:
      case 0x07: continue;
      case '\r': setCursorRaw(a.left, curY_); continue;
      case '\n':
        // Cleared here because newLine leaves the flag alone when it may not scroll.
        wrapPending_ = false;
        newLine(region);
        continue;
      case 0x08:
        // The cursor already stands on the last column, so dropping the pending wrap is the whole
        // step back.
        if (wrapPending_) wrapPending_ = false;
        else if (curX_ > a.left) setCursorRaw(curX_ - 1, curY_);
        continue;
      default: break;
    }
    // At the end of the text the partner is 0, which neither pair test accepts: a lead byte whose
    // second half comes in a later call is written as a single character.
    uint8_t next = i + 1 < text.size() ? static_cast<uint8_t>(text[i + 1]) : 0;
    // Tested before the general pair, because 86h is also a Shift-JIS lead byte and would
    // otherwise take two columns.
    if (doubleByte_ && isNarrowPair(profile_, b, next)) {
      putCharacter(region, b, next, 1);
      ++i;
    } else if (doubleByte_ && sjis::isLeadByte(b) && sjis::isTrailByte(next)) {
      putCharacter(region, b, next, 2);
      ++i;
    } else {
      putCharacter(region, b, 0, 1);
    }
  }
}

// --- rectangles -----------------------------------------------------------------------

bool ConsoleModel::readRect(const Rect& r, std::span<uint8_t> buffer) const {
  // Checked against all rows, so the label line can be read too.
  if (!fits(r, rows_) || buffer.size() < rectBytes(r)) return false;
  uint8_t* p = buffer.data();
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x, p += CELL_BYTES) {
      const Cell& c = at(x, y);
      p[0] = c.byte;
      p[1] = static_cast<uint8_t>(c.kind);
      bytes::putLe16(p + 2, c.attribute);
    }
  }
  return true;
}

bool ConsoleModel::writeRect(const Rect& r, std::span<const uint8_t> buffer) {
  if (!fits(r, rows_) || buffer.size() < rectBytes(r)) return false;
  const uint8_t* p = buffer.data();
  for (int y = r.top; y <= r.bottom; ++y) {
    // A rectangle that includes the label line is accepted and returns true, but that row is left
    // alone. The buffer must still be large enough for it.
    if (y > textRows()) break;  // the label line belongs to the console
    for (int x = r.left; x <= r.right; ++x, p += CELL_BYTES) {
      // A kind byte above 3 is no CellKind and is stored as a single character.
      uint8_t kind = p[1] <= static_cast<uint8_t>(CellKind::narrow) ? p[1] : 0;
      at(x, y) = Cell{p[0], static_cast<CellKind>(kind), bytes::le16(p + 2)};
    }
    repairRow(y);
    touchRow(y);
  }
  return true;
}

void ConsoleModel::scrollRect(const Rect& r, int lines, ScrollDirection direction) {
  if (!fits(r, textRows()) || lines <= 0) return;
  int h = r.height();
  int n = std::min(lines, h);
  size_t w = static_cast<size_t>(r.width());
  auto rowStart = [&](int y) { return cells_.begin() + static_cast<ptrdiff_t>(y - 1) * COLUMNS + (r.left - 1); };
  if (direction == ScrollDirection::up) {
    for (int y = r.top; y + n <= r.bottom; ++y) std::copy_n(rowStart(y + n), w, rowStart(y));
    for (int y = r.bottom - n + 1; y <= r.bottom; ++y) std::fill_n(rowStart(y), w, blank());
  } else {
    for (int y = r.bottom; y - n >= r.top; --y) std::copy_n(rowStart(y - n), w, rowStart(y));
    for (int y = r.top; y < r.top + n; ++y) std::fill_n(rowStart(y), w, blank());
  }
  for (int y = r.top; y <= r.bottom; ++y) {
    repairRow(y);
    touchRow(y);
  }
  if (n < h) changes_.noteScroll({r.top, r.bottom, n, direction});
}

}  // namespace platform
