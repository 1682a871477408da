// The menu cache: its name, its exact bytes, freshness, the round trip and
// every fallback to the menu file.
#include "menu/menu_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>
#include "platform/host/file_replacement.h"

#include <filesystem>

#include "menu_fixture.h"

namespace {

using menutest::CACHE_FILE;
using menutest::CACHE_PATH;
using menutest::entriesOf;
using menutest::entryNamed;
using menutest::MENU_FILE;
using menutest::MENU_PATH;

// Checks when a menu cache is written, trusted, rejected or deleted, and that its bytes and
// reloaded entries match the parsed menu. Most tests run pass(), which loads a fresh cache or else
// parses the menu and writes a new one, and then look at the written result and the cache file.
// Time stamps are set by hand, because freshness depends on them. Header fields are patched in
// place to break one condition at a time. The closing parameterized test changes the menu file
// between the freshness test and the read.
constexpr int64_t T = 1'600'000'000;  // an even second
constexpr int64_t MS = 1'000'000;

// The casts to uint8_t are needed where char is signed: a byte such as FFh would otherwise extend
// its sign into the upper half.
uint16_t le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
// The upper word is widened before the shift, as a uint16_t would be promoted to int and could
// overflow it.
uint32_t le32(const std::string& b, size_t at) { return le16(b, at) | uint32_t(le16(b, at + 2)) << 16; }
// Low byte first, so 4B5Bh is stored as 5Bh 4Bh. Both at and at + 1 must lie inside b.
void put16(std::string& b, size_t at, uint16_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char(v >> 8);
}

class Cache : public menutest::MenuTest {
 protected:
  // One pass of the restart cycle with the fast-menu option on.
  int pass() {
    // Stays -1 when the entries come from the cache, which lets a test tell a load from a parse
    // even if both give the same count.
    written = -1;
    // The table is reused from pass to pass, so old entries have to go before new ones are read.
    table->entries().clear();
    if (!menu::isCacheStale(*table, menu::cacheName(*table, MENU_PATH)))
      return table->readMenuFile(menu::cacheName(*table, MENU_PATH));
    int n = table->readMenuFile(MENU_PATH);
    // 1 when a cache was written, 0 when writeCache() left things as they were.
    written = menu::writeCache(*table, menu::cacheName(*table, MENU_PATH));
    return n;
  }
  void writeMenuAt(const std::string& text, int64_t seconds, int64_t ns = 0) {
    writeMenu(text);
    // Must follow the write, which would set the stamp to the present.
    m.setModificationTime('A', MENU_FILE, seconds, ns);
  }
  std::string cacheBytes() const { return m.readFile('A', CACHE_FILE); }
  // Overwrites one 16-bit field and restores the time stamp, so that a change in freshness can
  // only come from the patched bytes.
  void patchCache(size_t at, uint16_t v) {
    std::string b = cacheBytes();
    int64_t ns = m.modificationTimeNs('A', CACHE_FILE);
    put16(b, at, v);
    m.writeFile('A', CACHE_FILE, b);
    m.setModificationTime('A', CACHE_FILE, ns / 1'000'000'000, ns % 1'000'000'000);
  }
  // The inner cacheName() call sets the table's source path to MENU_PATH again, undoing any other
  // path a test has put there.
  bool stale() { return menu::isCacheStale(*table, menu::cacheName(*table, MENU_PATH)); }
  int written = -1;
};

// The cache is written as a new file renamed over the old one: a hard link
// from outside keeps its body, and a write that fails at any step leaves
// no cache (the stale one is gone) and nothing beside it.
TEST_F(Cache, ACacheIsWrittenWholeOrNotAtAll) {
  using platform::host::ReplaceFault;
  for (ReplaceFault fault :
       {ReplaceFault::none, ReplaceFault::afterWrite, ReplaceFault::afterFsync, ReplaceFault::beforeRename}) {
    SCOPED_TRACE(int(fault));
    writeMenuAt("STD Standard\n", T);
    std::filesystem::remove(m.hostPath('A', CACHE_FILE));
    m.writeFile('C', "OUTSIDE.BIN", "outside");
    std::filesystem::create_hard_link(m.hostPath('C', "OUTSIDE.BIN"), m.hostPath('A', CACHE_FILE));
    platform::host::setReplaceFault(fault);
    EXPECT_EQ(pass(), 1);
    platform::host::setReplaceFault(ReplaceFault::none);
    EXPECT_EQ(written, fault == ReplaceFault::none ? 1 : 0);
    EXPECT_EQ(m.exists('A', CACHE_FILE), fault == ReplaceFault::none);
    EXPECT_EQ(m.readFile('C', "OUTSIDE.BIN"), "outside");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m.hostPath('A', "MENU")))
      names.push_back(e.path().filename());
    EXPECT_EQ(names.size(), fault == ReplaceFault::none ? 2u : 1u);
  }
}

