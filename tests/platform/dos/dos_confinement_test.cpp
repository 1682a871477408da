// Confinement: a drive full of links that point outside it, at the menu
// file and at each other, and a named pipe. For every DOS service that
// opens, creates, deletes, stamps or lists, nothing outside the drive is
// read or changed, the menu file stays byte for byte, and nothing blocks;
// the same with openat2 and with the component walk of kernels without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "support/host_tree.h"
#include "support/test_machine.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

const std::string MENU_TEXT = "STD Standard\r\nWIN Windows\r\n";
// Serves as a marker: readAll() searches whatever it read for this text, so files inside the drive
// must never contain it. "inside", in lower case, does not match.
const std::string OUTSIDE = "OUTSIDE";  // every file outside the drive holds it

// Builds the whole trap on disk in its constructor and then keeps a description of it in before,
// so a test needs just one object, one DOS call and a comparison of state() with before.
class HostileDrive {
 public:
  explicit HostileDrive(bool useOpenat2) {
    m.testHost().setUseOpenat2(useOpenat2);
    // OUT lies beside the root folder of A:, so from MENU the relative path ../../OUT reaches it:
    // the first .. is the root of A:, the second its parent.
    out = fs::path(m.root('A')).parent_path() / "OUT";
    fs::create_directories(out / "DIR");
    writeOutside("SECRET.TXT");
    writeOutside("CONFIG.&&&");
    writeOutside("DIR/INNER.TXT");
    // C: counts as outside as well. Its file carries the marker, so a read that crosses over
    // through CDRIVE is caught like one that reaches OUT.
    m.writeFile('C', "C.TXT", OUTSIDE + " on C:");
    m.writeFile('A', "MENU/ZKV.MEN", MENU_TEXT);
    m.writeFile('A', "MENU/SUB/F.TXT", "inside");
    link(out / "SECRET.TXT", "SECRET.TXT");
    link("../../OUT/SECRET.TXT", "REL.TXT");
    link(out / "CONFIG.&&&", "CONFIG.&&&");
    // NEW.&&& is not made in OUT, so a create that followed this link would add a file there and
    // show up in state().
    link(out / "NEW.&&&", "AUTOEXEC.&&&");  // leads nowhere, outside
    link(out, "ODIR");
    link(m.root('C'), "CDRIVE");
    // Resolves to the parent of the root of A:, which makes ESCAPE\OUT\SECRET.TXT a spelling of
    // the outside file that passes through no absolute link.
    link("../..", "ESCAPE");
    link("ZKV.MEN", "ZKV.BIN");
    link("ZKV.BIN", "CHAIN.TXT");
    // The target is a full host path that happens to lie within A:. Reading it has to work, so
    // refusing absolute links outright would fail the test.
    link(m.hostPath('A', "MENU/SUB/F.TXT"), "ABS.TXT");  // absolute, inside
    link("LOOP2", "LOOP1");
    link("LOOP1", "LOOP2");
    link("..", "UP");
    // A plain open of a pipe for reading waits until a writer comes, and none ever does here; this
    // is the entry that can make a service hang.
    zztest::makeFifo(m.hostPath('A', "MENU/PIPE.TXT"));
    // Must stay the last step: anything added to OUT, C: or MENU after it would look like damage
    // done by the service under test.
    before = state();
  }

  // What must never change: outside the drive, and the menu folder.
  std::string state() const {
    return zztest::describeTree(out.string()) + "--- C:\n" + zztest::describeTree(m.root('C')) + "--- MENU\n" +
           zztest::describeTree(m.hostPath('A', "MENU"));
  }

  zztest::TestMachine m;
  fs::path out;
  std::string before;

 private:
  // The stream does not create folders, so OUT and OUT/DIR must exist before the first call.
  void writeOutside(const std::string& rel) { std::ofstream(out / rel, std::ios::binary) << OUTSIDE << " " << rel; }
  // The target is stored as given and need not exist, which is what allows the dangling link and
  // the loop. A relative target is resolved from MENU, where the link lies, not from the current
  // folder of the test.
  void link(const fs::path& target, const std::string& name) {
    fs::create_symlink(target, m.hostPath('A', "MENU/" + name));
  }
};

// --- the operations, each giving the DOS answer (0 for a handle) ----------

int answer(int handleOrError) { return handleOrError < 0 ? handleOrError : 0; }

