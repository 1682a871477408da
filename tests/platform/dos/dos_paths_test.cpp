// DOS paths over the drive map: confinement to the drive root, look-up of
// host names, which names DOS can see, current drive and directories, and
// drives that are not ready or write-protected.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_machine.h"

using namespace platform;
using zztest::utf8;

namespace {

class DosPaths : public ::testing::Test {
 protected:
  zztest::TestMachine m;
  Dos& dos = m.dos();

  bool opens(std::string_view path) {
    int h = dos.open(path, OpenMode::read);
    if (h >= 0) dos.close(h);
    return h >= 0;
  }

  std::vector<std::string> names(std::string_view pattern, uint8_t attributes = 0x3F) {
    std::vector<std::string> out;
    FindData f;
    for (int r = dos.findFirst(pattern, attributes, f); r == 0; r = dos.findNext(f)) out.push_back(f.name);
    return out;
  }
};

TEST_F(DosPaths, DotDotNeverLeavesTheDriveRoot) {
  m.writeFile('A', "X.TXT", "a");
  m.writeFile('C', "SECRET.TXT", "c");  // C: lies beside A: on the host
  EXPECT_TRUE(opens("A:\\..\\..\\X.TXT"));
  EXPECT_TRUE(opens("A:\\NONE\\..\\..\\X.TXT"));  // dots apply to the text first, as on DOS
  m.writeFile('A', "SUB/Y.TXT", "y");
  EXPECT_TRUE(opens("A:\\SUB\\DEEP\\...\\Y.TXT"));  // more dots climb one level, as the path splitting has it
  EXPECT_FALSE(opens("A:\\SUB\\...\\Y.TXT"));
  EXPECT_EQ(dos.open("A:\\..\\C\\SECRET.TXT", OpenMode::read), -DOS_PATH_NOT_FOUND);
  EXPECT_EQ(dos.changeDirectory("A:\\..\\.."), 0);
  std::string dir = "?";
  dos.currentDirectory(1, dir);
  EXPECT_EQ(dir, "");
}

TEST_F(DosPaths, SymlinksAreFollowedOnlyInsideTheDrive) {
  namespace fs = std::filesystem;
  m.writeFile('C', "SECRET.TXT", "c");
  m.writeFile('A', "SUB/F.TXT", "f");
  fs::create_directory_symlink(m.root('C'), m.hostPath('A', "OUT"));
  fs::create_symlink(m.hostPath('C', "SECRET.TXT"), m.hostPath('A', "LINK.TXT"));
  fs::create_directory_symlink("..", m.hostPath('A', "UP"));
  fs::create_directory_symlink("SUB", m.hostPath('A', "IN"));
  fs::create_symlink("F.TXT", m.hostPath('A', "SUB/ALIAS.TXT"));
  fs::create_symlink("missing", m.hostPath('A', "BROKEN"));
  EXPECT_EQ(dos.open("A:\\OUT\\SECRET.TXT", OpenMode::read), -DOS_PATH_NOT_FOUND);
  EXPECT_EQ(dos.open("A:\\UP\\C\\SECRET.TXT", OpenMode::read), -DOS_PATH_NOT_FOUND);
  EXPECT_EQ(dos.open("A:\\LINK.TXT", OpenMode::read), -DOS_FILE_NOT_FOUND);
  EXPECT_TRUE(opens("A:\\IN\\F.TXT"));
  EXPECT_TRUE(opens("A:\\SUB\\ALIAS.TXT"));
  EXPECT_EQ(names("A:\\*.*"), (std::vector<std::string>{"IN", "SUB"}));
}

TEST_F(DosPaths, LookupIgnoresCaseAndCutsNamesTo83) {
  m.writeFile('A', "Menu/zkv.Men", "menu");
  EXPECT_TRUE(opens("A:\\MENU\\ZKV.MEN"));
  EXPECT_TRUE(opens("a:\\menu\\zkv.men"));
  EXPECT_TRUE(opens("A:/Menu/Zkv.mEN"));
  EXPECT_TRUE(opens("A:\\MENU\\ZKV.MENU"));  // DOS cuts the extension to three
  EXPECT_FALSE(opens("A:\\MENU\\ZKV"));
  // A created name is upper case on the host; an existing one keeps its spelling.
  int h = dos.create("A:\\menu\\new.txt");
  ASSERT_GE(h, 0);
  dos.close(h);
  EXPECT_TRUE(m.exists('A', "Menu/NEW.TXT"));
  h = dos.create("A:\\MENU\\ZKV.MEN");
  dos.write(h, "new", 3);
  dos.close(h);
  EXPECT_EQ(m.readFile('A', "Menu/zkv.Men"), "new");
}

TEST_F(DosPaths, OnlyNamesThatFit83AndCp932AreVisible) {
  const std::u8string visible[] = {u8"日本語.txt", u8"ok", u8"ｶﾀｶﾅ.doc", u8"表.txt"};
  const std::u8string hidden[] = {u8"長い名前のファイル.txt",
                                  u8"emoji😀.txt",
                                  u8"longfilename.txt",
                                  u8"a b.txt",
                                  u8".hidden",
                                  u8"x.tar.gz",
                                  u8"trail.",
                                  u8"ext.long",
                                  u8"¥.txt",
                                  u8"a+b.txt",
                                  u8"x.日本"};
  for (const auto& n : visible) m.writeFile('A', utf8(n), "v");
  for (const auto& n : hidden) m.writeFile('A', utf8(n), "h");
  std::vector<std::string> want = {"OK", "TXT", "ｶﾀｶﾅ.DOC", "日本語.TXT", "表.TXT"};
  m.writeFile('A', "txt", "dup");  // visible: a plain name
  m.writeFile('A', "TXT", "dup");  // the same DOS name: shown once
  auto got = names("A:\\*.*");
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(got, want);
  // Shift-JIS names open; the trail byte 5Ch of 表 is not a separator.
  EXPECT_TRUE(opens("A:\\日本語.TXT"));
  EXPECT_TRUE(opens("A:\\表.TXT"));
  EXPECT_FALSE(opens("A:\\LONGFILE.TXT"));
  int h = dos.create("A:\\新規.TXT");
  ASSERT_GE(h, 0);
  dos.close(h);
  EXPECT_TRUE(m.exists('A', utf8(u8"新規.TXT")));
  // Names CP932 has no way back from are not created.
  EXPECT_LT(dos.create("A:\\\x86\x44.TXT"), 0);
}

TEST_F(DosPaths, CurrentDriveAndDirectories) {
  m.writeFile('A', "MENU/SUB/ZKV.MEN", "a");
  m.writeFile('C', "TOOLS/T.TXT", "c");
  EXPECT_EQ(dos.currentDrive(), 0);
  EXPECT_EQ(dos.changeDirectory("a:\\menu"), 0);
  EXPECT_EQ(dos.changeDirectory("SUB"), 0);
  std::string dir;
  EXPECT_EQ(dos.currentDirectory(0, dir), 0);
  EXPECT_EQ(dir, "MENU\\SUB");
  EXPECT_TRUE(opens("ZKV.MEN"));
  EXPECT_TRUE(opens("A:ZKV.MEN"));
  EXPECT_TRUE(opens("..\\SUB\\.\\ZKV.MEN"));
  // Another drive's directory changes without changing the current drive.
  EXPECT_EQ(dos.changeDirectory("C:\\TOOLS"), 0);
  EXPECT_EQ(dos.currentDrive(), 0);
  EXPECT_TRUE(opens("C:T.TXT"));
  EXPECT_EQ(dos.setCurrentDrive(2), 5);
  EXPECT_EQ(dos.currentDrive(), 2);
  EXPECT_TRUE(opens("T.TXT"));
  dos.currentDirectory(1, dir);
  EXPECT_EQ(dir, "MENU\\SUB");
  // Unmapped drives and non-directories are refused; nothing changes.
  dos.setCurrentDrive(7);
  EXPECT_EQ(dos.currentDrive(), 2);
  EXPECT_EQ(dos.currentDirectory(8, dir), -DOS_INVALID_DRIVE);
  EXPECT_EQ(dos.changeDirectory("C:\\TOOLS\\T.TXT"), -DOS_PATH_NOT_FOUND);
  EXPECT_EQ(dos.changeDirectory("C:\\NONE"), -DOS_PATH_NOT_FOUND);
  EXPECT_EQ(dos.changeDirectory("C:.."), 0);
  dos.currentDirectory(3, dir);
  EXPECT_EQ(dir, "");
}

TEST_F(DosPaths, NotReadyDriveCallsTheCriticalErrorHandlerAndFails) {
  m.writeFile('C', "X.TXT", "x");
  dos.changeDirectory("C:\\");
  m.setDriveReady('C', false);
  FindData f;
  EXPECT_EQ(dos.open("C:\\X.TXT", OpenMode::read), -DOS_NOT_READY);
  EXPECT_EQ(dos.findFirst("C:\\*.*", 0x3F, f), -DOS_NOT_READY);
  EXPECT_EQ(dos.changeDirectory("C:\\"), -DOS_NOT_READY);
  EXPECT_EQ(dos.create("C:\\Y.TXT"), -DOS_NOT_READY);
  EXPECT_EQ(m.criticalErrors(), 4);
  std::string dir;
  EXPECT_EQ(dos.currentDirectory(3, dir), 0);  // from the DOS tables, no disk access
  EXPECT_EQ(m.criticalErrors(), 4);
  // An unmapped drive is no critical error.
  EXPECT_EQ(dos.open("E:\\X.TXT", OpenMode::read), -DOS_INVALID_DRIVE);
  EXPECT_EQ(m.criticalErrors(), 4);
  m.setDriveReady('C', true);
  EXPECT_TRUE(opens("C:\\X.TXT"));
}

TEST_F(DosPaths, WriteProtectedDriveRefusesEveryWrite) {
  m.writeFile('C', "X.TXT", "x");
  m.mapping('C').readOnly = true;
  EXPECT_TRUE(opens("C:\\X.TXT"));
  EXPECT_EQ(m.criticalErrors(), 0);
  EXPECT_EQ(dos.create("C:\\NEW.TXT"), -DOS_WRITE_PROTECTED);
  EXPECT_EQ(dos.open("C:\\X.TXT", OpenMode::readWrite), -DOS_WRITE_PROTECTED);
  EXPECT_EQ(dos.remove("C:\\X.TXT"), -DOS_WRITE_PROTECTED);
  int h = dos.open("C:\\X.TXT", OpenMode::read);
  FileStamp s;
  dos.getFileStamp(h, s);
  EXPECT_EQ(dos.setFileStamp(h, s), -DOS_WRITE_PROTECTED);
  dos.close(h);
  EXPECT_EQ(m.criticalErrors(), 4);
  EXPECT_FALSE(m.exists('C', "NEW.TXT"));
  EXPECT_EQ(m.readFile('C', "X.TXT"), "x");
}

TEST(DosStart, FollowsTheWorkingDirectoryInsideAMappedDrive) {
  zztest::TestMachine m;  // only for its folders and host
  m.makeDirectory('C', "Sub/deep/Long Folder Name/x");
  zztest::TestHost& host = m.testHost();
  struct Case {
    std::string cwd;
    int drive;
    std::string dir;
  } cases[] = {
      {m.hostPath('C', "Sub/deep"), 2, "SUB\\DEEP"},
      {m.hostPath('C', "Sub/deep/Long Folder Name/x"), 2, "SUB\\DEEP"},  // as far as DOS can see
      {m.root('C'), 2, ""},
      {m.root('C') + "/../A", 0, ""},
      {"/", 0, ""},
  };
  for (const Case& c : cases) {
    host.workingDirectoryText = c.cwd;
    Dos dos(host, m.driveMap());
    std::string dir = "?";
    dos.currentDirectory(0, dir);
    EXPECT_EQ(dos.currentDrive(), c.drive) << c.cwd;
    EXPECT_EQ(dir, c.dir) << c.cwd;
  }
}

}  // namespace
