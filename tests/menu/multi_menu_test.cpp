// The section reader: states, byte ranges of the texts, links, hidden
// entries, and what it does with keyword lines outside sections.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

using menu::ZkvOptionTBL;
using menutest::entryNamed;
using menutest::extensionsOf;

// Each test writes a menu text to drive A:, has the table read it and looks entries up by their
// extension. An entry holds only offset, size and first line of its CONFIG and AUTOEXEC texts, so
// textOf cuts those bytes out of the file again to compare them. It reads the file as it is now,
// so a range must be checked before another menu is written.
class Sections : public menutest::MenuTest {
 protected:
  // Throwing ends the test with a message instead of dereferencing null; ASSERT cannot be used in
  // a function that returns a value. Of several entries with the same extension the first is
  // given.
  const ZkvOptionTBL& entry(const std::string& ext) {
    const ZkvOptionTBL* e = entryNamed(*table, ext);
    if (!e) throw std::runtime_error("no entry " + ext);
    return *e;
  }
};

const char NET_ON_STD[] =
    "STD @S Standard\r\n"
    "SECTION START +STD\r\n"
    "@MENU\r\n"
    "NET @N Network on top of STD\r\n"
    "@CONFIG\r\n"
    "DEVICE=NET.SYS\r\n"
    "@AUTOEXEC\r\n"
    "NET START\r\n"
    "SECTION END\r\n";

TEST_F(Sections, SectionGivesAnEntryWithItsTextRanges) {
  EXPECT_EQ(readMenu(NET_ON_STD), 2);
  EXPECT_EQ(extensionsOf(*table), (std::vector<std::string>{"STD", "NET"}));
  EXPECT_FALSE(entry("STD").hasTexts());
  const ZkvOptionTBL& net = entry("NET");
  EXPECT_EQ(net.type, menu::ENTRY_MENU);
  EXPECT_EQ(net.keyChars(), "N");
  EXPECT_EQ(net.title(), "Network on top of STD");
  EXPECT_EQ(net.linkExtension(), "STD");
  // Ranges are file bytes: CR LF stays two bytes.
  EXPECT_EQ(net.config().firstLine, 6);
  EXPECT_EQ(textOf(net.config()), "DEVICE=NET.SYS\r\n");
  EXPECT_EQ(net.autoexec().firstLine, 8);
  EXPECT_EQ(textOf(net.autoexec()), "NET START\r\n");
  EXPECT_EQ(table->sourcePath(), menutest::MENU_PATH);
}

TEST_F(Sections, BlankAndCommentLinesInsideATextAreCoveredButNotAtItsStart) {
  readMenu(
      "SECTION START\n"
      "@MENU\n"
      "A Title\n"
      "@CONFIG\n"
      "\n"
      "* leading comment\n"
      "FILES=30\n"
      "   \t\n"
      "* middle comment\n"
      "BUFFERS=20\n"
      "@AUTOEXEC\n"
      "ECHO ON\n"
      "\n"
      "SECTION END\n");
  const ZkvOptionTBL& a = entry("A");
  EXPECT_EQ(a.config().firstLine, 7);
  EXPECT_EQ(textOf(a.config()), "FILES=30\n   \t\n* middle comment\nBUFFERS=20\n");
  EXPECT_EQ(textOf(a.autoexec()), "ECHO ON\n\n");  // runs to the line that ended it
}

// There is one range for each text, so a second @CONFIG can only move the end of the first,
// keyword lines included. The AUTOEXEC range stays short because no second block of its own
// follows.
TEST_F(Sections, SecondConfigBlockStretchesTheRangeOverEverythingBetween) {
  readMenu("SECTION START\n@MENU\nA\n@CONFIG\nONE\n@AUTOEXEC\nAUTO\n@CONFIG\nTWO\nSECTION END\n");
  const ZkvOptionTBL& a = entry("A");
  EXPECT_EQ(textOf(a.config()), "ONE\n@AUTOEXEC\nAUTO\n@CONFIG\nTWO\n");
  EXPECT_EQ(textOf(a.autoexec()), "AUTO\n");
}

// The last line has no line feed, and the range must end with its last byte, not beyond it.
TEST_F(Sections, SectionOpenAtTheEndRunsToTheEndOfTheFile) {
  readMenu("SECTION START\n@MENU\nA\n@CONFIG\nFILES=30\nLAST");
  EXPECT_EQ(textOf(entry("A").config()), "FILES=30\nLAST");
}

// The range stops before the 1Ah byte, although the file goes on after it.
TEST_F(Sections, TextEndsAtControlZ) {
  readMenu(
      "SECTION START\n@MENU\nA\n@CONFIG\nFILES=30\n\x1A"
      "GARBAGE\n");
  EXPECT_EQ(textOf(entry("A").config()), "FILES=30\n");
}

