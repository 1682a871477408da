// The screen output layer on the headless console of each profile.
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/screen_harness.h"
#include "support/test_machine.h"

using zztest::utf8;

namespace {

// Exercises the output layer through a headless console: a test picks a machine profile with
// use(), drives ui calls, then reads back cells, attributes and the console window. The text mode,
// the frame characters and the region stack are state of the ui layer shared by the displays, so
// use() has to come before any of them is touched. The region tests follow one path: fill the
// screen, push a region, damage cells inside and around it, pop, and check which cells came back.
// Two plain tests at the start and end check attribute values and escape strings without a screen.
platform::MachineProfile profileOf(const char* name) { return *platform::MachineProfile::parse(name); }

class Screen : public ::testing::Test {
 protected:
  // The new harness is built before the assignment destroys the old one, so for a moment both
  // exist on the same machine. Tests that call this in a loop rely on it to start over: the text
  // mode reads -1 again and the frame strings are empty.
  void use(const char* profile) { screen = std::make_unique<zztest::ScreenHarness>(machine, profileOf(profile)); }
  platform::ConsoleModel& con() { return screen->console(); }
  // The cast is unchecked, so this is only for use while a region is pushed; the tests call it
  // right after pushRegion.
  ui::TextWindowSaver* head() { return static_cast<ui::TextWindowSaver*>(ui::regionStack().head()); }

  // Every cell of the text area gets a letter by its column.
  void fillPattern() {
    con().setWindow(1, 1, 80, con().textRows());
    for (int y = 1; y <= con().textRows(); ++y) {
      con().moveCursor(1, y);
      std::string line;
      for (int x = 1; x <= 80; ++x) line += static_cast<char>('a' + (x - 1) % 26);
      // Must be off before column 80 of the bottom row is written, or the finished line could
      // scroll the pattern up. It stays off afterwards, and the window stays at the full text
      // area.
      con().setAutoScroll(false);
      con().writeText(line);
    }
  }
  // Takes screen coordinates. moveCursor counts from the window's corner, so the window is opened
  // to the full text area for the write and then put back, which keeps the region under test
  // current. The cursor position is not put back.
  void scribble(int x, int y) {
    platform::Rect w = con().window();
    con().setWindow(1, 1, 80, con().textRows());
    con().moveCursor(x, y);
    con().writeText("#");
    con().setWindow(w.left, w.top, w.right, w.bottom);
  }
  char at(int x, int y) { return static_cast<char>(zztest::cellAt(con(), x, y).byte); }
  // Must stay the same formula as in fillPattern. The letter depends on the column alone and
  // repeats after 26: column 9 is 'i', column 80 is 'b' (79 % 26 = 1). A line restored to the
  // wrong row would therefore not show.
  char pattern(int x) { return static_cast<char>('a' + (x - 1) % 26); }

