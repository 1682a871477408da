// Reading directories of the test machine into the filer's list.
#include "filer/directory_listing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filer/file_order.h"
#include "filer/filer_fixture.h"
#include "ui/screen.h"

namespace {

using filer::FileInfo;
using filer::Listing;
using filer::loadDirectory;

// Loads directories of a test machine's drives through loadDirectory and checks the entries'
// texts, ids, colours and order, and the id reported for the directory just left. The fixture
// fills drive C: before each test; a test then loads a path with a pattern, a comparison and a
// came-from name, and flattens the list with lines() or names() to compare it with literal values.
// The last test needs no drive: it describes entries built from find records by hand.
struct Line {
  std::string text;
  int16_t id, colour;
  bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument lookup and prints a failed comparison in the form of the
// expected initialisers, instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << "{\"" << l.text << "\", " << l.id << ", " << l.colour << "}";
}

// A listing without a list gives an empty vector, so callers can check the size before touching
// entries. Column, width and style are expected here, for each entry of any test that comes this
// way.
std::vector<Line> lines(const Listing& listing) {
  std::vector<Line> v;
  if (!listing.entries) return v;
  for (auto* e = listing.entries->head(); e; e = e->next()) {
    auto* f = static_cast<FileInfo*>(e);
    EXPECT_EQ(f->x, filer::ENTRY_COLUMN);
    EXPECT_EQ(f->width, filer::ENTRY_WIDTH);
    EXPECT_EQ(f->display.style, ui::STYLE_NORMAL);
    v.push_back({f->trimmedText(), f->id, f->display.colour});
  }
  return v;
}

// Needs a listing that has entries; unlike lines() it does not test for null.
std::vector<std::string> names(const Listing& listing) {
  std::vector<std::string> v;
  for (auto* e = listing.entries->head(); e; e = e->next()) {
    auto* f = static_cast<FileInfo*>(e);
    // A directory's name() is already whole, and its extension field overlaps it: joining both
    // would turn ABCDEFGH.XYZ into ABCDEFGH.XYZXYZ.
    v.push_back(f->isDirectory() ? f->name() : std::string(f->name()) + f->extension());
  }
  return v;
}

class DirectoryListingTest : public ::testing::Test {
 protected:
  DirectoryListingTest() { filertest::makeZkvDrive(m); }
  zztest::TestMachine m;  // A: and C:
};

TEST_F(DirectoryListingTest, LinesOfParentDirectoriesAndFilesInNameOrder) {
  Listing l = loadDirectory(platform::machine().dos(), "C:\\ZKV\\", "C:\\ZKV\\*.*", filer::compareName, "");
  const int16_t cyan = ui::COLOUR_CYAN, white = ui::COLOUR_WHITE;
  // Ids follow reading order: ".", then "..", the directories, the files,
  // "." using none.
  std::vector<Line> expected = {
      {" 親 ﾃﾞｨﾚｸﾄﾘ      < DIR >  93-01-01 00:00.00  -----D", 0, cyan},
      {" ABCDEFGHXYZ     < DIR >  96-02-03 04:05.06  -----D", 1, cyan},
      {" EMPTY           < DIR >  97-05-05 10:00.00  -----D", 2, cyan},
      {" SUB             < DIR >  98-08-08 08:08.08  -----D", 3, cyan},
      {" NEW     .TXT        10   01-07-04 12:34.56  ----A-", 4, white},
      {" OLD     .MEN      5000   94-01-02 08:00.00  R---A-", 5, white},
      {" ZKV     .MEN       300   95-03-15 13:05.42  ----A-", 6, white},
  };
  EXPECT_EQ(lines(l), expected);
  EXPECT_EQ(l.cameFromId, -1);
}

// Files of 2 GiB and more: no negative or wrapped size in the column, and
// the largest-first order by the whole size.
TEST_F(DirectoryListingTest, LargeFilesShowTheColumnsLargestFigureAndSortByTheirWholeSize) {
  for (auto [name, size] :
       {std::pair{"THREE.DAT", 3000000000ull}, {"FIVE.DAT", 5000000000ull}, {"SMALL.DAT", 12345ull}}) {
    // The stamp is set last because writing and resizing both change the modification time.
    m.writeFile('C', std::string("BIG/") + name, "");
    std::filesystem::resize_file(m.hostPath('C', std::string("BIG/") + name), size);  // sparse
    filertest::setTime(m, (std::string("BIG/") + name).c_str(), {2026, 12, 20, 9, 30, 0});
  }
  // Both big files show 99999999, so only the whole size can put FIVE first. Cut to 32 bits,
  // 5000000000 would be 705032704 and fall behind THREE.
  Listing l = loadDirectory(platform::machine().dos(), "C:\\BIG\\", "C:\\BIG\\*.*", filer::compareLargest, "");
  std::vector<std::string> shown;
  for (const Line& line : lines(l)) shown.push_back(line.text);
  // Stops the test on a wrong count, since erasing from an empty vector is undefined.
  ASSERT_EQ(shown.size(), 4u);
  shown.erase(shown.begin());  // the parent entry
  EXPECT_EQ(shown, (std::vector<std::string>{" FIVE    .DAT  99999999   26-12-20 09:30.00  ----A-",
                                             " THREE   .DAT  99999999   26-12-20 09:30.00  ----A-",
                                             " SMALL   .DAT     12345   26-12-20 09:30.00  ----A-"}));
}

TEST_F(DirectoryListingTest, ReadingOrderKeepsDirectoriesBeforeFiles) {
  Listing l = loadDirectory(platform::machine().dos(), "C:\\ZKV\\", "C:\\ZKV\\*.*", nullptr, "");
  EXPECT_EQ(names(l),
            (std::vector<std::string>{"..", "ABCDEFGH.XYZ", "EMPTY", "SUB", "NEW.TXT", "OLD.MEN", "ZKV.MEN"}));
  int16_t id = 0;
  // Without a comparison the list keeps reading order, so the ids must run from 0 without a gap.
  for (const Line& line : lines(l)) EXPECT_EQ(line.id, id++);
  // Directories sort by date among themselves (1998, 1997, 1996), then the files (2001, 1995,
  // 1994). The parent entry stays on top although its 1993 stamp is the oldest.
  Listing newest = loadDirectory(platform::machine().dos(), "C:\\ZKV\\", "C:\\ZKV\\*.*", filer::compareNewest, "");
  EXPECT_EQ(names(newest),
            (std::vector<std::string>{"..", "SUB", "EMPTY", "ABCDEFGH.XYZ", "NEW.TXT", "ZKV.MEN", "OLD.MEN"}));
}

TEST_F(DirectoryListingTest, PatternChoosesFilesButEverySubdirectoryIsListed) {
  Listing l = loadDirectory(platform::machine().dos(), "C:\\ZKV\\", "C:\\ZKV\\*.MEN", filer::compareName, "");
  EXPECT_EQ(names(l), (std::vector<std::string>{"..", "ABCDEFGH.XYZ", "EMPTY", "SUB", "OLD.MEN", "ZKV.MEN"}));
  // A pattern that matches no file still gives a list, made of the parent entry and the
  // directories.
  Listing none = loadDirectory(platform::machine().dos(), "C:\\ZKV\\", "C:\\ZKV\\*.BAT", filer::compareName, "");
  EXPECT_EQ(names(none), (std::vector<std::string>{"..", "ABCDEFGH.XYZ", "EMPTY", "SUB"}));
}

TEST_F(DirectoryListingTest, EmptySubdirectoryListsOnlyTheParentEntry) {
  Listing l =
      loadDirectory(platform::machine().dos(), "C:\\ZKV\\EMPTY\\", "C:\\ZKV\\EMPTY\\*.*", filer::compareName, "");
  // Must come before the head is read: lines() returns nothing for a null list, and the assertion
  // then ends the test.
  ASSERT_EQ(lines(l).size(), 1u);
  EXPECT_TRUE(static_cast<FileInfo*>(l.entries->head())->isParentEntry());
}

TEST_F(DirectoryListingTest, RootHasNoParentEntryAndListsTheVolumeLabelAsAFile) {
  m.mapping('C').label = "MYDISK";
  Listing l = loadDirectory(platform::machine().dos(), "C:\\", "C:\\*.*", filer::compareName, "");
  std::vector<Line> got = lines(l);
  ASSERT_EQ(got.size(), 2u);
  // ZKV comes first although MYDISK is lower by name, because directories precede files and the
  // label counts as a file.
  EXPECT_EQ(got[0].text, " ZKV             < DIR >  96-01-01 00:00.00  -----D");
  EXPECT_EQ(got[1].text, " MYDISK               0   93-01-01 00:00.00  ---L--");
  EXPECT_EQ(got[1].colour, ui::COLOUR_WHITE);
}

TEST_F(DirectoryListingTest, CameFromNamesTheDirectoryJustLeft) {
  struct Case {
    const char* cameFrom;
    // Ids are given in reading order, before sorting, so SUB is 3 whatever the order. ZKV.MEN is
    // listed but is a file, and so gives -1 like a name that is absent.
    int16_t id;
  } cases[] = {{"SUB", 3}, {"ABCDEFGH.XYZ", 1}, {"ZKV.MEN", -1}, {"NOPE", -1}, {"", -1}};
  for (const Case& c : cases) {
    for (int16_t order = 0; order < filer::SORT_ORDERS; ++order) {
      Listing l =
          loadDirectory(platform::machine().dos(), "C:\\ZKV\\", "C:\\ZKV\\*.*", filer::comparisonOf(order), c.cameFrom);
      EXPECT_EQ(l.cameFromId, c.id) << c.cameFrom << " in order " << order;
    }
  }
}

TEST_F(DirectoryListingTest, NothingListedGivesNoList) {
  m.addDrive('D');
  m.setDriveReady('D', false);
  // A: is ready but its root is empty and has no parent entry, B: is not on the machine, D: is not
  // ready, and C:\NOPE does not exist. Each must give a null list, not an empty one.
  const char* const directories[] = {"A:\\", "B:\\", "D:\\", "C:\\NOPE\\"};
  for (const char* dir : directories) {
    std::string d = dir;
    Listing l = loadDirectory(platform::machine().dos(), d, d + "*.*", filer::compareName, "");
    EXPECT_EQ(l.entries, nullptr) << dir;
    EXPECT_EQ(l.cameFromId, -1);
  }
}

TEST(DescribeEntryTest, HiddenEntriesShowInBlue) {
  struct Case {
    uint8_t attribute;
    // Bit 0x02 marks hidden and 0x10 a directory: 0x12 and 0x22 are the hidden forms of 0x10 and
    // 0x20, and hidden outranks the colour of either kind.
    int16_t colour;
  } cases[] = {{0x10, ui::COLOUR_CYAN}, {0x12, ui::COLOUR_BLUE}, {0x20, ui::COLOUR_WHITE}, {0x22, ui::COLOUR_BLUE}};
  for (const Case& c : cases) {
    platform::FindData f;
    f.name = "HID";
    f.attribute = c.attribute;
    FileInfo entry(f, 0);
    if (entry.isDirectory()) filer::describeDirectory(entry);
    else filer::describeFile(entry);
    // The cast prints the attribute as a number; a uint8_t would be streamed as a character.
    EXPECT_EQ(entry.display.colour, c.colour) << int(c.attribute);
    EXPECT_EQ(entry.display.style, ui::STYLE_NORMAL);
  }
}

}  // namespace