// Longer than the 80-byte title field of a record. Finding all 100 bytes in an entry therefore
// proves that it was parsed from the menu and not loaded.
const std::string TITLE_100(100, 't');
const std::string TITLE_80(80, 'e');

std::string sampleMenu() {
  return "STD @S @\"/Y\" @dos=6.2 Standard\r\n"
         "LONG " +
         TITLE_100 +
         "\r\n"
         "EXA " +
         TITLE_80 +
         "\r\n"
         "SECTION START +STD\r\n@MENU OFF\r\nNET @N ネットワーク\r\n@CONFIG\r\nDEVICE=NET.SYS\r\n"
         "@AUTOEXEC\r\nNET START\r\nSECTION END\r\n";
}

TEST(CacheName, ReplacesTheExtensionOfTheLastName) {
  zztest::TestMachine m;
  EXPECT_EQ(menu::cacheFileName("A:\\MENU\\ZKV.MEN"), "A:\\MENU\\ZKV.BIN");
  EXPECT_EQ(menu::cacheFileName("A:\\MENU.D\\ZKV"), "A:\\MENU.D\\ZKV.BIN");
  EXPECT_EQ(menu::cacheFileName("ZKV.MEN"), "ZKV.BIN");
  EXPECT_EQ(menu::cacheFileName("A:\\X.Y.Z"), "A:\\X.Y.BIN");
  // 95h 5Ch: a trail byte 5Ch is no backslash.
  EXPECT_EQ(menu::cacheFileName("A:\\A.表"), "A:\\A.BIN");
  menu::MultiBin t(platform::machine(), base::FLAG_NO_DRIVES, "");
  EXPECT_EQ(menu::cacheName(t, "A:\\M\\ZKV.MEN"), "A:\\M\\ZKV.BIN");
  EXPECT_EQ(t.sourcePath(), "A:\\M\\ZKV.MEN");
}

TEST_F(Cache, FileIsTheExactHeaderAndRecords) {
  writeMenuAt(sampleMenu(), T);
  EXPECT_EQ(pass(), 4);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(table->cachePath(), CACHE_PATH);
  std::string b = cacheBytes();
  ASSERT_EQ(b.size(), 110u + 4 * 190);
  EXPECT_EQ(b.substr(0, 18), "ZKV MULTIFILE MENU");
  EXPECT_EQ(le16(b, 18), 300);
  // The path takes 15 of the field's 80 bytes, and the rest must be zero.
  EXPECT_EQ(b.substr(20, 80), std::string(MENU_PATH) + std::string(80 - 15, '\0'));
  platform::FindData found;
  // Date and time are compared with what the DOS search reports for the menu file, since the
  // header stores the stamp in that form.
  ASSERT_EQ(m.dos().findFirst(MENU_PATH, 0, found), 0);
  EXPECT_EQ(le16(b, 100), found.date);
  EXPECT_EQ(le16(b, 102), found.time);
  EXPECT_EQ(le32(b, 104), menuBytes().size());
  EXPECT_EQ(le16(b, 108), 4);

  // A variable named std does not hide the namespace: lookup of a name before :: skips variables,
  // so std::string on the next line still works.
  std::string std = b.substr(110, 190);
  // Starting from 190 zero bytes makes the comparison cover the padding between the fields as
  // well.
  std::string expected(190, '\0');
  expected.replace(0, 2, "\x02\x00", 2);
  expected.replace(2, 1, "S");
  expected.replace(6, 3, " /Y");
  expected.replace(46, 3, "STD");
  expected.replace(50, 3, "6.2");
  expected.replace(90, 8, "Standard");
  EXPECT_EQ(std, expected);

  // NET is the fourth entry, so three records precede it.
  std::string net = b.substr(110 + 3 * 190, 190);
  const menu::ZkvOptionTBL& e = *entryNamed(*table, "NET");
  EXPECT_EQ(le16(net, 0), 10);
  EXPECT_EQ(net.substr(170, 4), std::string("STD\0", 4));
  EXPECT_EQ(le16(net, 174), 8);
  EXPECT_EQ(le32(net, 176), e.config().offset);
  EXPECT_EQ(le16(net, 180), 16);
  EXPECT_EQ(le16(net, 182), 10);
  EXPECT_EQ(le32(net, 184), e.autoexec().offset);
  EXPECT_EQ(le16(net, 188), 11);
}

