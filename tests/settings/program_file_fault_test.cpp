// The program file changing under a save: replaced, cut, made read-only or
// removed between find and writeBack, and a save killed half way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/host/file_replacement.h"
#include "settings/program_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using settings::SEARCH_WINDOW;
using settings::SETTINGS_RECORD_SIZE;
using zztest::fileText;
using zztest::namesIn;
using zztest::programFile;

// The record starts at byte 5000 of 20000, so a cut to 4000 bytes removes it whole and a cut to
// 5020 leaves only its first 20 bytes.
constexpr size_t FILE_SIZE = 20000, RECORD_AT = 5000;

// Takes the file by value, so the caller's string stays as it was. The length is unchanged as long
// as a whole record fits at the offset; an offset past the end makes replace throw.
std::string withRecord(std::string file, const uint8_t* record, size_t at) {
  file.replace(at, SETTINGS_RECORD_SIZE, reinterpret_cast<const char*>(record), SETTINGS_RECORD_SIZE);
  return file;
}

struct Change {
  // Also becomes the suffix of the test name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  // A plain function pointer: the lambdas below cannot capture and get what they need through the
  // two parameters.
  void (*apply)(zztest::TestMachine& m, const std::string& path);
  bool written;  // the record still lies at its place: the save goes ahead
};

// Found by gtest through the argument's namespace; without it a failing case would be printed as
// raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class ChangedBeforeWriteBack : public zztest::CustomizeTest, public testing::WithParamInterface<Change> {};

