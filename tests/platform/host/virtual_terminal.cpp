/*
 * Plays a byte stream onto a grid of cells, as a terminal would. feed cuts the stream into escape
 * sequences and characters and keeps an unfinished tail for its next call; csi and escape move the
 * cursor, erase, scroll or set the pen, while put draws glyphs. Text and erasing share the pen, so
 * colours must arrive before what they paint. Coordinates are 1-based, and both newLine and the
 * scroll sequences move rows through scrollRows within the current region.
 */
#include "virtual_terminal.h"

#include <algorithm>
#include <cstdlib>

#include "support/terminal_width.h"

namespace zztest {

// The scroll region starts as the whole screen, and the cells start with background -1, so
// cellsInDefaultColours finds the ones nothing has painted.
VirtualTerminal::VirtualTerminal(int columns, int rows, platform::AmbiguousWidth ambiguous, bool eatNewlineGlitch)
    : columns_(columns), rows_(rows), ambiguous_(ambiguous), xenl_(eatNewlineGlitch), bottom_(rows),
      grid_(static_cast<size_t>(columns) * rows) {}

// Only the pen's background carries over; foreground, bold, blink and reverse return to their
// defaults.
VtCell VirtualTerminal::blank() const {
  VtCell b;
  if (bce_) b.background = pen_.background;
  return b;
}

void VirtualTerminal::scrollRows(int top, int bottom, int n) {
  if (top > bottom) return;
  const int height = bottom - top + 1;
  // A shift by the full height already blanks every row, so larger counts are cut to it.
  n = std::clamp(n, -height, height);
  // The copy lets rows be overwritten in one order for both directions. With rows 2-5 and n = 1,
  // row 2 takes row 3 and row 5, whose source would be 6, becomes blank.
  std::vector<VtCell> moved(grid_.begin() + static_cast<long>((top - 1) * columns_),
                            grid_.begin() + static_cast<long>(bottom * columns_));
  for (int y = top; y <= bottom; ++y) {
    const int from = y + n;
    for (int x = 1; x <= columns_; ++x)
      at(x, y) = from >= top && from <= bottom ? moved[static_cast<size_t>((from - top) * columns_ + x - 1)] : blank();
  }
}

std::string VirtualTerminal::row(int y) const {
  std::string s;
  for (int x = 1; x <= columns_; ++x) s += cell(x, y).text;
  return s;
}

std::set<int> VirtualTerminal::takeRowsWritten() {
  std::set<int> r;
  r.swap(rowsWritten_);
  return r;
}

std::string VirtualTerminal::cellsInDefaultColours(int columns, int rows) const {
  std::string found;
  int count = 0;
  for (int y = 1; y <= rows; ++y)
    for (int x = 1; x <= columns; ++x) {
      const VtCell& c = cell(x, y);
      const bool glyph = !c.text.empty() && c.text != " ";
      // A space needs no text colour, since nothing of it shows; its background must still be set.
      if (c.background >= 0 && (!glyph || c.foreground >= 0)) continue;
      if (count++ < 10) found += std::to_string(x) + "," + std::to_string(y) + " ";
    }
  return found;
}

void VirtualTerminal::newLine(bool byText) {
  if (y_ == bottom_) {
    // Text running off the bottom is what the counter catches; a line
    // feed sent there means to scroll.
    if (byText) ++scrolls_;
    scrollRows(top_, bottom_, 1);
    return;
  }
  // Below the region the cursor still moves down, but stops at the last row without scrolling. The
  // column is left to the caller.
  if (y_ < rows_) ++y_;
}

void VirtualTerminal::put(char32_t cp) {
  if (cp == '\r') {
    x_ = 1;
    pendingWrap_ = false;
    return;
  }
  if (cp == '\n') {
    newLine();
    return;
  }
  if (cp < 0x20) return;
  const std::string text = platform::utf8Encode(cp);
  lastGlyph_ = text;
  const int width = zztest::terminalWidth(text, ambiguous_);
  // A wide glyph does not fit in the last column alone: at column 80 of 80 it would end at 81, so
  // it wraps, or with wrapping off moves back to column 79.
  if (pendingWrap_ || x_ + width - 1 > columns_) {
    if (!autoWrap_) {
      x_ = columns_ - width + 1;
    } else {
      ++wraps_;
      x_ = 1;
      newLine(true);
    }
    pendingWrap_ = false;
  }
  // Writing over half of a wide glyph blanks its other half.
  if (at(x_, y_).text.empty() && x_ > 1) at(x_ - 1, y_).text = " ";
  const int end = x_ + width;  // the first column after the new glyph
  // An empty cell here is the right half of a wide glyph whose left half is being overwritten.
  if (end <= columns_ && at(end, y_).text.empty()) at(end, y_).text = " ";
  VtCell c = pen_;
  c.text = text;
  at(x_, y_) = c;
  if (width == 2) {
    VtCell right = pen_;
    right.text = "";
    at(x_ + 1, y_) = right;
  }
  // Only text is recorded, not erasing or scrolling, so a test can tell moved rows from redrawn
  // ones.
  rowsWritten_.insert(y_);
  x_ += width;
  // With the glitch the cursor rests on the last column and the wrap waits for the next glyph, so
  // filling the bottom right cell scrolls nothing by itself. Without it the wrap happens at once.
  if (x_ > columns_) {
    x_ = columns_;
    if (xenl_) {
      pendingWrap_ = autoWrap_;
    } else if (autoWrap_) {
      ++wraps_;
      x_ = 1;
      newLine(true);
    }
  }
}

// The range runs in reading order: the first row from fromX, the last up to toX, the rows between
// in full. The cursor stays put.
void VirtualTerminal::clear(int fromX, int fromY, int toX, int toY) {
  for (int y = fromY; y <= toY; ++y)
    for (int x = (y == fromY ? fromX : 1); x <= (y == toY ? toX : columns_); ++x) at(x, y) = blank();
}

// The two-character escapes: index, reverse index, charset and keypad modes.
void VirtualTerminal::escape(char kind) {
  if (kind == 'D') {
    newLine();
  } else if (kind == 'M') {
    if (y_ == top_) scrollRows(top_, bottom_, -1);
    else if (y_ > 1) --y_;
  }
}

void VirtualTerminal::sgr(const std::vector<int>& p) {
  if (p.empty()) {
    pen_ = VtCell{};
    return;
  }
  for (size_t i = 0; i < p.size(); ++i) {
    const int v = p[i];
    if (v == 0) pen_ = VtCell{};
    else if (v == 1) pen_.bold = true;
    else if (v == 5) pen_.blink = true;
    else if (v == 7) pen_.reverse = true;
    else if (v == 22) pen_.bold = false;
    else if (v == 25) pen_.blink = false;
    else if (v == 27) pen_.reverse = false;
    else if (v >= 30 && v <= 37) pen_.foreground = v - 30;
    else if (v >= 90 && v <= 97) pen_.foreground = v - 90 + 8;
    else if (v >= 40 && v <= 47) pen_.background = v - 40;
    else if (v >= 100 && v <= 107) pen_.background = v - 100 + 8;
    else if (v == 39) pen_.foreground = -1;
    else if (v == 49) pen_.background = -1;
    else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? pen_.foreground : pen_.background) = p[i + 2];
      // Skips the 5 and the colour number, which would otherwise be read as attributes of their
      // own, the 5 as blink.
      i += 2;
    }
  }
}

