// The entry record's texts and the seven orders, on records made straight
// from find records.
#include "filer/file_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "filer/file_info.h"

namespace {

using filer::FileInfo;

uint16_t dosDate(int year, int month, int day) { return uint16_t((year - 1980) << 9 | month << 5 | day); }
uint16_t dosTime(int hour, int minute, int second) { return uint16_t(hour << 11 | minute << 5 | second / 2); }

// As the DOS search gives it: the whole size beside DOS's 32-bit field.
platform::FindData found(const char* name, uint8_t attribute, uint64_t size = 0, uint16_t date = 0, uint16_t time = 0) {
  platform::FindData f;
  f.name = name;
  f.attribute = attribute;
  f.size = uint32_t(std::min<uint64_t>(size, UINT32_MAX));
  f.hostSize = size;
  f.date = date;
  f.time = time;
  return f;
}

constexpr uint8_t DIR = platform::ATTR_DIRECTORY;
constexpr uint8_t FILE_ = platform::ATTR_ARCHIVE;

TEST(FileInfoTest, NameAndExtensionFields) {
  struct Case {
    const char* entry;
    uint8_t attribute;
    const char *name, *extension, *name8, *extension4;
  } cases[] = {
      {"ZKV.MEN", FILE_, "ZKV", ".MEN", "ZKV     ", ".MEN"},
      {"README", FILE_, "README", "", "README  ", "    "},
      {"ABCDEFGH.TX", FILE_, "ABCDEFGH", ".TX", "ABCDEFGH", ".TX "},
      {"SUB", DIR, "SUB", "", "SUB     ", "    "},
      {"A.B", DIR, "A.B", "", "A.B     ", "    "},
      // The whole name runs on into the extension field from its tenth byte.
      {"ABCDEFGH.XYZ", DIR, "ABCDEFGH.XYZ", "XYZ", "ABCDEFGH", "XYZ "},
      {"ABCDEFG.XY", DIR, "ABCDEFG.XY", "Y", "ABCDEFG.", "Y   "},
      {"..", DIR, "..", "", "..      ", "    "},
      {"表計算.DAT", FILE_, "表計算", ".DAT", "表計算  ", ".DAT"},
  };
  for (const Case& c : cases) {
    FileInfo f(found(c.entry, c.attribute), 3);
    SCOPED_TRACE(c.entry);
    EXPECT_STREQ(f.name(), c.name);
    EXPECT_STREQ(f.extension(), c.extension);
    EXPECT_EQ(f.nameText(8), c.name8);
    EXPECT_EQ(f.extensionText(4), c.extension4);
    EXPECT_EQ(f.nameText(-1), c.name);  // -1: the field's own length
    EXPECT_EQ(f.id, 3);
  }
  FileInfo wide(found("ZKV.MEN", FILE_), 0);
  EXPECT_EQ(wide.nameText(60), "ZKV" + std::string(37, ' '));  // at most 40
  EXPECT_TRUE(FileInfo(found("..", DIR), 0).isParentEntry());
  EXPECT_FALSE(FileInfo(found("...", DIR), 0).isParentEntry());
}

TEST(FileInfoTest, DateTimeAndAttributeTexts) {
  struct Case {
    uint16_t date, time;
    uint8_t attribute;
    const char *dateText, *timeText, *attributeText;
  } cases[] = {
      {dosDate(1995, 3, 15), dosTime(13, 5, 42), 0x21, "95-03-15", "13:05.42", "R---A-"},
      {dosDate(1980, 1, 1), dosTime(0, 0, 0), 0x00, "80-01-01", "00:00.00", "------"},
      {dosDate(1999, 12, 31), dosTime(23, 59, 58), 0x10, "99-12-31", "23:59.58", "-----D"},
      // From 2000 on the year shows as two digits, the day whole.
      {dosDate(2000, 1, 15), dosTime(9, 0, 2), 0x08, "00-01-15", "09:00.02", "---L--"},
      {dosDate(2026, 12, 20), dosTime(12, 30, 0), 0x3F, "26-12-20", "12:30.00", "RHSLAD"},
      {dosDate(2107, 12, 31), dosTime(1, 2, 3), 0x06, "07-12-31", "01:02.02", "-HS---"},
  };
  for (const Case& c : cases) {
    FileInfo f(found("X", c.attribute, 0, c.date, c.time), 0);
    EXPECT_EQ(f.dateText(), c.dateText);
    EXPECT_EQ(f.timeText(), c.timeText);
    EXPECT_EQ(f.attributeText(), c.attributeText);
  }
}

// Sizes from 2 GiB on are neither negative nor wrapped: the whole size,
// shown while the eight-digit column holds it, else its largest figure.
TEST(FileInfoTest, LargeSizesAreTrueAndTheColumnClampsThem) {
  struct Case {
    uint64_t size;
    int64_t shown;
  } cases[] = {{0, 0},
               {99999999, 99999999},
               {100000000, 99999999},
               {0x80000000u, 99999999},
               {3000000000u, 99999999},
               {5000000000u, 99999999}};
  for (const Case& c : cases) {
    FileInfo f(found("BIG", FILE_, c.size), 0);
    EXPECT_EQ(f.size, int64_t(c.size));
    EXPECT_EQ(f.shownSize(), c.shown) << c.size;
  }
}

TEST(FileInfoTest, LargeFilesSortByTheirWholeSize) {
  base::UI_LIST largest(filer::compareLargest), smallest(filer::compareSmallest);
  for (uint64_t size : {100ull, 3000000000ull, 5000000000ull, 4294967295ull}) {
    const std::string name = "F" + std::to_string(size);
    largest.add(new FileInfo(found(name.c_str(), FILE_, size), 0));
    smallest.add(new FileInfo(found(name.c_str(), FILE_, size), 0));
  }
  auto sizes = [](const base::UI_LIST& l) {
    std::vector<int64_t> v;
    for (auto* e = l.head(); e; e = e->next()) v.push_back(static_cast<const FileInfo*>(e)->size);
    return v;
  };
  EXPECT_EQ(sizes(largest), (std::vector<int64_t>{5000000000, 4294967295, 3000000000, 100}));
  EXPECT_EQ(sizes(smallest), (std::vector<int64_t>{100, 3000000000, 4294967295, 5000000000}));
}

// A directory as a reading order would give it: parent entry, directories,
// files. !BANG sorts before ".." by bytes; same stamps and sizes tie.
class OrderTest : public ::testing::Test {
 protected:
  OrderTest() {
    add("..", DIR, 0, dosDate(1990, 1, 1), 0);
    add("ZDIR", DIR, 0, dosDate(2005, 1, 1), 0);
    add("ADIR", DIR, 0, dosDate(1999, 1, 1), 0);
    add("!BANG", DIR, 0, dosDate(1999, 1, 1), 0);
    add("B.TXT", FILE_, 100, dosDate(1995, 1, 1), dosTime(10, 0, 0));
    add("C.DOC", FILE_, 5000, dosDate(2000, 6, 1), 0);
    add("A.MEN", FILE_, 100, dosDate(1995, 1, 1), dosTime(9, 0, 0));
    add("A.TXT", FILE_, 1, dosDate(1995, 1, 1), dosTime(10, 0, 0));
  }
  void add(const char* name, uint8_t attribute, uint32_t size, uint16_t date, uint16_t time) {
    records.push_back(found(name, attribute, size, date, time));
  }

