// The glyph table: model cells to UTF-8 with exact column widths.
#include "platform/console/glyphs.h"

#include <algorithm>
#include <iterator>

#include "platform/console/east_asian_width.h"

namespace platform {

namespace {

constexpr char32_t BOX_FIRST = 0x2500;
constexpr char32_t BOX_LAST = 0x257F;

// The right-hand arm of each box-drawing glyph U+2500-U+257F: l light,
// h heavy, d double, s the glyph itself (dashes), blank none. It is what
// fills the second column of a two-column line character.
constexpr std::string_view BOX_RIGHT_ARM =
    "lh  ss  ss  "      // 2500-250B lines and dashes
    "lhlh    lhlh    "  // 250C-251B corners
    "lhlllhhh"          // 251C-2523 tees right
    "        "          // 2524-252B tees left
    "llhhllhh"          // 252C-2533 tees down
    "llhhllhh"          // 2534-253B tees up
    "llhhllll"          // 253C-2543 crosses
    "hlhhhlhh"          // 2544-254B crosses
    "ss  "              // 254C-254F dashes
    "d dld   dld "      // 2550-255B double
    "  dld   dlddlddl"  // 255C-256B double
    "dl  l   "          // 256C-2573 arcs, diagonals
    "  l   h h l ";     // 2574-257F half lines
static_assert(BOX_RIGHT_ARM.size() == BOX_LAST - BOX_FIRST + 1);

bool isBox(char32_t cp) { return cp >= BOX_FIRST && cp <= BOX_LAST; }

char32_t rightArm(char32_t cp) {
  switch (BOX_RIGHT_ARM[cp - BOX_FIRST]) {
    case 'l': return 0x2500;
    case 'h': return 0x2501;
    case 'd': return 0x2550;
    case 's': return cp;
    default: return U' ';
  }
}

// A one-column line glyph in ASCII, for terminals that draw box glyphs
// two columns wide.
char asciiForBox(char32_t cp) {
  using namespace std::literals;
  static constexpr std::string_view VERTICAL = "\x02\x03\x06\x07\x0A\x0B\x4E\x4F\x51\x75\x77\x79\x7B\x7D\x7F"sv;
  static constexpr std::string_view HORIZONTAL = "\x00\x01\x04\x05\x08\x09\x4C\x4D\x74\x76\x78\x7A\x7C\x7E"sv;
  auto k = static_cast<char>(cp - BOX_FIRST);
  if (cp == 0x2550) return '=';
  if (VERTICAL.find(k) != std::string_view::npos) return '|';
  if (HORIZONTAL.find(k) != std::string_view::npos) return '-';
  return '+';
}

using east_asian_width::Range;

template <size_t N>
bool inRanges(const Range (&table)[N], char32_t cp) {
  auto it =
      std::upper_bound(std::begin(table), std::end(table), cp, [](char32_t c, const Range& r) { return c < r.first; });
  return it != std::begin(table) && cp <= std::prev(it)->last;
}

// IBM control-range codes 01h-06h as the Japanese display shows them.
constexpr char32_t IBM_LINES[7] = {0, 0x250C, 0x2510, 0x2514, 0x2518, 0x2502, 0x2500};

// PC-9800 single-byte graphic codes.
char32_t pc98Graphic(uint8_t b) {
  switch (b) {
    case 0x95: return 0x2500;
    case 0x96: return 0x2502;
    case 0x9C: return 0x250C;
    case 0x9D: return 0x2510;
    case 0x9E: return 0x2514;
    case 0x9F: return 0x2518;
    default: return 0;
  }
}

}  // namespace

std::optional<AmbiguousWidth> ambiguousWidthFrom(std::string_view value) {
  if (value == "1") return AmbiguousWidth::narrow;
  if (value == "2") return AmbiguousWidth::wide;
  return std::nullopt;
}

bool isWideCodePoint(char32_t cp) { return inRanges(east_asian_width::WIDE, cp); }
bool isAmbiguousCodePoint(char32_t cp) { return inRanges(east_asian_width::AMBIGUOUS, cp); }

GlyphTable::GlyphTable(const MachineProfile& profile, AmbiguousWidth mode, Decoder decode, bool boxWidthKnown)
    : pc98_(profile.isPc98()), mode_(mode), boxWidthKnown_(boxWidthKnown), decode_(std::move(decode)) {}

// A glyph in a two-column cell that the terminal may draw one column wide.
Glyph GlyphTable::paddedGlyph(char32_t cp, std::string text) const {
  Glyph g;
  g.columns = 2;
  if (isBox(cp) && mode_ == AmbiguousWidth::wide) {
    // The same ASCII lines as the one-column line glyphs: one style for
    // every frame.
    const char32_t arm = rightArm(cp);
    g.text = {asciiForBox(cp), isBox(arm) ? asciiForBox(arm) : ' '};
    return g;
  }
  g.text = std::move(text);
  g.ambiguous = !isWideCodePoint(cp) && !(isBox(cp) && boxWidthKnown_);
  bool drawnWide = isWideCodePoint(cp) || (mode_ == AmbiguousWidth::wide && isAmbiguousCodePoint(cp));
  if (!drawnWide) g.text += utf8Encode(isBox(cp) ? rightArm(cp) : U' ');
  return g;
}

// A one-column line glyph: in ASCII where terminals draw box glyphs two
// columns wide.
Glyph GlyphTable::lineGlyph(char32_t cp) const {
  Glyph g;
  if (mode_ == AmbiguousWidth::wide) {
    g.text = std::string(1, asciiForBox(cp));
  } else {
    g.text = utf8Encode(cp);
    g.ambiguous = !boxWidthKnown_;
  }
  return g;
}

Glyph GlyphTable::doubleGlyph(uint8_t lead, uint8_t trail) const {
  uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
  if (auto it = cache_.find(code); it != cache_.end()) return it->second;
  Glyph g;
  if (pc98_ && lead == 0x86) {
    // The PC-9800 two-column line characters 86A2h-86FCh follow the order
    // of the Unicode box-drawing block.
    if (trail >= 0xA2 && trail - 0xA2 <= 0x5A) {
      char32_t cp = BOX_FIRST + (trail - 0xA2);
      g = paddedGlyph(cp, utf8Encode(cp));
    } else {
      g.columns = 2;
      g.text = "  ";
    }
  } else {
    char sjis[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    std::string text = decode_ ? decode_(std::string_view(sjis, 2)) : std::string();
    // Anything but one code point is a character the decoder does not know.
    size_t i = 0;
    char32_t cp = text.empty() ? UTF8_INVALID : utf8Next(text, i);
    if (cp == UTF8_INVALID || cp < 0x20 || i != text.size()) {
      g.columns = 2;
      g.text = "??";
    } else {
      g = paddedGlyph(cp, std::move(text));
    }
  }
  cache_.emplace(code, g);
  return g;
}

// The one-column PC-9800 line characters 8643h-869Eh, box-drawing order.
Glyph GlyphTable::narrowLineGlyph(uint8_t second) const {
  Glyph g;
  if (second < 0x43 || second > 0x9E) {
    g.text = " ";
    return g;
  }
  return lineGlyph(BOX_FIRST + (second - 0x43));
}

Glyph GlyphTable::singleGlyph(uint8_t b) const {
  char32_t line = b >= 0x01 && b <= 0x06 ? IBM_LINES[b] : pc98Graphic(b);
  if (line != 0) return lineGlyph(line);
  Glyph g;
  if (b >= 0x20 && b < 0x7F) {
    g.text = std::string(1, static_cast<char>(b));
  } else if (b >= 0xA1 && b <= 0xDF) {
    g.text = utf8Encode(0xFF61 + (b - 0xA1));  // half-width katakana
  } else {
    g.text = " ";
  }
  return g;
}

void GlyphTable::rowGlyphs(std::span<const Cell> row, std::vector<Glyph>& out, size_t first, size_t last) const {
  out.clear();
  // A trail cell belongs to the glyph that starts one column before.
  if (first > 0 && first < row.size() && row[first].kind == CellKind::trail && row[first - 1].kind == CellKind::lead)
    --first;
  for (size_t i = first; i < row.size() && i <= last; ++i) {
    const Cell& c = row[i];
    Glyph g;
    if (c.kind == CellKind::lead && i + 1 < row.size() && row[i + 1].kind == CellKind::trail) {
      g = doubleGlyph(c.byte, row[i + 1].byte);
    } else if (c.kind == CellKind::narrow) {
      g = narrowLineGlyph(c.byte);
    } else if (c.kind == CellKind::single) {
      g = singleGlyph(c.byte);
    } else {
      g.text = " ";  // half of a broken pair
    }
    if (g.columns == 2 && i + 1 >= row.size()) g = Glyph{1, 1, " ", false};
    g.column = static_cast<int>(i) + 1;
    i += static_cast<size_t>(g.columns - 1);
    out.push_back(std::move(g));
  }
}

}  // namespace platform
