// The menu line grammar, entries made from lines, the plain reading of a
// menu file and the drive entries of a table.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "drives/drive_description.h"
#include "drives/drive_survey.h"
#include "menu/entry_table.h"
#include "menu/menu_line.h"
#include "menu_fixture.h"
#include "platform/machine/dos_table_layout.h"

namespace {

using menu::ZkvOptionTBL;
using menu::ZkvOptionTBLDef;
using base::FLAG_NO_DRIVES;
using base::FLAG_NO_FILE;

// Checks how the text of a menu becomes entries of a table. Each row of LINE_CASES goes through
// addMenuLine on a table built without drives or file, and the entry it gives is compared field by
// field. The tests after that call parseMenuLine directly, read whole files laid out on A:, and
// hold drive entries against what describeDrive returns. A TestMachine has to exist before a table
// is built, since the table works on platform::machine() and reads the files the machine holds.
struct LineCase {
  const char* name;
  std::string line;
  bool entry;
  std::string extension, keyChars, options, dosField, title;
};

// GoogleTest finds this by the type of its argument, so it must stay in the namespace of LineCase.
// Without it a failing case would be shown as a dump of its bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

std::string repeat(char c, size_t n) { return std::string(n, c); }

// Fields left out of the entry are expected empty, and each quoted option brings one blank in
// front of it, so "one" and "two" give " one two". The two long double-byte rows are both 255
// bytes: 4 + 250 + 1 leaves half a character, which is dropped, while 4 + 249 + 2 ends on a whole
// one, which stays. The row with a NUL passes its length, 14, because a plain literal would end at
// the NUL.
const LineCase LINE_CASES[] = {
    {"ExampleLine", "WIN @W @\"/X\" @dos=5 Windows 3.1\n", true, "WIN", "W", " /X", "5", "Windows 3.1"},
    {"LeadingBlanksAndLowerCase", "  abc  Title\n", true, "ABC", "", "", "", "Title"},
    {"LastLineWithoutLineFeed", "ABC", true, "ABC", "", "", "", ""},
    {"OneCharacterTitle", "ABC @X T\n", true, "ABC", "X", "", "", "T"},
    {"KeyCharacterIsOneCharacter", "ABC @XY Title\n", true, "ABC", "X", "", "", "Title"},
    {"LowerCaseKeyIsUpperCased", "abc @k t\n", true, "ABC", "K", "", "", "t"},
    {"QuotedOptionsEachEndAtTheirQuote", "ABC @\"one\" @\"two\" T\n", true, "ABC", "", " one two", "", "T"},
    {"UnclosedQuoteIsTitle", "ABC @\"open T\n", true, "ABC", "", "", "", "\"open T"},
    {"DosValueWithoutBlankIsTitle", "ABC @dos=6.2\n", true, "ABC", "", "", "", "dos=6.2"},
    {"DosValue", "ABC @dos=6.2 T\n", true, "ABC", "", "", "6.2", "T"},
    {"DosKeywordInUpperCase", "ABC @DOS=6.2 T\n", true, "ABC", "", "", "6.2", "T"},
    {"LaterDosValueReplaces", "ABC @dos=5 @dos=6 T\n", true, "ABC", "", "", "6", "T"},
    {"TextBeforeAnItemIsDropped", "ABC Title @K more\n", true, "ABC", "K", "", "", "more"},
    {"TabIsPartOfTheExtension", "ABC\tTitle\n", true, "ABC\tTITLE", "", "", "", ""},
    {"ItemAsExtension", "@X ABC\n", true, "@X", "", "", "", "ABC"},
    {"AtSignAtEndOfLine", "ABC @\n", true, "ABC", "", "", "", ""},
    {"AtSignAtEndEndsItemsWithoutTitle", "ABC @K @\n", true, "ABC", "K", "", "", ""},
    {"KeyAtEndOfLine", "ABC @K\n", true, "ABC", "K", "", "", ""},
    // "ァ" is 83h 40h: its second byte is an "@".
    {"AtSignAsSecondByteIsTitle", "ABC タイトルァ\n", true, "ABC", "", "", "", "タイトルァ"},
    {"AtSignAsSecondByteStopsItems", "ABC ァ @K T\n", true, "ABC", "", "", "", "ァ @K T"},
    {"CutDoubleByteCharacterIsDropped", "ABC " + repeat('x', 250) + "\x82", true, "ABC", "", "", "", repeat('x', 250)},
    {"WholeDoubleByteCharacterAtEndIsKept", "ABC " + repeat('x', 249) + "\x82\xA0", true, "ABC", "", "", "",
     repeat('x', 249) + "\x82\xA0"},
    {"NulEndsTheLine", std::string("ABC\0DEF Title\n", 14), true, "ABC", "", "", "", ""},
    {"EmptyLine", "\n", false, "", "", "", "", ""},
    {"BlanksOnly", "    \n", false, "", "", "", "", ""},
    {"NothingAtAll", "", false, "", "", "", "", ""},
};

class LineGrammar : public ::testing::TestWithParam<LineCase> {};

// The empty path and the two flags leave the table empty at the start, so whatever it holds
// afterwards came from the one line under test.
TEST_P(LineGrammar, GivesTheTabulatedEntry) {
  zztest::TestMachine m;
  const LineCase& c = GetParam();
  ZkvOptionTBLDef table(platform::machine(), "", FLAG_NO_DRIVES | FLAG_NO_FILE, "C&");
  EXPECT_EQ(table.addMenuLine(menu::ENTRY_MENU, c.line), c.entry);
  // An ASSERT, because firstEntry() is dereferenced below; a wrong count must end the test here. A
  // rejected line has to leave no entry behind, not merely return false.
  ASSERT_EQ(table.entries().count(), c.entry ? 1 : 0);
  if (!c.entry) return;
  const ZkvOptionTBL& e = *table.firstEntry();
  EXPECT_EQ(e.type, menu::ENTRY_MENU);
  EXPECT_EQ(e.extension(), c.extension);
  EXPECT_EQ(e.keyChars(), c.keyChars);
  EXPECT_EQ(e.options(), c.options);
  EXPECT_EQ(e.dosField(), c.dosField);
  EXPECT_EQ(e.title(), c.title);
  EXPECT_TRUE(e.linkExtension().empty());
  EXPECT_FALSE(e.hasTexts());
}

// The case name becomes part of the test name, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, LineGrammar, ::testing::ValuesIn(LINE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The two tables differ in FLAG_EXT_OPTION alone. With it, options begin as the "C&" given to the
// constructor and the quoted text is added behind: "C&" and " /X" make "C& /X". Without it they
// begin empty, which is why " /X" keeps its leading blank.
TEST(MenuLine, OptionsStartWithTheExtensionOptionOnlyUnderTheFlag) {
  zztest::TestMachine m;
  ZkvOptionTBLDef with(platform::machine(), "", FLAG_NO_DRIVES | FLAG_NO_FILE | base::FLAG_EXT_OPTION, "C&");
  ZkvOptionTBLDef without(platform::machine(), "", FLAG_NO_DRIVES | FLAG_NO_FILE, "C&");
  for (ZkvOptionTBLDef* t : {&with, &without}) {
    t->addMenuLine(menu::ENTRY_MENU, "WIN @W @\"/X\" Windows\n");
    t->addMenuLine(menu::ENTRY_MENU, "STD Standard\n");
  }
  EXPECT_EQ(with.firstEntry()->options(), "C& /X");
  EXPECT_EQ(with.lastEntry()->options(), "C&");
  EXPECT_EQ(without.firstEntry()->options(), " /X");
  EXPECT_EQ(without.lastEntry()->options(), "");
}

// The parser empties the key, extension, DOS and title strings even when it returns false, so
// nothing of an earlier line survives in them. Options are only appended to: a caller that reuses
// the string for another line must set the start value again.
TEST(MenuLine, ParseKeepsTheStartValueOfOptionsAndOnlyGrowsIt) {
  std::string keys = "old", options = "C&", ext = "old", dos = "old", title = "old";
  EXPECT_FALSE(menu::parseMenuLine("   \n", keys, options, ext, dos, title));
  EXPECT_EQ(options, "C&");
  EXPECT_EQ(keys + ext + dos + title, "");
  EXPECT_TRUE(menu::parseMenuLine("abc @\"/A\" t\n", keys, options, ext, dos, title));
  EXPECT_EQ(options, "C& /A");
  EXPECT_EQ(ext, "abc");  // upper-casing is the table's work
}

// The file named here does not exist, yet the state stays 0: FLAG_NO_FILE keeps the constructor
// from trying to read it.
TEST(EntryTable, AnEmptyTableKeepsStateZero) {
  zztest::TestMachine m;
  ZkvOptionTBLDef table(platform::machine(), "A:\\NOWHERE.MEN", FLAG_NO_DRIVES | FLAG_NO_FILE, "");
  EXPECT_EQ(table.entries().count(), 0);
  EXPECT_EQ(table.state(), 0);
}

// A star makes a comment only in the first column, so "  *X" is an entry. The long line is cut
// after 255 bytes: "LNG " takes 4 and leaves 251 for the title, and the other 45 bytes are read as
// a line of their own, whose first word is upper-cased into an extension. SECTION START has no
// special meaning in this reading and becomes the entry SECTION.
TEST(EntryTable, PlainReadingSkipsCommentsAndCutsLongLines) {
  zztest::TestMachine m;
  std::string longLine = "LNG " + repeat('t', 296) + "\r\n";  // 300 bytes of text: two lines
  m.writeFile('A', "ZKV.MEN",
              "*ABC commented out\r\n"
              "  *X star after blanks\r\n"
              "WIN @W Windows\r\n"
              "\r\n" +
                  longLine + "SECTION START\r\nSTD Standard");
  ZkvOptionTBLDef table(platform::machine(), "A:\\ZKV.MEN", FLAG_NO_DRIVES, "");
  std::vector<std::string> expected{"*X", "WIN", "LNG", repeat('T', 300 - 255), "SECTION", "STD"};
  EXPECT_EQ(menutest::extensionsOf(table), expected);
  EXPECT_EQ(menutest::entryNamed(table, "LNG")->title(), repeat('t', 255 - 4));
  EXPECT_EQ(menutest::entryNamed(table, "WIN")->title(), "Windows");  // CR LF read as LF
  EXPECT_EQ(table.state(), 0);
  // The result counts entries, not lines: the comment and the blank line are left out, and the
  // long line counts twice.
  EXPECT_EQ(table.readMenuFile("A:\\ZKV.MEN"), 6);
}

// The constructor's own failed reading sets the first state. A later success returns 1 but leaves
// the old failure in place, so a caller has to judge a reading by its return value and not by
// state().
TEST(EntryTable, StateTellsTheLastFailure) {
  zztest::TestMachine m;
  m.writeFile('A', "EMPTY.MEN", "* only a comment\n\n   \n");
  ZkvOptionTBLDef table(platform::machine(), "A:\\MISSING.MEN", FLAG_NO_DRIVES, "");
  EXPECT_EQ(table.state(), menu::TABLE_NO_FILE);
  EXPECT_EQ(table.readMenuFile("A:\\EMPTY.MEN"), 0);
  EXPECT_EQ(table.state(), menu::TABLE_NO_ENTRIES);
  m.writeFile('A', "ONE.MEN", "ONE\n");
  EXPECT_EQ(table.readMenuFile("A:\\ONE.MEN"), 1);
  EXPECT_EQ(table.state(), menu::TABLE_NO_ENTRIES);  // never reset
}

// Drive entries, compared with the description the drive layer gives.
class DriveEntries : public ::testing::Test {
 protected:
  zztest::TestMachine m{"ACD"};