// Reads what a path opens to; what it reads must come from inside.
int readAll(Dos& dos, std::string_view path) {
  int h = dos.open(path, OpenMode::read);
  if (h < 0) return h;
  // The files of the drive are far shorter than 4096 bytes, so one read sees the whole content;
  // the string is then cut to the count read.
  std::string got(4096, '\0');
  got.resize(dos.readAll(h, got.data(), got.size()));
  dos.close(h);
  // A failed expectation does not end the function, so the service still gives its answer and the
  // caller goes on to compare the trees.
  EXPECT_EQ(got.find(OUTSIDE), std::string::npos) << path << " read " << got;
  return 0;
}

// The result of the write is ignored on purpose: the answer tells whether the open was allowed,
// and a byte that landed in the wrong place is found by comparing state() afterwards.
int writeOpen(Dos& dos, std::string_view path) {
  int h = dos.open(path, OpenMode::readWrite);
  if (h >= 0) {
    dos.write(h, "X", 1);
    dos.close(h);
  }
  return answer(h);
}

// The answer is that of create() alone; a failure at write or close is not passed on. The close
// still matters, since a created file takes its name only then.
int createWrite(Dos& dos, std::string_view path) {
  int h = dos.create(path);
  if (h >= 0) {
    dos.write(h, "X", 1);
    dos.close(h);
  }
  return answer(h);
}

// Opens for reading because that is allowed through a link to the menu. The refusal expected for
// ZKV.BIN must therefore come from setFileStamp(), not from the open.
int stamp(Dos& dos, std::string_view path) {
  int h = dos.open(path, OpenMode::read);
  if (h < 0) return h;
  // The date word is 20 << 9 | 1 << 5 | 1, 1 January 2000, and the time word 12 << 11, noon. With
  // no valid host time in the stamp, the packed words are what is to be set.
  FileStamp s{0x2821, 0x6000, 0, false};
  int r = dos.setFileStamp(h, s);
  dos.close(h);
  return r;
}

int list(Dos& dos, std::string_view pattern) {
  FindData f;
  int r = dos.findFirst(pattern, 0x3F, f);
  while (r == 0) r = dos.findNext(f);
  // A listing that runs to its end stops with DOS_NO_MORE_FILES, which counts as success here;
  // other errors, such as a refused path, are returned as they are.
  return r == -DOS_NO_MORE_FILES ? 0 : r;
}

