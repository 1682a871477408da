#include "filer/split_path.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/test_machine.h"

namespace {

using namespace filer;
using zztest::utf8;
using namespace std::string_view_literals;

// mode, current drive, A:'s and C:'s current directory, input; then what
// splitPath writes and returns.
struct Case {
  int16_t mode;
  char current;
  const char* aDir;
  const char* cDir;
  std::string_view input;  // may hold a zero byte
  const char* drive;
  const char* directory;
  const char* name;
  const char* extension;
  const char* path;
  int16_t result;
};

void check(const Case& c) {
  std::string path(c.input), drive = "?", directory = "?", name = "?", extension = "?";
  int16_t r = splitPath(platform::machine().dos(), c.mode, path, drive, directory, name, extension);
  EXPECT_EQ(drive, c.drive);
  EXPECT_EQ(directory, c.directory);
  EXPECT_EQ(name, c.name);
  EXPECT_EQ(extension, c.extension);
  EXPECT_EQ(path, c.path);
  EXPECT_EQ(r, c.result);
}

// Drives A: and C:, current drive and directories set per case.
//   C:\ZKV\ZKV.MEN  C:\ZKV\ビ.MEN  C:\DOS\  C:\A\B\  C:\A\C.D\X.MEN
//   C:\表\表.MEN     A:\SUB\FILE.TXT
class SplitPathTest : public ::testing::Test {
 protected:
  SplitPathTest() {
    m.writeFile('C', "ZKV/ZKV.MEN", "x");
    m.writeFile('C', utf8(u8"ZKV/ビ.MEN"), "x");
    m.makeDirectory('C', "DOS");
    m.writeFile('C', "A/C.D/X.MEN", "x");
    m.makeDirectory('C', "A/B");
    m.writeFile('C', utf8(u8"表/表.MEN"), "x");
    m.writeFile('A', "SUB/FILE.TXT", "x");
  }

  // current: the current drive; aDir, cDir: the drives' current directories.
  void at(char current, const std::string& aDir, const std::string& cDir) {
    ASSERT_EQ(m.dos().changeDirectory("A:\\" + aDir), 0) << aDir;
    ASSERT_EQ(m.dos().changeDirectory("C:\\" + cDir), 0) << cDir;
    m.dos().setCurrentDrive(current - 'A');
  }

  void checkAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE("input " + std::string(c.input) + " mode " + std::to_string(c.mode));
      at(c.current, c.aDir, c.cDir);
      check(c);
    }
  }

  zztest::TestMachine m;
};

constexpr int16_t AS_GIVEN = SPLIT_AS_GIVEN, COMPLETE = SPLIT_COMPLETE;