TEST_F(Cache, RoundTripGivesTheSameEntriesWithTextsCutToTheirFields) {
  writeMenuAt(sampleMenu(), T);
  pass();
  ASSERT_EQ(entryNamed(*table, "LONG")->title(), TITLE_100);
  // The parsed table stays for the comparison.
  auto parsedTable = std::move(table);
  std::vector<const menu::ZkvOptionTBL*> parsed = entriesOf(*parsedTable);

  // Only a load from the cache gives the long title cut to its field.
  table = newTable();
  EXPECT_EQ(pass(), 4);
  EXPECT_EQ(written, -1);  // read, not written
  EXPECT_EQ(table->sourcePath(), MENU_PATH);
  std::vector<const menu::ZkvOptionTBL*> loaded = entriesOf(*table);
  ASSERT_EQ(loaded.size(), parsed.size());
  for (size_t i = 0; i < loaded.size(); ++i) {
    const menu::ZkvOptionTBL& a = *parsed[i];
    const menu::ZkvOptionTBL& b = *loaded[i];
    EXPECT_EQ(b.type, a.type);
    EXPECT_EQ(b.keyChars(), a.keyChars());
    EXPECT_EQ(b.options(), a.options());
    EXPECT_EQ(b.extension(), a.extension());
    EXPECT_EQ(b.dosField(), a.dosField());
    EXPECT_EQ(b.title(), a.title().substr(0, 80));
    EXPECT_EQ(b.linkExtension(), a.linkExtension());
    EXPECT_EQ(b.config().firstLine, a.config().firstLine);
    EXPECT_EQ(b.config().offset, a.config().offset);
    EXPECT_EQ(b.config().size, a.config().size);
    EXPECT_EQ(b.autoexec().firstLine, a.autoexec().firstLine);
    EXPECT_EQ(b.autoexec().offset, a.autoexec().offset);
    EXPECT_EQ(b.autoexec().size, a.autoexec().size);
  }
  EXPECT_EQ(entryNamed(*table, "STD")->title(), "Standard");
  EXPECT_EQ(entryNamed(*table, "LONG")->title(), TITLE_100.substr(0, 80));
  EXPECT_EQ(entryNamed(*table, "EXA")->title(), TITLE_80);
  // Stored without a terminator: the title runs up to the link field.
  EXPECT_EQ(cacheBytes().substr(110 + 2 * 190 + 90, 80), TITLE_80);
}

TEST_F(Cache, TextsAreNeverCutInsideADoubleByteCharacter) {
  // 79 single bytes and a double-byte character make 81. A plain cut at 80 would leave the lead
  // byte alone at the end, so the whole character has to go.
  std::string title = std::string(79, 'a') + "漢";
  writeMenuAt("JPN " + title + "\n", T);
  pass();
  table = newTable();
  pass();
  EXPECT_EQ(table->firstEntry()->title(), std::string(79, 'a'));
}