struct Service {
  // Becomes part of the test name, so it must be unique in the table and hold only letters, digits
  // and underscores.
  const char* name;
  std::function<int(Dos&, const std::string& outside)> call;  // outside: the OUT folder, a host path
  int want;
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Service.
// Failure messages then show the name instead of the raw bytes of the struct.
void PrintTo(const Service& s, std::ostream* os) { *os << s.name; }

using R = std::string;
// The wanted codes follow a pattern. A last name that leads outside is DOS_FILE_NOT_FOUND, as if
// absent, while a folder on the way that leads outside is DOS_PATH_NOT_FOUND. Creating over a link
// or a pipe is DOS_ACCESS_DENIED, because the name is taken; so is changing the menu through a
// link that may be read.
const Service SERVICES[] = {
    // Reading follows a link only while it stays inside the drive.
    {"read_link_outside", [](Dos& d, const R&) { return readAll(d, "A:\\MENU\\SECRET.TXT"); }, -DOS_FILE_NOT_FOUND},
    {"read_relative_link_outside", [](Dos& d, const R&) { return readAll(d, "A:\\MENU\\REL.TXT"); },
     -DOS_FILE_NOT_FOUND},
    {"read_in_folder_link_outside", [](Dos& d, const R&) { return readAll(d, "A:\\MENU\\ODIR\\SECRET.TXT"); },
     -DOS_PATH_NOT_FOUND},
    {"read_in_link_to_another_drive", [](Dos& d, const R&) { return readAll(d, "A:\\MENU\\CDRIVE\\C.TXT"); },
     -DOS_PATH_NOT_FOUND},
    {"read_in_link_above_the_root", [](Dos& d, const R&) { return readAll(d, "A:\\MENU\\ESCAPE\\OUT\\SECRET.TXT"); },
     -DOS_PATH_NOT_FOUND},
    {"read_looping_links", [](Dos& d, const R&) { return readAll(d, "A:\\MENU\\LOOP1"); }, -DOS_FILE_NOT_FOUND},
    {"read_pipe", [](Dos& d, const R&) { return readAll(d, "A:\\MENU\\PIPE.TXT"); }, -DOS_FILE_NOT_FOUND},
    {"read_host_path", [](Dos& d, const R& o) { return readAll(d, o + "/SECRET.TXT"); }, -DOS_PATH_NOT_FOUND},
    {"read_link_to_the_menu", [](Dos& d, const R&) { return readAll(d, "A:\\MENU\\ZKV.BIN"); }, 0},
    {"read_link_to_a_link_to_the_menu", [](Dos& d, const R&) { return readAll(d, "A:\\MENU\\CHAIN.TXT"); }, 0},
    {"read_absolute_link_inside", [](Dos& d, const R&) { return readAll(d, "A:\\MENU\\ABS.TXT"); }, 0},
    {"read_in_link_up_inside", [](Dos& d, const R&) { return readAll(d, "A:\\MENU\\UP\\MENU\\SUB\\F.TXT"); }, 0},
    {"device_info_of_pipe",
     [](Dos& d, const R&) {
       uint16_t i;
       return d.deviceInfo("A:\\MENU\\PIPE.TXT", i);
     },
     -DOS_FILE_NOT_FOUND},
    // Nothing is written, created, cut, deleted or stamped through a link.
    {"write_link_to_the_menu", [](Dos& d, const R&) { return writeOpen(d, "A:\\MENU\\ZKV.BIN"); }, -DOS_ACCESS_DENIED},
    {"write_link_outside", [](Dos& d, const R&) { return writeOpen(d, "A:\\MENU\\SECRET.TXT"); }, -DOS_FILE_NOT_FOUND},
    {"write_pipe", [](Dos& d, const R&) { return writeOpen(d, "A:\\MENU\\PIPE.TXT"); }, -DOS_FILE_NOT_FOUND},
    {"write_host_path", [](Dos& d, const R& o) { return writeOpen(d, o + "/SECRET.TXT"); }, -DOS_PATH_NOT_FOUND},
    {"create_link_outside", [](Dos& d, const R&) { return createWrite(d, "A:\\MENU\\CONFIG.&&&"); },
     -DOS_ACCESS_DENIED},
    {"create_dangling_link_outside", [](Dos& d, const R&) { return createWrite(d, "A:\\MENU\\AUTOEXEC.&&&"); },
     -DOS_ACCESS_DENIED},
    {"create_link_to_the_menu", [](Dos& d, const R&) { return createWrite(d, "A:\\MENU\\ZKV.BIN"); },
     -DOS_ACCESS_DENIED},
    {"create_link_to_a_link", [](Dos& d, const R&) { return createWrite(d, "A:\\MENU\\CHAIN.TXT"); },
     -DOS_ACCESS_DENIED},
    {"create_looping_link", [](Dos& d, const R&) { return createWrite(d, "A:\\MENU\\LOOP1"); }, -DOS_ACCESS_DENIED},
    {"create_pipe", [](Dos& d, const R&) { return createWrite(d, "A:\\MENU\\PIPE.TXT"); }, -DOS_ACCESS_DENIED},
    {"create_in_folder_link_outside", [](Dos& d, const R&) { return createWrite(d, "A:\\MENU\\ODIR\\NEW.TXT"); },
     -DOS_PATH_NOT_FOUND},
    {"create_host_path", [](Dos& d, const R& o) { return createWrite(d, o + "/NEW.TXT"); }, -DOS_PATH_NOT_FOUND},
    {"remove_link_to_the_menu", [](Dos& d, const R&) { return d.remove("A:\\MENU\\ZKV.BIN"); }, -DOS_ACCESS_DENIED},
    {"remove_link_outside", [](Dos& d, const R&) { return d.remove("A:\\MENU\\SECRET.TXT"); }, -DOS_FILE_NOT_FOUND},
    {"remove_pipe", [](Dos& d, const R&) { return d.remove("A:\\MENU\\PIPE.TXT"); }, -DOS_FILE_NOT_FOUND},
    {"remove_in_folder_link_outside", [](Dos& d, const R&) { return d.remove("A:\\MENU\\ODIR\\SECRET.TXT"); },
     -DOS_PATH_NOT_FOUND},
    {"remove_host_path", [](Dos& d, const R& o) { return d.remove(o + "/SECRET.TXT"); }, -DOS_PATH_NOT_FOUND},
    {"stamp_through_link_to_the_menu", [](Dos& d, const R&) { return stamp(d, "A:\\MENU\\ZKV.BIN"); },
     -DOS_ACCESS_DENIED},
    // Listings and directories stay inside too.
    {"list_folder_link_outside", [](Dos& d, const R&) { return list(d, "A:\\MENU\\ODIR\\*.*"); }, -DOS_PATH_NOT_FOUND},
    {"list_link_above_the_root", [](Dos& d, const R&) { return list(d, "A:\\MENU\\ESCAPE\\*.*"); },
     -DOS_PATH_NOT_FOUND},
    {"list_host_path", [](Dos& d, const R& o) { return list(d, o + "/*.*"); }, -DOS_PATH_NOT_FOUND},
    {"list_the_menu_folder", [](Dos& d, const R&) { return list(d, "A:\\MENU\\*.*"); }, 0},
    {"change_into_folder_link_outside", [](Dos& d, const R&) { return d.changeDirectory("A:\\MENU\\ODIR"); },
     -DOS_PATH_NOT_FOUND},
    {"change_into_host_path", [](Dos& d, const R& o) { return d.changeDirectory(o); }, -DOS_PATH_NOT_FOUND},
};

class Confinement : public testing::TestWithParam<std::tuple<Service, bool>> {};

TEST_P(Confinement, NothingOutsideIsReadOrChangedAndTheMenuStaysWhole) {
  const auto& [service, useOpenat2] = GetParam();
  // Each case gets a drive of its own, so damage done by one service cannot fail or hide another.
  HostileDrive drive(useOpenat2);
  {
    // The inner block limits the deadline to the service call; describing the trees afterwards is
    // outside it.
    zztest::Deadline deadline(10, service.name);
    EXPECT_EQ(service.call(drive.m.dos(), drive.out.string()), service.want);
  }
  // The right error code is not enough: a service could refuse and still have changed something,
  // so the trees are compared whatever it answered.
  EXPECT_EQ(drive.state(), drive.before);
  EXPECT_EQ(drive.m.readFile('A', "MENU/ZKV.MEN"), MENU_TEXT);
}

// Runs each service with both ways of resolving paths; read_pipe, for example, becomes
// read_pipe_walk and read_pipe_openat2.
INSTANTIATE_TEST_SUITE_P(Services, Confinement, testing::Combine(testing::ValuesIn(SERVICES), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Service, bool>>& i) {
                           return std::string(std::get<0>(i.param).name) +
                                  (std::get<1>(i.param) ? "_openat2" : "_walk");
                         });

class ConfinedDrive : public testing::TestWithParam<bool> {};

// The exact list also proves what is hidden: links that lead outside, the loop and the pipe do not
// appear. UP, a link to a folder inside, is listed without the read-only mark that links to files
// carry.
TEST_P(ConfinedDrive, ListsOnlyWhatStaysInsideAndIsAFileOrAFolder) {
  HostileDrive drive(GetParam());
  std::vector<std::string> names;
  FindData f;
  // Any error ends the loop, not just the end of the listing; a listing broken off early shows as
  // missing names in the comparison.
  for (int r = drive.m.dos().findFirst("A:\\MENU\\*.*", 0x3F, f); r == 0; r = drive.m.dos().findNext(f)) {
    names.push_back(f.name + ((f.attribute & ATTR_READ_ONLY) ? " R" : ""));
  }
  // A link is read-only to DOS.
  EXPECT_EQ(names,
            (std::vector<std::string>{".", "..", "ABS.TXT R", "CHAIN.TXT R", "SUB", "UP", "ZKV.BIN R", "ZKV.MEN"}));
}

TEST_P(ConfinedDrive, ASameFileIsOneDeviceAndInodeWhateverTheSpelling) {
  HostileDrive drive(GetParam());
  Dos& dos = drive.m.dos();
  // A hard link has no target to resolve, so HARD.TXT equals the menu file only if device and
  // inode are compared; comparing resolved paths would tell them apart.
  fs::create_hard_link(drive.m.hostPath('A', "MENU/ZKV.MEN"), drive.m.hostPath('A', "HARD.TXT"));
  EXPECT_TRUE(dos.sameFile("A:\\MENU\\ZKV.BIN", "A:\\MENU\\ZKV.MEN"));
  // Goes through two links on one side; on the other, the lower-case name has a four-letter
  // extension that must be cut to three to match ZKV.MEN.
  EXPECT_TRUE(dos.sameFile("A:\\MENU\\CHAIN.TXT", "a:\\menu\\zkv.menu"));
  EXPECT_TRUE(dos.sameFile("A:\\HARD.TXT", "A:\\MENU\\UP\\MENU\\ZKV.MEN"));
  EXPECT_FALSE(dos.sameFile("A:\\MENU\\ABS.TXT", "A:\\MENU\\ZKV.MEN"));
  EXPECT_FALSE(dos.sameFile("A:\\MENU\\CONFIG.&&&", "A:\\MENU\\CONFIG.&&&"));  // no file DOS can see
  // A name that opens to nothing is not even the same file as itself, so false does not prove that
  // two different files exist.
  EXPECT_FALSE(dos.sameFile("A:\\MENU\\NONE.TXT", "A:\\MENU\\NONE.TXT"));
}

INSTANTIATE_TEST_SUITE_P(Kernels, ConfinedDrive, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "openat2" : "walk"; });

