// Find first / find next: wildcards in the FCB form, attribute masks, the
// "." and ".." entries, the volume label and what each match reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/dos/dos_time.h"
#include "support/test_machine.h"

using namespace platform;

namespace {

// Drives the DOS directory search against real host folders and compares the matches, in order,
// with what DOS would list. A search starts with findFirst, which fills a FindData, and goes on by
// handing the same FindData to findNext until the result is no longer 0. The fixture tests share a
// prepared folder A:\DIR. The listing tests build machines of their own, because they set folder
// times and change the host between searches to show that a remembered listing never hides a
// change.
class DosSearch : public ::testing::Test {
 protected:
  zztest::TestMachine m;
  Dos& dos = m.dos();

  // Each file holds its own name as content, so its size is the length of the name, which the size
  // check relies on. DIR stays the sole entry of the root, as the root patterns expect.
  void SetUp() override {
    for (const char* f : {"ZKV.MEN", "ZKV.BIN", "README", "AUTOEXEC.BAT", "CONFIG.SYS", "CONFIG.WIN", "A.B"}) {
      m.writeFile('A', std::string("DIR/") + f, f);
    }
    m.makeDirectory('A', "DIR/SUBDIR");
    m.makeDirectory('A', "DIR/SUB.EXT");
  }

  // Any non-zero result ends the loop, so an error and a search without matches both give an empty
  // list. Names keep the order of the search, and the comparisons depend on it.
  std::vector<std::string> names(std::string_view pattern, uint8_t attributes) {
    std::vector<std::string> out;
    FindData f;
    for (int r = dos.findFirst(pattern, attributes, f); r == 0; r = dos.findNext(f)) out.push_back(f.name);
    return out;
  }
};

using Names = std::vector<std::string>;

TEST_F(DosSearch, WildcardsMatchInTheFcbForm) {
  struct Case {
    const char* pattern;
    // The directory bit adds directories to the normal files rather than selecting them alone.
    // 0x2F without the volume bit leaves 0x27, which lacks 0x10, so the directory DIR is not found
    // by name.
    uint8_t attributes;
    Names want;
  } cases[] = {
      {"A:\\DIR\\*.*", 0, {"A.B", "AUTOEXEC.BAT", "CONFIG.SYS", "CONFIG.WIN", "README", "ZKV.BIN", "ZKV.MEN"}},
      {"A:\\DIR\\*", 0, {"README"}},  // only names without an extension
      {"A:\\DIR\\*.", 0, {"README"}},
      {"A:\\DIR\\CONFIG.*", 0, {"CONFIG.SYS", "CONFIG.WIN"}},
      {"A:\\DIR\\?????.*", 0, {"A.B", "ZKV.BIN", "ZKV.MEN"}},  // "?" also matches the padding
      {"A:\\DIR\\*.?", 0, {"A.B", "README"}},
      {"A:\\DIR\\Z*N.*", 0, {"ZKV.BIN", "ZKV.MEN"}},  // after "*" the field is ignored
      {"A:\\DIR\\*.M*", 0, {"ZKV.MEN"}},
      {"a:\\dir\\zkv.men", 0, {"ZKV.MEN"}},
      {"A:\\DIR\\CONFIG.SY", 0, {}},
      {"A:\\DIR\\*.*",
       ATTR_DIRECTORY,
       {".", "..", "A.B", "AUTOEXEC.BAT", "CONFIG.SYS", "CONFIG.WIN", "README", "SUB.EXT", "SUBDIR", "ZKV.BIN",
        "ZKV.MEN"}},
      {"A:\\DIR\\SUB*.*", 0x12, {"SUB.EXT", "SUBDIR"}},
      {"A:\\DIR\\..", ATTR_DIRECTORY, {".."}},
      {"A:\\DIR\\..", 0, {}},
      {"A:\\DIR\\...", ATTR_DIRECTORY, {".."}},
      {"A:\\DIR\\.", 0x3F, {"."}},
      {"A:\\DIR", 0x3F, {"DIR"}},
      {"A:\\DIR", 0x2F & ~ATTR_VOLUME, {}},
      {"A:\\*.*", 0x3F, {"DIR"}},  // no dot entries at the root
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names(c.pattern, c.attributes), c.want) << c.pattern << " mask " << int(c.attributes);
  }
}

TEST_F(DosSearch, RelativePatternsUseTheCurrentDirectory) {
  // The patterns below start from SUBDIR: "..\" climbs back to DIR, and "*.*" finds nothing but
  // the dot entries because SUBDIR is empty.
  dos.changeDirectory("A:\\DIR\\SUBDIR");
  EXPECT_EQ(names("..\\Z*.*", 0), (Names{"ZKV.BIN", "ZKV.MEN"}));
  EXPECT_EQ(names("*.*", 0x10), (Names{".", ".."}));
}

