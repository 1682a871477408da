#include "platform/host/terminal_screen.h"

#include <algorithm>

namespace platform::host {

namespace {

// What a freshly cleared terminal shows in every cell.
constexpr Cell CLEARED{0x20, CellKind::single, 0};

// Unchanged columns worth skipping with a cursor move instead of rewriting.
constexpr int SKIP_AT_LEAST = 8;

int styleKey(const CellAppearance& a) {
  return (a.foreground & 0x0F) | (a.background & 0x0F) << 4 | (a.blink ? 0x100 : 0) | (a.reverse ? 0x200 : 0);
}

bool blankLooking(const CellAppearance& a) { return a.background == 0 && !a.reverse; }

// Whether the terminal would show the two cells the same.
bool looksSame(const MachineProfile& p, const Cell& a, const Cell& b) {
  if (a.byte != b.byte || a.kind != b.kind) return false;
  if (a.attribute == b.attribute) return true;
  // Blanks look alike in every style without background or reverse.
  return a.byte == 0x20 && a.kind == CellKind::single && blankLooking(appearanceOf(p, a.attribute)) &&
         blankLooking(appearanceOf(p, b.attribute));
}

}  // namespace

TerminalScreen::TerminalScreen(const TerminalCaps& caps, const GlyphTable& glyphs)
    : caps_(caps), glyphs_(glyphs) {}

void TerminalScreen::setSize(int columns, int rows) {
  if (columns == columns_ && rows == rows_) return;
  columns_ = columns;
  rows_ = rows;
  invalidate();
}

void TerminalScreen::invalidate() {
  invalid_ = true;
  messageShown_ = false;
  style_ = cursorVisible_ = cursorShape_ = -1;
}

bool TerminalScreen::tooSmallFor(const ConsoleModel& model) const {
  return columns_ < ConsoleModel::COLUMNS || rows_ < model.rows();
}

bool TerminalScreen::frame(ConsoleModel& model, std::string& out) {
  if (model.takeFullRedraw()) invalid_ = true;
  if (tooSmallFor(model)) {
    if (messageShown_) return false;
    showMessage(model, out);
    return true;
  }
  if (messageShown_) invalidate();
  if (!invalid_ && model.version() == drawnModelVersion_) return false;

  const size_t start = out.size();
  const bool hideWhileDrawing = cursorVisible_ == 1;
  if (hideWhileDrawing) out += caps_.hideCursor;
  const size_t body = out.size();
  if (invalid_) {
    fullRedraw(model, out);
  } else {
    for (int y = 1; y <= model.rows(); ++y) {
      if (model.rowVersion(y) != drawnVersion_[y - 1]) drawRow(model, y, out);
    }
  }
  const bool drew = out.size() != body;
  if (!drew && hideWhileDrawing) out.resize(start);
  if (drew && hideWhileDrawing) cursorVisible_ = 0;
  drawCursor(model, drew, out);
  drawnModelVersion_ = model.version();
  drawnCursorVersion_ = model.cursorVersion();
  return out.size() != start;
}

void TerminalScreen::fullRedraw(const ConsoleModel& model, std::string& out) {
  profile_ = model.profile();
  shown_.assign(static_cast<size_t>(model.rows()) * ConsoleModel::COLUMNS, CLEARED);
  drawnVersion_.assign(static_cast<size_t>(model.rows()), 0);
  out += caps_.resetStyle;
  out += caps_.clear;
  style_ = -1;
  invalid_ = false;
  for (int y = 1; y <= model.rows(); ++y) drawRow(model, y, out);
}

void TerminalScreen::drawRow(const ConsoleModel& model, int y, std::string& out) {
  drawnVersion_[y - 1] = model.rowVersion(y);
  const std::span<const Cell> cells = model.row(y);
  Cell* shown = &shown_[static_cast<size_t>(y - 1) * ConsoleModel::COLUMNS];
  int first = -1, last = -1;
  for (int i = 0; i < ConsoleModel::COLUMNS; ++i) {
    if (looksSame(profile_, cells[i], shown[i])) continue;
    if (first < 0) first = i;
    last = i;
  }
  if (first < 0) return;
  drawGlyphs(y, first + 1, last + 1, cells, out);
  // Only what was written is known to be shown.
  std::copy(cells.begin(), cells.end(), shown);
}

bool TerminalScreen::skipsLastCell(int y, const Glyph& g) const {
  // A terminal that scrolls when its bottom-right cell is written, and
  // that cannot be told not to, never gets that cell.
  return y == rows_ && g.column + g.columns - 1 == columns_ && caps_.autoMargin && !caps_.eatNewlineGlitch &&
         caps_.noWrap.empty();
}

void TerminalScreen::drawGlyphs(int y, int first, int last, std::span<const Cell> cells, std::string& out) {
  glyphs_.rowGlyphs(cells, rowGlyphs_);
  const Cell* shown = &shown_[static_cast<size_t>(y - 1) * ConsoleModel::COLUMNS];
  auto changed = [&](const Glyph& g) {
    for (int c = g.column; c < g.column + g.columns; ++c)
      if (!looksSame(profile_, cells[c - 1], shown[c - 1])) return true;
    return false;
  };
  bool needMove = true;
  for (size_t i = 0; i < rowGlyphs_.size(); ++i) {
    const Glyph& g = rowGlyphs_[i];
    if (g.column + g.columns - 1 < first) continue;
    if (g.column > last) break;
    if (!changed(g)) {
      // A long enough unchanged stretch is skipped.
      int run = 0;
      for (size_t j = i; j < rowGlyphs_.size() && rowGlyphs_[j].column <= last && !changed(rowGlyphs_[j]); ++j)
        run += rowGlyphs_[j].columns;
      if (run >= SKIP_AT_LEAST) {
        while (i + 1 < rowGlyphs_.size() && !changed(rowGlyphs_[i + 1])) ++i;
        needMove = true;
        continue;
      }
    }
    if (skipsLastCell(y, g)) break;
    if (needMove) caps_.appendMove(out, y, g.column);
    const CellAppearance a = appearanceOf(profile_, cells[g.column - 1].attribute);
    const bool plainBlank = g.text == " " && blankLooking(a);
    if (!(plainBlank && style_ >= 0 && (style_ & 0x2F0) == 0)) setStyle(a, out);
    out += g.text;
    // The terminal may have given an ambiguous glyph another width: the
    // next cell is positioned explicitly.
    needMove = g.ambiguous;
  }
}

void TerminalScreen::setStyle(const CellAppearance& a, std::string& out) {
  const int key = styleKey(a);
  if (key == style_) return;
  std::string& s = styleCache_[static_cast<size_t>(key)];
  if (s.empty()) s = caps_.styleFor(a);
  out += s;
  style_ = key;
}

void TerminalScreen::drawCursor(const ConsoleModel& model, bool drew, std::string& out) {
  const bool visible = model.cursorVisible();
  if (!visible) {
    if (cursorVisible_ != 0) out += caps_.hideCursor;
    cursorVisible_ = 0;
    return;
  }
  const bool moved = drew || model.cursorVersion() != drawnCursorVersion_ || cursorVisible_ != 1;
  if (model.cursorShape() != cursorShape_) {
    caps_.appendCursorShape(out, model.cursorShape());
    cursorShape_ = model.cursorShape();
  }
  if (moved) caps_.appendMove(out, model.cursorScreenY(), model.cursorScreenX());
  if (cursorVisible_ != 1) out += caps_.showCursor;
  cursorVisible_ = 1;
}

void TerminalScreen::showMessage(const ConsoleModel& model, std::string& out) {
  const std::string text = "The terminal is too small: ZIVIZUZ needs " + std::to_string(ConsoleModel::COLUMNS) +
                           "x" + std::to_string(model.rows()) + ", this one is " + std::to_string(columns_) +
                           "x" + std::to_string(rows_) + ". Please enlarge it.";
  out += caps_.resetStyle;
  out += caps_.clear;
  out += caps_.hideCursor;
  style_ = -1;
  cursorVisible_ = 0;
  // Word-wrapped to the width there is.
  const int width = std::max(columns_, 1);
  int row = 1;
  size_t pos = 0;
  while (pos < text.size() && row <= rows_) {
    size_t end = std::min(text.size(), pos + static_cast<size_t>(width));
    if (end < text.size()) {
      const size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > pos) end = blank;
    }
    caps_.appendMove(out, row++, 1);
    out.append(text, pos, end - pos);
    pos = end;
    while (pos < text.size() && text[pos] == ' ') ++pos;
  }
  messageShown_ = true;
  invalid_ = true;
}

}  // namespace platform::host
