// A small terminal emulator for the drawing tests: it plays back the bytes
// the terminal binding writes (cursor moves, SGR, clears, erase and
// repeat, scroll regions, line insertion and deletion, UTF-8 text) onto a
// grid of columns, so that a test can see what a real terminal would
// show. It can draw East Asian ambiguous glyphs narrow or wide, erase in
// the current background or in its own, and it counts what a careless
// writer would trip over: wraps past the last column and scrolls of the
// whole screen.
#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/glyphs.h"

namespace zztest {

struct VtCell {
  std::string text = " ";                // the glyph starting here; "" for the right half of a wide glyph
  int foreground = -1, background = -1;  // ANSI numbers; -1 the default
  bool reverse = false, blink = false, bold = false;
};

class VirtualTerminal {
 public:
  VirtualTerminal(int columns, int rows, platform::AmbiguousWidth ambiguous = platform::AmbiguousWidth::narrow,
                  bool eatNewlineGlitch = true);

  void feed(std::string_view bytes);
  // Off: erasing and scrolling leave cells in the default colours.
  void setBackColourErase(bool on) { bce_ = on; }

  const VtCell& cell(int x, int y) const { return grid_[static_cast<size_t>(y - 1) * columns_ + (x - 1)]; }
  // Row y as text, the right halves of wide glyphs left out.
  std::string row(int y) const;
  int cursorX() const { return x_; }
  int cursorY() const { return y_; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }
  bool autoWrap() const { return autoWrap_; }
  int scrolls() const { return scrolls_; }  // by text written past the bottom
  int wraps() const { return wraps_; }
  // Rows on which text was written since the last call.
  std::set<int> takeRowsWritten();
  // The cells of columns 1-columns, rows 1-rows left to the terminal's own
  // colours: a background never set, or a glyph without its text colour
  // ("x,y" each, at most ten).
  std::string cellsInDefaultColours(int columns, int rows) const;

 private:
  void put(char32_t cp);
  void csi(char privateMark, const std::string& params, char final);
  void sgr(const std::vector<int>& p);
  void clear(int fromX, int fromY, int toX, int toY);
  void newLine(bool byText = false);
  VtCell& at(int x, int y) { return grid_[static_cast<size_t>(y - 1) * columns_ + (x - 1)]; }
  VtCell blank() const;
  // Rows top-bottom move up (n > 0) or down (n < 0) by n; blanks enter.
  void scrollRows(int top, int bottom, int n);
  void escape(char kind);
  int columns_, rows_;
  platform::AmbiguousWidth ambiguous_;
  bool xenl_;
  bool bce_ = true;
  int top_ = 1, bottom_;         // scroll region
  std::string lastGlyph_ = " ";  // what REP repeats
  std::vector<VtCell> grid_;
  int x_ = 1, y_ = 1;
  bool pendingWrap_ = false;
  bool autoWrap_ = true;
  bool cursorVisible_ = true;
  int cursorShape_ = 0;
  VtCell pen_;
  int scrolls_ = 0, wraps_ = 0;
  std::set<int> rowsWritten_;
  std::string pending_;  // an incomplete sequence or UTF-8 character
};

}  // namespace zztest
