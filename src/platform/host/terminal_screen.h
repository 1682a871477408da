// Draws the console model on the terminal. It keeps a copy of what the
// terminal shows and writes only the cells that changed since the last
// frame, in as few bytes as it can: the terminal's own line scrolling
// where the model scrolled, the cheapest cursor move (none where the
// cursor already is), one style sequence where the style changes, erase
// and repeat for runs of blanks. Every cell gets both its colours. The
// bytes go into a buffer that the caller writes out in one piece.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/console/console_model.h"
#include "platform/console/glyphs.h"
#include "platform/host/terminal_caps.h"

namespace platform::host {

class TerminalScreen {
 public:
  TerminalScreen(const TerminalCaps& caps, const GlyphTable& glyphs);

  // The terminal's size; a change redraws everything.
  void setSize(int columns, int rows);
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // The terminal lost what it showed (resume, after a child program).
  void invalidate();

  // Appends what brings the terminal up to the model; false when nothing
  // had to be written.
  bool frame(ConsoleModel& model, std::string& out);

  bool tooSmallFor(const ConsoleModel& model) const;

 private:
  struct Cursor {
    int x = 0, y = 0;  // 0: unknown
  };

  void fullRedraw(const ConsoleModel& model, std::string& out);
  void drawRow(const ConsoleModel& model, int y, std::string& out);
  void drawCursor(const ConsoleModel& model, std::string& out);
  void showMessage(const ConsoleModel& model, std::string& out);
  // What a cell erased after the style was set black shows.
  Cell erasedCell() const;

  // Row drawing (terminal_row.cpp).
  bool looksSame(const Cell& a, const Cell& b) const;
  int blankLookOf(uint16_t attribute) const;
  void markChanges(std::span<const Cell> cells, const Cell* shown);
  bool worthRewriting(size_t from, size_t to, int y, std::span<const Cell> cells) const;
  size_t sameGlyphsFrom(size_t i, size_t last, std::span<const Cell> cells) const;
  bool writeRepeated(size_t i, size_t count, size_t last, int y, std::span<const Cell> cells, std::string& out);
  void writeGlyph(const Glyph& g, const TerminalStyle& style, int y, std::string& out);
  void moveTo(int y, int x, std::string& out);
  void appendCheapestMove(std::string& out, Cursor from, int y, int x) const;
  int moveCost(Cursor from, int y, int x) const;
  void setStyle(const TerminalStyle& s, std::string& out);
  void setBlankStyle(const TerminalStyle& s, std::string& out);
  TerminalStyle styleOfCell(const Cell& c) const;
  bool skipsLastCell(int y, const Glyph& g) const;

  // The terminal's own scrolling (terminal_scroll.cpp).
  void scrollLikeModel(const ConsoleModel& model, const std::vector<ScrollRecord>& scrolls, std::string& out);
  std::optional<ScrollRecord> bestBand(const ConsoleModel& model, const ScrollRecord& s, const Cell& entering) const;
  int bytesSaved(const ConsoleModel& model, const ScrollRecord& s, const Cell& entering) const;
  bool emitRegionScroll(const ScrollRecord& s, std::string& out);
  bool emitLineScroll(const ScrollRecord& s, std::string& out);
  void shiftShown(const ScrollRecord& s, const Cell& entering);
  void prepareBlankLines(std::string& out);

  const TerminalCaps& caps_;
  const GlyphTable& glyphs_;
  int columns_ = 80, rows_ = 25;
  bool invalid_ = true;
  bool messageShown_ = false;
  MachineProfile profile_;
  // What the terminal shows, model-sized; cells it erased in colours we
  // did not set never match a model cell.
  std::vector<Cell> shown_;
  std::vector<uint64_t> drawnVersion_;  // row versions drawn
  uint64_t drawnModelVersion_ = 0;
  // The terminal's state as we left it.
  TerminalStyle style_;
  bool styleKnown_ = false;
  Cursor cursor_;
  int cursorVisible_ = -1;  // -1 unknown
  int cursorShape_ = -1;
  // Row drawing scratch.
  std::vector<Glyph> rowGlyphs_;
  std::vector<char> changed_;
  // By attribute, for the profile drawn.
  mutable std::array<TerminalStyle, 1024> styleCache_;
  mutable std::array<bool, 1024> styleCached_{};
  static constexpr int8_t NO_LOOK = -100;
  mutable std::array<int8_t, 1024> blankLooks_;
};

// What the terminal shows in cells it blanked in colours of its own.
constexpr Cell UNKNOWN_CELL{0x00, static_cast<CellKind>(0x7F), 0xFFFF};
// A blank in attribute 0: black on every profile.
constexpr Cell BLACK_BLANK{0x20, CellKind::single, 0};

}  // namespace platform::host