TEST_P(ChangedBeforeWriteBack, WritesOnlyWhereTheRecordStillIsAndLeavesNoCopy) {
  const Change& c = GetParam();
  writeProgram(programFile(FILE_SIZE, {RECORD_AT}));
  settings::Customize r = settingsRecord(path);
  ASSERT_EQ(r.find(SEARCH_WINDOW), 0);
  ASSERT_EQ(r.position(), int32_t(RECORD_AT));
  settings::setFieldText(r.record(), settings::rec::EDITOR_NAME, "MIFES");

  // Runs after find, so r now holds a position and an edited record that may no longer match the
  // file on disk.
  c.apply(m, path);
  // False for a removed file and for a folder under the same name, so neither is read.
  const bool existed = fs::is_regular_file(path);
  // Read after the change, so the save is judged against the changed file, not against the one
  // written first.
  const std::string changed = existed ? fileText(path) : "";
  fs::permissions(m.root('A'), fs::perms::owner_all);  // a read-only file must not hide behind its folder

  EXPECT_EQ(r.writeBack(), c.written ? 0 : -1);
  if (c.written) {
    // Compares the whole file: bytes outside the record, such as the 'X' at 100 and the 3000 extra
    // bytes, must survive the save.
    EXPECT_EQ(fileText(path), withRecord(changed, r.record(), RECORD_AT));
  } else if (existed) {
    EXPECT_EQ(fileText(path), changed);
  } else {
    // A refused save must neither create the missing file again nor put a file in place of the
    // folder.
    EXPECT_FALSE(fs::is_regular_file(path));
  }
  for (const std::string& name : namesIn(m.root('A'))) EXPECT_EQ(name.find(".zivizuz-new"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedBeforeWriteBack,
    testing::Values(
        // Another copy of the same program (a new inode, other filler bytes).
        Change{"replaced_by_the_same_layout",
               [](zztest::TestMachine& m, const std::string& path) {
                 fs::remove(path);
                 std::string copy = programFile(FILE_SIZE + 3000, {RECORD_AT});
                 // Byte 100 was 03h in the filler (100 % 12 is 4) and lies far before the record,
                 // so only the filler differs.
                 copy[100] = 'X';
                 m.writeFile('A', "ZIVIZUZ.COM", copy);
               },
               true},
        Change{"replaced_by_a_build_with_the_record_elsewhere",
               [](zztest::TestMachine& m, const std::string&) {
                 // The record now lies at 9000 and filler at 5000. The save must fail instead of
                 // searching for the new place.
                 m.writeFile('A', "ZIVIZUZ.COM", programFile(FILE_SIZE + 4000, {RECORD_AT + 4000}));
               },
               false},
        Change{"replaced_by_a_file_without_the_record",
               [](zztest::TestMachine& m, const std::string&) {
                 // Same size as the first file, so the size alone cannot show that the record is
                 // gone.
                 m.writeFile('A', "ZIVIZUZ.COM", programFile(FILE_SIZE, {}));
               },
               false},
        Change{"cut_before_the_record",
               [](zztest::TestMachine&, const std::string& path) { fs::resize_file(path, RECORD_AT - 1000); }, false},
        Change{"cut_inside_the_record",
               [](zztest::TestMachine&, const std::string& path) { fs::resize_file(path, RECORD_AT + 20); }, false},
        Change{"made_read_only", [](zztest::TestMachine& m, const std::string&) { m.setReadOnly('A', "ZIVIZUZ.COM"); },
               false},
        Change{"removed", [](zztest::TestMachine&, const std::string& path) { fs::remove(path); }, false},
        Change{"replaced_by_a_folder",
               [](zztest::TestMachine& m, const std::string& path) {
                 // The name must be free before a folder can take it.
                 fs::remove(path);
                 m.makeDirectory('A', "ZIVIZUZ.COM");
               },
               false}),
    [](const testing::TestParamInfo<Change>& i) { return std::string(i.param.name); });

// --- how the copy is written ---

// A save fails whole at any step of writing its copy. A hard link to the
// program from elsewhere keeps the old body; a symbolic link to it stays a
// link.
struct Target {
  const char* name;
  platform::host::ReplaceFault fault;
  bool written;
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

class SaveTarget : public zztest::CustomizeTest, public testing::WithParamInterface<Target> {
 protected:
  void TearDown() override { platform::host::setReplaceFault(platform::host::ReplaceFault::none); }
};

TEST_P(SaveTarget, IsWhollyOldOrWhollyNewAndTouchesNothingElse) {
  const Target& t = GetParam();
  const std::string before = programFile(FILE_SIZE, {RECORD_AT});
  writeProgram(before);
  fs::permissions(path, fs::perms(0750));
  m.setModificationTime('A', "ZIVIZUZ.COM", 1234567890);
  fs::create_hard_link(path, m.hostPath('C', "HARD.COM"));
  fs::create_symlink(path, m.hostPath('C', "LINK.COM"));
  // Saved through the symbolic link: the file it names is replaced.
  settings::Customize r = settingsRecord(m.hostPath('C', "LINK.COM"));
  ASSERT_EQ(r.find(SEARCH_WINDOW), 0);
  settings::setFieldText(r.record(), settings::rec::EDITOR_NAME, "NEW");
  platform::host::setReplaceFault(t.fault);
  int result = r.writeBack();
  platform::host::setReplaceFault(platform::host::ReplaceFault::none);
  EXPECT_EQ(result, t.written ? 0 : -1);
  EXPECT_EQ(fileText(path), t.written ? withRecord(before, r.record(), RECORD_AT) : before);
  EXPECT_EQ(fileText(m.hostPath('C', "HARD.COM")), before);
  EXPECT_TRUE(fs::is_symlink(m.hostPath('C', "LINK.COM")));
  EXPECT_EQ(fs::status(path).permissions(), fs::perms(0750));
  EXPECT_EQ(m.modificationTimeNs('A', "ZIVIZUZ.COM"), 1234567890LL * 1000000000);
  EXPECT_EQ(namesIn(m.root('A')), std::vector<std::string>{"ZIVIZUZ.COM"});
}

INSTANTIATE_TEST_SUITE_P(Steps, SaveTarget,
                         testing::Values(Target{"written", platform::host::ReplaceFault::none, true},
                                         Target{"fault_after_write", platform::host::ReplaceFault::afterWrite, false},
                                         Target{"fault_after_fsync", platform::host::ReplaceFault::afterFsync, false},
                                         Target{"fault_before_rename", platform::host::ReplaceFault::beforeRename,
                                                false}),
                         [](const testing::TestParamInfo<Target>& i) { return std::string(i.param.name); });

using SavedCopy = zztest::CustomizeTest;

// Records at two places saved together land in one copy, and a record
// that is no longer at its place stops the whole save.
TEST_F(SavedCopy, RecordsSavedTogetherAreAllOrNothing) {
  constexpr size_t SECOND_AT = 12000;
  const std::string before = programFile(FILE_SIZE, {RECORD_AT, SECOND_AT});
  writeProgram(before);
  settings::Customize last = settingsRecord(path);
  ASSERT_EQ(last.find(SEARCH_WINDOW), 0);
  // The first one found by a search that stops short of the second.
  writeProgram(before.substr(0, SECOND_AT));
  settings::Customize earlier = settingsRecord(path);
  ASSERT_EQ(earlier.find(SEARCH_WINDOW), 0);
  ASSERT_EQ(earlier.position(), int32_t(RECORD_AT));
  writeProgram(before);
  settings::setFieldText(last.record(), settings::rec::EDITOR_NAME, "LAST");
  settings::setFieldText(earlier.record(), settings::rec::EDITOR_NAME, "EARLIER");
  ASSERT_EQ(settings::writeBackTogether({&earlier, &last}), 0);
  const std::string both = withRecord(withRecord(before, earlier.record(), RECORD_AT), last.record(), SECOND_AT);
  EXPECT_EQ(fileText(path), both);

  // The second record's place overwritten: neither is written.
  std::string moved = both;
  moved.replace(SECOND_AT, 8, "XXXXXXXX");
  writeProgram(moved);
  settings::setFieldText(earlier.record(), settings::rec::EDITOR_NAME, "AGAIN");
  EXPECT_EQ(settings::writeBackTogether({&earlier, &last}), -1);
  EXPECT_EQ(fileText(path), moved);
}

// Root's save of a user's copy leaves it the user's.
TEST_F(SavedCopy, ASaveAsRootKeepsTheOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  writeProgram(programFile(FILE_SIZE, {RECORD_AT}));
  ASSERT_EQ(chown(path.c_str(), 1234, 2345), 0);
  settings::Customize r = settingsRecord(path);
  ASSERT_EQ(r.find(SEARCH_WINDOW), 0);
  settings::setFieldText(r.record(), settings::rec::EDITOR_NAME, "ROOT");
  ASSERT_EQ(r.writeBack(), 0);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 2345u);
}

// --- a save killed half way ---

int64_t nowNs() {
  // The monotonic clock does not jump when the system time is set, so differences between two
  // calls are true durations.
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// With an unnamed new file (O_TMPFILE) and with the named fallback.
class KilledSave : public zztest::CustomizeTest, public testing::WithParamInterface<bool> {
 protected:
  static constexpr size_t BIG = 8 * 1024 * 1024, BIG_RECORD_AT = BIG - 3000;
  std::string original = programFile(BIG, {BIG_RECORD_AT});
  settings::Customize r = settingsRecord(path);

  void SetUp() override {
    platform::host::setUnnamedFilesAllowed(GetParam());
    writeProgram(original);
    fs::permissions(path, fs::perms(0755));
    m.setModificationTime('A', "ZIVIZUZ.COM", 1234567890);
    ASSERT_EQ(r.find(SEARCH_WINDOW), 0);
  }

  // Returns the file a save would produce but writes nothing to disk. As a side effect r keeps the
  // new editor name, so the next writeBack stores the value of the last call.
  std::string saved(const char* editor) {
    settings::setFieldText(r.record(), settings::rec::EDITOR_NAME, editor);
    return withRecord(original, r.record(), BIG_RECORD_AT);
  }

  // A child that saves the two values in turn until it is killed.
  pid_t startSaving() {
    // The child gets its own copy of r, including the position SetUp found, so it needs no find
    // and leaves the parent's record alone.
    pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0; i < 100000; ++i) {
        settings::setFieldText(r.record(), settings::rec::EDITOR_NAME, i % 2 ? "EDITOR_B" : "EDITOR_A");
        r.writeBack();
      }
      // Ends without running the destructors and exit handlers the child inherited from the test
      // process.
      _exit(0);
    }
    return pid;
  }

  void TearDown() override { platform::host::setUnnamedFilesAllowed(true); }

  std::vector<std::string> leftovers() {
    std::vector<std::string> found;
    for (const std::string& name : namesIn(m.root('A'))) {
      if (name.rfind(".zivizuz-new-", 0) == 0) found.push_back(name);
    }
    return found;
  }
};

TEST_P(KilledSave, LeavesTheOldOrTheNewProgramFileNeverABrokenOne) {
  const std::string a = saved("EDITOR_A"), b = saved("EDITOR_B");
  // One save timed, so that the kills fall inside saves.
  int64_t start = nowNs();
  ASSERT_EQ(r.writeBack(), 0);
  const int64_t saveNs = std::max<int64_t>(nowNs() - start, 1000000);
  writeProgram(original);
  m.setModificationTime('A', "ZIVIZUZ.COM", 1234567890);

  std::mt19937 random(20261220);
  std::uniform_int_distribution<int64_t> delay(0, saveNs * 3);
  size_t interrupted = 0;
  pid_t lastChild = 0;
  for (int round = 0; round < 30; ++round) {
    pid_t child = startSaving();
    ASSERT_GT(child, 0);
    int64_t wakeAt = nowNs() + delay(random);
    while (nowNs() < wakeAt) {
    }
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    lastChild = child;

    std::string now = fileText(path);
    EXPECT_TRUE(now == original || now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0755));
    EXPECT_EQ(m.modificationTimeNs('A', "ZIVIZUZ.COM"), 1234567890LL * 1000000000);
    // Each save sweeps up what the saves killed before it left.
    EXPECT_LE(leftovers().size(), 1u) << "round " << round;
    interrupted += leftovers().size();
  }
  // A named copy killed half way stays until the next save; an unnamed
  // one goes with the process, unless the kill falls between giving it
  // its name and the rename (microseconds).
  if (GetParam()) EXPECT_LE(interrupted, 3u);
  else EXPECT_GT(interrupted, 0u);
  std::printf("[ figures  ] one save of 8 MB: %.1f ms; 30 kills, %zu copies left for the next save\n", saveNs / 1e6,
              interrupted);

  // A later save still works and removes what killed saves left; a name
  // that is no leftover of this program stays.
  saved("AFTER");
  m.writeFile('A', ".zivizuz-new-" + std::to_string(lastChild) + "-7", "left by a kill");
  m.writeFile('A', ".zivizuz-new-0", "someone's own");
  ASSERT_EQ(r.writeBack(), 0);
  EXPECT_EQ(fileText(path), withRecord(original, r.record(), BIG_RECORD_AT));
  EXPECT_EQ(leftovers(), std::vector<std::string>{".zivizuz-new-0"});
}

INSTANTIATE_TEST_SUITE_P(NewFile, KilledSave, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "unnamed" : "named"; });

}  // namespace