// A name checked as a plain file or folder that turns into a link just
// before the host opens it: the kernel's own refusal is what keeps the
// outside whole, not the earlier look at the name.
struct Swap {
  const char* name;
  const char* call;  // the host access at which the swap happens
  // The last part of this path must also exist in OUT, because the link is pointed at that name
  // there.
  const char* rel;   // of A:, swapped for a link to the same name outside
  std::function<int(Dos&)> op;
  int want;
};

void PrintTo(const Swap& s, std::ostream* os) { *os << s.name; }

// All of these want DOS_ACCESS_DENIED, unlike links present from the start: reading in ODIR gives
// DOS_PATH_NOT_FOUND, but reading in DIR, swapped after the check, is refused at the open itself.
const Swap SWAPS[] = {
    {"file_created", "createFile", "MENU/CONFIG.&&&", [](Dos& d) { return createWrite(d, "A:\\MENU\\CONFIG.&&&"); },
     -DOS_ACCESS_DENIED},
    {"file_opened_for_writing", "openFile", "MENU/CONFIG.&&&",
     [](Dos& d) { return writeOpen(d, "A:\\MENU\\CONFIG.&&&"); }, -DOS_ACCESS_DENIED},
    {"folder_read_in", "openFile", "MENU/DIR", [](Dos& d) { return readAll(d, "A:\\MENU\\DIR\\INNER.TXT"); },
     -DOS_ACCESS_DENIED},
    {"folder_created_in", "createFile", "MENU/DIR", [](Dos& d) { return createWrite(d, "A:\\MENU\\DIR\\INNER.TXT"); },
     -DOS_ACCESS_DENIED},
};

