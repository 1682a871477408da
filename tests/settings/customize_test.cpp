/*
 * Checks the life of a settings record embedded in a program file: Customize finds it, hands out a
 * copy in memory to edit, and writes that copy back. The tests lay out a file with programFile,
 * call find, change fields through record() and then call writeBack, which has nothing to save
 * unless find succeeded. Because a save puts a complete new file in place of the old one, the
 * checks reach beyond the record to the remaining bytes, time stamp, permissions, links and stray
 * copies in the folder. Refused saves must return -1 and leave the old contents alone.
 */
#include "settings/customize.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "settings/program_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using settings::Customize;
using settings::SEARCH_WINDOW;
using settings::SETTINGS_RECORD_SIZE;

using zztest::CustomizeTest;
using zztest::fileText;
using zztest::namesIn;
using zztest::programFile;
using zztest::sampleRecord;

// One file layout and the result expected from it. The editor name tells which record was loaded
// when the file holds several.
struct FindCase {
  const char* name;
  size_t fileSize;
  std::vector<size_t> recordsAt;  // the n-th record's editor is "ED<n>"
  int32_t position;               // -1: not found
  const char* editor;
};

// Lets googletest show a failing case by name instead of dumping its bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class CustomizeFind : public CustomizeTest, public testing::WithParamInterface<FindCase> {};

// Blocks are searched from the end of the file towards its start, but inside a block the first tag
// wins. Records at 45000 and 47000 share the last block, so 45000 is found; with 1000 and 45000
// the later one is found, as its block comes first. A record at 39755 starts five bytes before the
// last block and must not be lost at the seam.
TEST_P(CustomizeFind, FindsTheFirstTagInTheRearmostBlockHoldingIt) {
  const FindCase& c = GetParam();
  writeProgram(programFile(c.fileSize, c.recordsAt));
  Customize r = settingsRecord(path);
  EXPECT_EQ(r.find(SEARCH_WINDOW), c.position < 0 ? -1 : 0);
  EXPECT_EQ(r.position(), c.position);
  // The record's contents mean something only after a successful search.
  if (c.position >= 0) {
    EXPECT_EQ(settings::fieldText(r.record(), settings::rec::EDITOR_NAME), c.editor);
    EXPECT_EQ(r.record()[settings::rec::SHOW_DRIVES], 1);
  }
}

// The last block of a 50000-byte file begins at 50000 - 10240 = 39760.
INSTANTIATE_TEST_SUITE_P(Cases, CustomizeFind,
                         testing::Values(FindCase{"second_block", 175000, {175000 - 13000}, 175000 - 13000, "ED0"},
                                         FindCase{"shorter_than_window", 3000, {100}, 100, "ED0"},
                                         FindCase{"straddles_block_boundary", 50000, {39760 - 5}, 39760 - 5, "ED0"},
                                         FindCase{"twice_in_last_block", 50000, {45000, 47000}, 45000, "ED0"},
                                         FindCase{"rearmost_block_wins", 50000, {1000, 45000}, 45000, "ED1"},
                                         FindCase{"at_file_start", 30000, {0}, 0, "ED0"},
                                         FindCase{"at_file_end", 20000, {20000 - 117}, 20000 - 117, "ED0"},
                                         FindCase{"file_is_the_record", 117, {0}, 0, "ED0"},
                                         FindCase{"absent", 30000, {}, -1, ""},
                                         FindCase{"file_shorter_than_record", 100, {0}, -1, ""}),
                         [](const testing::TestParamInfo<FindCase>& i) { return std::string(i.param.name); });

TEST_F(CustomizeTest, FindFailsForAMissingFileAndATagInAnotherCase) {
  // Nothing has been written to this path yet, so this search meets a missing file.
  EXPECT_EQ(settingsRecord(path).find(SEARCH_WINDOW), -1);
  std::string f = programFile(5000, {200});
  // The record starts at 200, so this changes the second letter of its tag; the match must be
  // case-sensitive.
  f[201] = 'P';  // "OPtData..."
  writeProgram(f);
  EXPECT_EQ(settingsRecord(path).find(SEARCH_WINDOW), -1);
}

// The same behaviour in any program folder: a host path needs no Shift-JIS,
// so a folder name CP932 cannot spell (or that is no UTF-8) saves too.
class CustomizeWriteBack : public CustomizeTest, public testing::WithParamInterface<const char*> {
 protected:
  std::string folder() const { return GetParam(); }
  std::string rel() const { return folder().empty() ? "ZIVIZUZ.COM" : folder() + "/ZIVIZUZ.COM"; }
  std::string file() const { return m.hostPath('A', rel()); }
};

