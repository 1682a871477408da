// Writing CONFIG.&&& and AUTOEXEC.&&& from an entry and the chain of
// entries it extends, checked byte for byte.
#include "menu/section_extraction.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace {

using menutest::entryNamed;

// Puts a small menu on a test machine, extracts one entry and compares the two files written to
// A:\MENU byte for byte. A test first places any base files and the menu text, then calls extract,
// then reads the results back through config and autoexec. The answer is 1 when the files were
// written and 0 when the extraction was refused or failed. A link in a section names the entry
// whose text must come before its own.
class Extraction : public menutest::MenuTest {
 protected:
  // Throws when the menu holds no such entry, so a slip in a test's menu text ends that test
  // instead of dereferencing null.
  int extract(const std::string& ext) {
    const menu::ZkvOptionTBL* e = entryNamed(*table, ext);
    if (!e) throw std::runtime_error("no entry " + ext);
    return menu::extractSections(*table, *e, menutest::MENU_PATH, "A:\\MENU\\", "&&&");
  }
  std::string config() const { return m.readFile('A', "MENU/CONFIG.&&&"); }
  std::string autoexec() const { return m.readFile('A', "MENU/AUTOEXEC.&&&"); }
};

// start is glued to SECTION START, so a link brings its own blank: " +STD" gives SECTION START
// +STD, and an empty start gives a section without a link. config and autoexec must be empty or
// end in CR LF, or the next marker would run on into their last line.
std::string section(const std::string& start, const std::string& menuLine, const std::string& config,
                    const std::string& autoexec) {
  return "SECTION START" + start + "\r\n@MENU\r\n" + menuLine + "\r\n@CONFIG\r\n" + config + "@AUTOEXEC\r\n" +
         autoexec + "SECTION END\r\n";
}

TEST_F(Extraction, PlainBaseComesFromItsFilesThenTheSectionText) {
  std::string bigConfig;
  // Ten lines of 31 bytes and thirty of 32 make 1270 bytes, which is more than three blocks of 256
  // and not a whole number of them.
  for (int i = 0; i < 40; ++i) bigConfig += "DEVICE=A:\\DRIVERS\\DRIVER" + std::to_string(i) + ".SYS\r\n";
  ASSERT_GT(bigConfig.size(), 256u * 3);
  m.writeFile('A', "MENU/CONFIG.STD", bigConfig);
  // The last byte, 1Ah, is the DOS end-of-text mark. It must be copied like any other byte, with
  // NET START straight after it.
  m.writeFile('A', "MENU/AUTOEXEC.STD", "PATH A:\\DOS\r\n\x1A");
  readMenu("STD @S Standard\r\n" +
           section(" +STD", "NET @N Network on top of STD", "DEVICE=NET.SYS\r\n", "NET START\r\n"));
  EXPECT_EQ(extract("NET"), 1);
  EXPECT_EQ(config(), bigConfig + "DEVICE=NET.SYS\r\n");
  EXPECT_EQ(autoexec(), std::string("PATH A:\\DOS\r\n\x1A") + "NET START\r\n");
}

// Texts past 64 KiB are written whole, on top of a base that is too.
TEST_F(Extraction, TextsOver64KiBAreWrittenWhole) {
  std::string big;
  // Stops at the first size above 70000, past the 65536 where a 16-bit length would wrap. NET's
  // own text is twice that, so CONFIG.&&& ends up with three copies, over 210000 bytes.
  for (int i = 0; big.size() <= 70000; ++i) big += "DEVICE=A:\\DRIVERS\\DRIVER" + std::to_string(i) + ".SYS\r\n";
  const std::string bigger = big + big;
  readMenu(section(" +STD", "NET", bigger, "NET START\r\n") + section("", "STD", big, big));
  EXPECT_EQ(extract("NET"), 1);
  EXPECT_EQ(config(), big + bigger);
  EXPECT_EQ(autoexec(), big + "NET START\r\n");
}

// The menu lists NET, STD, BASE, but the output runs BASE, STD, NET: the links decide the order,
// not the place in the menu. STD's empty AUTOEXEC text leaves no trace between the other two.
TEST_F(Extraction, ChainWritesTheBaseFirst) {
  readMenu(section(" +STD", "NET", "NET.SYS\r\n", "NET START\r\n") + section(" +BASE", "STD", "STD.SYS\r\n", "") +
           section("", "BASE", "FILES=30\r\nBUFFERS=20\r\n", "PROMPT $P$G\r\n"));
  EXPECT_EQ(extract("NET"), 1);
  EXPECT_EQ(config(), "FILES=30\r\nBUFFERS=20\r\nSTD.SYS\r\nNET.SYS\r\n");
  EXPECT_EQ(autoexec(), "PROMPT $P$G\r\nNET START\r\n");
}