TEST_F(SplitPathTest, SplitsCompletesAndClassifies) {
  const std::vector<Case> cases = {
      {COMPLETE, 'C', "", "ZKV", "*.*", "C:", "\\ZKV\\", "*", ".*", "C:\\ZKV\\*.*", PATH_PATTERN},
      {COMPLETE, 'A', "", "", "A:", "A:", "\\", "", "", "A:\\", PATH_DIRECTORY},
      {COMPLETE, 'C', "SUB", "", "A:", "A:", "\\SUB\\", "", "", "A:\\SUB\\", PATH_DIRECTORY},
      {AS_GIVEN, 'C', "", "", "C:\\A\\.\\B\\..\\C.D\\X.MEN", "C:", "\\A\\C.D\\", "X", ".MEN", "C:\\A\\C.D\\X.MEN",
       PATH_FILE},
      {AS_GIVEN, 'C', "", "", "C:\\..\\X", "C:", "\\", "X", "", "C:\\X", PATH_NOT_FOUND},
      {COMPLETE, 'A', "", "", "sub\\file.txt", "A:", "\\SUB\\", "FILE", ".TXT", "A:\\SUB\\FILE.TXT", PATH_FILE},
      {AS_GIVEN, 'C', "", "", "C:\\DOS", "C:", "\\DOS\\", "", "", "C:\\DOS\\", PATH_DIRECTORY},
      {AS_GIVEN, 'C', "", "", "C:\\DOS\\", "C:", "\\DOS\\", "", "", "C:\\DOS\\", PATH_DIRECTORY},
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\.MEN", "C:", "\\ZKV\\", "", ".MEN", "C:\\ZKV\\", PATH_DIRECTORY},
      {AS_GIVEN, 'C', "", "", "c:\\zkv\\zkv.men", "C:", "\\ZKV\\", "ZKV", ".MEN", "C:\\ZKV\\ZKV.MEN", PATH_FILE},
      {COMPLETE, 'C', "", "A", "c.d\\x.men", "C:", "\\A\\C.D\\", "X", ".MEN", "C:\\A\\C.D\\X.MEN", PATH_FILE},
      {COMPLETE, 'C', "", "A\\C.D", "X.MEN", "C:", "\\A\\C.D\\", "X", ".MEN", "C:\\A\\C.D\\X.MEN", PATH_FILE},
      {COMPLETE, 'C', "", "", "zkv", "C:", "\\ZKV\\", "", "", "C:\\ZKV\\", PATH_DIRECTORY},
      {COMPLETE, 'C', "", "ZKV", "", "C:", "\\ZKV\\", "", "", "C:\\ZKV\\", PATH_DIRECTORY},
      {AS_GIVEN, 'C', "", "ZKV", "", "", "", "", "", "", PATH_NOT_FOUND},
      // A drive without a directory takes that drive's own current directory.
      {COMPLETE, 'A', "SUB", "ZKV", "C:ZKV.MEN", "C:", "\\ZKV\\", "ZKV", ".MEN", "C:\\ZKV\\ZKV.MEN", PATH_FILE},
      {AS_GIVEN, 'A', "SUB", "ZKV", "C:ZKV.MEN", "C:", "", "ZKV", ".MEN", "C:ZKV.MEN", PATH_FILE},
      // Mode 0 leaves a relative path relative; DOS resolves it.
      {AS_GIVEN, 'C', "", "ZKV", "ZKV.MEN", "", "", "ZKV", ".MEN", "ZKV.MEN", PATH_FILE},
      {COMPLETE, 'C', "", "ZKV", "ZKV.MEN", "C:", "\\ZKV\\", "ZKV", ".MEN", "C:\\ZKV\\ZKV.MEN", PATH_FILE},
      {AS_GIVEN, 'A', "", "", "NONE.MEN", "", "", "NONE", ".MEN", "NONE.MEN", PATH_NOT_FOUND},
  };
  checkAll(cases);
}