TEST_P(CustomizeWriteBack, RewritesOnlyTheRecordAndKeepsStampAndPermissions) {
  std::string before = programFile(60000, {30000});
  m.writeFile('A', rel(), before);
  // An unusual mode, so that a new file created with default permissions would be noticed.
  fs::permissions(file(), fs::perms(0751));
  // The nanoseconds catch a save that restores the time only to whole seconds.
  m.setModificationTime('A', rel(), 1234567890, 123456789);

  Customize r = settingsRecord(file());
  ASSERT_EQ(r.find(SEARCH_WINDOW), 0);
  settings::setFieldText(r.record(), settings::rec::EDITOR_NAME, "MIFES");
  r.record()[settings::rec::FAST_MENU] = 1;
  ASSERT_EQ(r.writeBack(), 0);

  // Built from the old bytes with just the record's span exchanged, so a change anywhere else in
  // the 60000 bytes fails the comparison.
  std::string expected = before;
  expected.replace(30000, SETTINGS_RECORD_SIZE, reinterpret_cast<const char*>(r.record()), SETTINGS_RECORD_SIZE);
  EXPECT_EQ(fileText(file()), expected);
  EXPECT_EQ(m.modificationTimeNs('A', rel()), 1234567890LL * 1000000000 + 123456789);
  EXPECT_EQ(fs::status(file()).permissions(), fs::perms(0751));
  EXPECT_EQ(namesIn(m.hostPath('A', folder())), std::vector<std::string>{"ZIVIZUZ.COM"});

  // A second save writes the same copy again; a fresh search sees it.
  EXPECT_EQ(r.writeBack(), 0);
  Customize again = settingsRecord(file());
  ASSERT_EQ(again.find(SEARCH_WINDOW), 0);
  EXPECT_EQ(settings::fieldText(again.record(), settings::rec::EDITOR_NAME), "MIFES");
  EXPECT_EQ(again.record()[settings::rec::FAST_MENU], 1);
}

INSTANTIATE_TEST_SUITE_P(Folders, CustomizeWriteBack, testing::Values("", "caf\xC3\xA9", "bad\xFF"),
                         [](const testing::TestParamInfo<const char*>& i) {
                           // Test names may hold only letters, digits and underscores, so they
                           // come from the index and not from the folder. Their order must match
                           // the values above.
                           return i.index == 0 ? "root" : i.index == 1 ? "not_shift_jis" : "not_utf8";
                         });

TEST_F(CustomizeTest, WriteBackThroughALinkUpdatesTheFileItNames) {
  m.writeFile('A', "OPT/ZIVIZUZ.COM", programFile(20000, {5000}));
  // The fixture's path is itself the link here. A save that renamed its copy onto this path would
  // turn the link into a plain file and leave the program in OPT unchanged.
  fs::create_symlink(m.hostPath('A', "OPT/ZIVIZUZ.COM"), path);
  Customize r = settingsRecord(path);
  ASSERT_EQ(r.find(SEARCH_WINDOW), 0);
  settings::setFieldText(r.record(), settings::rec::EDITOR_NAME, "MIFES");
  ASSERT_EQ(r.writeBack(), 0);
  EXPECT_TRUE(fs::is_symlink(path));
  Customize target = settingsRecord(m.hostPath('A', "OPT/ZIVIZUZ.COM"));
  ASSERT_EQ(target.find(SEARCH_WINDOW), 0);
  EXPECT_EQ(settings::fieldText(target.record(), settings::rec::EDITOR_NAME), "MIFES");
  EXPECT_EQ(namesIn(m.hostPath('A', "OPT")), std::vector<std::string>{"ZIVIZUZ.COM"});
}

TEST_F(CustomizeTest, WriteBackReplacesTheFileWholeInsteadOfWritingIntoIt) {
  std::string before = programFile(20000, {5000});
  writeProgram(before);
  // An open stream stays with the file it opened, even after another takes over the name. Read
  // after the save, it must still give the old bytes; writing in place would show through.
  std::ifstream reader(path, std::ios::binary);  // opened before the save, like a running program
  Customize r = settingsRecord(path);
  ASSERT_EQ(r.find(SEARCH_WINDOW), 0);
  settings::setFieldText(r.record(), settings::rec::EDITOR_NAME, "MIFES");
  ASSERT_EQ(r.writeBack(), 0);
  std::ostringstream old;
  old << reader.rdbuf();
  EXPECT_EQ(old.str(), before);
  EXPECT_NE(fileText(path), before);
}

