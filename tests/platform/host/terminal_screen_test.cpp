// The drawing half of the terminal binding, played back on a virtual
// terminal: what a real terminal would show, and how many bytes it took.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "drawing.h"
#include "support/golden_screen.h"
#include "support/screen_harness.h"
#include "support/test_machine.h"
#include "ui/frame_chars.h"
#include "ui/screen.h"

namespace {

using platform::AmbiguousWidth;
using platform::ConsoleModel;
using platform::MachineProfile;
using platform::host::TerminalCaps;
using platform::host::TerminalScreen;
using zztest::VirtualTerminal;

const MachineProfile PC98 = zztest::PC98_PROFILE;
const MachineProfile IBM = zztest::IBM_PROFILE;
using zztest::Drawing;

// Frames and texts as the windows draw them: PC-9800 line characters of
// both widths, Shift-JIS text, graphic codes.
void drawWindowish(Drawing& d) {
  d.write(3, 3, "\x86\x4F\x86\x43\x86\x43\x86\x53");  // thin frame top
  d.write(3, 4,
          "\x86\x45"
          "AB"
          "\x86\x45");                        // thin sides
  d.write(3, 6, "\x86\xAE\x86\xA2\x86\xB2");  // wide frame top
  d.write(3, 7,
          "\x86\xA4"
          "メニュー"
          "\x86\xA4");  // wide sides and text
  d.write(10, 9, "漢字かな|END");
  d.write(1, 11, "→←↑↓△▽※");      // padded symbols
  d.write(70, 12, "右端まで字");  // ends at column 79
  d.console.setDoubleByte(false);
  d.write(1, 13, "\x95\x96\x9C\x9D\x9E\x9F");
  d.console.setDoubleByte(true);
}

TEST(TerminalScreen, FirstFrameShowsEveryColumnWhereTheModelHasIt) {
  for (AmbiguousWidth mode : {AmbiguousWidth::narrow, AmbiguousWidth::wide}) {
    Drawing d(PC98, mode, TerminalCaps::ansi(), 80, 25, mode);
    drawWindowish(d);
    d.frame();
    d.expectShowsModel();
    EXPECT_EQ(d.vt.scrolls(), 0);
    EXPECT_EQ(d.vt.wraps(), 0);
  }
}

TEST(TerminalScreen, CellsAfterAmbiguousGlyphsLandRightOnATerminalThatDrawsThemWide) {
  // The terminal disagrees with the table about ambiguous widths: every
  // cell after such a glyph is still placed at its own column.
  Drawing d(PC98, AmbiguousWidth::narrow, TerminalCaps::ansi(), 80, 25, AmbiguousWidth::wide);
  d.write(3, 4,
          "\x86\x45"
          "AB"
          "\x86\x45"
          "C");
  d.write(1, 11, "→X");
  d.frame();
  EXPECT_EQ(d.vt.cell(4, 4).text, "A");
  EXPECT_EQ(d.vt.cell(5, 4).text, "B");
  EXPECT_EQ(d.vt.cell(7, 4).text, "C");
  EXPECT_EQ(d.vt.cell(3, 11).text, "X");
}

// Every frame string of each profile, thin and wide, as the windows write
// them: on a terminal that draws ambiguous glyphs wide all of them are
// ASCII, on a narrow one (the graphics text mode aside, whose thin frame
// is ASCII on the machine itself) all of them are line glyphs.
TEST(TerminalScreen, EveryFrameOfAModeHasOneStyle) {
  for (const char* name : {"pc98", "ibm", "ibm-graphic"}) {
    zztest::TestMachine machine;
    zztest::ScreenHarness harness(machine, *MachineProfile::parse(name));
    ui::setTextMode(-1);
    const ui::FrameCharacters& f = ui::frameChars();
    const char* strings[] = {f.hLine,        f.vLine,          f.topLeft,        f.topRight,      f.bottomLeft,
                             f.bottomRight,  f.wideHLine,      f.wideLeftSide,   f.wideRightSide, f.wideTopLeft,
                             f.wideTopRight, f.wideBottomLeft, f.wideBottomRight};
    ConsoleModel& con = harness.console();
    for (int i = 0; i < 13; ++i) {
      con.moveCursor(1, i + 1);
      con.writeText(ui::frameLine(strings[i], strings[i], strings[i], 2));
    }
    for (AmbiguousWidth mode : {AmbiguousWidth::narrow, AmbiguousWidth::wide}) {
      platform::GlyphTable glyphs(con.profile(), mode, zztest::drawingDecoder());
      for (int y = 1; y <= 13; ++y) {
        const std::string text = zztest::renderRow(glyphs, con.row(y));
        const bool ascii = text.find_first_of("+-|") != std::string::npos;
        const bool lines = text.find("\xe2\x94") != std::string::npos || text.find("\xe2\x95") != std::string::npos;
        SCOPED_TRACE(std::string(name) + " row " + std::to_string(y) + ": " + text);
        if (mode == AmbiguousWidth::wide) {
          EXPECT_FALSE(lines);
        } else if (!con.profile().graphicTextMode) {
          EXPECT_FALSE(ascii);
        }
      }
    }
  }
}

TEST(TerminalScreen, NothingIsWrittenWhenNothingChanged) {
  Drawing d;
  drawWindowish(d);
  d.frame();
  std::string out;
  EXPECT_FALSE(d.screen.frame(d.console, out));
  EXPECT_TRUE(out.empty());
  // The same text written again, and a hidden cursor moved: nothing to show.
  d.console.setCursorVisible(false);
  d.frame();
  d.write(3, 4,
          "\x86\x45"
          "AB"
          "\x86\x45");
  d.console.moveCursor(5, 5);
  out.clear();
  d.screen.frame(d.console, out);
  EXPECT_TRUE(out.empty()) << out;
}

// A list of 20 entries with a reverse bar, as the menu window draws it.
void drawList(Drawing& d, int barRow) {
  for (int i = 0; i < 20; ++i) {
    const int y = 3 + i;
    char line[80];
    std::snprintf(line, sizeof line, " %2d  ENTRY%02d  SETTINGS FILE AUTOEXEC.WIN  CONFIG.WIN         ", i + 1, i + 1);
    d.write(5, y, "\x86\x45");
    d.write(6, y, line, y == barRow ? 0x20F : 0x0F);
    d.write(75, y, "\x86\x45");
  }
}

TEST(TerminalScreen, MovingTheCursorBarRewritesOnlyTheTwoRows) {
  Drawing d;
  d.console.setCursorVisible(false);
  drawList(d, 5);
  d.frame();
  d.vt.takeRowsWritten();
  drawList(d, 6);  // the window redraws the whole list; only two rows differ
  const std::string bytes = d.frame();
  EXPECT_EQ(d.vt.takeRowsWritten(), (std::set<int>{5, 6}));
  EXPECT_LT(bytes.size(), 400u) << bytes.size();
  d.expectShowsModel();
  // The bar in the colours reverse video shows (bright white behind black).
  EXPECT_EQ(d.vt.cell(10, 6).background, 15);
  EXPECT_EQ(d.vt.cell(10, 6).foreground, 0);
  EXPECT_EQ(d.vt.cell(10, 5).background, 0);
}

TEST(TerminalScreen, ABurstOfChangesReachesTheTerminalOnce) {
  Drawing d;
  d.frame();
  for (int i = 0; i < 50; ++i) d.write(1, 1, "COUNT " + std::to_string(i));
  const std::string bytes = d.frame();
  EXPECT_EQ(d.vt.row(1).substr(0, 8), "COUNT 49");
  EXPECT_EQ(bytes.find("COUNT 1"), std::string::npos);
}

TEST(TerminalScreen, ColoursBlinkAndReverseOfBothProfiles) {
  Drawing d98;
  d98.write(1, 1, "R", 0x10C);  // PC-9800 red (console colour 12), blink
  d98.write(2, 1, "V", 0x20E);  // yellow, reverse
  d98.frame();
  EXPECT_EQ(d98.vt.cell(1, 1).foreground, 9);  // bright red
  EXPECT_TRUE(d98.vt.cell(1, 1).blink);
  // Reverse video as the colours it shows, never the terminal's reverse:
  // some terminals hide their cursor on a reverse cell.
  EXPECT_EQ(d98.vt.cell(2, 1).background, 11);  // bright yellow
  EXPECT_EQ(d98.vt.cell(2, 1).foreground, 0);   // black, never the terminal's own
  EXPECT_FALSE(d98.vt.cell(2, 1).reverse);

  Drawing dIbm(IBM);
  dIbm.write(1, 1, "I", 0x2E1);  // IBM reverse of colour 3: yellow background, blue text
  dIbm.write(2, 1, "B", 0x180);  // hardware blink bit alone: black on black, blinking
  dIbm.frame();
  EXPECT_EQ(dIbm.vt.cell(1, 1).background, 11);
  EXPECT_EQ(dIbm.vt.cell(1, 1).foreground, 4);
  EXPECT_FALSE(dIbm.vt.cell(1, 1).reverse);
  EXPECT_TRUE(dIbm.vt.cell(2, 1).blink);
}

// On a light theme a cell left to the terminal's own colours is white on
// white: every cell gets both colours, black included, on terminals that
// erase in the current colours and on those that erase in their own.
TEST(TerminalScreen, EveryCellGetsItsOwnColoursOnAnyTheme) {
  TerminalCaps ownErase = TerminalCaps::ansi();
  ownErase.backColourErase = false;
  TerminalCaps plainSgr = TerminalCaps::ansi();
  plainSgr.ansiSgr = false;
  for (const TerminalCaps& caps : {TerminalCaps::ansi(), ownErase, plainSgr}) {
    for (const MachineProfile& p : {PC98, IBM}) {
      Drawing d(p, AmbiguousWidth::narrow, caps);
      d.console.setCursorVisible(false);
      drawWindowish(d);
      drawList(d, 5);
      d.frame();
      EXPECT_EQ(d.vt.cellsInDefaultColours(80, 25), "");
      std::string why;
      EXPECT_TRUE(d.looksLikeModel(&why)) << why;
      // Blanks and the bar written again in other colours, and cleared.
      drawList(d, 9);
      d.write(1, 20, std::string(80, ' '), p.isPc98() ? 0x20F : 0x70);
      d.console.setAttribute(0);
      d.console.scrollRect({1, 12, 80, 14}, 3, platform::ScrollDirection::up);
      d.frame();
      EXPECT_EQ(d.vt.cellsInDefaultColours(80, 25), "");
      EXPECT_TRUE(d.looksLikeModel(&why)) << why;
    }
  }
}

TEST(TerminalScreen, EightColourTerminalsShowBrightColoursBold) {
  TerminalCaps caps = TerminalCaps::ansi();
  caps.colours = 8;
  for (int i = 0; i < 16; ++i) {
    const int a = platform::host::ansiColour(i) & 7;
    caps.foreground[i] = "\x1b[" + std::to_string(30 + a) + "m";
    caps.background[i] = "\x1b[" + std::to_string(40 + a) + "m";
  }
  Drawing d(PC98, AmbiguousWidth::narrow, caps);
  d.write(1, 1, "W", 0x0F);  // white: console colour 15
  d.write(2, 1, "k", 0x00);  // black
  d.frame();
  EXPECT_EQ(d.vt.cell(1, 1).foreground, 7);
  EXPECT_TRUE(d.vt.cell(1, 1).bold);
  EXPECT_EQ(d.vt.cell(2, 1).foreground, 0);
  EXPECT_FALSE(d.vt.cell(2, 1).bold);
}

TEST(TerminalScreen, CursorFollowsTheModel) {
  Drawing d;
  d.console.setCursorVisible(true);
  d.console.setCursorShape(platform::CURSOR_BLOCK);
  d.console.moveCursor(12, 7);
  d.frame();
  EXPECT_TRUE(d.vt.cursorVisible());
  EXPECT_EQ(d.vt.cursorX(), 12);
  EXPECT_EQ(d.vt.cursorY(), 7);
  EXPECT_EQ(d.vt.cursorShape(), 2);
  // Drawing elsewhere leaves it where the model has it.
  d.write(1, 20, "TEXT");
  d.console.moveCursor(3, 4);
  d.console.setCursorShape(platform::CURSOR_UNDERLINE);
  d.frame();
  EXPECT_EQ(d.vt.cursorX(), 3);
  EXPECT_EQ(d.vt.cursorY(), 4);
  EXPECT_EQ(d.vt.cursorShape(), 4);
  d.console.setCursorVisible(false);
  d.frame();
  EXPECT_FALSE(d.vt.cursorVisible());
}

TEST(TerminalScreen, TheLastColumnNeverWrapsOrScrolls) {
  // The label line fills row 25 to column 80 on the PC-9800.
  Drawing d;
  d.write(1, 24, std::string(80, 'x'));
  d.frame();
  EXPECT_EQ(d.vt.scrolls(), 0);
  EXPECT_EQ(d.vt.wraps(), 0);
  d.expectShowsModel();

  // A terminal that scrolls on its bottom-right cell and cannot be told
  // otherwise: that one cell is left out, nothing scrolls.
  TerminalCaps plain = TerminalCaps::ansi();
  plain.noWrap.clear();
  plain.eatNewlineGlitch = false;
  Drawing old(IBM, AmbiguousWidth::narrow, plain);
  old.write(1, 25, std::string(80, 'y'));
  old.frame();
  EXPECT_EQ(old.vt.scrolls(), 0);
  EXPECT_EQ(old.vt.cell(79, 25).text, "y");
}

// A drawn window, then the terminal shrinks to 60x20: the frame drawn on a
// terminal of that size. False when the screen drew nothing.
bool shrinkTo60x20(Drawing& d, VirtualTerminal& small) {
  drawWindowish(d);
  d.frame();
  d.screen.setSize(60, 20);
  std::string out;
  if (!d.screen.frame(d.console, out)) return false;
  small.feed(out);
  return true;
}

TEST(TerminalScreen, ATooSmallTerminalShowsAMessageAndComesBackWhole) {
  Drawing d(PC98, AmbiguousWidth::narrow, TerminalCaps::ansi(), 80, 25);
  VirtualTerminal small(60, 20);
  ASSERT_TRUE(shrinkTo60x20(d, small));
  std::string all;
  for (int y = 1; y <= 20; ++y) all += small.row(y) + "\n";
  EXPECT_NE(all.find("too small"), std::string::npos) << all;
  EXPECT_NE(all.find("80x25"), std::string::npos) << all;
  EXPECT_EQ(all.find("ABC"), std::string::npos);
  // Drawing meanwhile is kept back; the message is not repeated.
  d.write(1, 1, "LATER");
  std::string out;
  EXPECT_FALSE(d.screen.frame(d.console, out));

  d.screen.setSize(80, 25);
  d.vt = VirtualTerminal(80, 25);
  d.frame();
  d.expectShowsModel();
}

// The notice whole, text and looks, on both profiles (tests/golden/).
TEST(TerminalScreen, TheTooSmallNoticeIsTheGoldenOne) {
  for (const auto& [profile, name] : {std::pair{PC98, "pc98"}, std::pair{IBM, "ibm"}}) {
    SCOPED_TRACE(name);
    Drawing d(profile, AmbiguousWidth::narrow, TerminalCaps::ansi(), 80, 25);
    VirtualTerminal small(60, 20);
    ASSERT_TRUE(shrinkTo60x20(d, small));
    const std::string text = zztest::goldenGridText(
        60, 20, [&](int y) { return small.row(y); },
        [&](int x, int y) {
          const zztest::VtCell& c = small.cell(x, y);
          return std::to_string(c.foreground) + "/" + std::to_string(c.background) + (c.reverse ? "r" : "") +
                 (c.blink ? "b" : "") + (c.bold ? "h" : "");
        });
    zztest::expectGoldenText(text, std::string(name) + "_too_small_notice");
  }
}

TEST(TerminalScreen, ALargerTerminalShowsTheModelAtTheTopLeft) {
  Drawing d(PC98, AmbiguousWidth::narrow, TerminalCaps::ansi(), 120, 40);
  drawWindowish(d);
  d.frame();
  d.expectShowsModel();
  for (int y = 1; y <= 40; ++y) EXPECT_EQ(d.vt.cell(100, y).text, " ");
}

TEST(TerminalScreen, InvalidateRedrawsEverything) {
  Drawing d;
  drawWindowish(d);
  d.frame();
  d.vt = VirtualTerminal(80, 25);  // the terminal forgot (a child program ran)
  d.screen.invalidate();
  d.frame();
  d.expectShowsModel();
}

}  // namespace
