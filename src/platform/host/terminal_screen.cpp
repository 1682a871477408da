/*
 * Brings the terminal in line with the console model by appending sequences and text to the
 * caller's buffer. frame() chooses between a size message, a full redraw and an update of the
 * changed rows, and places the cursor last. shown_, style_ and cursor_ describe the terminal as it
 * will be once those bytes are written, so the buffer must go out whole and in order.
 */
#include "platform/host/terminal_screen.h"

#include <algorithm>

namespace platform::host {

TerminalScreen::TerminalScreen(const TerminalCaps& caps, const GlyphTable& glyphs) : caps_(caps), glyphs_(glyphs) {
  blankLooks_.fill(NO_LOOK);
}

void TerminalScreen::setSize(int columns, int rows) {
  if (columns == columns_ && rows == rows_) return;
  columns_ = columns;
  rows_ = rows;
  invalidate();
}

void TerminalScreen::invalidate() {
  invalid_ = true;
  messageShown_ = false;
  styleKnown_ = false;
  cursor_ = {};
  // -1 equals neither hidden nor shown, so drawCursor sends the visibility again.
  cursorVisible_ = cursorShape_ = -1;
}

bool TerminalScreen::tooSmallFor(const ConsoleModel& model) const {
  return columns_ < ConsoleModel::COLUMNS || rows_ < model.rows();
}

bool TerminalScreen::frame(ConsoleModel& model, std::string& out) {
  // Only set here, not cleared: a redraw asked for while the terminal is too small waits for
  // fullRedraw.
  if (model.changes().takeFullRedraw()) invalid_ = true;
  if (tooSmallFor(model)) {
    model.changes().takeScrolls();  // drawn whole when it fits again
    if (messageShown_) return false;
    showMessage(model, out);
    return true;
  }
  if (messageShown_) invalidate();
  // A scroll changes rows: nothing changed, nothing scrolled.
  if (!invalid_ && model.changes().version() == drawnModelVersion_) return false;
  // Taken for a full redraw too, which draws the rows where they ended up and has no use for them.
  const std::vector<ScrollRecord> scrolls = model.changes().takeScrolls();

  const size_t start = out.size();
  const bool hideWhileDrawing = cursorVisible_ == 1;
  if (hideWhileDrawing) out += caps_.hideCursor;
  const size_t body = out.size();
  if (invalid_) {
    fullRedraw(model, out);
  } else {
    // Scrolling comes first: it shifts shown_, and drawRow then mends only what differs from the
    // shifted copy.
    scrollLikeModel(model, scrolls, out);
    for (int y = 1; y <= model.rows(); ++y) {
      if (model.changes().rowVersion(y) != drawnVersion_[y - 1]) drawRow(model, y, out);
    }
  }
  const bool drew = out.size() != body;
  // Only the hide sequence was added: it is taken back, and cursorVisible_ rightly stays 1.
  if (!drew && hideWhileDrawing) out.resize(start);
  if (drew && hideWhileDrawing) cursorVisible_ = 0;
  drawCursor(model, out);
  drawnModelVersion_ = model.changes().version();
  return out.size() != start;
}

void TerminalScreen::fullRedraw(const ConsoleModel& model, std::string& out) {
  // Both caches hold looks worked out for one profile, so another kind empties them before any
  // style is asked for.
  if (profile_.kind != model.profile().kind) {
    blankLooks_.fill(NO_LOOK);
    styleCached_.fill(false);
  }
  profile_ = model.profile();
  drawnVersion_.assign(static_cast<size_t>(model.rows()), 0);
  out += caps_.resetStyle;
  styleKnown_ = false;
  // Cleared in black where the terminal erases in the current colours;
  // elsewhere the blanks are written one by one.
  setStyle(styleOfCell(BLACK_BLANK), out);
  out += caps_.clear;
  cursor_ = {1, 1};
  shown_.assign(static_cast<size_t>(model.rows()) * ConsoleModel::COLUMNS, erasedCell());
  invalid_ = false;
  for (int y = 1; y <= model.rows(); ++y) drawRow(model, y, out);
}

// UNKNOWN_CELL matches no model cell, which makes drawRow write the blanks as well.
Cell TerminalScreen::erasedCell() const { return caps_.erasesInSetBackground() ? BLACK_BLANK : UNKNOWN_CELL; }

TerminalStyle TerminalScreen::styleOfCell(const Cell& c) const {
  // Only the low ten bits make up the look (colours, blink, reverse).
  const size_t key = c.attribute & 0x3FF;
  if (!styleCached_[key]) {
    styleCache_[key] = caps_.styleOf(appearanceOf(profile_, c.attribute));
    styleCached_[key] = true;
  }
  return styleCache_[key];
}

void TerminalScreen::setStyle(const TerminalStyle& s, std::string& out) {
  if (styleKnown_ && s == style_) return;
  caps_.appendStyle(out, styleKnown_ ? &style_ : nullptr, s);
  style_ = s;
  styleKnown_ = true;
}

void TerminalScreen::drawCursor(const ConsoleModel& model, std::string& out) {
  if (!model.cursorVisible()) {
    if (cursorVisible_ != 0) out += caps_.hideCursor;
    cursorVisible_ = 0;
    return;
  }
  if (model.cursorShape() != cursorShape_) {
    caps_.appendCursorShape(out, model.cursorShape());
    cursorShape_ = model.cursorShape();
  }
  // Moved before it is shown, so the cursor does not appear at its old place.
  moveTo(model.cursorScreenY(), model.cursorScreenX(), out);
  if (cursorVisible_ != 1) out += caps_.showCursor;
  cursorVisible_ = 1;
}

void TerminalScreen::showMessage(const ConsoleModel& model, std::string& out) {
  const std::string text = "The terminal is too small: ZIVIZUZ needs " + std::to_string(ConsoleModel::COLUMNS) + "x" +
                           std::to_string(model.rows()) + ", this one is " + std::to_string(columns_) + "x" +
                           std::to_string(rows_) + ". Please enlarge it.";
  out += caps_.resetStyle;
  out += caps_.clear;
  out += caps_.hideCursor;
  styleKnown_ = false;
  cursorVisible_ = 0;
  // Word-wrapped to the width there is.
  const int width = std::max(columns_, 1);
  int row = 1;
  size_t pos = 0;
  while (pos < text.size() && row <= rows_) {
    size_t end = std::min(text.size(), pos + static_cast<size_t>(width));
    if (end < text.size()) {
      // The search includes the position just past the line: at 19 columns "The terminal is too"
      // fills the first line exactly. A word longer than the width is cut.
      const size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > pos) end = blank;
    }
    caps_.appendMove(out, row++, 1);
    out.append(text, pos, end - pos);
    pos = end;
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
  cursor_ = {};
  messageShown_ = true;
  // The message overwrote the cells, so the next frame that fits must start from a clear screen.
  invalid_ = true;
}

}  // namespace platform::host