  // Declared before the screen because members are destroyed in reverse order, and the harness is
  // built on this machine.
  zztest::TestMachine machine;
  std::unique_ptr<zztest::ScreenHarness> screen;
};

// The low style bits land in the high byte, while style 0x400 keeps its place. The profiles differ
// only under style bit 2: pc98 leaves the colour in the low nibble, ibm moves it to the high
// nibble and puts its complement in the low one. Colour 3 maps to E, so style 2 gives 0x20E on
// pc98 and 0x2E1 on ibm.
TEST(ScreenAttributes, ColourAndStyleToConsoleAttribute) {
  struct Case {
    int16_t colour, style;
    uint16_t pc98, ibm;
  } cases[] = {
      {3, 2, 0x20E, 0x2E1},  {7, 0, 0x00F, 0x00F},     {0, 0, 0x000, 0x000}, {1, 1, 0x10C, 0x10C},
      {2, 0, 0x00A, 0x00A},  {4, 3, 0x309, 0x396},     {5, 2, 0x20D, 0x2D2}, {6, 0, 0x00B, 0x00B},
      {12, 0, 0x00C, 0x00C}, {7, 0x400, 0x40F, 0x40F}, {0, 2, 0x200, 0x20F},
  };
  platform::MachineProfile pc98 = profileOf("pc98"), ibm = profileOf("ibm");
  for (const Case& c : cases) {
    EXPECT_EQ(ui::consoleAttribute(pc98, c.colour, c.style), c.pc98) << c.colour << "/" << c.style;
    EXPECT_EQ(ui::consoleAttribute(ibm, c.colour, c.style), c.ibm) << c.colour << "/" << c.style;
  }
}

TEST_F(Screen, PutTextUsesTheDisplaysOwnColourAndStyle) {
  use("pc98");
  ui::CRTdisplay d(-1, -1);
  EXPECT_EQ(d.colour, 7);
  EXPECT_EQ(d.style, 0);
  con().setWindow(11, 6, 40, 10);
  d.putText(2, 3, "AB");
  // Text positions count from the window's corner: column 11 + 2 - 1 = 12, row 6 + 3 - 1 = 8.
  EXPECT_EQ(screen->find(u8"AB"), (zztest::ScreenPos{12, 8}));
  EXPECT_EQ(screen->attribute(12, 8), 0x00F);
  d.setReverse(3);
  d.putText(1, 1, "C");
  EXPECT_EQ(screen->attribute(11, 6), 0x20E);
  // The arguments after the text are style 1, then colour 2, which give 0x10A. They hold for this
  // call only: the display's own colour is still 3 below. The text goes where "C" left the cursor,
  // one column further on.
  d.putTextHere("D", 1, 2);
  EXPECT_EQ(screen->attribute(12, 6), 0x10A);
  EXPECT_EQ(con().attribute(), 0x10A);  // stays set
  // -1 keeps the display's present colour, whereas in the constructor it selects the defaults 7
  // and 0.
  d.setColour(-1);
  d.setBlink(-1);
  EXPECT_EQ(d.colour, 3);
  EXPECT_EQ(d.style, 1);
  d.setColour(4);
  EXPECT_EQ(d.style, 1);
  ui::CRTdisplay e(5, 3);
  EXPECT_EQ(e.colour, 5);
  EXPECT_EQ(e.style, 3);
}

TEST_F(Screen, FrameCharacterSetsOfTheThreeCases) {
  struct Case {
    const char* profile;
    const char* entries[13];
  } cases[] = {
      {"pc98",
       {"\x86\x43", "\x86\x45", "\x86\x4F", "\x86\x53", "\x86\x57", "\x86\x5B", "\x86\xA2", "\x86\xA4", "\x86\xA4",
        "\x86\xAE", "\x86\xB2", "\x86\xB6", "\x86\xBA"}},
      {"ibm-graphic",
       {"-", "|", "+", "+", "+", "+", "\x84\xAA", "\x84\xAB", "\x84\xAB", "\x84\xAC", "\x84\xAD", "\x84\xAF",
        "\x84\xAE"}},
      {"ibm",
       {"\x06", "\x05", "\x01", "\x02", "\x03", "\x04", "\x06\x06", "\x05 ", " \x05", "\x01\x06", "\x06\x02",
        "\x03\x06", "\x06\x04"}},
  };
  for (const Case& c : cases) {
    use(c.profile);
    EXPECT_STREQ(ui::frameChars().hLine, "");  // empty until the first setTextMode
    ui::setTextMode(-1);
    const ui::FrameCharacters& f = ui::frameChars();
    // The order here has to match the entries in the table above, since the two are compared by
    // index.
    const char* got[13] = {f.hLine,        f.vLine,          f.topLeft,        f.topRight,      f.bottomLeft,
                           f.bottomRight,  f.wideHLine,      f.wideLeftSide,   f.wideRightSide, f.wideTopLeft,
                           f.wideTopRight, f.wideBottomLeft, f.wideBottomRight};
    for (int i = 0; i < 13; ++i) EXPECT_STREQ(got[i], c.entries[i]) << c.profile << " entry " << i;
  }
}

TEST_F(Screen, EmptyFrameStringWritesNothing) {
  use("pc98");
  ui::CRTdisplay d;
  d.putText(1, 1, ui::frameChars().wideTopLeft);
  EXPECT_EQ(con().cursorX(), 1);
}

// Saved rows and window rows are separate values: they agree on the pc98 profiles, but on the ibm
// ones a window gets one row fewer than is saved.
TEST_F(Screen, TextModeDefaultsAndRows) {
  struct Case {
    const char* profile;
    int16_t defaultMode, saveRows, windowRows;
  } cases[] = {
      {"pc98", 0x50, 24, 24}, {"pc98-hires", 0x52, 30, 30}, {"ibm", 0x03, 24, 23}, {"ibm-graphic", 0x03, 25, 24}};
  for (const Case& c : cases) {
    use(c.profile);
    EXPECT_EQ(ui::currentTextMode(), -1);
    ui::setTextMode(-1);
    EXPECT_EQ(ui::currentTextMode(), c.defaultMode) << c.profile;
    EXPECT_EQ(con().textMode(), c.defaultMode) << c.profile;
    EXPECT_EQ(ui::saveRows(), c.saveRows) << c.profile;
    EXPECT_EQ(ui::windowRows(), c.windowRows) << c.profile;
  }
}

TEST_F(Screen, Pc98RowsFollowTheTextMode) {
  use("pc98-hires");
  EXPECT_EQ(ui::windowRows(), 30);  // -1 before the first setTextMode: the default mode's rows
  use("pc98");
  EXPECT_EQ(ui::windowRows(), 24);
  struct Case {
    int16_t mode, rows;
  } cases[] = {{0x50, 24}, {0x52, 30}, {0x54, 24}, {0x56, 30}, {0x51, 20}, {0x03, 20}};
  for (const Case& c : cases) {
    ui::setTextMode(c.mode);
    EXPECT_EQ(ui::saveRows(), c.rows) << std::hex << c.mode;
    EXPECT_EQ(ui::windowRows(), c.rows) << std::hex << c.mode;
  }
}

TEST_F(Screen, IbmVideoModeIsTheDefaultTextMode) {
  use("ibm");
  // Set on the console directly, behind the ui layer, so that -1 has a mode other than the usual
  // 0x03 to pick up.
  con().setTextMode(0x73);
  ui::setTextMode(-1);
  EXPECT_EQ(ui::currentTextMode(), 0x73);
}

// A region is saved with one extra column on either side, clipped to columns 1-80, while the
// window keeps the requested size. Columns 71-80 can only grow to the left, so 70-80 are saved, 11
// wide.
TEST_F(Screen, SavedRectangleIsWidenedWhereTheScreenAllows) {
  use("pc98");
  struct Case {
    int16_t x, w, saveX, saveW;
  } cases[] = {{10, 11, 9, 13}, {1, 10, 1, 11}, {71, 10, 70, 11}, {1, 80, 1, 80}, {2, 78, 1, 80}};
  ui::CRTdisplay d;
  for (const Case& c : cases) {
    d.pushRegion(c.x, 5, c.w, 3);
    EXPECT_EQ(head()->saveX, c.saveX) << c.x << "+" << c.w;
    EXPECT_EQ(head()->saveW, c.saveW) << c.x << "+" << c.w;
    EXPECT_EQ(head()->windowX, c.x);
    EXPECT_EQ(head()->windowW, c.w);
    EXPECT_EQ(con().window(), (platform::Rect{c.x, 5, c.x + c.w - 1, 7}));
    d.popRegion();
  }
}

TEST_F(Screen, PopPutsBackTheWidenedRectangle) {
  use("pc98");
  fillPattern();
  ui::CRTdisplay d;
  d.pushRegion(10, 5, 11, 3);  // columns 10-20: saves 9-21
  d.clearWindow();
  // Columns 9 and 21 are the outermost saved ones and must come back; 8 and 22 lie just outside
  // and must keep their '#'. Rows 5 and 7 are the region's first and last.
  for (int y : {5, 7}) {
    for (int x : {8, 9, 21, 22}) scribble(x, y);
  }
  EXPECT_EQ(at(15, 6), ' ');
  ASSERT_TRUE(d.popRegion());
  EXPECT_EQ(d.savedRegions, 0);
  for (int y : {5, 7}) {
    EXPECT_EQ(at(8, y), '#');
    EXPECT_EQ(at(9, y), pattern(9));
    EXPECT_EQ(at(21, y), pattern(21));
    EXPECT_EQ(at(22, y), '#');
  }
  EXPECT_EQ(at(15, 6), pattern(15));
}

TEST_F(Screen, EdgeColumnsOneAndEighty) {
  use("pc98");
  fillPattern();
  ui::CRTdisplay d;
  d.pushRegion(1, 2, 80, 4);
  d.clearWindow();
  d.popRegion();
  for (int x : {1, 80}) EXPECT_EQ(at(x, 3), pattern(x));
  // At the left edge only the right side is widened: window 1-5 saves 1-6, so the mark in column 6
  // is undone and the one in column 7 stays.
  d.pushRegion(1, 2, 5, 2);
  d.clearWindow();
  scribble(6, 2);
  scribble(7, 2);
  d.popRegion();
  EXPECT_EQ(at(1, 2), pattern(1));
  EXPECT_EQ(at(6, 2), pattern(6));
  EXPECT_EQ(at(7, 2), '#');
}

TEST_F(Screen, DoubleByteCharacterCutByTheWindowEdgeComesBackWhole) {
  use("pc98");
  con().moveCursor(9, 4);
  con().writeText("漢");  // columns 9-10
  ui::CRTdisplay d;
  // The window begins on the character's second half, so clearing it leaves a lone half in column
  // 9. Only the widened save, columns 9-15, holds both halves.
  d.pushRegion(10, 4, 5, 1);
  d.clearWindow();  // breaks the character
  EXPECT_EQ(zztest::cellAt(con(), 9, 4).kind, platform::CellKind::single);
  d.popRegion();
  EXPECT_EQ(screen->textAt(9, 4, 2), utf8(u8"漢"));
}

// Here whole screen lines are saved whatever the region's width, so damage in columns 1 and 80 of
// rows 5-9 is undone, although the window covers only columns 20-29.
TEST_F(Screen, GraphicTextModeSavesAndRestoresFullLines) {
  use("ibm-graphic");
  fillPattern();
  ui::CRTdisplay d;
  d.pushRegion(20, 5, 10, 5);
  EXPECT_TRUE(head()->fullLines);
  ASSERT_NE(head()->cells, nullptr);
  for (int y = 5; y <= 9; ++y) {
    scribble(1, y);
    scribble(80, y);
  }
  // Rows 4 and 10 border the first region and are not part of it. Row 4 is marked before the
  // second push, which covers rows 2-4, so that region saves the '#' and puts it back.
  scribble(1, 4);
  scribble(1, 10);
  d.pushRegion(2, 2, 3, 3);  // another window stays current while the first is put back
  // popRegion restores cells but does not change the console window, so this rectangle must still
  // be set after both pops. Going back to an older window is the work of popRegionAndReframe.
  platform::Rect current = con().window();
  d.popRegion();
  d.popRegion();
  for (int y = 5; y <= 9; ++y) {
    EXPECT_EQ(at(1, y), pattern(1)) << y;
    EXPECT_EQ(at(80, y), pattern(80)) << y;
  }
  EXPECT_EQ(at(1, 4), '#');
  EXPECT_EQ(at(1, 10), '#');
  EXPECT_EQ(con().window(), current);
}

TEST_F(Screen, PoppingMoreThanPushedStopsAtTheEmptyStack) {
  use("pc98");
  ui::setTextMode(-1);
  ui::CRTdisplay d;
  d.pushRegion(5, 5, 20, 10);
  d.pushRegion(10, 8, 5, 3);
  // After the pop the window is set from the new head of the stack: 5 + 20 - 1 = 24 and 5 + 10 - 1
  // = 14. With nothing left it becomes the full width by windowRows(), and a further call changes
  // nothing.
  d.popRegionAndReframe();
  EXPECT_EQ(con().window(), (platform::Rect{5, 5, 24, 14}));
  d.popRegionAndReframe();
  EXPECT_EQ(con().window(), (platform::Rect{1, 1, 80, 24}));
  EXPECT_FALSE(d.popRegion());
  d.popRegionAndReframe();
  EXPECT_EQ(con().window(), (platform::Rect{1, 1, 80, 24}));
  EXPECT_EQ(ui::regionStack().count(), 0);
}

TEST_F(Screen, ReframeSkipsEntriesWithoutAWindow) {
  use("pc98-hires");
  ui::setTextMode(-1);
  ui::CRTdisplay d;
  d.pushRegion(3, 3, 10, 10);
  d.pushRegion(4, 4, 5, 5);
  // A windowX of -1 marks an entry that has no window. The next reframe passes over it to the
  // older region at 3,3, but the entry stays on the stack and is still popped in its turn.
  head()->windowX = -1;
  d.pushRegion(6, 6, 2, 2);
  d.popRegionAndReframe();
  EXPECT_EQ(con().window(), (platform::Rect{3, 3, 12, 12}));
  // The tail is the oldest entry. Once it is marked too, the pop below finds no window in what
  // remains and falls back to the full screen.
  auto* first = static_cast<ui::WindowSaver*>(ui::regionStack().tail());
  first->windowX = -1;
  d.popRegionAndReframe();
  EXPECT_EQ(con().window(), (platform::Rect{1, 1, 80, 30}));
}

TEST_F(Screen, DestroyingADisplayPutsBackWhatItSaved) {
  use("pc98");
  fillPattern();
  ui::CRTdisplay outer;
  outer.pushRegion(5, 5, 30, 10);
  outer.clearWindow();
  {
    // The inner block ends this display's life before the checks. Its destructor must pop its own
    // two regions and leave the outer one on the shared stack.
    ui::CRTdisplay inner;
    inner.pushRegion(10, 8, 10, 3);
    inner.pushRegion(12, 9, 4, 1);
    inner.putText(1, 1, "XXXX");
    EXPECT_EQ(inner.savedRegions, 2);
  }
  EXPECT_EQ(ui::regionStack().count(), 1);
  EXPECT_EQ(at(12, 9), ' ');  // as the outer window left it
  // The outer display is still alive here, so its destructor later runs with the stack already
  // empty.
  ui::resetScreenState();     // clears the stack, putting back the outer rectangle
  EXPECT_EQ(at(12, 9), pattern(12));
  EXPECT_EQ(ui::regionStack().count(), 0);
}

TEST_F(Screen, CursorSaveRestoreAndVisibility) {
  use("pc98");
  ui::CRTdisplay d;
  con().setWindow(10, 10, 30, 20);
  con().moveCursor(4, 5);
  d.saveCursor();
  // Saved positions count from the window's corner, as do the cursor fields of textInfo(); winLeft
  // is a screen column.
  EXPECT_EQ(d.savedX, 4);
  EXPECT_EQ(d.savedY, 5);
  con().moveCursor(1, 1);
  d.restoreCursor();
  EXPECT_EQ(d.cursorPos().x, 4);
  EXPECT_EQ(d.cursorPos().y, 5);
  EXPECT_EQ(d.textInfo().cursorX, 4);
  EXPECT_EQ(d.textInfo().winLeft, 10);
  ui::cursorOff();
  EXPECT_FALSE(con().cursorVisible());
  ui::cursorOn();
  EXPECT_TRUE(con().cursorVisible());
  EXPECT_EQ(screen->textAt(1, 1, 10), std::string(10, ' '));
}

TEST(ScreenEscapes, Table) {
  EXPECT_STREQ(ui::ESC_SHOW_CURSOR, "\x1b[>5l");
  EXPECT_STREQ(ui::ESC_HIDE_CURSOR, "\x1b[>5h");
  EXPECT_STREQ(ui::escColour(1), "\x1b[31m");
  EXPECT_STREQ(ui::escColour(7), "\x1b[37m");
  EXPECT_STREQ(ui::escReverseColour(4), "\x1b[44m");
  EXPECT_STREQ(ui::escBlinkColour(2), "\x1b[5;32m");
  EXPECT_STREQ(ui::escBlinkReverseColour(6), "\x1b[5;46m");
  // Only colours 1-7 have a sequence. Anything else, 0 included, gives an empty string, so writing
  // the result has no effect.
  for (int16_t bad : {0, -1, 8, 100}) {
    EXPECT_STREQ(ui::escColour(bad), "");
    EXPECT_STREQ(ui::escBlinkReverseColour(bad), "");
  }
  // Style bit 1 selects blinking and bit 2 reverse, where the colour moves from the 30s to the
  // 40s; style 3 combines both.
  EXPECT_STREQ(ui::escColourForStyle(3, 0), "\x1b[33m");
  EXPECT_STREQ(ui::escColourForStyle(3, 1), "\x1b[5;33m");
  EXPECT_STREQ(ui::escColourForStyle(3, 2), "\x1b[43m");
  EXPECT_STREQ(ui::escColourForStyle(3, 3), "\x1b[5;43m");
  // The row comes first here, unlike the console's moveCursor, which takes the column first.
  EXPECT_EQ(ui::escMoveCursor(5, 12), "\x1b[5;12H");
}

}  // namespace