TEST_F(SplitPathTest, DotComponents) {
  const std::vector<Case> cases = {
      // A trailing ".." names its directory.
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\..", "C:", "\\", "", "", "C:\\", PATH_DIRECTORY},
      {AS_GIVEN, 'C', "", "", "C:\\A\\C.D\\..", "C:", "\\A\\", "", "", "C:\\A\\", PATH_DIRECTORY},
      {COMPLETE, 'C', "", "A\\C.D", "..", "C:", "\\A\\", "", "", "C:\\A\\", PATH_DIRECTORY},
      {COMPLETE, 'C', "", "ZKV", "..\\DOS", "C:", "\\DOS\\", "", "", "C:\\DOS\\", PATH_DIRECTORY},
      {COMPLETE, 'C', "", "ZKV", ".\\ZKV.MEN", "C:", "\\ZKV\\", "ZKV", ".MEN", "C:\\ZKV\\ZKV.MEN", PATH_FILE},
      // Three dots climb like two.
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\...\\DOS", "C:", "\\DOS\\", "", "", "C:\\DOS\\", PATH_DIRECTORY},
      {AS_GIVEN, 'C', "", "", "C:\\A\\B\\...\\C.D\\X.MEN", "C:", "\\A\\C.D\\", "X", ".MEN", "C:\\A\\C.D\\X.MEN",
       PATH_FILE},
      {AS_GIVEN, 'C', "", "", "C:\\..\\..\\A\\..\\ZKV\\ZKV.MEN", "C:", "\\ZKV\\", "ZKV", ".MEN", "C:\\ZKV\\ZKV.MEN",
       PATH_FILE},
      // Mode 0: a leading ".." of a relative directory has nothing to drop
      // and stays, for DOS to resolve; a later one still drops its parent.
      {AS_GIVEN, 'C', "", "ZKV", "..\\ZKV\\ZKV.MEN", "", "..\\ZKV\\", "ZKV", ".MEN", "..\\ZKV\\ZKV.MEN", PATH_FILE},
      {AS_GIVEN, 'C', "", "A\\C.D", "X\\..\\..\\..\\ZKV\\ZKV.MEN", "", "..\\..\\ZKV\\", "ZKV", ".MEN",
       "..\\..\\ZKV\\ZKV.MEN", PATH_FILE},
      {AS_GIVEN, 'C', "", "ZKV", "..\\", "", "..\\", "", "", "..\\", PATH_DIRECTORY},
      // A relative directory that cancels out is the current one, ".\".
      {AS_GIVEN, 'C', "", "ZKV", ".\\", "", ".\\", "", "", ".\\", PATH_DIRECTORY},
      {AS_GIVEN, 'C', "", "", "A\\........X.", "", ".\\", "", "", ".\\", PATH_DIRECTORY},
      {AS_GIVEN, 'C', "", "", "C:A\\B\\..\\..\\DOS\\..", "C:", ".\\", "", "", "C:.\\", PATH_DIRECTORY},
      // A name of dots that only the 8.3 cut turns into a directory climbs too.
      {AS_GIVEN, 'C', "", "", "C:\\A\\B\\........X.", "C:", "\\A\\", "", "", "C:\\A\\", PATH_DIRECTORY},
  };
  checkAll(cases);
}

TEST_F(SplitPathTest, NamesPatternsAndMissingDrives) {
  const std::vector<Case> cases = {
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\Z?V.MEN", "C:", "\\ZKV\\", "Z?V", ".MEN", "C:\\ZKV\\Z?V.MEN", PATH_PATTERN},
      {COMPLETE, 'C', "", "ZKV", "*.men", "C:", "\\ZKV\\", "*", ".MEN", "C:\\ZKV\\*.MEN", PATH_PATTERN},
      {AS_GIVEN, 'C', "", "", "C:\\NONE\\*", "C:", "\\NONE\\", "*", "", "C:\\NONE\\*", PATH_PATTERN},
      // Name and extension are cut to 8.3.
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\ABCDEFGHIJ.TEXT", "C:", "\\ZKV\\", "ABCDEFGH", ".TEX", "C:\\ZKV\\ABCDEFGH.TEX",
       PATH_NOT_FOUND},
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\ZKV.MENU", "C:", "\\ZKV\\", "ZKV", ".MEN", "C:\\ZKV\\ZKV.MEN", PATH_FILE},
      // The last dot starts the extension.
      {AS_GIVEN, 'C', "", "", "C:\\A.B.C", "C:", "\\", "A.B", ".C", "C:\\A.B.C", PATH_NOT_FOUND},
      // A name that begins with a blank is no name.
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\ X.MEN", "C:", "\\ZKV\\", "", ".MEN", "C:\\ZKV\\", PATH_DIRECTORY},
      // No such drive.
      {AS_GIVEN, 'C', "", "", "Q:\\X.MEN", "Q:", "\\", "X", ".MEN", "Q:\\X.MEN", PATH_NOT_FOUND},
      {COMPLETE, 'C', "", "", "Q:X.MEN", "Q:", "\\", "X", ".MEN", "Q:\\X.MEN", PATH_NOT_FOUND},
      {COMPLETE, 'C', "", "", "Q:", "Q:", "\\", "", "", "Q:\\", PATH_NOT_FOUND},
      {COMPLETE, 'C', "", "", "q:*.*", "Q:", "\\", "*", ".*", "Q:\\*.*", PATH_NOT_FOUND},
      // A path that ends in a backslash is taken as a directory untested.
      {AS_GIVEN, 'C', "", "", "Q:\\", "Q:", "\\", "", "", "Q:\\", PATH_DIRECTORY},
  };
  checkAll(cases);
}

