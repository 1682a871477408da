// Menu entries own their texts, also when the buffers of deleted entries
// are reused, and the record layout gives back every text length of every
// field.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menu/cache_layout.h"
#include "menu/menu_entry.h"

namespace {

using menu::ZkvOptionTBL;

// A text of n bytes that no two calls with another seed share; no byte is
// zero or a Shift-JIS lead byte, and bytes 01h, 7Fh, 80h and FFh, which
// sit next to zero in a word-wise scan, come often.
std::string textOf(size_t n, int seed) {
  static const unsigned char bytes[] = {0x01, 'a', 0x7F, 0x80, 'Z', 0xA1, 0xDF, 0xFF, '0', ' '};
  std::string s;
  for (size_t i = 0; i < n; ++i) s += char(bytes[(i + size_t(seed)) % sizeof bytes]);
  if (n) s[0] = char('A' + seed % 26);
  return s;
}

void expectTexts(const ZkvOptionTBL& e, const std::vector<std::string>& t) {
  EXPECT_EQ(e.keyChars, t[0]);
  EXPECT_EQ(e.options, t[1]);
  EXPECT_EQ(e.extension, t[2]);
  EXPECT_EQ(e.dosField, t[3]);
  EXPECT_EQ(e.title, t[4]);
}

TEST(MenuEntry, TextsStayTheirOwnWhileEntriesComeAndGo) {
  // Long texts of many sizes, short ones among them; each round deletes
  // every other entry and makes new ones with other texts.
  const size_t sizes[] = {0, 1, 15, 16, 17, 31, 40, 80, 100, 255};
  std::vector<std::unique_ptr<ZkvOptionTBL>> live;
  std::vector<std::vector<std::string>> texts;
  int seed = 0;
  for (int round = 0; round < 6; ++round) {
    for (size_t i = 0; i < 40; ++i) {
      std::vector<std::string> t;
      for (int f = 0; f < 5; ++f) t.push_back(textOf(sizes[(i * 3 + size_t(f) + size_t(round)) % 10], ++seed));
      live.push_back(std::make_unique<ZkvOptionTBL>(menu::ENTRY_MENU, t[0], t[1], t[2], t[3], t[4]));
      texts.push_back(t);
    }
    for (size_t i = 0; i < live.size(); ++i) expectTexts(*live[i], texts[i]);
    for (size_t i = live.size(); i-- > 0;) {
      if (i % 2) continue;
      live.erase(live.begin() + std::ptrdiff_t(i));
      texts.erase(texts.begin() + std::ptrdiff_t(i));
    }
  }
  ZkvOptionTBL copy = *live.front();
  menu::setSections(copy, "STD", menu::TextRange{1, 2, 3}, menu::TextRange{});
  live.front().reset();
  expectTexts(copy, texts.front());
  EXPECT_EQ(copy.linkExtension, "STD");
}

TEST(CacheRecord, EveryTextLengthOfEveryFieldComesBackCutToItsWidth) {
  struct Field {
    size_t offset, width;
    std::string ZkvOptionTBL::*text;
  };
  const Field fields[] = {{2, 4, &ZkvOptionTBL::keyChars},   {6, 40, &ZkvOptionTBL::options},
                          {46, 4, &ZkvOptionTBL::extension}, {50, 40, &ZkvOptionTBL::dosField},
                          {90, 80, &ZkvOptionTBL::title},    {170, 4, &ZkvOptionTBL::linkExtension}};
  for (const Field& f : fields) {
    for (size_t n = 0; n <= f.width + 2; ++n) {
      SCOPED_TRACE(testing::Message() << "field at " << f.offset << ", " << n << " bytes");
      ZkvOptionTBL e(menu::ENTRY_MENU, "K", "O", "E", "D", "T");
      e.*f.text = textOf(n, int(n));
      uint8_t record[menu::CACHE_RECORD_SIZE];
      menu::encodeRecord(e, record);
      std::unique_ptr<ZkvOptionTBL> back(menu::decodeRecord(record));
      EXPECT_EQ((*back).*f.text, (e.*f.text).substr(0, f.width));
      // What follows the first zero byte of a field is not part of the text.
      if (n >= 2 && n < f.width) {
        record[f.offset + n] = 'x';
        record[f.offset + n / 2] = 0;
        back.reset(menu::decodeRecord(record));
        EXPECT_EQ((*back).*f.text, (e.*f.text).substr(0, n / 2));
      }
    }
  }
}

}  // namespace