TEST_F(Cache, StaleForEveryMismatch) {
  writeMenuAt("STD Standard\n", T);
  EXPECT_TRUE(stale());  // no cache yet
  pass();
  EXPECT_FALSE(stale());

  menu::cacheName(*table, "A:\\menu\\ZKV.MEN");  // another spelling
  EXPECT_TRUE(menu::isCacheStale(*table, CACHE_PATH));

  patchCache(18, 299);
  EXPECT_TRUE(stale());
  patchCache(18, 300);
  EXPECT_FALSE(stale());

  m.setModificationTime('A', MENU_FILE, T + 60);
  EXPECT_TRUE(stale());
  pass();
  EXPECT_FALSE(stale());

  writeMenuAt("STD Standard!\n", T);  // size
  EXPECT_TRUE(stale());
  pass();
  EXPECT_FALSE(stale());
  // The same size and time stamp put back (cp -p, rsync -t, tar x): its
  // status-change time is newer than the cache.
  usleep(20000);
  writeMenuAt("STD Standarx!\n", T);
  EXPECT_TRUE(stale());

  patchCache(0, 0x4B5B);  // "[K": no magic
  EXPECT_TRUE(stale());
}

TEST_F(Cache, WithinTheTwoSecondGrainTheFullTimesDecide) {
  writeMenuAt("STD Standard\n", T, 100 * MS);
  pass();
  // Menu at T + 0.1 s and cache at T + 0.5 s share a DOS time stamp; the cache is the later one
  // and counts as fresh.
  m.setModificationTime('A', CACHE_FILE, T, 500 * MS);
  EXPECT_FALSE(stale());
  m.setModificationTime('A', MENU_FILE, T, 900 * MS);  // same DOS stamp, later than the cache
  EXPECT_TRUE(stale());
  m.setModificationTime('A', CACHE_FILE, T + 4);  // written after the menu file's step
  EXPECT_FALSE(stale());
}

TEST_F(Cache, EditedMenuIsParsedAgainAndTheCacheRewritten) {
  writeMenuAt("STD Standard\n", T);
  pass();
  // The later stamp and the new size each make the old cache stale. The pass after this one must
  // load the two entries without writing.
  writeMenuAt("STD Standard\nWIN Windows\n", T + 10);
  EXPECT_EQ(pass(), 2);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(le16(cacheBytes(), 108), 2);
  EXPECT_EQ(pass(), 2);
  EXPECT_EQ(written, -1);
}

TEST_F(Cache, FreshCacheIsNotRewrittenAndOnlyMenuEntriesAreStored) {
  writeMenuAt("STD Standard\n", T);
  table->readMenuFile(MENU_PATH);
  // One foreign entry goes before the menu entry and one after it, so the writer has to filter at
  // both ends of the list. The file must still hold a single record.
  table->entries().insertBefore(table->firstEntry(), new menu::ZkvOptionTBL(menu::ENTRY_DRIVE, "", "", "A:", "", "HD"));
  table->entries().add(new menu::ZkvOptionTBL(menu::ENTRY_DRIVE_MENU, "", "", "", "", "起動ドライブ・メニュー"));
  EXPECT_EQ(menu::writeCache(*table, menu::cacheName(*table, MENU_PATH)), 1);
  EXPECT_EQ(cacheBytes().size(), 110u + 190);
  // The cache just written is fresh, and a second call must leave it alone.
  EXPECT_EQ(menu::writeCache(*table, menu::cacheName(*table, MENU_PATH)), 0);
}

TEST_F(Cache, NonCacheFileIsReplaced) {
  // 500 bytes are more than the 300 of the new cache, so a leftover tail would show in the size.
  m.writeFile('A', CACHE_FILE, std::string(500, 'x'));
  writeMenuAt("STD Standard\n", T);
  EXPECT_EQ(pass(), 1);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(cacheBytes().size(), 300u);
}

TEST_F(Cache, LyingCountDeletesTheCacheAndParsesTheMenu) {
  writeMenuAt("A " + TITLE_100 + "\nB\nC\n", T);
  pass();
  // Five records claimed, three present. The freshness test does not look at the count, so the
  // mismatch surfaces during the read.
  patchCache(108, 5);
  EXPECT_FALSE(stale());
  EXPECT_EQ(pass(), 3);
  EXPECT_EQ(table->firstEntry()->title(), TITLE_100);  // parsed, not loaded
  EXPECT_FALSE(m.exists('A', CACHE_FILE));
}

