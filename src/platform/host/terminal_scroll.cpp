// The model's rectangle scrolls repeated with the terminal's own lines:
// the rows of the rectangle move across the whole width (a scroll region
// with line feeds, or deleting and inserting lines), the copy of what the
// terminal shows moves the same way, and the row drawing afterwards
// mends what differs (the lines that entered, columns outside the
// rectangle).
#include <algorithm>
#include <optional>

#include "platform/host/terminal_screen.h"

namespace platform::host {

namespace {

// What a scroll must save before its own sequences pay, in bytes.
constexpr int SCROLL_GAIN_AT_LEAST = 24;
// About what a cursor move to a changed stretch costs.
constexpr int MOVE_BYTES = 6;

// n lines by the capability for many, else one at a time.
void appendLines(std::string& out, const std::string& one, const std::string& many, int n) {
  if (!many.empty() && (n > 1 || one.empty())) {
    TerminalCaps::appendFormat(out, many, n);
  } else {
    for (int i = 0; i < n; ++i) out += one;
  }
}

}  // namespace

void TerminalScreen::scrollLikeModel(const ConsoleModel& model, const std::vector<ScrollRecord>& scrolls,
                                     std::string& out) {
  const Cell entering = erasedCell();
  for (const ScrollRecord& record : scrolls) {
    if (record.bottom > model.rows() || record.bottom > rows_) continue;
    const std::optional<ScrollRecord> s = bestBand(model, record, entering);
    if (!s) continue;
    std::string bytes;
    const Cursor cursor = cursor_;
    const bool styleWas = styleKnown_;
    const TerminalStyle style = style_;
    prepareBlankLines(bytes);
    if (emitRegionScroll(*s, bytes) || emitLineScroll(*s, bytes)) {
      out += bytes;
      shiftShown(*s, entering);
    } else {
      // Nothing the terminal can do: the state stays as it was.
      cursor_ = cursor;
      styleKnown_ = styleWas;
      style_ = style;
    }
  }
}

// The rows to move: the model's rectangle, or all of it but the row the
// lines move towards. A list scrolls and then draws its cursor bar on
// that row, which the terminal still shows nearly right where it is.
std::optional<ScrollRecord> TerminalScreen::bestBand(const ConsoleModel& model, const ScrollRecord& s,
                                                     const Cell& entering) const {
  std::optional<ScrollRecord> best;
  int bestSaved = SCROLL_GAIN_AT_LEAST - 1;
  ScrollRecord shorter = s;
  if (s.direction == ScrollDirection::up) --shorter.bottom;
  else ++shorter.top;
  for (const ScrollRecord& band : {s, shorter}) {
    if (band.lines >= band.bottom - band.top + 1) continue;
    const int saved = bytesSaved(model, band, entering);
    if (saved > bestSaved) {
      best = band;
      bestSaved = saved;
    }
  }
  return best;
}

// About the bytes the rows would take to mend as they are, less what they
// would take with the copy shifted: a move per changed stretch, a byte per
// changed cell.
int TerminalScreen::bytesSaved(const ConsoleModel& model, const ScrollRecord& s, const Cell& entering) const {
  int saved = 0;
  for (int y = s.top; y <= s.bottom; ++y) {
    const std::span<const Cell> want = model.row(y);
    auto cost = [&](const Cell* row) {
      if (row && std::equal(want.begin(), want.end(), row)) return 0;
      int bytes = 0;
      bool inStretch = false;
      for (size_t x = 0; x < want.size(); ++x) {
        const bool same = looksSame(want[x], row ? row[x] : entering);
        if (!same) bytes += inStretch ? 1 : 1 + MOVE_BYTES;
        inStretch = !same;
      }
      return bytes;
    };
    const int from = s.direction == ScrollDirection::up ? y + s.lines : y - s.lines;
    const bool enters = from < s.top || from > s.bottom;
    saved += cost(&shown_[static_cast<size_t>(y - 1) * ConsoleModel::COLUMNS]);
    saved -= cost(enters ? nullptr : &shown_[static_cast<size_t>(from - 1) * ConsoleModel::COLUMNS]);
  }
  return saved;
}

// Lines that enter are blanked in the current background where the
// terminal erases that way: black, so they match the model's blanks.
void TerminalScreen::prepareBlankLines(std::string& out) {
  if (caps_.colours >= 8 && caps_.backColourErase) setStyle(styleOfCell(BLACK_BLANK), out);
}

bool TerminalScreen::emitRegionScroll(const ScrollRecord& s, std::string& out) {
  const bool up = s.direction == ScrollDirection::up;
  const std::string& one = up ? caps_.scrollUp : caps_.scrollDown;
  const std::string& many = up ? caps_.scrollUpFormat : caps_.scrollDownFormat;
  if (caps_.scrollRegionFormat.empty() || (one.empty() && many.empty())) return false;
  caps_.appendScrollRegion(out, s.top, s.bottom);
  // Setting the region homes the cursor on most terminals.
  cursor_ = {};
  moveTo(up ? s.bottom : s.top, 1, out);
  appendLines(out, one, many, s.lines);
  caps_.appendScrollRegion(out, 1, rows_);
  cursor_ = {};
  return true;
}

// Without a scroll region: lines deleted at one edge of the rectangle and
// inserted at the other, so that the rows below it stay where they are.
bool TerminalScreen::emitLineScroll(const ScrollRecord& s, std::string& out) {
  const bool canDelete = !caps_.deleteLine.empty() || !caps_.deleteLinesFormat.empty();
  const bool canInsert = !caps_.insertLine.empty() || !caps_.insertLinesFormat.empty();
  if (!canDelete || !canInsert) return false;
  auto lines = [&](const std::string& one, const std::string& many) {
    appendLines(out, one, many, s.lines);
    cursor_ = {};
  };
  const int inner = s.bottom - s.lines + 1;
  if (s.direction == ScrollDirection::up) {
    moveTo(s.top, 1, out);
    lines(caps_.deleteLine, caps_.deleteLinesFormat);
    if (s.bottom < rows_) {
      moveTo(inner, 1, out);
      lines(caps_.insertLine, caps_.insertLinesFormat);
    }
  } else {
    if (s.bottom < rows_) {
      moveTo(inner, 1, out);
      lines(caps_.deleteLine, caps_.deleteLinesFormat);
    }
    moveTo(s.top, 1, out);
    lines(caps_.insertLine, caps_.insertLinesFormat);
  }
  return true;
}

void TerminalScreen::shiftShown(const ScrollRecord& s, const Cell& entering) {
  constexpr auto W = static_cast<size_t>(ConsoleModel::COLUMNS);
  auto row = [&](int y) { return shown_.begin() + static_cast<long>(static_cast<size_t>(y - 1) * W); };
  if (s.direction == ScrollDirection::up) {
    std::copy(row(s.top + s.lines), row(s.bottom + 1), row(s.top));
    std::fill(row(s.bottom - s.lines + 1), row(s.bottom + 1), entering);
  } else {
    std::copy_backward(row(s.top), row(s.bottom - s.lines + 1), row(s.bottom + 1));
    std::fill(row(s.top), row(s.top + s.lines), entering);
  }
}

}  // namespace platform::host
