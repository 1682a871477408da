/*
 * Reads a console model back as UTF-8 text and lends such a console to a machine for the length of
 * a test. The reading methods pass a row's cells through one glyph table, then join, cut or search
 * the glyphs it returns. ScreenHarness adds the lifetime: it resets the ui state and attaches its
 * console at the start, then resets and detaches at the end.
 */
#include "screen_harness.h"

#include "ui/screen.h"

namespace zztest {

ScreenReader::ScreenReader(const platform::ConsoleModel& console, platform::GlyphTable::Decoder decode)
    : console_(console), glyphs_(console.profile(), platform::AmbiguousWidth::narrow, std::move(decode)) {}

std::string ScreenReader::rowWithColumns(int y, std::vector<int>& columns) const {
  std::vector<platform::Glyph> glyphs;
  glyphs_.rowGlyphs(console_.row(y), glyphs);
  std::string s;
  columns.clear();
  for (const platform::Glyph& g : glyphs) {
    s += g.text;
    // Just the bytes added by this glyph get its column: after four one-byte glyphs, a three-byte
    // glyph at column 5 sets entries 4 to 6 to 5.
    columns.resize(s.size(), g.column);
  }
  return s;
}

std::string renderRow(const platform::GlyphTable& glyphs, std::span<const platform::Cell> row) {
  std::vector<platform::Glyph> drawn;
  glyphs.rowGlyphs(row, drawn);
  std::string s;
  s.reserve(row.size() * 2);
  for (const platform::Glyph& g : drawn) s += g.text;
  return s;
}

std::string ScreenReader::row(int y) const { return renderRow(glyphs_, console_.row(y)); }

std::vector<std::string> ScreenReader::rows() const {
  std::vector<std::string> r;
  for (int y = 1; y <= console_.rows(); ++y) r.push_back(row(y));
  return r;
}

std::string ScreenReader::text() const {
  std::string s;
  for (int y = 1; y <= console_.rows(); ++y) s += row(y) + "\n";
  return s;
}

std::string ScreenReader::textAt(int x, int y, int width) const {
  std::vector<platform::Glyph> glyphs;
  glyphs_.rowGlyphs(console_.row(y), glyphs);
  std::string s;
  for (const platform::Glyph& g : glyphs) {
    // With x 10, a two-column glyph at 9 ends at 10 and is taken in.
    if (g.column + g.columns - 1 >= x && g.column < x + width) s += g.text;
  }
  return s;
}

std::optional<ScreenPos> ScreenReader::find(std::string_view utf8) const {
  // An empty text would match at offset 0 of the first row, so it is refused. Rows are searched
  // singly, so a text that runs over a row's end is not found.
  if (utf8.empty()) return std::nullopt;
  std::vector<int> columns;
  for (int y = 1; y <= console_.rows(); ++y) {
    std::string s = rowWithColumns(y, columns);
    size_t at = s.find(utf8);
    if (at != std::string::npos) return ScreenPos{columns[at], y};
  }
  return std::nullopt;
}

std::string ScreenReader::dump() const {
  std::string tens = "   |", ones = "   |";
  for (int x = 1; x <= platform::ConsoleModel::COLUMNS; ++x) {
    tens += x % 10 == 0 ? static_cast<char>('0' + x / 10 % 10) : ' ';
    ones += static_cast<char>('0' + x % 10);
  }
  std::string s = tens + "\n" + ones + "\n";
  for (int y = 1; y <= console_.rows(); ++y) {
    std::string n = std::to_string(y);
    s += std::string(3 - n.size(), ' ') + n + "|" + row(y) + "|\n";
  }
  return s;
}

ScreenHarness::ScreenHarness(platform::Machine& machine, const platform::MachineProfile& profile)
    : ScreenHarness((machine.setProfile(profile), machine), std::make_unique<platform::ConsoleModel>(profile)) {}

// The base binds to *console before the pointer moves into console_; the move leaves the object
// where it is, so the base's reference stays valid.
ScreenHarness::ScreenHarness(platform::Machine& machine, std::unique_ptr<platform::ConsoleModel> console)
    : ScreenReader(*console, [&host = machine.host()](std::string_view s) { return host.fromShiftJis(s); }),
      machine_(machine), console_(std::move(console)) {
  ui::resetScreenState();
  machine.attachConsole(console_.get());
}

ScreenHarness::~ScreenHarness() {
  ui::resetScreenState();
  // Another console attached since then stays; the harness's own is detached before console_ frees
  // it.
  if (machine_.hasConsole() && &machine_.console() == console_.get()) machine_.attachConsole(nullptr);
}

}  // namespace zztest