// AAA leads to BBB and BBB back to AAA, so following the links has to stop at an entry already in
// the chain. The entry asked for still comes last, whichever end the extraction starts from.
TEST_F(Extraction, MutualLinksWriteEachTextOnce) {
  readMenu(section(" +BBB", "AAA", "A.SYS\r\n", "A\r\n") + section(" +AAA", "BBB", "B.SYS\r\n", "B\r\n"));
  EXPECT_EQ(extract("AAA"), 1);
  EXPECT_EQ(config(), "B.SYS\r\nA.SYS\r\n");
  EXPECT_EQ(autoexec(), "B\r\nA\r\n");
  EXPECT_EQ(extract("BBB"), 1);  // rewritten from scratch
  EXPECT_EQ(config(), "A.SYS\r\nB.SYS\r\n");
}

TEST_F(Extraction, LinksCompareThreeCharactersWithCase) {
  m.writeFile('A', "MENU/CONFIG.WIN", "WINBASE\r\n");
  readMenu("WIN95 Windows\r\nwin Lower case\r\n" + section(" +WINDOWS", "UP", "UP\r\n", "") +
           section(" +win", "LOW", "LOW\r\n", "") + section(" +SEL", "SELF", "SELF\r\n", "") +
           section(" +NONE", "MISS", "MISS\r\n", ""));
  // WIN95 is found by its first three characters; its files are CONFIG.WIN.
  EXPECT_EQ(extract("UP"), 1);
  EXPECT_EQ(config(), "WINBASE\r\nUP\r\n");
  // "win" was upper-cased into WIN, so the lower-case link finds nothing.
  ASSERT_EQ(entryNamed(*table, "WIN")->title(), "Lower case");
  EXPECT_EQ(extract("LOW"), 1);
  EXPECT_EQ(config(), "LOW\r\n");
  // The link SEL matches the first three characters of SELF, so the entry extends itself. Its text
  // must still appear once only.
  EXPECT_EQ(extract("SELF"), 1);
  EXPECT_EQ(config(), "SELF\r\n");
  EXPECT_EQ(extract("MISS"), 1);
  EXPECT_EQ(config(), "MISS\r\n");
  EXPECT_EQ(autoexec(), "");
}

TEST_F(Extraction, HiddenBaseIsALinkTargetAndMissingFilesAddNothing) {
  readMenu("SECTION START\r\n@MENU OFF\r\nBAS\r\n@CONFIG\r\nHIDDEN\r\nSECTION END\r\nPLN Plain\r\n" +
           section(" +BAS", "TOP", "TOP\r\n", "") + section(" +PLN", "ONP", "ONP\r\n", "AUTO\r\n"));
  EXPECT_EQ(extract("TOP"), 1);
  EXPECT_EQ(config(), "HIDDEN\r\nTOP\r\n");
  EXPECT_EQ(extract("ONP"), 1);  // no CONFIG.PLN or AUTOEXEC.PLN
  EXPECT_EQ(config(), "ONP\r\n");
  EXPECT_EQ(autoexec(), "AUTO\r\n");
}

TEST_F(Extraction, EntryWithoutTextsIsNeverExtracted) {
  readMenu("STD Standard\r\n");
  EXPECT_EQ(extract("STD"), 0);
  EXPECT_FALSE(m.exists('A', "MENU/CONFIG.&&&"));
}

TEST_F(Extraction, FailuresWriteNothing) {
  readMenu(section("", "NET", "NET.SYS\r\n", ""));
  const menu::ZkvOptionTBL& net = *entryNamed(*table, "NET");
  // The entry is already in the table, yet a menu path that cannot be opened gives 0, and
  // CONFIG.&&& must not have been created by then.
  EXPECT_EQ(menu::extractSections(*table, net, "A:\\MENU\\GONE.MEN", "A:\\MENU\\", "&&&"), 0);
  EXPECT_FALSE(m.exists('A', "MENU/CONFIG.&&&"));
  EXPECT_EQ(menu::extractSections(*table, net, menutest::MENU_PATH, "A:\\NODIR\\", "&&&"), 0);
}

TEST_F(Extraction, NeverTruncatesTheMenuFileItself) {
  std::string text = section("", "NET", "NET.SYS\r\n", "");
  m.writeFile('A', "MENU/CONFIG.&&&", text);
  table->readMenuFile("A:\\MENU\\CONFIG.&&&");
  const menu::ZkvOptionTBL& net = *entryNamed(*table, "NET");
  // The menu file here is the very CONFIG.&&& that would be written. Its path is given in lower
  // case, so comparing the two spellings as they stand would not show that they are one file.
  EXPECT_EQ(menu::extractSections(*table, net, "a:\\menu\\config.&&&", "A:\\MENU\\", "&&&"), 0);
  EXPECT_EQ(config(), text);
}

}  // namespace
