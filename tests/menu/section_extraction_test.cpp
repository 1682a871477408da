// Writing CONFIG.&&& and AUTOEXEC.&&& from an entry and the chain of
// entries it extends, checked byte for byte.
#include "menu/section_extraction.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/host/file_replacement.h"

#include "menu_fixture.h"

namespace {

namespace fs = std::filesystem;
using menutest::entryNamed;

// Checks that extractSections writes the right pair of files, or leaves the old pair alone.
// readMenu lays out the menu and fills the table; the extraction then takes an entry from the
// table, fetches its texts from the menu file and writes CONFIG.&&& and AUTOEXEC.&&&, which are
// read back through the machine. The fault cases run the same extraction with something arranged
// to stop it. The replace fault, the file size limit and the mounted folder belong to the whole
// process, so they have to be undone before another test runs.
void inject(platform::host::ReplaceFault fault) { platform::host::setReplaceFault(fault); }

// A limit on the size of a file this process writes (0: none), with the
// signal it sends ignored so that the write fails instead.
void limitFileSize(rlim_t bytes) {
  // Kept between calls, so that a call with 0 can put the old limit back. When no limit is set
  // that call does nothing, which lets a test make it in every case.
  static rlimit saved{};
  static bool limited = false;
  if (bytes && !limited) {
    getrlimit(RLIMIT_FSIZE, &saved);
    // The default action of this signal ends the process, and the whole test run with it.
    signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. A process may raise it again up to the hard limit without
    // privileges; a lowered hard limit could not be undone that way.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
    limited = true;
  } else if (!bytes && limited) {
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    limited = false;
  }
}

class Extraction : public menutest::MenuTest {
 protected:
  // Looks the entry up by its full extension as stored, in upper case. The result is 1 when the
  // pair was written, 0 when the entry has no texts and -1 on a failure. A missing entry throws,
  // so a mistyped name fails the test instead of passing a null entry on.
  int extract(const std::string& ext) {
    const menu::ZkvOptionTBL* e = entryNamed(*table, ext);
    if (!e) throw std::runtime_error("no entry " + ext);
    return menu::extractSections(*table, *e, menutest::MENU_PATH, "A:\\MENU\\", "&&&");
  }
  std::string config() const { return m.readFile('A', "MENU/CONFIG.&&&"); }
  std::string autoexec() const { return m.readFile('A', "MENU/AUTOEXEC.&&&"); }
};

// The start text follows SECTION START directly, so a link has to bring its own blank: " +STD"
// gives "SECTION START +STD". The two texts must end in CR LF or be empty, because the next
// keyword is put straight behind them.
std::string section(const std::string& start, const std::string& menuLine, const std::string& config,
                    const std::string& autoexec) {
  return "SECTION START" + start + "\r\n@MENU\r\n" + menuLine + "\r\n@CONFIG\r\n" + config + "@AUTOEXEC\r\n" +
         autoexec + "SECTION END\r\n";
}

// STD is a plain line without texts, so its part comes from CONFIG.STD and AUTOEXEC.STD. The 1Ah
// byte, the end-of-file mark of DOS text files, is copied like any other, and the section text
// goes behind it.
TEST_F(Extraction, PlainBaseComesFromItsFilesThenTheSectionText) {
  std::string bigConfig;
  for (int i = 0; i < 40; ++i) bigConfig += "DEVICE=A:\\DRIVERS\\DRIVER" + std::to_string(i) + ".SYS\r\n";
  ASSERT_GT(bigConfig.size(), 256u * 3);
  m.writeFile('A', "MENU/CONFIG.STD", bigConfig);
  m.writeFile('A', "MENU/AUTOEXEC.STD", "PATH A:\\DOS\r\n\x1A");
  readMenu("STD @S Standard\r\n" +
           section(" +STD", "NET @N Network on top of STD", "DEVICE=NET.SYS\r\n", "NET START\r\n"));
  EXPECT_EQ(extract("NET"), 1);
  EXPECT_EQ(config(), bigConfig + "DEVICE=NET.SYS\r\n");
  EXPECT_EQ(autoexec(), std::string("PATH A:\\DOS\r\n\x1A") + "NET START\r\n");
}

// Texts past 64 KiB are written whole, on top of a base that is too.
TEST_F(Extraction, TextsOver64KiBAreWrittenWhole) {
  std::string big;
  for (int i = 0; big.size() <= 70000; ++i) big += "DEVICE=A:\\DRIVERS\\DRIVER" + std::to_string(i) + ".SYS\r\n";
  // More than 140000 bytes. As NET stands first in the menu, the texts of STD also begin beyond 64
  // KiB, so their offsets are tested as well as their sizes.
  const std::string bigger = big + big;
  readMenu(section(" +STD", "NET", bigger, "NET START\r\n") + section("", "STD", big, big));
  EXPECT_EQ(extract("NET"), 1);
  EXPECT_EQ(config(), big + bigger);
  EXPECT_EQ(autoexec(), big + "NET START\r\n");
}

// The menu lists the entries in the opposite order, so the order of the output can only come from
// following the links: NET leads to STD and STD to BASE, and BASE is written first. The empty
// AUTOEXEC text of STD adds nothing.
TEST_F(Extraction, ChainWritesTheBaseFirst) {
  readMenu(section(" +STD", "NET", "NET.SYS\r\n", "NET START\r\n") + section(" +BASE", "STD", "STD.SYS\r\n", "") +
           section("", "BASE", "FILES=30\r\nBUFFERS=20\r\n", "PROMPT $P$G\r\n"));
  EXPECT_EQ(extract("NET"), 1);
  EXPECT_EQ(config(), "FILES=30\r\nBUFFERS=20\r\nSTD.SYS\r\nNET.SYS\r\n");
  EXPECT_EQ(autoexec(), "PROMPT $P$G\r\nNET START\r\n");
}

// The links form a ring. From AAA the chain goes to BBB and stops when it meets AAA again, so B is
// written as the base and A after it; starting at BBB turns the order round.
TEST_F(Extraction, MutualLinksWriteEachTextOnce) {
  readMenu(section(" +BBB", "AAA", "A.SYS\r\n", "A\r\n") + section(" +AAA", "BBB", "B.SYS\r\n", "B\r\n"));
  EXPECT_EQ(extract("AAA"), 1);
  EXPECT_EQ(config(), "B.SYS\r\nA.SYS\r\n");
  EXPECT_EQ(autoexec(), "B\r\nA\r\n");
  EXPECT_EQ(extract("BBB"), 1);  // rewritten from scratch
  EXPECT_EQ(config(), "A.SYS\r\nB.SYS\r\n");
}

// Only three characters count on either side: "WINDOWS" and "WIN95" meet in WIN. SELF links to
// itself through SEL and still gets its text once. NONE matches no entry, which is no failure: the
// entry's own text is written alone.
TEST_F(Extraction, LinksCompareThreeCharactersWithCase) {
  m.writeFile('A', "MENU/CONFIG.WIN", "WINBASE\r\n");
  readMenu("WIN95 Windows\r\nwin Lower case\r\n" + section(" +WINDOWS", "UP", "UP\r\n", "") +
           section(" +win", "LOW", "LOW\r\n", "") + section(" +SEL", "SELF", "SELF\r\n", "") +
           section(" +NONE", "MISS", "MISS\r\n", ""));
  // WIN95 is found by its first three characters; its files are CONFIG.WIN.
  EXPECT_EQ(extract("UP"), 1);
  EXPECT_EQ(config(), "WINBASE\r\nUP\r\n");
  // "win" was upper-cased into WIN, so the lower-case link finds nothing.
  ASSERT_EQ(entryNamed(*table, "WIN")->title(), "Lower case");
  EXPECT_EQ(extract("LOW"), 1);
  EXPECT_EQ(config(), "LOW\r\n");
  EXPECT_EQ(extract("SELF"), 1);
  EXPECT_EQ(config(), "SELF\r\n");
  EXPECT_EQ(extract("MISS"), 1);
  EXPECT_EQ(config(), "MISS\r\n");
  EXPECT_EQ(autoexec(), "");
}

// A section under @MENU OFF can be extended like any other entry, and one without @AUTOEXEC simply
// adds nothing to that file. PLN has neither texts nor files, and the extraction still succeeds
// with the text of ONP.
TEST_F(Extraction, HiddenBaseIsALinkTargetAndMissingFilesAddNothing) {
  readMenu("SECTION START\r\n@MENU OFF\r\nBAS\r\n@CONFIG\r\nHIDDEN\r\nSECTION END\r\nPLN Plain\r\n" +
           section(" +BAS", "TOP", "TOP\r\n", "") + section(" +PLN", "ONP", "ONP\r\n", "AUTO\r\n"));
  EXPECT_EQ(extract("TOP"), 1);
  EXPECT_EQ(config(), "HIDDEN\r\nTOP\r\n");
  EXPECT_EQ(extract("ONP"), 1);  // no CONFIG.PLN or AUTOEXEC.PLN
  EXPECT_EQ(config(), "ONP\r\n");
  EXPECT_EQ(autoexec(), "AUTO\r\n");
}

// The result 0 stands apart from the -1 of a failure, and no output file is created.
TEST_F(Extraction, EntryWithoutTextsIsNeverExtracted) {
  readMenu("STD Standard\r\n");
  EXPECT_EQ(extract("STD"), 0);
  EXPECT_FALSE(m.exists('A', "MENU/CONFIG.&&&"));
}

TEST_F(Extraction, FailuresWriteNothingAndSayWhich) {
  using Reason = menu::ExtractionFailure::Reason;
  readMenu(section("", "NET", "NET.SYS\r\n", ""));
  const menu::ZkvOptionTBL& net = *entryNamed(*table, "NET");
  menu::ExtractionFailure f;
  // The entry was read from a good menu, but the texts are fetched from the path given at this
  // call. An unreadable menu is noticed before any output file is created.
  EXPECT_EQ(menu::extractSections(*table, net, "A:\\MENU\\GONE.MEN", "A:\\MENU\\", "&&&", &f), -1);
  EXPECT_EQ(f.reason, Reason::menuUnreadable);
  EXPECT_FALSE(m.exists('A', "MENU/CONFIG.&&&"));
  EXPECT_EQ(menu::extractSections(*table, net, menutest::MENU_PATH, "A:\\NODIR\\", "&&&", &f), -1);
  EXPECT_EQ(f.path, "A:\\NODIR\\CONFIG.&&&");
  EXPECT_EQ(f.reason, Reason::notCreated);
}

// The menu is read from the very name the extraction would write. The path is given in lower case,
// so the two have to be recognised as one file whatever the case of their letters; otherwise the
// output would replace the menu its texts come from.
TEST_F(Extraction, NeverTruncatesTheMenuFileItself) {
  std::string text = section("", "NET", "NET.SYS\r\n", "");
  m.writeFile('A', "MENU/CONFIG.&&&", text);
  table->readMenuFile("A:\\MENU\\CONFIG.&&&");
  const menu::ZkvOptionTBL& net = *entryNamed(*table, "NET");
  menu::ExtractionFailure f;
  EXPECT_EQ(menu::extractSections(*table, net, "a:\\menu\\config.&&&", "A:\\MENU\\", "&&&", &f), -1);
  EXPECT_EQ(f.reason, menu::ExtractionFailure::Reason::isMenuFile);
  EXPECT_EQ(config(), text);
}

// Every way the pair can fail to be written: both files stay wholly old,
// a file outside that shares a body with one is untouched, nothing is left
// beside them, and the failure names the file.
struct Fault {
  // Also the name of the test, and full_disk is looked for by this name in the test body, so
  // renaming that row would disable its skip.
  const char* name;
  // Runs after the menu and the old files are laid out and just before the extraction.
  std::function<void(zztest::TestMachine&)> arrange;
  bool written;
  const char* failedFile;  // in A:\MENU\ when not written
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// The folder on a small tmpfs of its own (root only), filled but for a
// few KiB; what it held is put back on it first.
std::string fullFolder;

// The mount hides what the folder held, so the files are read first and written back on top. When
// the mount is refused, fullFolder stays empty, and the test takes that as the sign to skip.
void makeFolderFull(const std::string& dir) {
  std::map<std::string, std::string> held;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    held[e.path().filename()].assign(std::istreambuf_iterator<char>(in), {});
  }
  if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0) return;
  fullFolder = dir;
  for (const auto& [name, text] : held) std::ofstream(dir + "/" + name, std::ios::binary) << text;
  std::string fill(4096, 'F');
  {
    std::ofstream out(dir + "/FILL", std::ios::binary);
    // The flush makes each block reach the disk at once, so the loop ends at the first block that
    // no longer fits.
    while (out.write(fill.data(), std::streamsize(fill.size())) && out.flush()) {
    }
  }
  // Gives 4096 bytes back. A new file can then be begun, but the 9000 bytes of bigText() cannot be
  // finished, so the failure comes in the middle of writing.
  fs::resize_file(dir + "/FILL", fs::file_size(dir + "/FILL") - 4096);
}

