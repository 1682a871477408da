// Host paths on the command line: which arguments are paths, and the DOS
// path each one becomes on a machine over temporary folders.
#include "platform/host/host_path_arguments.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
using platform::host::dosPathOfHostPath;
using platform::host::isHostPathArgument;
using zztest::utf8;

// The rows come in near pairs that fix where the line runs: /srv is an option but /srv/ a path,
// and /N/Q is options while /ab/c, with two letters before its second slash, is a path. A drive
// letter keeps A:/MENU/MY.MEN out despite its slashes, and a leading ./ makes paths even of -x and
// ?.
TEST(HostPathArgument, OnlyFormsThatCannotBeAnOptionArePaths) {
  struct Case {
    const char* argument;
    bool isPath;
  } cases[] = {// The program's own forms.
               {"/N", false},
               {"/n", false},
               {"/?", false},
               {"/Quick", false},
               {"/srv", false},
               {"/N/Q", false},
               {"/D/srv/pc98", false},
               {"//srv/x", false},
               {"/", false},
               {"-N", false},
               {"-x/y", false},
               {"--help", false},
               {"-ZKV_D20000000", false},
               {"?/x", false},
               {"C-/x", false},
               {"c-", false},
               {"A:/MENU/MY.MEN", false},
               {"b:WIN", false},
               {"WIN", false},
               {"MY.MEN", false},
               {"", false},
               // Host paths.
               {"/home/me/pc98/MENU/MY.MEN", true},
               {"/srv/", true},
               {"/ab/c", true},
               {"./MY.MEN", true},
               {"../X", true},
               {"menu/my.men", true},
               {"MENU/", true},
               {"./-x", true},
               {"./?", true}};
  for (const Case& c : cases) EXPECT_EQ(isHostPathArgument(c.argument), c.isPath) << c.argument;
}

// A machine with files on A: and C:, plus a folder on no drive. Members are initialised in the
// order declared, so m must stay ahead of a, and a ahead of outside, which is built from it.
class HostPathToDos : public testing::Test {
 protected:
  zztest::TestMachine m;
  std::string a = m.root('A');
  // Spelled through A:'s own folder, so its text starts with that root although it lies beside it:
  // comparing prefixes without resolving the .. would place outside/X.MEN on A:.
  std::string outside = a + "/../outside";

  HostPathToDos() {
    m.writeFile('A', "MENU/MY.MEN", "x");
    m.writeFile('A', "menu2/sub/zkv.men", "x");
    m.writeFile('C', "X.TXT", "x");
    fs::create_directory(outside);
  }
  // The body runs before the members are destroyed, so A:'s folder is still there for the .. in
  // the path to resolve.
  ~HostPathToDos() override { fs::remove_all(outside); }

  std::string dosPath(const std::string& hostPath) {
    std::string error;
    std::optional<std::string> p = dosPathOfHostPath(m, hostPath, error);
    EXPECT_TRUE(p) << hostPath << ": " << error;
    return p.value_or("");
  }
  std::string refusal(const std::string& hostPath) {
    std::string error;
    std::optional<std::string> p = dosPathOfHostPath(m, hostPath, error);
    EXPECT_FALSE(p) << hostPath << " became " << p.value_or("");
    return error;
  }
};

TEST_F(HostPathToDos, FilesAndFoldersBecomeTheNamesDosLists) {
  EXPECT_EQ(dosPath(a + "/MENU/MY.MEN"), "A:\\MENU\\MY.MEN");
  EXPECT_EQ(dosPath(a + "/menu2/sub/zkv.men"), "A:\\MENU2\\SUB\\ZKV.MEN");
  EXPECT_EQ(dosPath(a + "/MENU"), "A:\\MENU");
  EXPECT_EQ(dosPath(a + "/MENU/"), "A:\\MENU");
  EXPECT_EQ(dosPath(a), "A:\\");
  EXPECT_EQ(dosPath(a + "/menu2/sub/../../MENU/./MY.MEN"), "A:\\MENU\\MY.MEN");
  EXPECT_EQ(dosPath(m.root('C') + "/X.TXT"), "C:\\X.TXT");
  // The host name is UTF-8 while the expected DOS path is a plain literal, which this build stores
  // as Shift-JIS, so the comparison covers the conversion as well.
  m.writeFile('A', utf8(u8"メニュー/ｶﾅ.MEN"), "x");
  EXPECT_EQ(dosPath(a + utf8(u8"/メニュー/ｶﾅ.MEN")), "A:\\メニュー\\ｶﾅ.MEN");
}