TEST_F(DosSearch, ErrorsAndTheEndOfASearch) {
  FindData f;
  // A missing directory is a path error, while an existing directory without a match reports the
  // end of the search.
  EXPECT_EQ(dos.findFirst("A:\\NODIR\\*.*", 0, f), -DOS_PATH_NOT_FOUND);
  EXPECT_EQ(dos.findFirst("A:\\DIR\\*.XYZ", 0, f), -DOS_NO_MORE_FILES);
  EXPECT_EQ(dos.findFirst("Z:\\*.*", 0, f), -DOS_INVALID_DRIVE);
  ASSERT_EQ(dos.findFirst("A:\\DIR\\README", 0, f), 0);
  EXPECT_EQ(dos.findNext(f), -DOS_NO_MORE_FILES);
  // A finished search stays finished, however often it is continued.
  EXPECT_EQ(dos.findNext(f), -DOS_NO_MORE_FILES);
  // A FindData that no findFirst has filled must end at once, not continue some other search.
  FindData fresh;
  EXPECT_EQ(dos.findNext(fresh), -DOS_NO_MORE_FILES);
}

TEST_F(DosSearch, MatchesReportAttributeSizeDateAndTime) {
  m.setModificationTime('A', "DIR/ZKV.MEN", m.testHost().fromLocal({1995, 3, 15, 10, 20, 30}));
  FindData f;
  ASSERT_EQ(dos.findFirst("A:\\DIR\\ZKV.MEN", 0, f), 0);
  EXPECT_EQ(f.attribute, ATTR_ARCHIVE);
  // Seven is the length of "ZKV.MEN", the content SetUp wrote.
  EXPECT_EQ(f.size, 7u);
  EXPECT_EQ(f.date, packDateTime({1995, 3, 15, 0, 0, 0}).date);
  // DOS packs hours, minutes and two-second steps into 16 bits: 10:20:30 gives 20480 + 640 + 15 =
  // 21135.
  EXPECT_EQ(f.time, (10 << 11) | (20 << 5) | 15);
  ASSERT_EQ(dos.findFirst("A:\\DIR\\SUBDIR", ATTR_DIRECTORY, f), 0);
  EXPECT_EQ(f.attribute, ATTR_DIRECTORY);
  EXPECT_EQ(f.size, 0u);
}

// The position of a search belongs to its FindData: starting b must not move a, and continuing a
// must leave the match in b alone.
TEST_F(DosSearch, TwoSearchesRunSideBySide) {
  FindData a, b;
  ASSERT_EQ(dos.findFirst("A:\\DIR\\CONFIG.*", 0, a), 0);
  ASSERT_EQ(dos.findFirst("A:\\DIR\\ZKV.*", 0, b), 0);
  EXPECT_EQ(dos.findNext(a), 0);
  EXPECT_EQ(a.name, "CONFIG.WIN");
  EXPECT_EQ(b.name, "ZKV.BIN");
}

TEST_F(DosSearch, VolumeLabel) {
  // The eleven characters are upper-cased and split like a file name, 8 and 3, which puts the dot
  // after ZIVIZUZD.
  m.mapping('A').label = "ZivizuzDisk";
  EXPECT_EQ(names("A:\\*.*", ATTR_VOLUME), (Names{"ZIVIZUZD.ISK"}));  // the label alone
  EXPECT_EQ(names("A:\\*.*", 0x3F), (Names{"ZIVIZUZD.ISK", "DIR"}));
  EXPECT_EQ(names("A:\\*.*", 0x10), (Names{"DIR"}));
  EXPECT_EQ(names("A:\\DIR\\*.*", ATTR_VOLUME), (Names{}));  // only the root has one
  FindData f;
  ASSERT_EQ(dos.findFirst("A:\\*.*", ATTR_VOLUME, f), 0);
  EXPECT_EQ(f.attribute, ATTR_VOLUME);
  // DOS 2 also gives normal files for the label's mask.
  m.writeFile('A', "ROOT.TXT", "r");
  m.setDosVersion(2, 11);
  // DIR is still left out, since the mask has no directory bit.
  EXPECT_EQ(names("A:\\*.*", ATTR_VOLUME), (Names{"ZIVIZUZD.ISK", "ROOT.TXT"}));
}

// Every match of a search for files and directories but "." and "..", with
// its size.
Names sizedNames(zztest::TestMachine& m, std::string_view pattern) {
  Names out;
  FindData f;
  for (int r = m.dos().findFirst(pattern, ATTR_DIRECTORY, f); r == 0; r = m.dos().findNext(f)) {
    // The size is part of the text so that a file rewritten under the same name shows as a
    // difference.
    if (f.name != "." && f.name != "..") out.push_back(f.name + " " + std::to_string(f.size));
  }
  return out;
}

