// A headless screen for tests: the console model of a chosen profile,
// read back as UTF-8 text rows (80 columns each, through the glyph table
// with ambiguous glyphs narrow) and per-cell attributes.
#pragma once
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console_model.h"
#include "platform/console/glyphs.h"
#include "platform/machine/machine.h"
#include "platform/profile/machine_profile.h"
#include "test_machine.h"  // utf8(u8"...")

namespace zztest {

// One cell of the console's screen memory (screen coordinates).
inline const platform::Cell& cellAt(const platform::ConsoleModel& console, int x, int y) {
  return console.row(y)[static_cast<size_t>(x - 1)];
}
// The row as one UTF-8 text, one terminal column per model column.
std::string renderRow(const platform::GlyphTable& glyphs, std::span<const platform::Cell> row);

struct ScreenPos {
  int x = 0, y = 0;  // screen column and row, from 1
  bool operator==(const ScreenPos&) const = default;
};

// Reads a console back. Text arguments and results are UTF-8 (write
// expected texts as u8"..." literals: plain literals are Shift-JIS).
class ScreenReader {
 public:
  ScreenReader(const platform::ConsoleModel& console, platform::GlyphTable::Decoder decode);

  const platform::ConsoleModel& model() const { return console_; }

  std::string row(int y) const;  // one terminal column per model column
  std::vector<std::string> rows() const;
  std::string text() const;  // all rows, each followed by '\n'
  // Columns x to x + width - 1 of row y (a glyph cut by an edge counts whole).
  std::string textAt(int x, int y, int width) const;

  const platform::Cell& cell(int x, int y) const { return cellAt(console_, x, y); }
  uint16_t attribute(int x, int y) const { return cell(x, y).attribute; }

  // The screen position where text first occurs, row by row.
  std::optional<ScreenPos> find(std::string_view utf8) const;
  bool contains(std::string_view utf8) const { return find(utf8).has_value(); }
  std::optional<ScreenPos> find(std::u8string_view text) const { return find(std::string_view(utf8(text))); }
  bool contains(std::u8string_view text) const { return find(text).has_value(); }

  // The whole screen as lines with a row ruler, for failure messages.
  std::string dump() const;

 private:
  // The row's text and, for each byte of it, the model column it draws.
  std::string rowWithColumns(int y, std::vector<int>& columns) const;

  const platform::ConsoleModel& console_;
  platform::GlyphTable glyphs_;
};

// Lends a new console for the profile to the machine (and sets the
// machine's profile) until it goes, and puts the screen layer's
// program-wide state back to program start on both ends. The machine must
// outlive it.
class ScreenHarness : public ScreenReader {
 public:
  ScreenHarness(platform::Machine& machine, const platform::MachineProfile& profile);
  ~ScreenHarness();
  ScreenHarness(const ScreenHarness&) = delete;
  ScreenHarness& operator=(const ScreenHarness&) = delete;

  platform::ConsoleModel& console() { return *console_; }

 private:
  ScreenHarness(platform::Machine& machine, std::unique_ptr<platform::ConsoleModel> console);
  platform::Machine& machine_;
  std::unique_ptr<platform::ConsoleModel> console_;
};

}  // namespace zztest