TEST_F(HostPathToDos, RelativePathsStartAtTheWorkingDirectory) {
  m.testHost().workingDirectoryText = a + "/menu2";
  EXPECT_EQ(dosPath("sub/zkv.men"), "A:\\MENU2\\SUB\\ZKV.MEN");
  EXPECT_EQ(dosPath("./sub"), "A:\\MENU2\\SUB");
  EXPECT_EQ(dosPath("../MENU/MY.MEN"), "A:\\MENU\\MY.MEN");
  m.testHost().workingDirectoryText = outside;
  // From outside, .. is the folder that holds both it and A:'s, so this needs A:'s host folder to
  // be named A.
  EXPECT_EQ(dosPath("../A/MENU/MY.MEN"), "A:\\MENU\\MY.MEN");
}

TEST_F(HostPathToDos, TheDeepestDriveFolderHoldingThePathNamesTheDrive) {
  // Now both A: and C: hold menu2/sub/zkv.men. The nested root wins and the rest is counted from
  // it, giving C:\SUB rather than A:\MENU2\SUB, while MENU stays on A:.
  m.mapping('C').hostRoot = a + "/menu2";
  EXPECT_EQ(dosPath(a + "/menu2/sub/zkv.men"), "C:\\SUB\\ZKV.MEN");
  EXPECT_EQ(dosPath(a + "/MENU/MY.MEN"), "A:\\MENU\\MY.MEN");
}

// Links count where they lead, as the host resolves them.
TEST_F(HostPathToDos, LinksAreFollowedToWhereTheyLead) {
  fs::create_symlink(a + "/MENU/MY.MEN", outside + "/my.men");
  EXPECT_EQ(dosPath(outside + "/my.men"), "A:\\MENU\\MY.MEN");
  fs::create_symlink(a + "/menu2/sub", a + "/LINK");
  EXPECT_EQ(dosPath(a + "/LINK/zkv.men"), "A:\\MENU2\\SUB\\ZKV.MEN");
  std::ofstream(outside + "/SECRET.TXT") << "x";
  // Lying under A: by name is not enough: OUT leads out of the drive, so the path is refused.
  fs::create_symlink(outside, a + "/OUT");
  EXPECT_EQ(refusal(a + "/OUT/SECRET.TXT"), "outside every drive (ZIVIZUZ_DRIVES)");
}

TEST_F(HostPathToDos, WhatDosCannotReachIsRefusedWithTheReason) {
  m.writeFile('A', "LongFileName.txt", "x");
  m.writeFile('A', "Long Folder/X.MEN", "x");
  m.writeFile('A', utf8(u8"😀.MEN"), "x");
  m.writeFile('A', "abc.txt", "x");
  // Together with abc.txt this needs a host folder that tells case apart. Both reduce to one DOS
  // name, so neither file can be addressed.
  m.writeFile('A', "ABC.TXT", "x");
  m.writeFile('A', "MENU/CON.MEN", "x");
  std::ofstream(outside + "/X.MEN") << "x";
  ASSERT_EQ(mkfifo((a + "/PIPE").c_str(), 0600), 0);
  struct Case {
    std::string path, reason;
  } cases[] = {
      {a + "/NONE/MY.MEN", "no such file or folder"},
      {outside + "/X.MEN", "outside every drive (ZIVIZUZ_DRIVES)"},
      {a + "/LongFileName.txt", "DOS cannot see \"LongFileName.txt\" (not an 8.3 name)"},
      {a + "/Long Folder/X.MEN", "DOS cannot see \"Long Folder\" (not an 8.3 name)"},
      {a + utf8(u8"/😀.MEN"), utf8(u8"DOS cannot see \"😀.MEN\" (no Shift-JIS form)")},
      {a + "/abc.txt", "DOS cannot tell \"abc.txt\" from \"ABC.TXT\" (both are ABC.TXT)"},
      {a + "/MENU/CON.MEN", "DOS takes CON.MEN for a device"},
      // Never opened: a pipe without a writer would hang the start.
      {a + "/PIPE", "neither a file nor a folder"},
  };
  // The reason names the one component DOS cannot take, such as Long Folder, though X.MEN below it
  // would fit.
  for (const Case& c : cases) EXPECT_EQ(refusal(c.path), c.reason) << c.path;
}