// A colon anywhere but after a leading drive letter is in no name DOS
// takes: such a path names nothing, even as a directory, and its rebuilt
// form must not gain a drive when the components before the colon go.
TEST_F(SplitPathTest, StrayColonsAreRefused) {
  const std::vector<Case> cases = {
      {AS_GIVEN, 'C', "", "", ".\\C:\\ZKV\\ZKV.MEN", "", ".\\C:\\ZKV\\", "ZKV", ".MEN", ".\\C:\\ZKV\\ZKV.MEN",
       PATH_NOT_FOUND},
      {AS_GIVEN, 'C', "", "", "x\\..\\c:\\", "", ".\\C:\\", "", "", ".\\C:\\", PATH_NOT_FOUND},
      {AS_GIVEN, 'C', "", "", "C:\\C:\\", "C:", "\\C:\\", "", "", "C:\\C:\\", PATH_NOT_FOUND},
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\C:ZKV.MEN", "C:", "\\ZKV\\", "C:ZKV", ".MEN", "C:\\ZKV\\C:ZKV.MEN",
       PATH_NOT_FOUND},
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\*:*", "C:", "\\ZKV\\", "*:*", "", "C:\\ZKV\\*:*", PATH_NOT_FOUND},
      {AS_GIVEN, 'C', "", "", "1:X.MEN", "", "", "1:X", ".MEN", "1:X.MEN", PATH_NOT_FOUND},
      // DOS takes "/" for a backslash: to it the ".." hides the colon, and
      // the dots name its directory.
      {AS_GIVEN, 'C', "", "", "C:\\DOS\\/X:\\/..\\.........", "C:", "\\DOS\\/X:\\/..\\", "........", ".",
       "C:\\DOS\\/X:\\/..\\.........", PATH_NOT_FOUND},
      {COMPLETE, 'C', "", "ZKV", ".\\C:\\ZKV.MEN", "C:", "\\ZKV\\C:\\", "ZKV", ".MEN", "C:\\ZKV\\C:\\ZKV.MEN",
       PATH_NOT_FOUND},
      // A drive alone is no stray colon, nor is one the 8.3 cut takes away.
      {AS_GIVEN, 'A', "", "ZKV", "C:ZKV.MEN", "C:", "", "ZKV", ".MEN", "C:ZKV.MEN", PATH_FILE},
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\ZKV.MENC:", "C:", "\\ZKV\\", "ZKV", ".MEN", "C:\\ZKV\\ZKV.MEN", PATH_FILE},
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\........C:.", "C:", "\\", "", "", "C:\\", PATH_DIRECTORY},
  };
  checkAll(cases);
}

// DOS reads a path up to its zero byte; what follows it counts for nothing.
TEST_F(SplitPathTest, APathEndsAtItsZeroByte) {
  const std::vector<Case> cases = {
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\ZKV.MEN\0\\..\\X"sv, "C:", "\\ZKV\\", "ZKV", ".MEN", "C:\\ZKV\\ZKV.MEN",
       PATH_FILE},
      {AS_GIVEN, 'C', "", "", "C:\\DOS\0C:"sv, "C:", "\\DOS\\", "", "", "C:\\DOS\\", PATH_DIRECTORY},
      {COMPLETE, 'C', "", "ZKV", "\0C:\\DOS"sv, "C:", "\\ZKV\\", "", "", "C:\\ZKV\\", PATH_DIRECTORY},
  };
  checkAll(cases);
}