// A listing read once may serve later searches, but only while its
// directory is unchanged: whatever changes right after a search shows in
// the next one.
TEST(DosSearchListing, ChangesRightAfterASearchShowInTheNext) {
  namespace fs = std::filesystem;
  constexpr int64_t LONG_AGO = 1000000000;  // 2001: settled, so the listing may be kept
  struct Case {
    const char* what;
    std::function<void(zztest::TestMachine&)> change;
    Names want;  // "NAME size", after the change
  } cases[] = {
      {"nothing", [](zztest::TestMachine&) {}, {"A.B 3", "README 6", "SUB 0"}},
      {"a file created",
       [](zztest::TestMachine& m) { m.writeFile('A', "DIR/NEW.TXT", "new"); },
       {"A.B 3", "NEW.TXT 3", "README 6", "SUB 0"}},
      {"a file deleted", [](zztest::TestMachine& m) { fs::remove(m.hostPath('A', "DIR/README")); }, {"A.B 3", "SUB 0"}},
      {"a file renamed",
       [](zztest::TestMachine& m) { fs::rename(m.hostPath('A', "DIR/A.B"), m.hostPath('A', "DIR/C.D")); },
       {"C.D 3", "README 6", "SUB 0"}},
      {"a file created and the directory's time put back",
       [&](zztest::TestMachine& m) {
         // Adding a file moves the directory's time; putting it back makes the directory look
         // untouched to a check of that time alone.
         m.writeFile('A', "DIR/NEW.TXT", "new");
         m.setModificationTime('A', "DIR", LONG_AGO);
       },
       {"A.B 3", "NEW.TXT 3", "README 6", "SUB 0"}},
      {"the directory replaced by one of the same time",
       [&](zztest::TestMachine& m) {
         // After the rename, writeFile makes a new DIR. The root's time is put back too, since the
         // rename changed the root.
         fs::rename(m.hostPath('A', "DIR"), m.hostPath('A', "OLD"));
         m.writeFile('A', "DIR/OTHER", "other");
         m.setModificationTime('A', "DIR", LONG_AGO);
         m.setModificationTime('A', "", LONG_AGO);
       },
       {"OTHER 5"}},
      {"a file written in place",
       [](zztest::TestMachine& m) { m.writeFile('A', "DIR/README", "longer text"); },
       {"A.B 3", "README 11", "SUB 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zztest::TestMachine m;
    m.writeFile('A', "DIR/README", "readme");
    m.writeFile('A', "DIR/A.B", "a.b");
    m.makeDirectory('A', "DIR/SUB");
    // The times are set last, because creating entries in a directory updates its time.
    m.setModificationTime('A', "DIR", LONG_AGO);
    m.setModificationTime('A', "", LONG_AGO);
    ASSERT_EQ(sizedNames(m, "A:\\DIR\\*.*"), (Names{"A.B 3", "README 6", "SUB 0"}));
    // The second search may already be answered from a kept listing, so the change below meets
    // that state as well.
    ASSERT_EQ(sizedNames(m, "A:\\DIR\\*.*"), (Names{"A.B 3", "README 6", "SUB 0"}));
    c.change(m);
    EXPECT_EQ(sizedNames(m, "A:\\DIR\\*.*"), c.want);
  }
}

// DOS's 32-bit size field stops at FFFFFFFFh instead of wrapping; the
// whole size goes along for the listings that show it.
TEST(DosSearchListing, SizesFromFourGibOnStopAtTheLargestDosSize) {
  namespace fs = std::filesystem;
  zztest::TestMachine m;
  m.writeFile('A', "BIG/THREE", "");
  m.writeFile('A', "BIG/FIVE", "");
  // 3000000000 is above 2^31 but below 2^32 and must come through whole. 5000000000 would wrap to
  // 705032704.
  fs::resize_file(m.hostPath('A', "BIG/THREE"), 3000000000u);  // sparse
  fs::resize_file(m.hostPath('A', "BIG/FIVE"), 5000000000u);
  std::vector<std::pair<uint32_t, uint64_t>> sizes;
  FindData f;
  // One search for each file fixes the order of the pairs, whatever order a single search would
  // give.
  for (int r = m.dos().findFirst("A:\\BIG\\T*.*", 0x27, f); r == 0; r = m.dos().findNext(f))
    sizes.emplace_back(f.size, f.hostSize);
  for (int r = m.dos().findFirst("A:\\BIG\\F*.*", 0x27, f); r == 0; r = m.dos().findNext(f))
    sizes.emplace_back(f.size, f.hostSize);
  EXPECT_EQ(sizes,
            (std::vector<std::pair<uint32_t, uint64_t>>{{3000000000u, 3000000000u}, {0xFFFFFFFFu, 5000000000u}}));
}

// A link's target may come and go without its directory changing.
TEST(DosSearchListing, ALinkIsFollowedAfreshInEverySearch) {
  namespace fs = std::filesystem;
  zztest::TestMachine m;
  m.makeDirectory('A', "DIR");
  fs::create_directory_symlink("../TARGET", m.hostPath('A', "DIR/LINK"));
  m.setModificationTime('A', "DIR", 1000000000);
  EXPECT_EQ(sizedNames(m, "A:\\DIR\\*.*"), (Names{}));  // dangling
  // This changes the root and not DIR, whose time stays old, so the time of DIR cannot tell that
  // the link now leads somewhere.
  m.makeDirectory('A', "TARGET");
  EXPECT_EQ(sizedNames(m, "A:\\DIR\\*.*"), (Names{"LINK 0"}));
  fs::remove(m.hostPath('A', "TARGET"));
  EXPECT_EQ(sizedNames(m, "A:\\DIR\\*.*"), (Names{}));
}

}  // namespace