TEST_F(Cache, TruncatedCachesFallBackToTheMenu) {
  writeMenuAt("A " + TITLE_100 + "\nB\nC\n", T);
  // The cuts fall one byte short of a boundary: 17 for the 18-byte magic, 109 for the header, 299
  // for the first record and 489 for the second.
  for (size_t size : {size_t(0), size_t(17), size_t(109), size_t(299), size_t(300 + 189)}) {
    table = newTable();
    // Writes a full cache again each time round, since the previous one was either deleted by the
    // read or left too short to be fresh.
    pass();
    std::string b = cacheBytes();
    ASSERT_EQ(b.size(), 110u + 3 * 190);
    int64_t ns = m.modificationTimeNs('A', CACHE_FILE);
    m.writeFile('A', CACHE_FILE, b.substr(0, size));
    m.setModificationTime('A', CACHE_FILE, ns / 1'000'000'000, ns % 1'000'000'000);
    table = newTable();
    if (size < 110) {
      EXPECT_TRUE(stale()) << size;
    } else {
      EXPECT_FALSE(stale()) << size;  // the header alone decides
    }
    // At 109 bytes the cache is stale, yet a direct read still takes it for a cache because the
    // magic is whole, and it must fall back like the longer ones.
    if (size >= 18) {  // begins with the magic: read as a cache
      EXPECT_EQ(table->readMenuFile(menu::cacheName(*table, MENU_PATH)), 3) << size;
      EXPECT_EQ(table->firstEntry()->title(), TITLE_100) << size;
      EXPECT_FALSE(m.exists('A', CACHE_FILE)) << size;
    }
  }
}

TEST_F(Cache, EmptyMenuCacheCycle) {
  writeMenuAt("* nothing here\n", T);
  // An empty menu alternates: this pass writes a bare header, the next one finds it too short and
  // deletes it, and the third writes it again.
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(cacheBytes().size(), 110u);
  EXPECT_EQ(le16(cacheBytes(), 108), 0);
  EXPECT_FALSE(stale());  // fresh, but too short for the first read
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(written, -1);
  EXPECT_FALSE(m.exists('A', CACHE_FILE));
  EXPECT_EQ(table->state(), menu::TABLE_NO_ENTRIES);
  EXPECT_EQ(pass(), 0);
  EXPECT_EQ(written, 1);
  EXPECT_EQ(cacheBytes().size(), 110u);
}

TEST_F(Cache, CacheThatVanishesAfterTheFreshnessTestGivesTheMenuFile) {
  writeMenuAt("A\nB\n", T);
  pass();
  table = newTable();
  ASSERT_FALSE(stale());
  std::filesystem::remove(m.hostPath('A', CACHE_FILE));
  // The missing cache must not surface as an error: both entries come from the menu file and the
  // state stays 0.
  EXPECT_EQ(table->readMenuFile(menu::cacheName(*table, MENU_PATH)), 2);
  EXPECT_EQ(table->state(), 0);
}

TEST_F(Cache, NoCacheForASourcePathThatDoesNotFitTheHeader) {
  // A:\ and seven 10-byte directory names: 73 bytes before the file name.
  std::string dir = "A:";
  std::string hostDir;
  for (int i = 0; i < 7; ++i) {
    dir += "\\DIRECTO" + std::to_string(i);
    hostDir += (i ? "/" : "") + std::string("DIRECTO") + std::to_string(i);
  }
  for (const std::string name : {"Z.MEN", "ZK.MEN"}) {  // 79 and 80 bytes
    std::string path = dir + "\\" + name;
    m.writeFile('A', hostDir + "/" + name, "STD\n");
    menu::MultiBin t(platform::machine(), base::FLAG_NO_DRIVES, "");
    t.readMenuFile(path);
    int r = menu::writeCache(t, menu::cacheName(t, path));
    EXPECT_EQ(r, path.size() < 80 ? 1 : 0) << path.size();
    EXPECT_EQ(m.exists('A', hostDir + "/" + menu::cacheFileName(name)), path.size() < 80);
  }
}