// A copy that cannot be completed (here: the file size limit) leaves the
// original as it was and no partial copy behind.
TEST_F(CustomizeTest, AFailedWriteBackLeavesTheOldFileWhole) {
  // Larger than the 100000-byte limit set below, so the copy breaks off part way.
  std::string before = programFile(175000, {170000});
  writeProgram(before);
  m.setModificationTime('A', "ZIVIZUZ.COM", 1000000000);
  Customize r = settingsRecord(path);
  ASSERT_EQ(r.find(SEARCH_WINDOW), 0);
  settings::setFieldText(r.record(), settings::rec::EDITOR_NAME, "MIFES");

  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  // Only the soft limit is lowered, as a process may raise that again up to the hard limit without
  // privileges.
  small.rlim_cur = 100000;
  // By default this signal ends the process. With it ignored, the write past the limit returns an
  // error that writeBack can report.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  int result = r.writeBack();
  // Lifted before any check runs, so that the limit touches nothing but the save.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(result, -1);
  EXPECT_EQ(fileText(path), before);
  EXPECT_EQ(m.modificationTimeNs('A', "ZIVIZUZ.COM"), 1000000000LL * 1000000000);
  EXPECT_EQ(namesIn(m.root('A')), std::vector<std::string>{"ZIVIZUZ.COM"});
}

TEST_F(CustomizeTest, ReadOnlyFileIsFoundButNotWritten) {
  std::string before = programFile(20000, {5000});
  writeProgram(before);
  m.setReadOnly('A', "ZIVIZUZ.COM");
  Customize r = settingsRecord(path);
  ASSERT_EQ(r.find(SEARCH_WINDOW), 0);
  settings::setFieldText(r.record(), settings::rec::EDITOR_NAME, "MIFES");
  // Replacing a file by rename needs write permission on the folder only, so the file's own
  // read-only state has to be respected separately.
  EXPECT_EQ(r.writeBack(), -1);
  EXPECT_EQ(fileText(path), before);
}

TEST_F(CustomizeTest, ReadOnlyDirectoryRefusesTheWriteBack) {
  std::string before = programFile(20000, {5000});
  m.writeFile('A', "BIN/ZIVIZUZ.COM", before);
  std::string file = m.hostPath('A', "BIN/ZIVIZUZ.COM");
  Customize r = settingsRecord(file);
  ASSERT_EQ(r.find(SEARCH_WINDOW), 0);
  // Set only after the search, so it is the save that meets a folder where no new file can be
  // created.
  m.setReadOnly('A', "BIN");
  settings::setFieldText(r.record(), settings::rec::EDITOR_NAME, "MIFES");
  EXPECT_EQ(r.writeBack(), -1);
  m.setReadOnly('A', "BIN", false);
  EXPECT_EQ(fileText(file), before);
  EXPECT_EQ(namesIn(m.hostPath('A', "BIN")), std::vector<std::string>{"ZIVIZUZ.COM"});
}

TEST_F(CustomizeTest, WriteProtectedDriveRefusesTheWriteBackAsACriticalError) {
  writeProgram(programFile(20000, {5000}));
  Customize r = settingsRecord(path);
  ASSERT_EQ(r.find(SEARCH_WINDOW), 0);
  // This marks the drive itself; the permissions of the file and its folder stay as they were.
  m.mapping('A').readOnly = true;
  // Clears the count, so that an error seen below stems from the save.
  m.resetCriticalErrors();
  EXPECT_EQ(r.writeBack(), -1);
  EXPECT_GT(m.criticalErrors(), 0);
}

// Without a position there is no place to write to, so the save must refuse and not fall back on
// some default offset.
TEST_F(CustomizeTest, WriteBackWithoutARecordFoundWritesNothing) {
  std::string before = programFile(20000, {});
  writeProgram(before);
  Customize r = settingsRecord(path);
  EXPECT_EQ(r.find(SEARCH_WINDOW), -1);
  EXPECT_EQ(r.writeBack(), -1);
  EXPECT_EQ(fileText(path), before);
}

TEST_F(CustomizeTest, LoadRecordCopiesTheFoundRecordOrKeepsTheValue) {
  writeProgram(programFile(20000, {5000}));
  std::string mine = sampleRecord("MINE");
  // Points into the string's own buffer, so the string must stay alive and unchanged in size while
  // this is used.
  auto* rec = reinterpret_cast<uint8_t*>(mine.data());
  // No such file exists: the caller's record must survive a failed load, which lets it hold
  // defaults beforehand.
  EXPECT_EQ(settings::loadRecord(m.dos(), m.hostPath('A', "OTHER.COM"), rec, SETTINGS_RECORD_SIZE), -1);
  EXPECT_EQ(settings::fieldText(rec, settings::rec::EDITOR_NAME), "MINE");
  EXPECT_EQ(settings::loadRecord(m.dos(), path, rec, SETTINGS_RECORD_SIZE), 0);
  EXPECT_EQ(settings::fieldText(rec, settings::rec::EDITOR_NAME), "ED0");
}

}  // namespace