// As on DOS, where A:\MENU\WIN names the configuration WIN of A:\MENU
// (CONFIG.WIN, AUTOEXEC.WIN) whether or not a file WIN is there.
TEST_F(HostPathToDos, AMissingNameInAFolderThatExistsIsThatFoldersDosPathAndTheName) {
  m.writeFile('A', "MENU/CONFIG.WIN", "x");
  m.writeFile('A', "MENU/AUTOEXEC.WIN", "x");
  // A link to nothing is still an entry of the folder, so it does not pass for a missing name and
  // is refused below.
  fs::create_symlink(a + "/nowhere", a + "/MENU/DANGLE");
  EXPECT_EQ(dosPath(a + "/MENU/WIN"), "A:\\MENU\\WIN");
  EXPECT_EQ(dosPath(a + "/MENU/none.men"), "A:\\MENU\\NONE.MEN");
  EXPECT_EQ(dosPath(a + "/WIN"), "A:\\WIN");
  EXPECT_EQ(dosPath(a + "/menu2/sub/../../MENU/WIN"), "A:\\MENU\\WIN");
  m.testHost().workingDirectoryText = a;
  EXPECT_EQ(dosPath("MENU/WIN"), "A:\\MENU\\WIN");
  // Creating the file must not change the answer given just before for the same name.
  m.writeFile('A', "MENU/WIN", "x");
  EXPECT_EQ(dosPath("MENU/WIN"), "A:\\MENU\\WIN");

  // The same rules as for a name that exists.
  struct Case {
    // Only the last name may be missing, and what holds it must be a folder: NONE/WIN lacks that
    // folder, CONFIG.WIN/X has a file in its place, and the slash after WIN.X asks for a folder
    // that is not there.
    std::string path, reason;
  } cases[] = {
      {a + "/NONE/WIN", "no such file or folder"},
      {a + "/MENU/WIN.X/", "no such file or folder"},
      {a + "/MENU/DANGLE", "no such file or folder"},
      {a + "/MENU/CONFIG.WIN/X", "no such file or folder"},
      {outside + "/WIN", "outside every drive (ZIVIZUZ_DRIVES)"},
      {a + "/MENU/LongFileName", "DOS cannot see \"LongFileName\" (not an 8.3 name)"},
      {a + utf8(u8"/MENU/😀"), utf8(u8"DOS cannot see \"😀\" (no Shift-JIS form)")},
      {a + "/MENU/CON", "DOS takes CON for a device"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.path), c.reason) << c.path;
}

TEST_F(HostPathToDos, OnlyHostPathArgumentsAreReplaced) {
  std::string file = a + "/MENU/MY.MEN", dots = "/N/Q";
  std::vector<std::string> raw{"zivizuz", "/N", dots, "-x/y", "WIN", file};
  std::vector<char*> argv;
  // argv points into the strings of raw, so raw must not grow from here on; args is a separate
  // copy that takes the replacements.
  for (std::string& s : raw) argv.push_back(s.data());
  std::vector<std::string> args = raw;
  std::string message;
  ASSERT_TRUE(platform::host::takeHostPaths(m, int(argv.size()), argv.data(), args, message)) << message;
  EXPECT_EQ(args, (std::vector<std::string>{"zivizuz", "/N", dots, "-x/y", "WIN", "A:\\MENU\\MY.MEN"}));

  std::string bad = outside + "/";
  argv.push_back(bad.data());
  args.push_back(bad);
  EXPECT_FALSE(platform::host::takeHostPaths(m, int(argv.size()), argv.data(), args, message));
  EXPECT_EQ(message, bad + ": outside every drive (ZIVIZUZ_DRIVES)");
}

}  // namespace