// n bytes of text lines.
std::string textOfSize(size_t n) {
  std::string t;
  while (t.size() + 40 <= n) t += std::string(39, 'x') + "\n";
  // Fills up with one shorter line to exactly n bytes. For 65,535 there are 1,638 lines of 40
  // bytes, and the remaining 15 become 14 letters and a line feed.
  if (t.size() < n) t += std::string(n - t.size() - 1, 'y') + "\n";
  return t;
}

// The number in the title identifies the entry, so checking the last title shows that none was
// lost at the end.
std::string numberedLines(int n) {
  std::string lines;
  for (int i = 1; i <= n; ++i) lines += "X T" + std::to_string(i) + "\n";
  return lines;
}

// A record keeps 16 bits of a text's first line and size, and the header
// counts 65,535 records: a menu past that is parsed on every pass, never
// loaded with entries or texts lost.
TEST_F(Cache, NoCacheForAMenuTheLayoutCannotHold) {
  const auto withText = [](const std::string& before, const std::string& config) {
    return before + "SECTION START\n@MENU\nBIG Big\n@CONFIG\n" + config + "@AUTOEXEC\nECHO\nSECTION END\n";
  };
  std::string skipped;  // comment lines: the text then starts on line 65,536
  for (int i = 0; i < 65531; ++i) skipped += "*\n";
  struct Case {
    const char* what;
    std::string menu;
    size_t entries;
    bool cached;
    std::string lastTitle;
    uint32_t configLine, configSize;
  } cases[] = {
      {"65,535 entries", numberedLines(65535), 65535, true, "T65535", 0, 0},
      {"65,536 entries", numberedLines(65536), 65536, false, "T65536", 0, 0},
      {"a text of 65,535 bytes", withText("", textOfSize(65535)), 1, true, "Big", 5, 65535},
      {"a text of 65,536 bytes", withText("", textOfSize(65536)), 1, false, "Big", 5, 65536},
      {"a text from line 65,536", withText(skipped, "FILES=30\n"), 1, false, "Big", 65536, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the cache of the previous case, so that round 0 always starts with a parse.
    std::filesystem::remove(m.hostPath('A', CACHE_FILE));
    table = newTable();
    writeMenuAt(c.menu, T);
    for (int round = 0; round < 2; ++round) {
      EXPECT_EQ(size_t(pass()), c.entries) << round;
      EXPECT_EQ(m.exists('A', CACHE_FILE), c.cached) << round;
      // A menu that fits gives 1 and then -1, as the second round loads it. One that does not fit
      // gives 0 both times, because it is parsed and refused again.
      EXPECT_EQ(written, round == 0 ? int(c.cached) : (c.cached ? -1 : 0)) << round;  // -1: loaded
      const auto* last = static_cast<const menu::ZkvOptionTBL*>(table->entries().tail());
      ASSERT_NE(last, nullptr);
      EXPECT_EQ(last->title(), c.lastTitle);
      EXPECT_EQ(last->config().firstLine, c.configLine);
      EXPECT_EQ(last->config().size, c.configSize);
    }
  }
}

TEST_F(Cache, MenuFileIsNeverTakenForItsCache) {
  m.writeFile('A', "MENU/ZKV.BIN", "STD Standard\n");
  table->readMenuFile("a:\\menu\\zkv.bin");
  // The menu's own name already ends in .BIN, so the cache name points at the menu file itself,
  // and writing there would destroy it.
  EXPECT_EQ(menu::writeCache(*table, menu::cacheName(*table, "a:\\menu\\zkv.bin")), 0);
  EXPECT_EQ(m.readFile('A', "MENU/ZKV.BIN"), "STD Standard\n");
  // A text that merely begins like a cache is read as one, rejected and kept.
  std::string text = "ZKV MULTIFILE MENU\nSTD Standard\n";
  writeMenu(text);
  table = newTable();
  // The leading magic sends the file down the cache path, so the STD line is not parsed. The usual
  // deletion of a bad cache must not happen either, as this file is the menu.
  EXPECT_EQ(table->readMenuFile(MENU_PATH), 0);
  EXPECT_EQ(menuBytes(), text);
}

}  // namespace

