// Menu files written by a host editor: a UTF-8 byte-order mark is skipped
// by both readers, and a file whose text is UTF-8 rather than Shift-JIS is
// told apart so that the menu can say so.
#include "menu/menu_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "menu/section_extraction.h"
#include "menu_fixture.h"

namespace {

using menutest::MENU_PATH;

constexpr char BOM[] = "\xEF\xBB\xBF";
// 標準 as UTF-8 bytes, and as Shift-JIS (a plain literal is compiled to it).
constexpr char UTF8_TITLE[] = "\xE6\xA8\x99\xE6\xBA\x96";
constexpr char SJIS_TITLE[] = "標準";

class MenuEncoding : public menutest::MenuTest {};

TEST_F(MenuEncoding, ABomIsNoPartOfTheFirstLine) {
  // A comment first (a mark before it made it an entry), then an entry
  // first: both readers, sections too.
  EXPECT_EQ(readMenu(std::string(BOM) + "* comment\r\nWIN @W Windows\r\n"), 1);
  EXPECT_EQ(menutest::extensionsOf(*table), (std::vector<std::string>{"WIN"}));

  table = newTable();
  EXPECT_EQ(readMenu(std::string(BOM) + "STD Standard\r\n"), 1);
  EXPECT_EQ(menutest::extensionsOf(*table), (std::vector<std::string>{"STD"}));

  menu::ZkvOptionTBLDef plain(platform::machine(), "", base::FLAG_NO_DRIVES, "C&");
  EXPECT_EQ(plain.readMenuFile(MENU_PATH), 1);
  EXPECT_EQ(menutest::extensionsOf(plain), (std::vector<std::string>{"STD"}));
  EXPECT_FALSE(plain.utf8Text());
}

TEST_F(MenuEncoding, SectionsAfterABomKeepTheirFileOffsets) {
  const std::string text =
      std::string(BOM) + "SECTION START\r\n@MENU\r\nWIN Windows\r\n@CONFIG\r\nFILES=30\r\nSECTION END\r\n";
  EXPECT_EQ(readMenu(text), 1);
  const menu::ZkvOptionTBL* e = table->firstEntry();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(textOf(e->config()), "FILES=30\r\n");
  EXPECT_EQ(e->config().firstLine, 5);
  menu::extractSections(*table, *e, MENU_PATH, "A:\\MENU\\", "&&&");
  EXPECT_EQ(m.readFile('A', "MENU/CONFIG.&&&"), "FILES=30\r\n");
}

TEST_F(MenuEncoding, Utf8TextIsToldFromShiftJis) {
  struct Case {
    std::string text;
    bool utf8;
  } cases[] = {
      {std::string("STD @S ") + UTF8_TITLE + "\r\n", true},
      {std::string(BOM) + "STD @S " + UTF8_TITLE + "\r\n", true},
      {std::string("STD @S ") + SJIS_TITLE + " \xB1\xB2\r\n", false},  // 標準 ｱｲ
      {"STD @S Standard\r\n", false},                                  // ASCII reads the same either way
      {std::string(BOM) + "STD @S Standard\r\n", false},
      {std::string("STD @S ") + UTF8_TITLE + "\r\nWIN " + SJIS_TITLE + "\r\n", false},  // mixed: not UTF-8
      {"STD @S \xC0\xAF\r\n", false},                                                   // an overlong form is no UTF-8
      {"STD @S \xED\xA0\x80\r\n", false},                                               // nor is a surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    table = newTable();
    readMenu(c.text);
    EXPECT_EQ(table->utf8Text(), c.utf8);
    menu::ZkvOptionTBLDef plain(platform::machine(), "", base::FLAG_NO_DRIVES, "C&");
    plain.readMenuFile(MENU_PATH);
    EXPECT_EQ(plain.utf8Text(), c.utf8);
  }
}

}  // namespace