  // The entries added in reading order (or backwards) to a list of the order.
  std::unique_ptr<base::UI_LIST> listed(int16_t order, bool backwards = false) {
    auto list = std::make_unique<base::UI_LIST>(filer::comparisonOf(order));
    for (size_t i = 0; i < records.size(); ++i) {
      size_t k = backwards ? records.size() - 1 - i : i;
      list->add(new FileInfo(records[k], int16_t(k)));
    }
    return list;
  }
  static std::vector<std::string> names(const base::UI_LIST& list) {
    std::vector<std::string> v;
    for (auto* e = list.head(); e; e = e->next()) {
      auto* f = static_cast<FileInfo*>(e);
      v.push_back(std::string(f->name()) + f->extension());
    }
    return v;
  }

  std::vector<platform::FindData> records;
  using Names = std::vector<std::string>;
  const Names expected[filer::SORT_ORDERS] = {
      {"..", "ZDIR", "ADIR", "!BANG", "B.TXT", "C.DOC", "A.MEN", "A.TXT"},  // none
      {"!BANG", "..", "ADIR", "ZDIR", "A.MEN", "A.TXT", "B.TXT", "C.DOC"},  // name
      {"..", "!BANG", "ADIR", "ZDIR", "C.DOC", "A.MEN", "A.TXT", "B.TXT"},  // extension
      {"..", "!BANG", "ADIR", "ZDIR", "C.DOC", "A.MEN", "B.TXT", "A.TXT"},  // largest
      {"..", "!BANG", "ADIR", "ZDIR", "A.TXT", "A.MEN", "B.TXT", "C.DOC"},  // smallest
      {"..", "ZDIR", "!BANG", "ADIR", "C.DOC", "A.TXT", "B.TXT", "A.MEN"},  // newest
      {"..", "!BANG", "ADIR", "ZDIR", "A.MEN", "A.TXT", "B.TXT", "C.DOC"},  // oldest
  };
};

TEST_F(OrderTest, SevenOrdersWithDirectoriesFirstAndTheParentEntryRule) {
  for (int16_t order = 0; order < filer::SORT_ORDERS; ++order) {
    SCOPED_TRACE(order);
    EXPECT_EQ(names(*listed(order)), expected[order]);
    // An order does not depend on the order the entries arrive in.
    if (order != filer::SORT_NONE) {
      EXPECT_EQ(names(*listed(order, true)), expected[order]);
    }
  }
  EXPECT_EQ(filer::comparisonOf(filer::SORT_NONE), nullptr);
  EXPECT_EQ(filer::comparisonOf(7), nullptr);
}

TEST_F(OrderTest, ComparisonsAnswerForExistingAgainstNew) {
  FileInfo dir(found("ZDIR", DIR), 0), file(found("A.MEN", FILE_, 9), 1), parent(found("..", DIR), 2);
  FileInfo bang(found("!BANG", DIR), 3), small(found("B.MEN", FILE_, 1), 4);
  for (int16_t order = 1; order < filer::SORT_ORDERS; ++order) {
    base::ElementCompare c = filer::comparisonOf(order);
    EXPECT_EQ(c(&dir, &file), -1) << order;  // the existing directory first
    EXPECT_EQ(c(&file, &dir), 1) << order;
    EXPECT_EQ(c(&file, &file), 0) << order;
  }
  EXPECT_LT(filer::compareName(&bang, &parent), 0);  // name order has no parent rule
  for (int16_t order = 2; order < filer::SORT_ORDERS; ++order) {
    base::ElementCompare c = filer::comparisonOf(order);
    EXPECT_EQ(c(&bang, &parent), 1) << order;
    EXPECT_EQ(c(&parent, &bang), -1) << order;
  }
  EXPECT_EQ(filer::compareLargest(&small, &file), 1);
  EXPECT_EQ(filer::compareSmallest(&small, &file), -1);
}

// The fast insertion puts every entry where the list's own add does.
TEST_F(OrderTest, OrderedInsertionPlacesEntriesAsTheListDoes) {
  // A list that already holds entries goes on in its order.
  std::unique_ptr<base::UI_LIST> newest = listed(filer::SORT_NEWEST);
  filer::OrderedInsertion more(*newest);
  more.add(new FileInfo(found("ZZZ.NEW", FILE_, 0, dosDate(2020, 1, 1), 0), 99));
  more.add(new FileInfo(found("OLDEST", DIR, 0, dosDate(1980, 1, 1), 0), 98));
  EXPECT_EQ(names(*newest),
            (Names{"..", "ZDIR", "!BANG", "ADIR", "OLDEST", "ZZZ.NEW", "C.DOC", "A.TXT", "B.TXT", "A.MEN"}));

  // Sizes and stamps from a few values, so that many keys tie and fall back
  // to the names; some entries are directories.
  records.clear();
  for (int i = 0; i < 300; ++i) {
    std::string name = "F" + std::to_string(i * 7919 % 1000) + (i % 4 ? ".TXT" : ".MEN");
    add(i == 17 ? ".." : name.c_str(), i % 5 == 0 || i == 17 ? DIR : FILE_, uint32_t(i * 31 % 7) * 100,
        dosDate(1990 + i % 3, 1, 1), dosTime(i % 2, 0, 0));
  }
  for (int16_t order = 0; order < filer::SORT_ORDERS; ++order) {
    base::UI_LIST fast(filer::comparisonOf(order));
    filer::OrderedInsertion insertion(fast);
    for (size_t k = 0; k < records.size(); ++k) insertion.add(new FileInfo(records[k], int16_t(k)));
    EXPECT_EQ(names(fast), names(*listed(order))) << order;
  }
}

TEST_F(OrderTest, ResortMovesTheRecordsThroughEveryOrder) {
  std::unique_ptr<base::UI_LIST> list = listed(filer::SORT_NAME);
  std::vector<const base::UI_ELEMENT*> records;
  for (auto* e = list->head(); e; e = e->next()) records.push_back(e);
  // From every order to every other, as the user switches back and forth.
  for (int16_t order : {2, 0, 5, 3, 6, 4, 1, 6, 2}) {
    Names before = names(*list);
    std::unique_ptr<base::UI_LIST> sorted = filer::resort(*list, order);
    EXPECT_EQ(list->head(), nullptr);
    // No order keeps the order the records had.
    EXPECT_EQ(names(*sorted), order == filer::SORT_NONE ? before : expected[order]) << order;
    EXPECT_EQ(sorted->count(), int16_t(records.size()));
    for (auto* e = sorted->head(); e; e = e->next()) {
      EXPECT_NE(std::find(records.begin(), records.end(), e), records.end());  // moved, not copied
    }
    list = std::move(sorted);
  }
}

}  // namespace
