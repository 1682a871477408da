// Drawing one row: which glyphs changed, the cursor moves between them,
// styles, and runs of one character written with erase or repeat.
#include <algorithm>

#include "platform/host/terminal_screen.h"

namespace platform::host {

namespace {

// The colour a blank shows: the background, or the text colour reversed.
int blankLook(const TerminalStyle& s) {
  if (s.foreground < 0) return s.reverse ? -2 : -1;
  return s.reverse ? s.foreground : s.background;
}

bool isBlank(const Glyph& g) { return g.text.size() == 1 && g.text[0] == ' '; }

// A glyph that erase or repeat can stand for: one ASCII byte, one column.
bool repeatable(const Glyph& g) {
  return g.columns == 1 && !g.ambiguous && g.text.size() == 1 && static_cast<unsigned char>(g.text[0]) < 0x80;
}

// Style switches inside a run of unchanged glyphs make rewriting it cost
// about this much more.
constexpr int STYLE_SWITCH_BYTES = 8;

}  // namespace

bool TerminalScreen::looksSame(const Cell& a, const Cell& b) const {
  if (a.byte != b.byte || a.kind != b.kind) return false;
  if (a.attribute == b.attribute) return true;
  // A blank shows only its background.
  return a.byte == 0x20 && a.kind == CellKind::single && blankLookOf(a.attribute) == blankLookOf(b.attribute);
}

int TerminalScreen::blankLookOf(uint16_t attribute) const {
  auto& look = blankLooks_[attribute & 0x3FF];
  if (look == NO_LOOK) look = static_cast<int8_t>(blankLook(styleOfCell(Cell{0x20, CellKind::single, attribute})));
  return look;
}

void TerminalScreen::drawRow(const ConsoleModel& model, int y, std::string& out) {
  drawnVersion_[y - 1] = model.changes().rowVersion(y);
  const std::span<const Cell> cells = model.row(y);
  Cell* shown = &shown_[static_cast<size_t>(y - 1) * ConsoleModel::COLUMNS];
  size_t firstCell = 0, lastCell = cells.size();
  while (firstCell < cells.size() && looksSame(cells[firstCell], shown[firstCell])) ++firstCell;
  if (firstCell == cells.size()) return;
  while (lastCell-- > firstCell && looksSame(cells[lastCell], shown[lastCell])) {
  }
  glyphs_.rowGlyphs(cells, rowGlyphs_, firstCell, lastCell);
  markChanges(cells, shown);
  const auto firstIt = std::find(changed_.begin(), changed_.end(), 1);
  if (firstIt == changed_.end()) return;
  const size_t first = static_cast<size_t>(firstIt - changed_.begin());
  const size_t last =
      changed_.size() - 1 - static_cast<size_t>(std::find(changed_.rbegin(), changed_.rend(), 1) - changed_.rbegin());
  // Short unchanged stretches are cheaper to write again than to jump.
  for (size_t i = first + 1; i < last; ++i) {
    if (changed_[i]) continue;
    size_t j = i;
    while (!changed_[j]) ++j;
    if (worthRewriting(i, j, y, cells))
      std::fill(changed_.begin() + static_cast<long>(i), changed_.begin() + static_cast<long>(j), 1);
    i = j;
  }
  for (size_t i = first; i <= last;) {
    if (!changed_[i]) {
      ++i;
      continue;
    }
    const Glyph& g = rowGlyphs_[i];
    if (skipsLastCell(y, g)) break;
    const size_t same = sameGlyphsFrom(i, last, cells);
    if (same > 1 && writeRepeated(i, same, last, y, cells, out)) {
      i += same;
      continue;
    }
    writeGlyph(g, styleOfCell(cells[static_cast<size_t>(g.column - 1)]), y, out);
    ++i;
  }
  // Only what was written is known to be shown.
  std::copy(cells.begin(), cells.end(), shown);
}

void TerminalScreen::markChanges(std::span<const Cell> cells, const Cell* shown) {
  changed_.assign(rowGlyphs_.size(), 0);
  for (size_t i = 0; i < rowGlyphs_.size(); ++i) {
    const Glyph& g = rowGlyphs_[i];
    for (int c = g.column; c < g.column + g.columns; ++c) {
      const auto k = static_cast<size_t>(c - 1);
      if (!looksSame(cells[k], shown[k])) {
        changed_[i] = 1;
        break;
      }
    }
  }
}

// Glyphs from..to-1 are unchanged, to is changed, from-1 is written just
// before: the bytes of writing them again against the move over them.
bool TerminalScreen::worthRewriting(size_t from, size_t to, int y, std::span<const Cell> cells) const {
  if (rowGlyphs_[from - 1].ambiguous) return false;  // a move follows anyway
  int bytes = 0;
  TerminalStyle style = styleOfCell(cells[static_cast<size_t>(rowGlyphs_[from - 1].column - 1)]);
  for (size_t i = from; i < to; ++i) {
    const Glyph& g = rowGlyphs_[i];
    if (g.ambiguous) return false;
    const TerminalStyle s = styleOfCell(cells[static_cast<size_t>(g.column - 1)]);
    if (!(s == style || (isBlank(g) && blankLook(s) == blankLook(style)))) {
      bytes += STYLE_SWITCH_BYTES;
      style = s;
    }
    bytes += static_cast<int>(g.text.size());
  }
  const Cursor there{rowGlyphs_[from].column, y};
  return bytes <= moveCost(there, y, rowGlyphs_[to].column);
}

// How many glyphs from i on (up to last, all to be written) show the same
// repeatable character in the same look.
size_t TerminalScreen::sameGlyphsFrom(size_t i, size_t last, std::span<const Cell> cells) const {
  const Glyph& g = rowGlyphs_[i];
  if (!repeatable(g)) return 1;
  const Cell& c = cells[static_cast<size_t>(g.column - 1)];
  size_t n = 1;
  while (i + n <= last && changed_[i + n]) {
    const Glyph& h = rowGlyphs_[i + n];
    if (h.text != g.text || h.columns != 1 || h.ambiguous) break;
    if (!looksSame(c, Cell{c.byte, c.kind, cells[static_cast<size_t>(h.column - 1)].attribute})) break;
    ++n;
  }
  return n;
}

// A run of one character as a repeat (the cursor moves along) or, for
// blanks, an erase (the cursor stays); false when writing it out is as
// cheap.
bool TerminalScreen::writeRepeated(size_t i, size_t count, size_t last, int y, std::span<const Cell> cells,
                                   std::string& out) {
  const Glyph& g = rowGlyphs_[i];
  if (skipsLastCell(y, rowGlyphs_[i + count - 1])) --count;
  if (count < 2) return false;  // a repeat of none would repeat once
  const int n = static_cast<int>(count);
  const TerminalStyle want = styleOfCell(cells[static_cast<size_t>(g.column - 1)]);
  const bool blank = isBlank(g);
  std::string repeat, erase;
  caps_.appendRepeat(repeat, g.text[0], n);
  const bool eraseFits = blank && !want.reverse && caps_.erasesInSetBackground();
  if (eraseFits && caps_.appendErase(erase, n) && i + count <= last) {
    // The cursor stays: what follows needs a move.
    const Cursor after{g.column, y};
    std::string move;
    appendCheapestMove(move, after, y, g.column + n);
    erase += move;
  }
  const size_t plain = count;
  const bool useRepeat = !repeat.empty() && repeat.size() < plain && (erase.empty() || repeat.size() <= erase.size());
  const bool useErase = !erase.empty() && erase.size() < plain && !useRepeat;
  if (!useRepeat && !useErase) return false;
  moveTo(y, g.column, out);
  // Erasing paints the background as it is, never reversed.
  const bool erasePaints = useErase && !(styleKnown_ && !style_.reverse && style_.background == blankLook(want));
  if (blank && !erasePaints) setBlankStyle(want, out);
  else setStyle(want, out);
  if (useRepeat) {
    out += repeat;
    cursor_.x = g.column + n;
    if (cursor_.x > columns_) cursor_ = {};
  } else {
    caps_.appendErase(out, n);
  }
  return true;
}

void TerminalScreen::writeGlyph(const Glyph& g, const TerminalStyle& style, int y, std::string& out) {
  moveTo(y, g.column, out);
  if (isBlank(g)) setBlankStyle(style, out);
  else setStyle(style, out);
  out += g.text;
  cursor_.x = g.column + g.columns;
  // The terminal may have given an ambiguous glyph another width: the
  // next cell is positioned explicitly.
  if (g.ambiguous || cursor_.x > columns_) cursor_ = {};
}

// A blank needs only its background: any style showing it will do.
void TerminalScreen::setBlankStyle(const TerminalStyle& s, std::string& out) {
  if (styleKnown_ && blankLook(style_) == blankLook(s)) return;
  setStyle(s, out);
}

void TerminalScreen::moveTo(int y, int x, std::string& out) {
  if (cursor_.y == y && cursor_.x == x) return;
  appendCheapestMove(out, cursor_, y, x);
  cursor_ = {x, y};
}

void TerminalScreen::appendCheapestMove(std::string& out, Cursor from, int y, int x) const {
  if (from.y == y && from.x == x) return;
  std::string best;
  caps_.appendMove(best, y, x);
  if (from.y == y && from.x > 0) {
    std::string other;
    if (x == 1 && !caps_.carriageReturn.empty()) other = caps_.carriageReturn;
    else if (x > from.x) caps_.appendRight(other, x - from.x);
    if (!other.empty() && other.size() < best.size()) best.swap(other);
    other.clear();
    if (!caps_.columnFormat.empty()) caps_.appendColumn(other, y, x);
    if (!other.empty() && other.size() < best.size()) best.swap(other);
  }
  out += best;
}

int TerminalScreen::moveCost(Cursor from, int y, int x) const {
  std::string s;
  appendCheapestMove(s, from, y, x);
  return static_cast<int>(s.size());
}

bool TerminalScreen::skipsLastCell(int y, const Glyph& g) const {
  // A terminal that scrolls when its bottom-right cell is written, and
  // that cannot be told not to, never gets that cell.
  return y == rows_ && g.column + g.columns - 1 == columns_ && caps_.autoMargin && !caps_.eatNewlineGlitch &&
         caps_.noWrap.empty();
}

}  // namespace platform::host
