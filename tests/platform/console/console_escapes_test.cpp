// The console's escape sequences on text written through DOS.
#include <gtest/gtest.h>

#include "console_support.h"

namespace {

// Sends escape sequences through escapes().write() and looks at the result on the screen, the
// cursor and the attributes. Several tests first set a small window, to show that the sequences
// work on the whole text area and leave the window itself as it was. The fixture's console has its
// label line on row 25, so its text area ends at row 24.
class ConsoleEscapes : public ::testing::Test {
 protected:
  zztest::BareConsole b;
  platform::ConsoleModel& con = b.con;
  const zztest::ScreenReader& screen = b.screen;

  // The digit in column x is x - 1, so what is left of a row shows exactly which columns were
  // erased.
  void fillRows(int rows) {
    for (int y = 1; y <= rows; ++y) {
      con.moveCursor(1, y);
      con.writeText("0123456789");
    }
  }
};

TEST_F(ConsoleEscapes, CursorShowAndHide) {
  con.escapes().write("\x1b[>5h");
  EXPECT_FALSE(con.cursorVisible());
  con.escapes().write("\x1b[>5l");
  EXPECT_TRUE(con.cursorVisible());
  EXPECT_EQ(screen.textAt(1, 1, 5), "     ");  // nothing printed
}

TEST_F(ConsoleEscapes, MoveSaveAndRestoreUseScreenPositions) {
  con.setWindow(10, 10, 30, 12);
  con.escapes().write("\x1b[5;20HA");
  EXPECT_EQ(screen.textAt(20, 5, 1), "A");
  // After the "A" the cursor is at column 21, and that is what is saved. "B" goes to the home
  // position, and "C" lands behind the "A" again.
  con.escapes().write("\x1b[s\x1b[HB\x1b[uC");
  EXPECT_EQ(screen.textAt(1, 1, 1), "B");
  EXPECT_EQ(screen.textAt(21, 5, 1), "C");
  con.escapes().write("\x1b[99;99H");  // clamped to the text area
  EXPECT_EQ(con.cursorScreenX(), 80);
  EXPECT_EQ(con.cursorScreenY(), 24);
}

TEST_F(ConsoleEscapes, ClearScreenClearsEverythingAndHomes) {
  fillRows(24);
  con.setWindow(5, 5, 10, 10);
  con.escapes().write("\x1b[2J");
  for (int y = 1; y <= 24; ++y) EXPECT_EQ(screen.textAt(1, y, 10), std::string(10, ' ')) << y;
  EXPECT_EQ(con.cursorScreenX(), 1);
  EXPECT_EQ(con.cursorScreenY(), 1);
  EXPECT_EQ(screen.textAt(1, 25, 10), zztest::utf8(u8"     C1   "));  // the label line stays
}

// The cursor is at column 5 of row 3. Erasing to the end takes that column along and leaves
// "0123"; erasing from the start takes it too and leaves "56789". The J forms also clear the rows
// below (0) or above (1).
TEST_F(ConsoleEscapes, EraseVariants) {
  struct Case {
    const char* sequence;
    const char *row2, *row3, *row4;
  } cases[] = {
      {"\x1b[3;5H\x1b[0K", "0123456789", "0123      ", "0123456789"},
      {"\x1b[3;5H\x1b[K", "0123456789", "0123      ", "0123456789"},
      {"\x1b[3;5H\x1b[1J", "          ", "     56789", "0123456789"},
      {"\x1b[3;5H\x1b[0J", "0123456789", "0123      ", "          "},
  };
  for (const Case& c : cases) {
    fillRows(24);
    con.escapes().write(c.sequence);
    // The + 1 skips the escape character, which would upset the terminal showing a failure.
    EXPECT_EQ(screen.textAt(1, 2, 10), c.row2) << c.sequence + 1;
    EXPECT_EQ(screen.textAt(1, 3, 10), c.row3) << c.sequence + 1;
    EXPECT_EQ(screen.textAt(1, 4, 10), c.row4) << c.sequence + 1;
  }
}

TEST_F(ConsoleEscapes, ColourRowsSetTheAttribute) {
  struct Case {
    const char* sequence;
    uint16_t pc98, ibm;
  } cases[] = {
      {"\x1b[31m", 0x00C, 0x00C},   {"\x1b[37m", 0x00F, 0x00F},   {"\x1b[43m", 0x20E, 0x2E1},
      {"\x1b[5;32m", 0x10A, 0x10A}, {"\x1b[5;44m", 0x309, 0x396}, {"\x1b[0m", 0x00F, 0x007},
      {"\x1b[m", 0x00F, 0x007},
  };
  for (const Case& c : cases) {
    zztest::BareConsole pc(zztest::pc98()), ibm(zztest::ibm());
    // Each row must replace this earlier colour and blinking completely: after "[31m" the
    // attribute is 00Ch, as if nothing had been set before.
    pc.con.escapes().write("\x1b[5;41m");
    pc.con.escapes().write(std::string(c.sequence) + "x");
    ibm.con.escapes().write(std::string(c.sequence) + "x");
    EXPECT_EQ(zztest::cellAt(pc.con, 1, 1).attribute, c.pc98) << c.sequence + 1;
    EXPECT_EQ(zztest::cellAt(ibm.con, 1, 1).attribute, c.ibm) << c.sequence + 1;
  }
}

// The line feed on row 24 moves "last" up to row 23, although the window covers only rows 5 and 6.
TEST_F(ConsoleEscapes, TextScrollsOverTheWholeTextArea) {
  con.setWindow(10, 5, 20, 6);
  con.escapes().write("\x1b[24;1Hlast\r\nnext");
  EXPECT_EQ(screen.textAt(1, 23, 4), "last");
  EXPECT_EQ(screen.textAt(1, 24, 4), "next");
  EXPECT_EQ(con.window(), (platform::Rect{10, 5, 20, 6}));
}

// The unfinished sequence is kept until the next write. The "A" before it is printed at once, and
// no part of the sequence appears.
TEST_F(ConsoleEscapes, SequenceSplitAcrossWrites) {
  con.escapes().write("A\x1b[>");
  EXPECT_TRUE(con.cursorVisible());
  con.escapes().write("5hB");
  EXPECT_FALSE(con.cursorVisible());
  EXPECT_EQ(screen.textAt(1, 1, 3), "AB ");
}

TEST_F(ConsoleEscapes, UnknownSequencesPrintNothing) {
  // The literal is split because a hex escape takes every hex digit that follows, so "7d" would
  // become part of it.
  con.escapes().write(
      "a\x1b[12zb\x1b[?25lc\x1b"
      "7d");
  EXPECT_EQ(screen.textAt(1, 1, 5), "abcd ");
}

// With the labels off, row 25 is blanked and joins the text area; switching them on takes the row
// back and draws them again.
TEST_F(ConsoleEscapes, LabelLineOnAndOff) {
  con.escapes().write("\x1b[>1h");
  EXPECT_FALSE(con.keys().labelLineVisible());
  EXPECT_EQ(con.textRows(), 25);
  EXPECT_EQ(screen.textAt(1, 25, 20), std::string(20, ' '));
  con.escapes().write("\x1b[>1l");
  EXPECT_TRUE(con.keys().labelLineVisible());
  EXPECT_EQ(con.textRows(), 24);
  EXPECT_TRUE(screen.textAt(1, 25, 80).find("C1") != std::string::npos);
}

}  // namespace