void VirtualTerminal::csi(char privateMark, const std::string& params, char final) {
  std::vector<int> p;
  std::string cur;
  // The added semicolon flushes the last parameter. An omitted one becomes -1, so ";5" gives -1
  // and 5, and arg replaces -1 or 0 with the default.
  for (char ch : params + ";") {
    if (ch == ';') {
      p.push_back(cur.empty() ? -1 : std::atoi(cur.c_str()));
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (params.empty()) p.clear();
  auto arg = [&](size_t i, int dflt) { return i < p.size() && p[i] > 0 ? p[i] : dflt; };
  if (privateMark == '?') {
    for (int v : p) {
      if (v == 25) cursorVisible_ = final == 'h';
      if (v == 7) autoWrap_ = final == 'h';
    }
    return;
  }
  if (privateMark == '>') return;  // modifyOtherKeys and the like
  // Every cursor motion ends a pending wrap.
  if (final != 'm' && final != 'b' && final != 'q') pendingWrap_ = false;
  switch (final) {
    case 'H':
      y_ = std::min(arg(0, 1), rows_);
      x_ = std::min(arg(1, 1), columns_);
      break;
    case 'G': x_ = std::min(arg(0, 1), columns_); break;
    case 'C': x_ = std::min(x_ + arg(0, 1), columns_); break;
    case 'r':
      top_ = std::clamp(arg(0, 1), 1, rows_);
      bottom_ = std::clamp(arg(1, rows_), 1, rows_);
      // A region of fewer than two rows falls back to the whole screen.
      if (top_ >= bottom_) top_ = 1, bottom_ = rows_;
      x_ = y_ = 1;
      break;
    case 'S': scrollRows(top_, bottom_, arg(0, 1)); break;
    case 'T': scrollRows(top_, bottom_, -arg(0, 1)); break;
    case 'L':
      // Lines inserted at the cursor push the rest of the region down.
      if (y_ >= top_ && y_ <= bottom_) scrollRows(y_, bottom_, -arg(0, 1));
      x_ = 1;
      break;
    case 'M':
      if (y_ >= top_ && y_ <= bottom_) scrollRows(y_, bottom_, arg(0, 1));
      x_ = 1;
      break;
    // The count stops at the row's end: 5 cells from column 78 of 80 clear 78-80.
    case 'X': clear(x_, y_, std::min(columns_, x_ + arg(0, 1) - 1), y_); break;
    case 'b': {
      // Copied because put assigns lastGlyph_; going through put makes repeats wrap and count like
      // typed text.
      const std::string glyph = lastGlyph_;
      for (int i = 0; i < arg(0, 1); ++i) {
        size_t k = 0;
        put(platform::utf8Next(glyph, k));
      }
      return;
    }
    case 'J':
      if (arg(0, 0) == 2) clear(1, 1, columns_, rows_);
      else if (p.empty() || p[0] <= 0) clear(x_, y_, columns_, rows_);
      break;
    case 'K': clear(x_, y_, columns_, y_); break;
    case 'm':
      // An omitted parameter means 0, a reset, which sgr would not recognise as -1.
      for (int& v : p)
        if (v < 0) v = 0;
      sgr(p);
      break;
    case 'q': cursorShape_ = arg(0, 0); break;
    default: break;
  }
}

void VirtualTerminal::feed(std::string_view bytes) {
  std::string data = pending_ + std::string(bytes);
  pending_.clear();
  size_t i = 0;
  while (i < data.size()) {
    const auto b = static_cast<unsigned char>(data[i]);
    if (b == 0x1B) {
      // Leaving the loop with i still on the ESC keeps the whole sequence for the next call.
      if (i + 1 >= data.size()) break;
      const char kind = data[i + 1];
      if (kind == '[') {
        size_t j = i + 2;
        char mark = 0;
        if (j < data.size() && (data[j] == '?' || data[j] == '>')) mark = data[j++];
        const size_t start = j;
        while (j < data.size() && ((data[j] >= '0' && data[j] <= '9') || data[j] == ';' || data[j] == ' ')) ++j;
        if (j >= data.size()) break;
        std::string params = data.substr(start, j - start);
        // The space before the final byte, as in "2 q", is not part of the number.
        if (!params.empty() && params.back() == ' ') params.pop_back();
        csi(mark, params, data[j]);
        i = j + 1;
      } else if (kind == '(' || kind == ')') {
        i += 3;
      } else {
        escape(kind);
        i += 2;  // ESC = , ESC > and the like
      }
      continue;
    }
    const int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A character split between calls waits: E2 alone needs two more bytes.
    if (i + more >= data.size() && more > 0) break;
    size_t at = i;
    const char32_t cp = platform::utf8Next(data, at);  // what is not UTF-8 is UTF8_INVALID
    put(cp);
    i += static_cast<size_t>(more) + 1;
  }
  pending_ = data.substr(i);
}

}  // namespace zztest
