// The console model: output, windows, rectangles and scrolling.
#include <gtest/gtest.h>

#include <vector>

#include "console_support.h"

using platform::Cell;
using platform::CellKind;
using platform::Rect;
using platform::ScrollDirection;
using zztest::utf8;

namespace {

// Drives a ConsoleModel through its public calls and checks the cells, cursor, window and change
// versions it leaves. The fixture gives each test a fresh PC-98 console: con is written to, screen
// reads text and attributes back, and kinds shows how the cells pair up. Coordinates start at 1.
// Cursor moves count from the window's corner, while screen reads, cell reads and rectangles count
// from the screen's corner, so once a window is set the two differ.
class ConsoleOutput : public ::testing::Test {
 protected:
  // Must stay above con and screen: both are references into b, and members are initialised in
  // declaration order.
  zztest::BareConsole b;
  platform::ConsoleModel& con = b.con;
  const zztest::ScreenReader& screen = b.screen;

  // Takes the row first, unlike textAt and cellAt, which take the column first. Text alone cannot
  // show whether a lead still has its trail, so the pairing is checked by kind.
  std::vector<CellKind> kinds(int y, int from, int count) {
    std::vector<CellKind> k;
    for (int x = from; x < from + count; ++x) k.push_back(zztest::cellAt(con, x, y).kind);
    return k;
  }
};

TEST(ConsoleGeometry, RowsFollowTheProfile) {
  struct Case {
    platform::MachineProfile profile;
    int rows, textRows, mode;
  } cases[] = {
      {zztest::pc98(), 25, 24, 0x50},
      {zztest::pc98Hires(), 31, 30, 0x52},
      {zztest::ibm(), 25, 25, 0x03},
  };
  // The first window covers the text rows, not all rows: on pc98 it ends at row 24 of 25, on the
  // high-resolution profile at row 30 of 31.
  for (const Case& c : cases) {
    platform::ConsoleModel con(c.profile);
    EXPECT_EQ(con.rows(), c.rows);
    EXPECT_EQ(con.textRows(), c.textRows);
    EXPECT_EQ(con.textMode(), c.mode);
    EXPECT_EQ(con.window(), (Rect{1, 1, 80, c.textRows}));
  }
  // Masked to one bit, so the test says nothing about the rest of the flag byte.
  EXPECT_EQ(platform::ConsoleModel(zztest::pc98Hires()).biosFlag0501() & 0x08, 0x08);
  EXPECT_EQ(platform::ConsoleModel(zztest::pc98()).biosFlag0501() & 0x08, 0);
  EXPECT_FALSE(platform::ConsoleModel(zztest::ibm()).highResolutionFlag());
}

TEST_F(ConsoleOutput, DoubleByteCharactersTakeTwoColumns) {
  // From column 3, A and B take 3 and 4, the two kanji 5-6 and 7-8, and C takes 9, which leaves
  // the cursor at 10.
  con.moveCursor(3, 2);
  con.setAttribute(0x20E);
  con.writeText("AB漢字C");
  EXPECT_EQ(screen.textAt(3, 2, 7), utf8(u8"AB漢字C"));
  EXPECT_EQ(kinds(2, 3, 7), (std::vector<CellKind>{CellKind::single, CellKind::single, CellKind::lead, CellKind::trail,
                                                   CellKind::lead, CellKind::trail, CellKind::single}));
  EXPECT_EQ(con.cursorX(), 10);
  EXPECT_EQ(con.cursorY(), 2);
  // Column 6 is the trail half of the first kanji: both halves carry the attribute, and it keeps
  // its bits above the low byte.
  EXPECT_EQ(screen.attribute(6, 2), 0x20E);
  EXPECT_EQ(screen.find(u8"漢字"), (zztest::ScreenPos{5, 2}));
}

TEST_F(ConsoleOutput, TextStopsAtAZeroByte) {
  // The explicit length matters: built from the literal alone, the view would end at the zero byte
  // and the model would never see it.
  con.writeText(std::string_view("AB\0CD", 5));
  EXPECT_EQ(screen.textAt(1, 1, 4), "AB  ");
}

TEST_F(ConsoleOutput, Pc98LineCodesBelow9FhTakeOneColumn) {
  // The first two codes take one column each, the next two take two each, and X takes one:
  // 1+1+2+2+1 = 7, so the cursor ends at 8.
  con.writeText("\x86\x43\x86\x9E\x86\x9F\x86\xA2X");
  EXPECT_EQ(kinds(1, 1, 7), (std::vector<CellKind>{CellKind::narrow, CellKind::narrow, CellKind::lead, CellKind::trail,
                                                   CellKind::lead, CellKind::trail, CellKind::single}));
  // A narrow cell holds only the code's second byte. 43h is also the letter C, so the kind is what
  // tells the two apart.
  EXPECT_EQ(zztest::cellAt(con, 1, 1).byte, 0x43);
  EXPECT_EQ(con.cursorX(), 8);
}

TEST(ConsoleIbm, LineCodes86hAreOrdinaryDoubleByteCharacters) {
  platform::ConsoleModel con(zztest::ibm());
  con.writeText("\x86\x43");
  EXPECT_EQ(zztest::cellAt(con, 1, 1).kind, CellKind::lead);
  EXPECT_EQ(con.cursorX(), 3);
}

// Text is clipped at the window's right edge, never wrapped: a double-byte
// character that would straddle it leaves a blank, and the rest of the
// line is dropped until a line end.
TEST_F(ConsoleOutput, DoubleByteCharacterNeverStraddlesTheWindowEdge) {
  // One column is left and the kanji needs two, so column 80 gets a blank in the current
  // attribute. The X is dropped too, though it takes only one column.
  con.moveCursor(80, 3);
  con.writeText("漢X");
  EXPECT_EQ(zztest::cellAt(con, 80, 3), (Cell{0x20, CellKind::single, con.attribute()}));
  EXPECT_EQ(screen.row(4), std::string(80, ' '));

  con.setWindow(10, 10, 20, 12);
  // Window column 10 is screen column 19. A and B fill 19 and 20, the window's last columns, and
  // everything after them is dropped.
  con.moveCursor(10, 1);
  con.writeText("AB字C");
  EXPECT_EQ(screen.textAt(19, 10, 3), "AB ");
  EXPECT_EQ(screen.row(11), std::string(80, ' '));
  // A line end stops the dropping. DE lands at window columns 1 and 2 of row 2, which is screen
  // column 10 of row 11.
  con.writeText("\r\nDE");
  EXPECT_EQ(screen.textAt(10, 11, 3), "DE ");
  EXPECT_EQ(con.cursorX(), 3);
  EXPECT_EQ(con.cursorY(), 2);
}

TEST_F(ConsoleOutput, DoubleByteSwitchOffWritesGraphicBytesSingly) {
  con.setDoubleByte(false);
  // With the switch on, 95h and 96h would pair up as one character, as the second write below
  // shows.
  con.writeText("\x95\x96\x9C\x9D\x9E\x9F");
  EXPECT_EQ(kinds(1, 1, 6), std::vector<CellKind>(6, CellKind::single));
  EXPECT_EQ(screen.textAt(1, 1, 6), utf8(u8"─│┌┐└┘"));
  EXPECT_EQ(con.cursorX(), 7);
  con.setDoubleByte(true);
  con.writeText("\x95\x96");  // now one double-byte character
  EXPECT_EQ(zztest::cellAt(con, 7, 1).kind, CellKind::lead);
}

TEST_F(ConsoleOutput, OverwritingHalfACharacterBlanksTheOtherHalf) {
  con.writeText("漢字");
  // The kanji stand at 1-2 and 3-4. The x hits the first one's trail and blanks column 1; the y
  // hits the second one's trail and blanks column 3.
  con.moveCursor(2, 1);
  con.writeText("x");
  con.moveCursor(4, 1);
  con.writeText("y");
  EXPECT_EQ(screen.textAt(1, 1, 4), " x y");
  for (int x = 1; x <= 4; ++x) EXPECT_EQ(zztest::cellAt(con, x, 1).kind, CellKind::single) << x;
}

TEST_F(ConsoleOutput, RewritingDoubleByteTextKeepsEveryCharacter) {
  // Windows redraw their rows in place, and a bar may shift text by one column.
  con.writeText("漢字");
  con.moveCursor(1, 1);
  con.writeText("漢字");
  EXPECT_EQ(screen.textAt(1, 1, 4), utf8(u8"漢字"));
  // Columns 2-3 hold the trail of one character and the lead of the next. Both are cut, so columns
  // 1 and 4 turn blank while the new pair stays whole.
  con.moveCursor(2, 1);
  con.writeText("漢");
  EXPECT_EQ(screen.textAt(1, 1, 4), utf8(u8" 漢 "));
  EXPECT_EQ(kinds(1, 1, 4),
            (std::vector<CellKind>{CellKind::single, CellKind::lead, CellKind::trail, CellKind::single}));
}

TEST_F(ConsoleOutput, AutomaticScrollingMovesTheWindowUp) {
  con.setWindow(1, 1, 80, 3);
  // Four lines in three rows scroll once, and "one" is lost. A line feed alone also returns to the
  // first column.
  con.writeText("one\ntwo\nthree\nfour");
  EXPECT_EQ(screen.textAt(1, 1, 5), "two  ");
  EXPECT_EQ(screen.textAt(1, 2, 5), "three");
  EXPECT_EQ(screen.textAt(1, 3, 5), "four ");
  EXPECT_EQ(screen.textAt(1, 4, 5), "     ");  // below the window nothing moved
}

TEST_F(ConsoleOutput, WithoutScrollingTheLastCellIsWrittenAndTheRestDropped) {
  con.writeText("keep");
  con.setAutoScroll(false);
  con.moveCursor(79, 24);
  // X and Y fill the last two cells and Z is dropped. The cursor rests on column 80 instead of
  // moving past it, and row 1 shows that nothing scrolled.
  con.writeText("XYZ");
  EXPECT_EQ(screen.textAt(79, 24, 2), "XY");
  EXPECT_EQ(screen.textAt(1, 1, 4), "keep");
  EXPECT_EQ(screen.textAt(1, 23, 1), " ");
  EXPECT_EQ(con.cursorX(), 80);
  EXPECT_EQ(con.cursorY(), 24);

  con.moveCursor(80, 24);
  con.writeText("字");  // does not fit and may not move on
  // The Y written here before is replaced by a blank, although the new character itself is
  // dropped.
  EXPECT_EQ(zztest::cellAt(con, 80, 24).byte, 0x20);
  EXPECT_EQ(screen.textAt(1, 1, 4), "keep");
}

TEST_F(ConsoleOutput, WindowClipsPositionsAndClearing) {
  con.writeText("outside");
  // Setting a window also homes the cursor, which stood at column 8 after "outside".
  con.setWindow(10, 5, 20, 7);
  EXPECT_EQ(con.cursorX(), 1);
  EXPECT_EQ(con.cursorScreenX(), 10);
  // The window is 20-10+1 = 11 columns wide, so 12 is the first column refused. The cursor is not
  // clamped to the edge.
  con.moveCursor(12, 1);  // outside: ignored
  EXPECT_EQ(con.cursorX(), 1);
  con.setAttribute(0x0C);
  con.writeText("0123456789ABCD");
  EXPECT_EQ(screen.textAt(10, 5, 11), "0123456789A");
  EXPECT_EQ(screen.textAt(10, 6, 3), "   ");  // clipped, not wrapped
  EXPECT_EQ(screen.textAt(21, 5, 1), " ");
  // Clearing fills the window with the current attribute and homes the cursor; cells outside it
  // keep their text.
  con.clearWindow();
  EXPECT_EQ(screen.textAt(10, 5, 11), std::string(11, ' '));
  EXPECT_EQ(screen.attribute(15, 6), 0x0C);
  EXPECT_EQ(screen.textAt(1, 1, 7), "outside");
  EXPECT_EQ(con.cursorScreenX(), 10);
  EXPECT_EQ(con.cursorScreenY(), 5);

  con.setWindow(5, 5, 90, 6);  // invalid: keeps the old window
  EXPECT_EQ(con.window(), (Rect{10, 5, 20, 7}));
  con.setWindow(1, 1, 80, 25);  // the label line is not part of the text area
  EXPECT_EQ(con.window(), (Rect{10, 5, 20, 7}));
}

TEST_F(ConsoleOutput, TextInfoReportsTheState) {
  con.setWindow(3, 4, 50, 20);
  con.moveCursor(5, 6);
  con.setAttribute(0x123);
  platform::TextInfo t = con.textInfo();
  EXPECT_EQ(t.winLeft, 3);
  EXPECT_EQ(t.winTop, 4);
  EXPECT_EQ(t.winRight, 50);
  EXPECT_EQ(t.winBottom, 20);
  EXPECT_EQ(t.attribute, 0x123);
  EXPECT_EQ(t.textMode, 0x50);
  EXPECT_EQ(t.screenHeight, 24);
  EXPECT_EQ(t.screenWidth, 80);
  // The cursor is reported relative to the window: 5,6 here, not the screen position 7,9.
  EXPECT_EQ(t.cursorX, 5);
  EXPECT_EQ(t.cursorY, 6);
}

// A screen with single, double-byte and one-column line characters in
// several attributes.
void fillMixed(platform::ConsoleModel& con) {
  for (int y = 1; y <= 24; ++y) {
    con.moveCursor(1, y);
    // Row 3, the first row of the rectangle read later, gets 0x20E, which is why its first cell
    // ends in the bytes 0Eh 02h.
    con.setAttribute(static_cast<uint16_t>(y % 3 == 0 ? 0x20E : y % 3 == 1 ? 0x10A : 0x0F));
    con.writeText("A\x86\x43漢字\x86\xA2-line-テキスト-");
  }
}

TEST_F(ConsoleOutput, RectangleReadThenWriteRestoresTheCells) {
  fillMixed(con);
  std::vector<Cell> before(con.row(5).begin(), con.row(5).end());
  // Column 2 holds the one-column line code, so the left edge cuts no character and the first cell
  // is narrow. The size is 29 columns by 6 rows.
  Rect r{2, 3, 30, 8};
  std::vector<uint8_t> buffer(static_cast<size_t>(r.width() * r.height()) * platform::CELL_BYTES);
  ASSERT_TRUE(con.readRect(r, buffer));
  // Cell layout: character byte, kind, attribute low byte first.
  EXPECT_EQ(buffer[0], 0x43);
  EXPECT_EQ(buffer[1], static_cast<uint8_t>(CellKind::narrow));
  EXPECT_EQ(buffer[2], 0x0E);
  EXPECT_EQ(buffer[3], 0x02);
  std::vector<std::string> text;
  for (int y = 3; y <= 8; ++y) text.push_back(screen.textAt(2, y, 29));
  con.setAttribute(0x0F);
  con.clearWindow();
  ASSERT_TRUE(con.writeRect(r, buffer));
  // The row is indexed from 0, so +1 up to +30 covers columns 2 to 30.
  EXPECT_EQ(std::vector<Cell>(con.row(5).begin() + 1, con.row(5).begin() + 30),
            std::vector<Cell>(before.begin() + 1, before.begin() + 30));
  for (int y = 3; y <= 8; ++y) EXPECT_EQ(screen.textAt(2, y, 29), text[y - 3]);
  EXPECT_EQ(screen.textAt(1, 5, 1), " ");  // outside the rectangle stays clear
}

TEST_F(ConsoleOutput, RectangleWriteRepairsCharactersCutAtItsEdges) {
  con.writeText("漢字漢字");  // columns 1-8
  // On the cleared row neither half has a partner, so both must end as single cells.
  Rect r{4, 1, 5, 1};         // the trail of the second, the lead of the third
  std::vector<uint8_t> buffer(2 * platform::CELL_BYTES);
  ASSERT_TRUE(con.readRect(r, buffer));
  con.clearWindow();
  ASSERT_TRUE(con.writeRect(r, buffer));
  for (int x = 1; x <= 8; ++x) EXPECT_EQ(zztest::cellAt(con, x, 1).kind, CellKind::single) << x;
}

TEST_F(ConsoleOutput, RectangleOutsideTheScreenOrShortBufferFails) {
  // Room for 26 full rows, so the first three reads fail because of their coordinates and not for
  // lack of space.
  std::vector<uint8_t> buffer(80 * 26 * platform::CELL_BYTES);
  EXPECT_FALSE(con.readRect(Rect{1, 1, 81, 1}, buffer));
  EXPECT_FALSE(con.readRect(Rect{1, 1, 80, 26}, buffer));
  EXPECT_FALSE(con.readRect(Rect{0, 1, 10, 1}, buffer));
  // Ten columns by two rows at four bytes a cell need 80 bytes; 79 is one short.
  EXPECT_FALSE(con.readRect(Rect{1, 1, 10, 2}, std::span<uint8_t>(buffer.data(), 79)));
  // Rectangles may reach row 25, which a window on this profile may not.
  EXPECT_TRUE(con.readRect(Rect{1, 1, 80, 25}, buffer));
}

TEST_F(ConsoleOutput, ScrollRectangleUpAndDown) {
  for (int y = 1; y <= 6; ++y) {
    con.moveCursor(1, y);
    con.writeText(std::string("line") + char('0' + y) + "--------");
  }
  con.setAttribute(0x0C);
  // Rows 3-5 move to 2-4 in columns 3-8 only, and row 5 is blanked there in the current attribute.
  // Its columns 1-2 and 9-10 stay, giving "li", six blanks and "--".
  con.scrollRect(Rect{3, 2, 8, 5}, 1, ScrollDirection::up);
  EXPECT_EQ(screen.textAt(1, 1, 10), "line1-----");
  EXPECT_EQ(screen.textAt(1, 2, 10), "line3-----");  // columns 3-8 came from row 3
  EXPECT_EQ(screen.textAt(1, 2, 2), "li");
  EXPECT_EQ(screen.textAt(1, 4, 10), "line5-----");
  EXPECT_EQ(screen.textAt(1, 5, 10), "li      --");
  EXPECT_EQ(screen.attribute(3, 5), 0x0C);
  EXPECT_EQ(screen.textAt(1, 6, 10), "line6-----");

  // Rows 1-4 move to 3-6. Row 4 held line5 after the first scroll, so that is what row 6 shows.
  con.scrollRect(Rect{1, 1, 80, 6}, 2, ScrollDirection::down);
  EXPECT_EQ(screen.textAt(1, 1, 10), std::string(10, ' '));
  EXPECT_EQ(screen.textAt(1, 2, 10), std::string(10, ' '));
  EXPECT_EQ(screen.textAt(1, 3, 10), "line1-----");
  EXPECT_EQ(screen.textAt(1, 6, 10), "line5-----");

  // Nine is more than the six rows of the rectangle, so nothing survives and all of it is blanked.
  con.scrollRect(Rect{1, 1, 80, 6}, 9, ScrollDirection::up);
  EXPECT_EQ(screen.textAt(1, 3, 10), std::string(10, ' '));
}

TEST_F(ConsoleOutput, ScrollingCutsCharactersAtTheRectangleEdge) {
  con.moveCursor(1, 2);
  con.writeText("漢字漢字");
  // The left edge at column 4 takes the second character's trail away, so its lead in column 3
  // must not stay a lead.
  con.scrollRect(Rect{4, 1, 10, 2}, 1, ScrollDirection::up);  // cuts the second character
  EXPECT_EQ(zztest::cellAt(con, 3, 2).kind, CellKind::single);
  EXPECT_EQ(zztest::cellAt(con, 1, 2).kind, CellKind::lead);
  EXPECT_EQ(zztest::cellAt(con, 5, 1).kind, CellKind::lead);  // the third moved up whole
}

TEST_F(ConsoleOutput, ControlCharacters) {
  // X overwrites a after the carriage return, Z overwrites Y after the backspace, and the bell
  // takes no cell, so ! follows Z directly.
  con.writeText("abc\rX\nY\bZ\a!");
  EXPECT_EQ(screen.textAt(1, 1, 3), "Xbc");
  EXPECT_EQ(screen.textAt(1, 2, 2), "Z!");
}

TEST_F(ConsoleOutput, DamageTellsWhichRowsChanged) {
  platform::ConsoleChanges& changes = con.changes();
  // Takes any request still pending, so the last check shows that none of the calls in between
  // asked for a full redraw.
  changes.takeFullRedraw();
  uint64_t row3 = changes.rowVersion(3), row4 = changes.rowVersion(4), cursor = changes.cursorVersion();
  con.moveCursor(1, 3);
  EXPECT_NE(changes.cursorVersion(), cursor);
  EXPECT_EQ(changes.rowVersion(3), row3);
  con.writeText("x");
  EXPECT_NE(changes.rowVersion(3), row3);
  EXPECT_EQ(changes.rowVersion(4), row4);
  // Read again, because writing the x may have changed the cursor version already.
  cursor = changes.cursorVersion();
  con.setCursorVisible(false);
  con.setCursorShape(platform::CURSOR_BLOCK);
  EXPECT_NE(changes.cursorVersion(), cursor);
  EXPECT_FALSE(changes.takeFullRedraw());
}

}  // namespace
