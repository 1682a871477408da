// The glyph table: every double-byte code the system writes is exactly as
// many terminal columns as it takes on the console, in both ambiguous-width
// modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_support.h"
#include "platform/console/glyphs.h"
#include "platform/text/sjis.h"
#include "support/terminal_width.h"

using platform::AmbiguousWidth;
using platform::GlyphTable;
using zztest::utf8;

namespace {

// Checks that a character takes as many columns on the terminal as on the console. render writes
// bytes to a fresh console and turns the first row into glyphs through a GlyphTable, and the table
// of cases is run through it in both width modes. The test over all double-byte codes works on
// full rows instead, with one console read by a table for each mode.
struct Rendered {
  std::string text;
  int columns;  // model columns the bytes took
  std::vector<platform::Glyph> glyphs;
};

Rendered render(const platform::MachineProfile& profile, std::string_view bytes, AmbiguousWidth mode,
                bool doubleByte = true) {
  platform::ConsoleModel con(profile);
  con.setDoubleByte(doubleByte);
  con.writeText(bytes);
  Rendered r;
  // The cursor starts at column 1, so its column less one is what the bytes took. This holds only
  // for text that stays in row 1 and ends before the right edge.
  r.columns = con.cursorX() - 1;
  GlyphTable table(profile, mode, zztest::hostDecoder());
  std::vector<platform::Glyph> all;
  table.rowGlyphs(con.row(1), all);
  for (const platform::Glyph& g : all) {
    // The table renders the whole row, blanks included. Glyphs past the written columns are left
    // out: after one two-column character the glyph at column 1 is kept and the one at column 3
    // ends the loop.
    if (g.column > r.columns) break;
    r.text += g.text;
    r.glyphs.push_back(g);
  }
  return r;
}

// The texts narrow and wide are what each mode must render, and both have to fill the same number
// of columns. bytes ends at its first zero, so a case cannot contain that code.
struct Case {
  const char* name;
  platform::MachineProfile profile;
  const char* bytes;
  bool doubleByte;
  int columns;
  const char8_t* narrow;
  const char8_t* wide;
};

// Where ambiguous glyphs take one column, a two-column symbol is padded with a blank, as in "▲ ".
// Where they take two, the symbol stands alone, but a one-column line would be too broad and
// becomes ASCII: "─" turns into "-", and "┌─" into "+-".
const Case CASES[] = {
    // PC-9800 frame set
    {"hLine", zztest::pc98(), "\x86\x43", true, 1, u8"─", u8"-"},
    {"vLine", zztest::pc98(), "\x86\x45", true, 1, u8"│", u8"|"},
    {"topLeft", zztest::pc98(), "\x86\x4F", true, 1, u8"┌", u8"+"},
    {"topRight", zztest::pc98(), "\x86\x53", true, 1, u8"┐", u8"+"},
    {"bottomLeft", zztest::pc98(), "\x86\x57", true, 1, u8"└", u8"+"},
    {"bottomRight", zztest::pc98(), "\x86\x5B", true, 1, u8"┘", u8"+"},
    {"wideHLine", zztest::pc98(), "\x86\xA2", true, 2, u8"──", u8"--"},
    {"wideSide", zztest::pc98(), "\x86\xA4", true, 2, u8"│ ", u8"| "},
    {"wideTopLeft", zztest::pc98(), "\x86\xAE", true, 2, u8"┌─", u8"+-"},
    {"wideTopRight", zztest::pc98(), "\x86\xB2", true, 2, u8"┐ ", u8"+ "},
    {"wideBottomLeft", zztest::pc98(), "\x86\xB6", true, 2, u8"└─", u8"+-"},
    {"wideBottomRight", zztest::pc98(), "\x86\xBA", true, 2, u8"┘ ", u8"+ "},
    // PC-9800 single-byte graphic frame
    {"graphic 95h", zztest::pc98(), "\x95", false, 1, u8"─", u8"-"},
    {"graphic 96h", zztest::pc98(), "\x96", false, 1, u8"│", u8"|"},
    {"graphic 9Ch", zztest::pc98(), "\x9C", false, 1, u8"┌", u8"+"},
    {"graphic 9Dh", zztest::pc98(), "\x9D", false, 1, u8"┐", u8"+"},
    {"graphic 9Eh", zztest::pc98(), "\x9E", false, 1, u8"└", u8"+"},
    {"graphic 9Fh", zztest::pc98(), "\x9F", false, 1, u8"┘", u8"+"},
    // IBM graphics-based text mode frame
    {"ibm ━", zztest::ibmGraphic(), "━", true, 2, u8"━━", u8"--"},
    {"ibm ┃", zztest::ibmGraphic(), "┃", true, 2, u8"┃ ", u8"| "},
    {"ibm ┏", zztest::ibmGraphic(), "┏", true, 2, u8"┏━", u8"+-"},
    {"ibm ┓", zztest::ibmGraphic(), "┓", true, 2, u8"┓ ", u8"+ "},
    {"ibm ┗", zztest::ibmGraphic(), "┗", true, 2, u8"┗━", u8"+-"},
    {"ibm ┛", zztest::ibmGraphic(), "┛", true, 2, u8"┛ ", u8"+ "},
    // IBM control-range frame codes
    {"ibm 01h", zztest::ibm(), "\x01", true, 1, u8"┌", u8"+"},
    {"ibm 02h", zztest::ibm(), "\x02", true, 1, u8"┐", u8"+"},
    {"ibm 03h", zztest::ibm(), "\x03", true, 1, u8"└", u8"+"},
    {"ibm 04h", zztest::ibm(), "\x04", true, 1, u8"┘", u8"+"},
    {"ibm 05h", zztest::ibm(), "\x05", true, 1, u8"│", u8"|"},
    {"ibm 06h", zztest::ibm(), "\x06", true, 1, u8"─", u8"-"},
    // Symbols of the windows' texts
    {"▲", zztest::pc98(), "▲", true, 2, u8"▲ ", u8"▲"},
    {"▼", zztest::pc98(), "▼", true, 2, u8"▼ ", u8"▼"},
    {"↑", zztest::pc98(), "↑", true, 2, u8"↑ ", u8"↑"},
    {"↓", zztest::pc98(), "↓", true, 2, u8"↓ ", u8"↓"},
    {"→", zztest::pc98(), "→", true, 2, u8"→ ", u8"→"},
    {"←", zztest::ibm(), "←", true, 2, u8"← ", u8"←"},
    {"・", zztest::pc98(), "・", true, 2, u8"・", u8"・"},
    {"－", zztest::pc98(), "－", true, 2, u8"－", u8"－"},
    {"kanji", zztest::pc98(), "起動", true, 4, u8"起動", u8"起動"},
    {"half-width kana", zztest::ibm(), "ｷｰ", true, 2, u8"ｷｰ", u8"ｷｰ"},
    {"ascii", zztest::pc98(), "A:\\", true, 3, u8"A:\\", u8"A:\\"},
};

TEST(Glyphs, EveryCodeTheSystemWritesKeepsItsColumns) {
  for (const Case& c : CASES) {
    for (AmbiguousWidth mode : {AmbiguousWidth::narrow, AmbiguousWidth::wide}) {
      Rendered r = render(c.profile, c.bytes, mode, c.doubleByte);
      SCOPED_TRACE(std::string(c.name) + (mode == AmbiguousWidth::wide ? " wide" : " narrow"));
      // The model's columns and the terminal's are checked apart: a wrong pairing of bytes shows
      // in the first, a badly padded glyph in the last.
      EXPECT_EQ(r.columns, c.columns);
      EXPECT_EQ(r.text, utf8(mode == AmbiguousWidth::narrow ? c.narrow : c.wide));
      EXPECT_EQ(zztest::terminalWidth(r.text, mode), c.columns);
    }
  }
}

TEST(Glyphs, PaddedAndLineGlyphsAskForExplicitPositioning) {
  EXPECT_TRUE(render(zztest::pc98(), "▲", AmbiguousWidth::narrow).glyphs[0].ambiguous);
  EXPECT_TRUE(render(zztest::pc98(), "\x86\x43", AmbiguousWidth::narrow).glyphs[0].ambiguous);
  // The triangle stays ambiguous even where it needs no padding, because its width still depends
  // on the terminal.
  EXPECT_TRUE(render(zztest::pc98(), "▲", AmbiguousWidth::wide).glyphs[0].ambiguous);
  EXPECT_FALSE(render(zztest::pc98(), "漢", AmbiguousWidth::narrow).glyphs[0].ambiguous);
  EXPECT_FALSE(render(zztest::pc98(), "A", AmbiguousWidth::narrow).glyphs[0].ambiguous);
  // In wide mode the line is drawn as an ASCII "-", whose width is certain, so no positioning is
  // needed.
  EXPECT_FALSE(render(zztest::pc98(), "\x86\x43", AmbiguousWidth::wide).glyphs[0].ambiguous);
}

// Every PC-9800 line code and every Shift-JIS double-byte code: the text
// is as wide as the model columns, whatever the terminal does with
// ambiguous glyphs.
TEST(Glyphs, AllDoubleByteCodesFillTheirColumns) {
  // Both tables render the same console row, so each code is written once and measured twice.
  GlyphTable narrow(zztest::pc98(), AmbiguousWidth::narrow, zztest::hostDecoder());
  GlyphTable wide(zztest::pc98(), AmbiguousWidth::wide, zztest::hostDecoder());
  platform::ConsoleModel con(zztest::pc98());
  int failures = 0;
  // The failure limit is tested only between lead bytes, so one lead may report more than ten
  // codes before the loop ends.
  for (int lead = 0x81; lead <= 0xFC && failures < 10; ++lead) {
    if (!sjis::isLeadByte(static_cast<uint8_t>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (!sjis::isTrailByte(static_cast<uint8_t>(trail))) continue;
      char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      con.moveCursor(1, 1);
      // Blanks out the previous code, so that a one-column line code does not share its row with
      // what a two-column one left.
      con.writeText("  ");
      con.moveCursor(1, 1);
      con.writeText(std::string_view(bytes, 2));
      // Used only in the failure message; the check itself does not depend on it.
      int columns = con.cursorX() - 1;
      for (const GlyphTable* t : {&narrow, &wide}) {
        std::string text = zztest::renderRow(*t, con.row(1));
        int width = zztest::terminalWidth(text, t->mode());
        // The rest of the row is blank, so a glyph one column too broad gives 81 and one too small
        // gives 79.
        if (width != 80) {
          ADD_FAILURE() << std::hex << lead << trail << " (" << columns << " columns) renders " << width;
          ++failures;
        }
      }
    }
  }
}

TEST(Glyphs, RowsAreEightyColumnsWithMixedContent) {
  zztest::BareConsole b;
  b.con.writeText("メニュー\x86\xAE\x86\xA2\x86\xB2\x86\x43▲ABC");
  b.con.moveCursor(79, 2);
  b.con.writeText("字");  // moves to row 3
  // Runs to 25, so the label line and the rows never written must be full width too.
  for (int y = 1; y <= 25; ++y) {
    EXPECT_EQ(zztest::terminalWidth(b.screen.row(y), AmbiguousWidth::narrow), 80) << y;
  }
  EXPECT_EQ(b.screen.textAt(1, 1, 20), utf8(u8"メニュー┌───┐ ─▲ ABC"));
}

TEST(Glyphs, AmbiguousWidthFromTheEnvironmentValue) {
  // The value is the number of columns an ambiguous glyph takes. Other text gives no answer
  // instead of a default.
  EXPECT_EQ(platform::ambiguousWidthFrom("2"), AmbiguousWidth::wide);
  EXPECT_EQ(platform::ambiguousWidthFrom("1"), AmbiguousWidth::narrow);
  EXPECT_EQ(platform::ambiguousWidthFrom(""), std::nullopt);  // the terminal is asked
  EXPECT_EQ(platform::ambiguousWidthFrom("wide"), std::nullopt);
}

}  // namespace
