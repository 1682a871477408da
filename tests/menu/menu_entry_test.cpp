// Menu entries own their texts, all of them in one block of the text
// store, while entries of every text size come and go, gain sections and
// are copied; the record layout gives back every text length of every
// field.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "menu/cache_layout.h"
#include "menu/menu_entry.h"

namespace {

using menu::TextRange;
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

// The five texts of the constructor, then the link extension.
using Texts = std::vector<std::string>;

std::unique_ptr<ZkvOptionTBL> entryOf(const Texts& t) {
  return std::make_unique<ZkvOptionTBL>(menu::ENTRY_MENU, t[0], t[1], t[2], t[3], t[4]);
}

std::vector<std::string_view> textsOf(const ZkvOptionTBL& e) {
  return {e.keyChars(), e.options(), e.extension(), e.dosField(), e.title(), e.linkExtension()};
}

void expectTexts(const ZkvOptionTBL& e, const Texts& t, const TextRange& config = {}) {
  const std::vector<std::string_view> got = textsOf(e);
  for (size_t f = 0; f < got.size(); ++f) EXPECT_EQ(got[f], t[f]) << "field " << f;
  EXPECT_EQ(e.config(), config);
  EXPECT_EQ(e.autoexec(), (TextRange{}));
}

TEST(MenuEntry, TextsStayTheirOwnWhileEntriesComeAndGoAndGainSections) {
  // Every text size a byte holds and some it does not (the sizes then
  // move into the block), and texts too large to share a chunk; each
  // round deletes entries in a random order, makes new ones and gives
  // some of them sections, at once (their block is the last one cut) or
  // later (it is not).
  const size_t sizes[] = {0, 1, 3, 15, 16, 40, 80, 254, 255, 256, 1000, 70000};
  std::mt19937 random(15);
  std::vector<std::unique_ptr<ZkvOptionTBL>> live;
  std::vector<Texts> texts;
  std::vector<TextRange> configs;
  int seed = 0;
  auto addSections = [&](size_t i) {
    ++seed;
    texts[i][5] = textOf(1 + size_t(seed) % 4, seed);
    configs[i] = TextRange{uint16_t(seed), uint32_t(seed) * 1000, uint16_t(seed % 7)};
    menu::setSections(*live[i], texts[i][5], configs[i], {});
  };
  for (int round = 0; round < 8; ++round) {
    for (size_t i = 0; i < 60; ++i) {
      Texts t;
      for (size_t f = 0; f < 5; ++f) t.push_back(textOf(sizes[random() % std::size(sizes)], ++seed));
      t.push_back("");
      live.push_back(entryOf(t));
      texts.push_back(t);
      configs.emplace_back();
      if (i % 5 == 0) addSections(live.size() - 1);
    }
    for (size_t i = 0; i < live.size(); i += 7) addSections(i);
    for (size_t i = 0; i < live.size(); ++i) expectTexts(*live[i], texts[i], configs[i]);
    for (size_t n = live.size() / 2; n > 0; --n) {
      size_t i = random() % live.size();
      live.erase(live.begin() + std::ptrdiff_t(i));
      texts.erase(texts.begin() + std::ptrdiff_t(i));
      configs.erase(configs.begin() + std::ptrdiff_t(i));
    }
  }
  for (size_t i = 0; i < live.size(); ++i) expectTexts(*live[i], texts[i], configs[i]);
}

TEST(MenuEntry, SectionsTakeTheLinkFromAnywhereAndGoAgain) {
  Texts t = {"K", "C& /X", "STD", "6.2", "Standard", ""};
  auto e = entryOf(t);
  menu::setSections(*e, "NET", TextRange{3, 40, 8}, TextRange{9, 90, 2});
  menu::setSections(*e, e->linkExtension(), TextRange{4, 41, 9}, {});  // its own link
  t[5] = "NET";
  expectTexts(*e, t, TextRange{4, 41, 9});
  menu::setSections(*e, e->title().substr(0, 3), {}, {});  // one of its own texts
  t[5] = "Sta";
  expectTexts(*e, t);
  menu::setSections(*e, "", {}, {});
  t[5] = "";
  expectTexts(*e, t);
  EXPECT_FALSE(e->hasTexts());

  // An entry without a single text.
  ZkvOptionTBL empty(menu::ENTRY_DRIVE_MENU, "", "", "", "", "");
  menu::setSections(empty, "A", TextRange{1, 0, 1}, {});
  EXPECT_EQ(empty.linkExtension(), "A");
  EXPECT_TRUE(empty.hasTexts());
  menu::setSections(empty, "", {}, {});
  expectTexts(empty, Texts(6));
}

TEST(CacheRecord, EveryTextLengthOfEveryFieldComesBackCutToItsWidth) {
  struct Field {
    size_t offset, width;
  };
  // In the order of Texts.
  const Field fields[] = {{2, 4}, {6, 40}, {46, 4}, {50, 40}, {90, 80}, {170, 4}};
  for (size_t f = 0; f < std::size(fields); ++f) {
    const Field field = fields[f];
    for (size_t n = 0; n <= field.width + 2; ++n) {
      SCOPED_TRACE(testing::Message() << "field at " << field.offset << ", " << n << " bytes");
      Texts t = {"K", "O", "E", "D", "T", ""};
      t[f] = textOf(n, int(n));
      auto e = entryOf(t);
      menu::setSections(*e, t[5], {}, {});
      uint8_t record[menu::CACHE_RECORD_SIZE];
      menu::encodeRecord(*e, record);
      std::unique_ptr<ZkvOptionTBL> back(menu::decodeRecord(record));
      EXPECT_EQ(textsOf(*back)[f], t[f].substr(0, field.width));
      // What follows the first zero byte of a field is not part of the text.
      if (n >= 2 && n < field.width) {
        record[field.offset + n] = 'x';
        record[field.offset + n / 2] = 0;
        back.reset(menu::decodeRecord(record));
        EXPECT_EQ(textsOf(*back)[f], t[f].substr(0, n / 2));
      }
    }
  }
}

}  // namespace
