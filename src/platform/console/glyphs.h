// What the console's cells look like on a Unicode terminal.
//
// Every model column must be exactly one terminal column. Double-byte
// characters that terminals draw one column wide (East Asian ambiguous or
// neutral: box drawing, arrows, triangles, Greek ...) are padded: a line
// glyph with its own right-hand line (so frames stay joined), any other
// glyph with a blank. Terminals set to draw ambiguous glyphs two columns
// wide (ZIVIZUZ_AMBIWIDTH=2) get them unpadded, and every line glyph falls
// back to ASCII there (the one-column ones cannot be drawn otherwise, and
// every frame keeps one style).
//
// Our own table covers what CP932 lacks: the PC-9800 line characters
// 86xxh (one column for 8640h-869Eh, two for the rest), the single-byte
// graphic codes 95h, 96h, 9Ch-9Fh and the IBM control-range codes 01h-06h.
// Ordinary Shift-JIS goes through the decoder given (the host's CP932).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/console/console_model.h"
#include "platform/profile/machine_profile.h"
#include "platform/text/utf8.h"

namespace platform {

enum class AmbiguousWidth { narrow, wide };

// The value of ZIVIZUZ_AMBIWIDTH: "1" narrow, "2" wide, anything else
// none (the terminal is asked).
std::optional<AmbiguousWidth> ambiguousWidthFrom(std::string_view value);

// One character of a row as the terminal shows it.
struct Glyph {
  int column = 1;    // first model column, from 1
  int columns = 1;   // model columns it covers (1 or 2)
  std::string text;  // UTF-8, exactly `columns` terminal columns wide
  // Holds a glyph whose width terminals disagree on: whoever draws should
  // position the following cell explicitly.
  bool ambiguous = false;
};

class GlyphTable {
 public:
  // One Shift-JIS double-byte character to UTF-8; empty when unknown.
  using Decoder = std::function<std::string(std::string_view sjis)>;

  // boxWidthKnown: the terminal said how wide it draws box-drawing glyphs,
  // so the cells after them need no explicit positioning.
  GlyphTable(const MachineProfile& profile, AmbiguousWidth mode, Decoder decode, bool boxWidthKnown = false);

  AmbiguousWidth mode() const { return mode_; }

  // The glyphs of a row, left to right, covering every column once; or
  // only those covering the 0-based columns first to last.
  void rowGlyphs(std::span<const Cell> row, std::vector<Glyph>& out) const { rowGlyphs(row, out, 0, row.size() - 1); }
  void rowGlyphs(std::span<const Cell> row, std::vector<Glyph>& out, size_t first, size_t last) const;

 private:
  Glyph doubleGlyph(uint8_t lead, uint8_t trail) const;
  Glyph singleGlyph(uint8_t byte) const;
  Glyph narrowLineGlyph(uint8_t second) const;
  Glyph lineGlyph(char32_t cp) const;
  Glyph paddedGlyph(char32_t cp, std::string text) const;

  bool pc98_;
  AmbiguousWidth mode_;
  bool boxWidthKnown_;
  Decoder decode_;
  mutable std::unordered_map<uint16_t, Glyph> cache_;  // double-byte codes
};

// Terminal widths of code points, as terminals with East Asian fonts use them.
bool isWideCodePoint(char32_t cp);
bool isAmbiguousCodePoint(char32_t cp);

}  // namespace platform