class ExtractionFault : public Extraction, public testing::WithParamInterface<Fault> {
 protected:
  // Runs after a failed or skipped test too, so neither the fault nor the mount reaches the next
  // case. MNT_DETACH takes the folder away even if something still has it open.
  void TearDown() override {
    platform::host::setReplaceFault(platform::host::ReplaceFault::none);
    if (!fullFolder.empty()) umount2(fullFolder.c_str(), MNT_DETACH);
    fullFolder.clear();
  }
};

// Each line is 36 bytes, so the loop stops after 250 lines at 9000 bytes: more than the 8192 of
// the size limit and more than the space left on the full disk.
std::string bigText() {
  std::string big;
  while (big.size() < 9000) big += "DEVICE=A:\\DRIVERS\\NETWORK.SYS /BIG\r\n";
  return big;
}

// Each failing row names CONFIG.&&&, the first of the pair to be written. With the hard link,
// writing into the existing file would change OUTSIDE.SYS as well; the output has to be a new file
// that takes over the name.
const Fault FAULTS[] = {
    {"plain_files", [](zztest::TestMachine&) {}, true, ""},
    {"hard_link_to_a_file_outside",
     [](zztest::TestMachine& m) {
       fs::remove(m.hostPath('A', "MENU/CONFIG.&&&"));
       fs::create_hard_link(m.hostPath('C', "OUTSIDE.SYS"), m.hostPath('A', "MENU/CONFIG.&&&"));
     },
     true, ""},
    {"read_only_drive", [](zztest::TestMachine& m) { m.mapping('A').readOnly = true; }, false, "CONFIG.&&&"},
    {"read_only_folder", [](zztest::TestMachine& m) { m.setReadOnly('A', "MENU"); }, false, "CONFIG.&&&"},
    {"file_size_limit", [](zztest::TestMachine&) { limitFileSize(8192); }, false, "CONFIG.&&&"},
    {"full_disk", [](zztest::TestMachine& m) { makeFolderFull(m.hostPath('A', "MENU")); }, false, "CONFIG.&&&"},
    {"fault_after_write", [](zztest::TestMachine&) { inject(platform::host::ReplaceFault::afterWrite); }, false,
     "CONFIG.&&&"},
    {"fault_after_fsync", [](zztest::TestMachine&) { inject(platform::host::ReplaceFault::afterFsync); }, false,
     "CONFIG.&&&"},
    {"fault_before_rename", [](zztest::TestMachine&) { inject(platform::host::ReplaceFault::beforeRename); }, false,
     "CONFIG.&&&"},
};

