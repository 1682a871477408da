// Menu files and caches from users and old disks: whatever the bytes, the
// reader ends, stays inside its buffers and never harms the menu file.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "menu/menu_cache.h"
#include "menu/section_extraction.h"
#include "menu_fixture.h"

namespace {

using menutest::CACHE_FILE;
using menutest::MENU_FILE;
using menutest::MENU_PATH;

// Feeds damaged, oversized and random menu files and caches to the reader, the cache writer and
// the section extraction. The tests share a cycle that parses the menu, writes its cache, loads
// that into a second table and extracts its entries, then checks that the menu file kept its
// bytes. Several tests go on to patch single fields of the cache at fixed offsets, a 110-byte
// header followed by 190-byte records, and put the old time stamp back so that the damage reaches
// the reader. The last test does the same with random bytes from a fixed seed.
class BadInput : public menutest::MenuTest {
 protected:
  // Everything the system does with a menu file: read it, cache it, load
  // the cache, extract every entry with texts.
  void exercise() {
    std::string before = menuBytes();
    // cacheName() also records the menu path in the table it is given, which is why both tables go
    // through it before the cache is written or tested.
    table = newTable();
    table->readMenuFile(MENU_PATH);
    menu::writeCache(*table, menu::cacheName(*table, MENU_PATH));
    auto loaded = newTable();
    // With a stale cache loaded stays empty, and the extraction loop below has nothing to do.
    if (!menu::isCacheStale(*loaded, menu::cacheName(*loaded, MENU_PATH)))
      loaded->readMenuFile(menu::cacheName(*loaded, MENU_PATH));
    for (const menu::ZkvOptionTBL* e : menutest::entriesOf(*loaded))
      menu::extractSections(*loaded, *e, MENU_PATH, "A:\\MENU\\", "&&&");
    ASSERT_EQ(menuBytes(), before);
  }
  // Rewrites the cache keeping its time stamp, so that it stays fresh.
  void replaceCache(const std::string& bytes) {
    // The stamp has to be read before the write, which changes it.
    int64_t ns = m.modificationTimeNs('A', CACHE_FILE);
    m.writeFile('A', CACHE_FILE, bytes);
    m.setModificationTime('A', CACHE_FILE, ns / 1'000'000'000, ns % 1'000'000'000);
  }
};

TEST_F(BadInput, LongLinesAreReadInPiecesAndCutInTheCache) {
  std::string line = "ABC " + std::string(9996, 'x') + "\n";  // 10,001 bytes
  writeMenu(line + "SECTION START +ABC\n@MENU\n" + line + "@CONFIG\n" + line + "SECTION END\n");
  // The reader takes at most 255 bytes at a time: 10,001 bytes make 39 full pieces and one of 56,
  // so 40 entries. The section adds one more, although its @MENU line is just as long.
  EXPECT_EQ(table->readMenuFile(MENU_PATH), 40 + 1);
  // 255 bytes less the four of "ABC " leave 251 for the title.
  EXPECT_EQ(table->firstEntry()->title(), std::string(251, 'x'));
  const menu::ZkvOptionTBL* section = table->lastEntry();
  EXPECT_EQ(section->config().size, 10001);
  EXPECT_EQ(section->linkExtension(), "ABC");
  exercise();
  EXPECT_EQ(m.readFile('A', "MENU/CONFIG.&&&").size(), 10001u);
}

TEST_F(BadInput, NulBytesAndControlCharacters) {
  using namespace std::string_literals;
  // The s suffix keeps the NULs inside the string; a plain literal would end at the first one.
  writeMenu("A\0B Title\n\0\0\0\n\rX\r\r\n\tT\x1B\x07 @\0 t\nSECTION START\0+X\n@MENU\nS\n"s);
  EXPECT_EQ(table->readMenuFile(MENU_PATH), 4);
  // A NUL ends the line's text, so "A\0B Title" gives just A and the line of three NULs gives no
  // entry. Of the carriage returns only the one right before the line feed is removed.
  EXPECT_EQ(menutest::extensionsOf(*table), (std::vector<std::string>{"A", "\rX\r", "T\x1B\x07", "S"}));
  exercise();
}

TEST_F(BadInput, CacheCountOfEveryRecordPossibleOnAShortFile) {
  writeMenu("A\nB\n");
  exercise();
  std::string b = m.readFile('A', CACHE_FILE);
  // The count becomes 65,535 while the file holds two records. The read must notice, delete the
  // cache and return the two entries of the menu file.
  b[108] = b[109] = '\xFF';
  replaceCache(b);
  table = newTable();
  EXPECT_EQ(table->readMenuFile(menu::cacheName(*table, MENU_PATH)), 2);
  EXPECT_FALSE(m.exists('A', CACHE_FILE));
}

TEST_F(BadInput, LinkCycleThroughEntriesWithoutTextsEnds) {
  // Only a damaged cache can give entries without texts a link.
  writeMenu("SECTION START +BBB\n@MENU\nAAA\n@CONFIG\nA.SYS\nSECTION END\nBBB\nCCC\n");
  exercise();
  std::string b = m.readFile('A', CACHE_FILE);
  // The link field is the four bytes at 170 of a record. Replacing four bytes by four keeps the
  // later records in place, and the explicit length keeps the final NUL.
  b.replace(110 + 190 + 170, 4, std::string("CCC\0", 4));      // BBB -> CCC
  b.replace(110 + 2 * 190 + 170, 4, std::string("BBB\0", 4));  // CCC -> BBB
  replaceCache(b);
  table = newTable();
  ASSERT_EQ(table->readMenuFile(menu::cacheName(*table, MENU_PATH)), 3);
  ASSERT_EQ(table->firstEntry()->nextEntry()->linkExtension(), "CCC");
  // AAA leads to BBB, and BBB and CCC then point at each other; the call has to return with AAA's
  // text written once.
  EXPECT_EQ(menu::extractSections(*table, *table->firstEntry(), MENU_PATH, "A:\\MENU\\", "&&&"), 1);
  EXPECT_EQ(m.readFile('A', "MENU/CONFIG.&&&"), "A.SYS\n");
}

TEST_F(BadInput, EntriesSharingTextsAreWrittenOnce) {
  writeMenu(
      "SECTION START +BBB\n@MENU\nAAA\n@CONFIG\nA.SYS\nSECTION END\n"
      "SECTION START +CCC\n@MENU\nBBB\n@CONFIG\nB.SYS\nSECTION END\n"
      "SECTION START\n@MENU\nCCC\n@CONFIG\nC.SYS\nSECTION END\n");
  exercise();
  std::string b = m.readFile('A', CACHE_FILE);
  // The last 16 bytes of a record, from 174 on, describe both texts: line, offset and size for
  // CONFIG, then the same for AUTOEXEC.
  b.replace(110 + 190 + 174, 16, b.substr(110 + 174, 16));  // BBB gets AAA's texts
  replaceCache(b);
  table = newTable();
  ASSERT_EQ(table->readMenuFile(menu::cacheName(*table, MENU_PATH)), 3);
  EXPECT_EQ(menu::extractSections(*table, *table->firstEntry(), MENU_PATH, "A:\\MENU\\", "&&&"), 1);
  EXPECT_EQ(m.readFile('A', "MENU/CONFIG.&&&"), "A.SYS\n");  // the chain stops at BBB
}

TEST_F(BadInput, TextRangesBeyondTheFileCopyWhatIsThere) {
  writeMenu("SECTION START\n@MENU\nAAA\n@CONFIG\nA.SYS\nSECTION END\n");
  exercise();
  std::string b = m.readFile('A', CACHE_FILE);
  // Offset 32 is where A.SYS really starts (14 + 6 + 4 + 8 bytes before it). Only the size is
  // false, so the copy runs on through SECTION END to the end of the file.
  b.replace(110 + 176, 6, std::string("\x20\x00\x00\x00\xFF\xFF", 6));  // offset 32, size 65535
  b.replace(110 + 184, 6, std::string("\xFF\xFF\xFF\x7F\x10\x00", 6));  // far beyond the end
  replaceCache(b);
  table = newTable();
  ASSERT_EQ(table->readMenuFile(menu::cacheName(*table, MENU_PATH)), 1);
  EXPECT_EQ(menu::extractSections(*table, *table->firstEntry(), MENU_PATH, "A:\\MENU\\", "&&&"), 1);
  EXPECT_EQ(m.readFile('A', "MENU/CONFIG.&&&"), menuBytes().substr(32));
  EXPECT_EQ(m.readFile('A', "MENU/AUTOEXEC.&&&"), "");
}

// Random files built from the pieces the reader reacts to.
std::string randomMenu(std::mt19937& rng) {
  using namespace std::string_view_literals;
  // The sv suffix matters for "\0", which would otherwise be an empty piece.
  static const std::string_view PIECES[] = {"SECTION START"sv,
                                            "SECTION END"sv,
                                            " +"sv,
                                            "@MENU"sv,
                                            " OFF"sv,
                                            "@CONFIG"sv,
                                            "@AUTOEXEC"sv,
                                            "SECTION"sv,
                                            "\n"sv,
                                            "\r\n"sv,
                                            "\r"sv,
                                            " "sv,
                                            "\t"sv,
                                            "*"sv,
                                            "@"sv,
                                            "@\""sv,
                                            "\""sv,
                                            "@dos="sv,
                                            "ABC"sv,
                                            "x"sv,
                                            "\x81"sv,
                                            "\x40"sv,
                                            "ァ"sv,
                                            "\0"sv,
                                            "\x1A"sv,
                                            "\xFC"sv,
                                            "ZKV MULTIFILE MENU"sv};
  std::string s;
  // Up to 399 pieces, about one in eight of them a random byte instead of a list item. An empty
  // file is possible.
  for (size_t i = rng() % 400; i > 0; --i) {
    if (rng() % 8 == 0) s += char(rng() & 0xFF);
    else s += PIECES[rng() % std::size(PIECES)];
  }
  return s;
}

TEST_F(BadInput, RandomMenuFilesAndDamagedCaches) {
  // The fixed seed gives the same files on every run, so the round number in the trace is enough
  // to repeat a failure.
  std::mt19937 rng(20240601);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    writeMenu(randomMenu(rng));
    exercise();
    // A menu without entries leaves no cache: its bare header is too short for the load, which
    // deletes it.
    if (!m.exists('A', CACHE_FILE)) continue;
    // Damage the fresh cache: flip bytes, cut it, or both.
    std::string b = m.readFile('A', CACHE_FILE);
    for (int flips = int(rng() % 6); flips > 0; --flips) b[rng() % b.size()] = char(rng() & 0xFF);
    // The + 1 lets the new length be anything from 0 to the full size.
    if (rng() % 3 == 0) b.resize(rng() % (b.size() + 1));
    replaceCache(b);
    std::string before = menuBytes();
    auto loaded = newTable();
    // Read without a freshness test, so that a cache with a damaged header also reaches the
    // reader.
    loaded->readMenuFile(menu::cacheName(*loaded, MENU_PATH));
    for (const menu::ZkvOptionTBL* e : menutest::entriesOf(*loaded))
      menu::extractSections(*loaded, *e, MENU_PATH, "A:\\MENU\\", "&&&");
    ASSERT_EQ(menuBytes(), before);
  }
}

}  // namespace