// The menu file changes after the freshness test said the cache is fresh:
// between the test and the read, or just as the read opens the cache. The
// read sees the change, never the old entries, and the stale cache goes.
struct MenuChange {
  // Becomes part of the test name, so it may hold only letters, digits and underscores.
  const char* name;
  // A plain function pointer, so the lambdas in the list below cannot capture anything and get the
  // machine as an argument.
  void (*apply)(zztest::TestMachine& m);
  std::vector<std::string> extensions;  // what the read gives
  int16_t state;
};

// GoogleTest finds this by the argument's namespace and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const MenuChange& c, std::ostream* os) { *os << c.name; }

class CacheRace : public Cache, public testing::WithParamInterface<std::tuple<MenuChange, bool>> {};

TEST_P(CacheRace, ReadAfterAFreshTestSeesTheMenuFileAsItIsNow) {
  const auto& [change, atOpen] = GetParam();
  writeMenuAt("STD Standard\r\nWIN Windows\r\n", T);
  pass();
  table = newTable();
  ASSERT_FALSE(stale());
  if (atOpen) {
    const std::string cacheHost = m.hostPath('A', CACHE_FILE);
    // cacheHost is captured by value because it goes out of scope before the read that triggers
    // the hook. apply is copied under a name of its own, as lambdas could not capture a structured
    // binding directly before C++20.
    m.testHost().beforeAccess = [this, cacheHost, apply = change.apply](std::string_view call, const std::string& p) {
      // Reacts only to the opening of the cache file, which places the change after the freshness
      // test and before the first byte is read.
      if (call != "openFile" || p != cacheHost) return;
      apply(m);
      m.testHost().beforeAccess = [](std::string_view, const std::string&) {};  // once
    };
  } else {
    change.apply(m);
  }
  // Reads directly instead of through pass(), which would repeat the freshness test and notice the
  // change too early.
  EXPECT_EQ(table->readMenuFile(menu::cacheName(*table, MENU_PATH)), int(change.extensions.size()));
  m.testHost().beforeAccess = nullptr;
  EXPECT_EQ(menutest::extensionsOf(*table), change.extensions);
  EXPECT_EQ(table->state(), change.state);
  EXPECT_FALSE(m.exists('A', CACHE_FILE));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CacheRace,
    testing::Combine(
        testing::Values(
            MenuChange{"deleted",
                       [](zztest::TestMachine& m) { std::filesystem::remove(m.hostPath('A', MENU_FILE)); },
                       {},
                       menu::TABLE_NO_FILE},
            MenuChange{
                "rewritten", [](zztest::TestMachine& m) { m.writeFile('A', MENU_FILE, "DOS MS-DOS\r\n"); }, {"DOS"}, 0},
            // Same size, same two-second step: only the full times tell.
            MenuChange{"same_size_same_step",
                       [](zztest::TestMachine& m) {
                         // W95 replaces WIN, so the length stays the same.
                         m.writeFile('A', MENU_FILE, "STD Standard\r\nW95 Windows\r\n");
                         // The menu lands at T + 1.9 s and the cache at T + 1 s. Both fall in the
                         // two-second step that starts at T, but the menu is later.
                         m.setModificationTime('A', MENU_FILE, T + 1, 900 * MS);
                         m.setModificationTime('A', CACHE_FILE, T + 1);
                       },
                       {"STD", "W95"},
                       0},
            MenuChange{"replaced_by_a_folder",
                       [](zztest::TestMachine& m) {
                         std::filesystem::remove(m.hostPath('A', MENU_FILE));
                         // The name still exists but is no file, and the outcome must equal that
                         // of a deleted menu.
                         m.makeDirectory('A', MENU_FILE);
                       },
                       {},
                       menu::TABLE_NO_FILE}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<MenuChange, bool>>& i) {
      // Builds names such as deleted_before_the_read, so that each pairing of change and moment
      // can be told apart in the test output.
      return std::string(std::get<0>(i.param).name) +
             (std::get<1>(i.param) ? "_as_the_cache_opens" : "_before_the_read");
    });
