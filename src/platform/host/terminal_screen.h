// Draws the console model on the terminal. It keeps a copy of what the
// terminal shows and writes only the cells that changed since the last
// frame, in as few bytes as it can: one cursor move per changed stretch of
// a row, a style sequence only where the style changes. The bytes go into
// a buffer that the caller writes out in one piece.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_model.h"
#include "platform/glyphs.h"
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
  void fullRedraw(const ConsoleModel& model, std::string& out);
  void drawRow(const ConsoleModel& model, int y, std::string& out);
  void drawGlyphs(int y, int first, int last, std::span<const Cell> cells, std::string& out);
  void drawCursor(const ConsoleModel& model, bool moved, std::string& out);
  void showMessage(const ConsoleModel& model, std::string& out);
  void setStyle(const CellAppearance& a, std::string& out);
  bool skipsLastCell(int y, const Glyph& g) const;

  const TerminalCaps& caps_;
  const GlyphTable& glyphs_;
  int columns_ = 80, rows_ = 25;
  bool invalid_ = true;
  bool messageShown_ = false;
  MachineProfile profile_;
  std::vector<Cell> shown_;            // what the terminal shows, model-sized
  std::vector<uint64_t> drawnVersion_;  // row versions drawn
  uint64_t drawnModelVersion_ = 0;
  uint64_t drawnCursorVersion_ = 0;
  // The terminal's state as we left it; -1 unknown.
  int style_ = -1;
  int cursorVisible_ = -1;
  int cursorShape_ = -1;
  std::vector<Glyph> rowGlyphs_;
  std::array<std::string, 1024> styleCache_;
};

}  // namespace platform::host
