// Fitting texts to a column width.
#include "ui/fit_text.h"

#include "platform/machine/machine.h"
#include "platform/text/sjis.h"

namespace ui {

namespace {

// Measures and cuts Shift-JIS text by screen columns, one whole character at a time. characterAt()
// gives each character's bytes and columns; the loops advance by the bytes and add up the columns,
// so a double-byte character is never split. Text ends at its first zero byte, and callers that do
// not choose a line width get the installed machine's.
struct Character {
  size_t bytes;  // 1 or 2
  int columns;   // 0 for a dangling lead byte at the end
};

// The character that starts at position i, as the console draws it.
Character characterAt(std::string_view text, size_t i, bool narrowLines) {
  auto b = static_cast<unsigned char>(text[i]);
  if (!sjis::isLeadByte(b)) return {1, 1};
  if (i + 1 >= text.size()) return {1, 0};
  auto t = static_cast<unsigned char>(text[i + 1]);
  if (!sjis::isTrailByte(t)) return {1, 1};
  if (narrowLines && b == 0x86 && t >= 0x40 && t <= 0x9E) return {2, 1};
  return {2, 2};
}

std::string_view untilZero(std::string_view text) {
  size_t end = text.find('\0');
  return end == std::string_view::npos ? text : text.substr(0, end);
}

// The test for a machine comes first, because the profile can be read only when one is installed.
bool machineLinesNarrow() { return !platform::hasMachine() || platform::machine().profile().isPc98(); }

}  // namespace

int displayColumns(std::string_view text, bool narrowLines) {
  text = untilZero(text);
  int columns = 0;
  for (size_t i = 0; i < text.size();) {
    Character c = characterAt(text, i, narrowLines);
    // A dangling lead byte counts as one column, the same as the blank that appendFitted() puts in
    // its place.
    columns += c.columns == 0 ? 1 : c.columns;
    i += c.bytes;
  }
  return columns;
}

namespace {

void appendFitted(std::string& out, int16_t width, std::string_view text, bool narrowLines) {
  text = untilZero(text);
  if (width < 1) return;
  out.reserve(out.size() + static_cast<size_t>(width) + 1);
  int columns = 0;
  for (size_t i = 0; i < text.size();) {
    Character c = characterAt(text, i, narrowLines);
    if (c.columns == 0) break;  // a dangling lead byte: a blank stands in
    // Stops before a character that would cross the edge. At width 5 with 4 columns used, a
    // double-byte character is left out and the line below adds one blank, so the result is still
    // 5 columns.
    if (columns + c.columns > width) break;
    out.append(text.substr(i, c.bytes));
    columns += c.columns;
    i += c.bytes;
  }
  out.append(static_cast<size_t>(width - columns), ' ');
}

}  // namespace

std::string fitText(int16_t width, std::string_view text, bool narrowLines) {
  std::string fitted;
  appendFitted(fitted, width, text, narrowLines);
  return fitted;
}

std::string fitText(int16_t width, std::string_view text) { return fitText(width, text, machineLinesNarrow()); }

std::string keepTextEnd(int16_t width, std::string_view text) {
  constexpr std::string_view CUT_MARK = "...";
  text = untilZero(text);
  const bool narrow = machineLinesNarrow();
  int columns = displayColumns(text, narrow);
  if (columns <= width) return std::string(text);
  // For a text of 14 one-byte characters and width 10, room is 7: seven characters are dropped
  // from the front and "..." plus the last seven remain. A double-byte character at the cut goes
  // as a whole, which can leave the result one column short. Width 3 gives the mark alone, and a
  // smaller one an empty text.
  const int room = width - static_cast<int>(CUT_MARK.size());
  if (room < 0) return std::string();
  size_t i = 0;
  while (i < text.size() && columns > room) {
    Character c = characterAt(text, i, narrow);
    columns -= c.columns == 0 ? 1 : c.columns;
    i += c.bytes;
  }
  return std::string(CUT_MARK) + std::string(text.substr(i));
}

void appendFitted(std::string& out, int16_t width, std::string_view text) {
  appendFitted(out, width, text, machineLinesNarrow());
}

}  // namespace ui
