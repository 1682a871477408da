// The terminal renderer on its own: a console model, the glyph table, the
// renderer and a virtual terminal that plays back every frame, and the
// check that the terminal shows exactly what the model holds - every
// glyph, and the colours of every cell.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/console/console_model.h"
#include "platform/console/glyphs.h"
#include "platform/host/posix_host.h"
#include "platform/host/terminal_caps.h"
#include "platform/host/terminal_screen.h"
#include "support/screen_harness.h"
#include "virtual_terminal.h"

namespace zztest {

inline platform::host::PosixHost& drawingHost() {
  static platform::host::PosixHost h;
  return h;
}

inline platform::GlyphTable::Decoder drawingDecoder() {
  return [](std::string_view s) { return drawingHost().fromShiftJis(s); };
}

inline const platform::MachineProfile PC98_PROFILE{};
inline const platform::MachineProfile IBM_PROFILE = *platform::MachineProfile::parse("ibm");

struct Drawing {
  explicit Drawing(const platform::MachineProfile& p = PC98_PROFILE,
                   platform::AmbiguousWidth mode = platform::AmbiguousWidth::narrow,
                   platform::host::TerminalCaps c = platform::host::TerminalCaps::ansi(), int columns = 80,
                   int rows = 25, platform::AmbiguousWidth terminalMode = platform::AmbiguousWidth::narrow)
      : console(p), caps(std::move(c)), glyphs(p, mode, drawingDecoder()), screen(caps, glyphs),
        vt(columns, rows, terminalMode, caps.eatNewlineGlitch) {
    vt.setBackColourErase(caps.backColourErase);
    screen.setSize(columns, rows);
  }

  // One frame: the bytes written, played back on the terminal.
  std::string frame() {
    std::string out;
    screen.frame(console, out);
    vt.feed(out);
    return out;
  }

  void write(int x, int y, const std::string& sjis, uint16_t attribute = 0x0F) {
    console.setAttribute(attribute);
    console.moveCursor(x, y);
    console.writeText(sjis);
  }

  // The terminal shows every row as the glyph table renders it.
  void expectShowsModel() {
    for (int y = 1; y <= console.rows(); ++y) {
      std::string shown;
      for (int x = 1; x <= platform::ConsoleModel::COLUMNS; ++x) shown += vt.cell(x, y).text;
      EXPECT_EQ(shown, zztest::renderRow(glyphs, console.row(y))) << "row " << y;
    }
  }

  // ... and every cell in the colours its attribute gives (a blank only
  // its background); false at the first difference.
  bool looksLikeModel(std::string* why = nullptr) {
    std::vector<platform::Glyph> row;
    for (int y = 1; y <= console.rows(); ++y) {
      std::string shown;
      for (int x = 1; x <= platform::ConsoleModel::COLUMNS; ++x) shown += vt.cell(x, y).text;
      if (shown != zztest::renderRow(glyphs, console.row(y))) {
        if (why)
          *why = "row " + std::to_string(y) + " shows \"" + shown + "\" for \"" +
                 zztest::renderRow(glyphs, console.row(y)) + "\"";
        return false;
      }
      glyphs.rowGlyphs(console.row(y), row);
      for (const platform::Glyph& g : row) {
        const auto want =
            caps.styleOf(platform::appearanceOf(console.profile(), zztest::cellAt(console, g.column, y).attribute));
        const VtCell& c = vt.cell(g.column, y);
        const bool blank = g.text == " " || g.text == "  ";
        const bool same = blank ? lookOf(c.foreground, c.background, c.reverse) ==
                                      lookOf(want.foreground, want.background, want.reverse)
                                : c.foreground == want.foreground && c.background == want.background &&
                                      c.reverse == want.reverse && c.blink == want.blink;
        if (!same) {
          if (why) *why = "colours of column " + std::to_string(g.column) + " row " + std::to_string(y);
          return false;
        }
      }
    }
    return true;
  }

  static int lookOf(int fg, int bg, bool reverse) { return reverse ? fg : bg; }

  platform::ConsoleModel console;
  platform::host::TerminalCaps caps;
  platform::GlyphTable glyphs;
  platform::host::TerminalScreen screen;
  VirtualTerminal vt;
};

}  // namespace zztest