// The link is what follows the plus sign and any blanks, cut to three bytes, so "st d" gives "st "
// with its blank. Keywords match in either case and with tabs or several blanks between them. No
// entry AB or ABC exists here: the link is stored without looking for its target.
TEST_F(Sections, StartLineLinks) {
  readMenu(
      "SECTION START +AB\n@MENU\nONE\n@CONFIG\nX\n"
      "SECTION START +ABCD\n@MENU\nTWO\n@CONFIG\nX\n"
      "SECTION START\n@MENU\nTHREE\n@CONFIG\nX\n"
      "section\tstart   +   st d\n@MENU\nFOUR\n@CONFIG\nX\n"
      "SECTION START +ZZZ\n@MENU\nPLAIN\nSECTION END\n");
  EXPECT_EQ(entry("ONE").linkExtension(), "AB");
  EXPECT_EQ(entry("TWO").linkExtension(), "ABC");
  EXPECT_EQ(entry("THREE").linkExtension(), "");
  EXPECT_EQ(entry("FOUR").linkExtension(), "st ");  // cut to three, case kept
  // A section without texts keeps no link: it is a plain entry.
  EXPECT_EQ(entry("PLAIN").linkExtension(), "");
  EXPECT_FALSE(entry("PLAIN").hasTexts());
  // Every start closed the section before it.
  EXPECT_EQ(textOf(entry("ONE").config()), "X\n");
}

// The hidden flag is added to the entry type and the entry stays in the table, where it can still
// be found. It holds for that section only; WIN after it is an ordinary entry.
TEST_F(Sections, MenuOffKeepsTheEntryHidden) {
  readMenu("SECTION START\n  @menu   off\nBASE Base\n@CONFIG\nFILES=30\nSECTION END\nWIN\n");
  EXPECT_EQ(entry("BASE").type, menu::ENTRY_MENU | menu::ENTRY_HIDDEN);
  EXPECT_EQ(entry("WIN").type, menu::ENTRY_MENU);
}

// The CONFIG text has no entry to belong to and is dropped with its section; only WIN is counted.
TEST_F(Sections, SectionWithoutMenuLineGivesNoEntry) {
  EXPECT_EQ(readMenu("SECTION START\n@MENU\n@CONFIG\nFILES=30\nSECTION END\nWIN\n"), 1);
  EXPECT_EQ(extensionsOf(*table), (std::vector<std::string>{"WIN"}));
}

// A section gives at most one entry, made from its last menu line. The tab before SECOND is
// skipped, whereas a tab after an extension would be part of it.
TEST_F(Sections, LaterMenuLineReplacesAndLinesBeforeTheFirstKeywordAreIgnored) {
  readMenu("SECTION START\nIGNORED Line\n@MENU\nFIRST\n\tSECOND Title\n@CONFIG\nX\nSECTION END\n");
  EXPECT_EQ(extensionsOf(*table), (std::vector<std::string>{"SECOND"}));
  EXPECT_EQ(entry("SECOND").title(), "Title");
}

// Outside a section "SECTION END" gives nothing, and from "SECTION FOO Bar" the first word is
// dropped and the rest read as a menu line. Unlike the plain reader, this one takes a star after
// blanks as a comment.
TEST_F(Sections, KeywordsOutsideASectionAreMenuLines) {
  readMenu(
      "@CONFIG Config entry\n"
      "@MENU\n"
      "SECTION END\n"
      "SECTION FOO Bar\n"
      "  *comment\n"
      "\tTAB After a tab\n");
  EXPECT_EQ(extensionsOf(*table), (std::vector<std::string>{"@CONFIG", "@MENU", "FOO", "TAB"}));
  EXPECT_EQ(entry("FOO").title(), "Bar");
}

// The second SECTION END closes nothing and is passed over, so C is still read as a plain line.
TEST_F(Sections, EndReturnsToPlainLines) {
  readMenu("SECTION START\n@MENU\nA\n@CONFIG\nDEVICE=X\nSECTION END\nB Plain\nSECTION END\nC\n");
  EXPECT_EQ(extensionsOf(*table), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(textOf(entry("A").config()), "DEVICE=X\n");
}

// Both readings return 0; only the state tells a file without entries from a missing one.
TEST_F(Sections, FileWithoutEntriesSetsTheState) {
  EXPECT_EQ(readMenu("* nothing\nSECTION START\n@MENU\nSECTION END\n"), 0);
  EXPECT_EQ(table->state(), menu::TABLE_NO_ENTRIES);
  EXPECT_EQ(table->readMenuFile("A:\\MENU\\NONE.MEN"), 0);
  EXPECT_EQ(table->state(), menu::TABLE_NO_FILE);
}

// This table is given no path when it is made, so both paths stay empty and the state zero until
// readMenuFile is called.
TEST_F(Sections, ConstructionReadsNoFile) {
  EXPECT_EQ(table->entries().count(), 0);
  EXPECT_EQ(table->state(), 0);
  EXPECT_TRUE(table->sourcePath().empty());
  EXPECT_TRUE(table->cachePath().empty());
}

}  // namespace