TEST_P(ExtractionFault, LeavesBothWhollyOldOrWhollyNew) {
  const Fault& fault = GetParam();
  const std::string big = bigText();
  readMenu(section("", "NET", big, "NET START\r\n"));
  m.writeFile('A', "MENU/CONFIG.&&&", "OLD CONFIG\r\n");
  m.writeFile('A', "MENU/AUTOEXEC.&&&", "OLD AUTOEXEC\r\n");
  m.writeFile('C', "OUTSIDE.SYS", "OUTSIDE\r\n");
  // Must follow the files above: the read-only, limited and full cases would keep the test from
  // writing them, and the hard link needs OUTSIDE.SYS to exist.
  fault.arrange(m);
  if (std::string(fault.name) == "full_disk" && fullFolder.empty()) GTEST_SKIP() << "no tmpfs may be mounted here";
  const std::string outside = m.readFile('C', "OUTSIDE.SYS");
  menu::ExtractionFailure f;
  int result = menu::extractSections(*table, *entryNamed(*table, "NET"), menutest::MENU_PATH, "A:\\MENU\\", "&&&", &f);
  // Lifted before anything is checked, since the limit holds for all files of the process, a
  // redirected test log among them.
  limitFileSize(0);
  platform::host::setReplaceFault(platform::host::ReplaceFault::none);
  m.setReadOnly('A', "MENU", false);
  if (fault.written) {
    EXPECT_EQ(result, 1);
    EXPECT_EQ(config(), big);
    EXPECT_EQ(autoexec(), "NET START\r\n");
  } else {
    EXPECT_EQ(result, -1);
    EXPECT_EQ(f.path, std::string("A:\\MENU\\") + fault.failedFile);
    EXPECT_EQ(config(), "OLD CONFIG\r\n");
    EXPECT_EQ(autoexec(), "OLD AUTOEXEC\r\n");
  }
  EXPECT_EQ(m.readFile('C', "OUTSIDE.SYS"), outside);
  std::vector<std::string> names;
  // Exactly the pair and the menu may be there, so a temporary file left by a broken replacement
  // shows up. FILL is the test's own. On the full disk this still lists the mounted folder, which
  // goes away only in TearDown.
  for (const auto& e : fs::directory_iterator(m.hostPath('A', "MENU")))
    if (e.path().filename() != "FILL") names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"AUTOEXEC.&&&", "CONFIG.&&&", "ZKV.MEN"}));
}

INSTANTIATE_TEST_SUITE_P(Targets, ExtractionFault, testing::ValuesIn(FAULTS),
                         [](const testing::TestParamInfo<Fault>& i) { return std::string(i.param.name); });

}  // namespace