// 表 is 95h 5Ch and ソ 83h 5Ch: the trail byte is a backslash. ビ is 83h
// 72h: the trail byte is a lower-case letter.
TEST_F(SplitPathTest, DoubleByteCharactersStayWhole) {
  ASSERT_EQ(std::string("表"), "\x95\x5C");
  ASSERT_EQ(std::string("ビ"), "\x83\x72");
  const std::vector<Case> cases = {
      {AS_GIVEN, 'C', "", "", "C:\\表\\表.MEN", "C:", "\\表\\", "表", ".MEN", "C:\\表\\表.MEN", PATH_FILE},
      {AS_GIVEN, 'C', "", "", "C:\\表", "C:", "\\表\\", "", "", "C:\\表\\", PATH_DIRECTORY},
      {AS_GIVEN, 'C', "", "", "C:\\ZKV\\表", "C:", "\\ZKV\\", "表", "", "C:\\ZKV\\表", PATH_NOT_FOUND},
      {AS_GIVEN, 'C', "", "", "C:\\ソ\\表.ソ", "C:", "\\ソ\\", "表", ".ソ", "C:\\ソ\\表.ソ", PATH_NOT_FOUND},
      {COMPLETE, 'C', "", "表", "表.men", "C:", "\\表\\", "表", ".MEN", "C:\\表\\表.MEN", PATH_FILE},
      {COMPLETE, 'C', "", "表", "..\\ZKV", "C:", "\\ZKV\\", "", "", "C:\\ZKV\\", PATH_DIRECTORY},
      {AS_GIVEN, 'C', "", "", "C:\\表\\..\\表\\.\\表.MEN", "C:", "\\表\\", "表", ".MEN", "C:\\表\\表.MEN", PATH_FILE},
      // Cut at 8 and 3 bytes, never inside a character.
      {AS_GIVEN, 'C', "", "", "C:\\Aあいうえ.TXT", "C:", "\\", "Aあいう", ".TXT", "C:\\Aあいう.TXT", PATH_NOT_FOUND},
      {AS_GIVEN, 'C', "", "", "C:\\あいうえお", "C:", "\\", "あいうえ", "", "C:\\あいうえ", PATH_NOT_FOUND},
      {AS_GIVEN, 'C', "", "", "C:\\X.表表", "C:", "\\", "X", ".表", "C:\\X.表", PATH_NOT_FOUND},
      {AS_GIVEN, 'C', "", "", "C:\\X.A表表", "C:", "\\", "X", ".A表", "C:\\X.A表", PATH_NOT_FOUND},
      // Upper-casing leaves trail bytes alone: ビ stays ビ.
      {AS_GIVEN, 'C', "", "", "c:\\zkv\\ビ.men", "C:", "\\ZKV\\", "ビ", ".MEN", "C:\\ZKV\\ビ.MEN", PATH_FILE},
  };
  checkAll(cases);
}

// The current directory plus a relative one can exceed the 80 bytes of a
// DOS path: it is kept whole, nothing is cut off.
TEST_F(SplitPathTest, LongCompletedDirectoryIsKeptWhole) {
  std::string host, dos;
  for (int i = 0; i < 7; ++i) {
    host += "DIRECTRY/";
    dos += "DIRECTRY\\";
  }
  dos.pop_back();  // 62 bytes: a current directory DOS can hold
  m.writeFile('C', host + "SUBDIR01/SUBDIR02/LONG.MEN", "x");
  at('C', "", dos);
  std::string path = "subdir01\\subdir02\\long.men", drive, directory, name, extension;
  int16_t r = splitPath(platform::machine().dos(), SPLIT_COMPLETE, path, drive, directory, name, extension);
  std::string expected = "\\" + dos + "\\SUBDIR01\\SUBDIR02\\";
  ASSERT_GT(expected.size(), 80u);
  EXPECT_EQ(directory, expected);
  EXPECT_EQ(path, "C:" + expected + "LONG.MEN");
  EXPECT_EQ(r, PATH_FILE);
}

TEST_F(SplitPathTest, DriveThatIsNotReadyIsNotFound) {
  at('C', "", "");
  m.setDriveReady('A', false);
  std::string path = "A:\\SUB\\FILE.TXT", drive, directory, name, extension;
  EXPECT_EQ(splitPath(platform::machine().dos(), SPLIT_AS_GIVEN, path, drive, directory, name, extension),
            PATH_NOT_FOUND);
  EXPECT_EQ(path, "A:\\SUB\\FILE.TXT");
  m.setDriveReady('A', true);
}

}  // namespace