  // The order matters: the DOS tables are built from the profile, and the survey is reset last so
  // that nothing found on an earlier machine is used to describe these drives.
  void build(const platform::MachineProfile& profile) {
    m.setProfile(profile);
    platform::buildDosTables(m);
    drives::resetDriveSurvey();
  }
  // The body runs before m is destroyed, so the survey is dropped while its machine still exists
  // and the next test starts afresh.
  ~DriveEntries() override { drives::resetDriveSurvey(); }
};

TEST_F(DriveEntries, OnePerDescribedDriveInLetterOrderBeforeTheMenu) {
  build(platform::MachineProfile{});
  m.writeFile('A', "ZKV.MEN", "WIN Windows\n");
  ZkvOptionTBLDef table(platform::machine(), "A:\\ZKV.MEN", base::FLAG_DRIVE_QUICK, "");
  std::vector<std::string> expected;
  for (int i = 0; i < drives::listedDriveCount(platform::machine()); ++i)
    if (drives::describeDrive(platform::machine(), i + 1, false, drives::SURVEY_PHYSICAL))
      expected.push_back(std::string{char('A' + i), ':'});
  // Pins the list that was just computed; if the drive layer described nothing, the comparison
  // below would otherwise pass with no drives at all.
  ASSERT_EQ(expected, (std::vector<std::string>{"A:", "C:", "D:"}));
  expected.push_back("WIN");
  EXPECT_EQ(menutest::extensionsOf(table), expected);
  // Positions in the table count from 0 and drive numbers from 1, so C: is at(1) here, behind A:,
  // but drive 3 for describeDrive.
  const ZkvOptionTBL& c = *static_cast<ZkvOptionTBL*>(table.entries().at(1));
  EXPECT_EQ(c.type, menu::ENTRY_DRIVE);
  EXPECT_EQ(c.title(), *drives::describeDrive(platform::machine(), 3, false, drives::SURVEY_PHYSICAL));
  // The joined string is empty only if all four fields are.
  EXPECT_EQ(
      std::string(c.keyChars()) + std::string(c.options()) + std::string(c.dosField()) + std::string(c.linkExtension()),
      "");
}

// Without FLAG_DRIVE_QUICK the title equals the description asked for with true as third argument;
// the quick tables above match the one asked for with false.
TEST_F(DriveEntries, DetailedUnlessQuick) {
  build(platform::MachineProfile{});
  ZkvOptionTBLDef table(platform::machine(), "", 0, "");
  ASSERT_GE(table.entries().count(), 1);
  EXPECT_EQ(table.firstEntry()->title(), *drives::describeDrive(platform::machine(), 1, true, drives::SURVEY_PHYSICAL));
}

// The machine still has a D: drive; the profile alone keeps it off the list.
TEST_F(DriveEntries, IbmListsOnlyAToC) {
  build(platform::MachineProfile{platform::MachineKind::ibm, false, false});
  ZkvOptionTBLDef table(platform::machine(), "", base::FLAG_DRIVE_QUICK, "");
  EXPECT_EQ(menutest::extensionsOf(table), (std::vector<std::string>{"A:", "C:"}));
}

TEST_F(DriveEntries, NoneWithNoDrives) {
  build(platform::MachineProfile{});
  ZkvOptionTBLDef table(platform::machine(), "", FLAG_NO_DRIVES, "");
  EXPECT_EQ(table.entries().count(), 0);
}

}  // namespace