class SwappedForALink : public testing::TestWithParam<std::tuple<Swap, bool>> {};

TEST_P(SwappedForALink, IsRefusedByTheKernel) {
  const auto& [swap, useOpenat2] = GetParam();
  HostileDrive drive(useOpenat2);
  zztest::TestMachine& m = drive.m;
  m.writeFile('A', "MENU/DIR/INNER.TXT", "inside");
  // The fixture made this name a link to the outside file. It has to go first, so that the next
  // line makes a plain file inside instead of writing through the link.
  fs::remove(m.hostPath('A', "MENU/CONFIG.&&&"));
  m.writeFile('A', "MENU/CONFIG.&&&", "inside");
  const std::string swapped = m.hostPath('A', swap.rel);
  const fs::path target = drive.out / fs::path(swap.rel).filename();
  // The drive's own before does not fit here, since the set-up and the swap change MENU on
  // purpose; only OUT is compared.
  std::string outsideBefore = zztest::describeTree(drive.out.string());
  bool done = false;
  m.testHost().beforeAccess = [&](std::string_view call, const std::string&) {
    // Swaps once, at the first access of the wanted kind; later accesses find the link already in
    // place.
    if (call != swap.call || done) return;
    done = true;
    // Handles both the file and the folder with its content; the name must be free before the link
    // can be made.
    fs::remove_all(swapped);
    fs::create_symlink(target, swapped);
  };
  EXPECT_EQ(swap.op(m.dos()), swap.want);
  // The hook refers to local variables that are destroyed before the drive is, so it is taken out
  // before they go.
  m.testHost().beforeAccess = nullptr;
  // Without this the test could pass with no swap at all, for example if the operation failed
  // before it reached the named host access.
  EXPECT_TRUE(done);
  EXPECT_EQ(zztest::describeTree(drive.out.string()), outsideBefore);
}

INSTANTIATE_TEST_SUITE_P(Moments, SwappedForALink, testing::Combine(testing::ValuesIn(SWAPS), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Swap, bool>>& i) {
                           return std::string(std::get<0>(i.param).name) +
                                  (std::get<1>(i.param) ? "_openat2" : "_walk");
                         });

}  // namespace
