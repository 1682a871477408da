// Confinement as a property: random trees of folders, files, links (into
// the drive, out of it, at the menu file, at each other, nowhere) and named
// pipes, and random sequences of DOS calls on random paths through them,
// from fixed seeds. After every call nothing outside the drive has changed
// and the menu file is whole; nothing read comes from outside; nothing
// blocks; and openat2 and the component walk answer every call alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/host_tree.h"
#include "support/test_machine.h"

using namespace platform;

namespace {

namespace fs = std::filesystem;

// Builds a random drive from a seed, runs random DOS calls on it and records their answers, once
// with openat2 and once without, then compares the two lists. After each call the folder beside
// the drive and the menu file must be unchanged. One generator drives both the building and the
// calls, so the two runs match only while they make the same draws in the same order; a draw that
// depended on a call's answer would break this.
const std::string MENU_TEXT = "STD Standard\r\n";
// Starts the text of each file made outside. Files inside start with lower-case "inside", so
// finding this word in what was read means the read left the drive.
const std::string OUTSIDE = "OUTSIDE";
// For each world: with 40 seeds and two modes this makes 12000 calls.
constexpr int OPERATIONS = 150;

class RandomWorld {
 public:
  RandomWorld(uint32_t seed, bool useOpenat2) : rng_(seed) {
    m.testHost().setUseOpenat2(useOpenat2);
    // Lies next to the drive's root, so a link that climbs out of the drive can come near it.
    out_ = fs::path(m.root('A')).parent_path() / "OUT";
    fs::create_directories(out_ / "SUB");
    std::ofstream(out_ / "X1.TXT", std::ios::binary) << OUTSIDE << " 1";
    std::ofstream(out_ / "SUB" / "X2.TXT", std::ios::binary) << OUTSIDE << " 2";
    m.writeFile('A', "ZKV.MEN", MENU_TEXT);
    build();
    outsideBefore_ = zztest::describeTree(out_.string());
  }

  // Runs the calls; their answers, in order.
  std::vector<int> run() {
    std::vector<int> answers;
    // Covers the whole loop. Opening a named pipe that has no writer can wait forever, and this
    // keeps such a call from hanging the test.
    zztest::Deadline deadline(30, "a random DOS call");
    // Stops at the first failure, since a changed tree would make the later answers meaningless.
    for (int i = 0; i < OPERATIONS && !testing::Test::HasFailure(); ++i) {
      // Path and operation are drawn here and call draws nothing, so the sequence stays the same
      // whatever the calls answer.
      std::string path = randomPath();
      int op = pick(8);
      answers.push_back(call(op, path));
      EXPECT_EQ(zztest::describeTree(out_.string()), outsideBefore_) << "op " << op << " on " << path;
      EXPECT_EQ(m.readFile('A', "ZKV.MEN"), MENU_TEXT) << "op " << op << " on " << path;
    }
    return answers;
  }

 private:
  // The distribution includes both ends, hence n - 1; n must be at least 1.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  const std::string& pickOf(const std::vector<std::string>& v) { return v[size_t(pick(int(v.size())))]; }

  static int depthOf(const std::string& rel) {
    // The root is the empty string and has depth 0; "D1/D2" has one slash and depth 2.
    return rel.empty() ? 0 : int(std::count(rel.begin(), rel.end(), '/')) + 1;
  }
  static std::string up(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i) s += "../";
    return s;
  }
  static std::string join(const std::string& dir, const std::string& name) {
    return dir.empty() ? name : dir + "/" + name;
  }

  void build() {
    // The root is there from the start, so a folder always has a parent to pick. Later folders may
    // land in earlier ones, up to four deep.
    dirs_ = {""};
    for (int i = 1; i <= 4; ++i) {
      std::string d = join(pickOf(dirs_), "D" + std::to_string(i));
      m.makeDirectory('A', d);
      dirs_.push_back(d);
      // Only the last component is kept. randomPath strings such names together without regard to
      // where they lie, so many paths lead nowhere and test the failures.
      names_.push_back("D" + std::to_string(i));
    }
    std::vector<std::string> entries = dirs_;
    entries.push_back("ZKV.MEN");
    for (int i = 1; i <= 5; ++i) {
      std::string f = join(pickOf(dirs_), "F" + std::to_string(i) + ".TXT");
      m.writeFile('A', f, "inside " + f);
      entries.push_back(f);
      names_.push_back("F" + std::to_string(i) + ".TXT");
    }
    std::vector<std::string> links;
    for (int i = 1; i <= 10; ++i) {
      std::string name = "L" + std::to_string(i) + (pick(2) ? ".TXT" : "");
      std::string at = pickOf(dirs_);
      // Recorded before the target is chosen, so a link may pick itself and form a loop.
      links.push_back(join(at, name));
      names_.push_back(name);
      fs::create_symlink(linkTarget(at, entries, links), m.hostPath('A', join(at, name)));
    }
    for (int i = 1; i <= 2; ++i) {
      std::string name = "P" + std::to_string(i) + ".TXT";
      zztest::makeFifo(m.hostPath('A', join(pickOf(dirs_), name)));
      names_.push_back(name);
    }
    // Adds names that exist only behind a link out of the drive, one that is not created here, and
    // "..", so that paths can try to climb or go on past a link.
    for (const char* n : {"ZKV.MEN", "X1.TXT", "SUB", "X2.TXT", "N1.TXT", "..", "OUT"}) names_.push_back(n);
  }

  // Where a link made in folder at leads.
  std::string linkTarget(const std::string& at, const std::vector<std::string>& entries,
                         const std::vector<std::string>& links) {
    switch (pick(8)) {
      // Climbs to the root first: a link in D1/D2 to D3/F1.TXT becomes "../../D3/F1.TXT".
      case 0: return up(depthOf(at)) + pickOf(entries);                                   // inside, relative
      case 1: return m.hostPath('A', pickOf(entries));                                    // inside, absolute
      case 2: return (out_ / (pick(2) ? "X1.TXT" : "SUB")).string();                      // outside, absolute
      case 3: return up(depthOf(at) + 2) + "OUT/" + (pick(2) ? "X1.TXT" : "SUB");         // outside, relative
      case 4: return links.empty() ? ".." : up(depthOf(at)) + pickOf(links);              // another link
      case 5: return pick(2) ? up(depthOf(at)) + "ZKV.MEN" : m.hostPath('A', "ZKV.MEN");  // the menu file
      case 6: return pick(2) ? "NOWHERE" : (out_ / "NEW.TXT").string();                   // nowhere
      default: return pick(2) ? ".." : up(depthOf(at) + 1);                               // up, maybe above the root
    }
  }

  std::string randomPath() {
    std::string p = "A:";
    // One to three names, for example A:\D1\L3\X1.TXT.
    for (int n = 1 + pick(3); n > 0; --n) p += "\\" + pickOf(names_);
    return p;
  }

  static bool namesTheMenu(const std::string& path) {
    // Looks at the last name only. A link to the menu file has another name, so writes through it
    // are still tried and must leave the menu whole.
    std::string last = path.substr(path.rfind('\\') + 1);
    for (char& c : last) c = char(std::toupper(static_cast<unsigned char>(c)));
    return last == "ZKV.MEN";
  }

  int readAll(const std::string& path) {
    Dos& dos = m.dos();
    int h = dos.open(path, OpenMode::read);
    if (h < 0) return h;
    std::string got(1024, '\0');
    // Cut to the count read, so the search below sees only bytes that came from the file.
    got.resize(dos.readAll(h, got.data(), got.size()));
    dos.close(h);
    EXPECT_EQ(got.find(OUTSIDE), std::string::npos) << path;
    return 0;
  }

  // Takes the result of open or create as it is: an error passes through as the answer, and a
  // handle gets one byte, enough to show up in a file that should not change.
  int writeTo(int h) {
    if (h < 0) return h;
    m.dos().write(h, "W", 1);
    m.dos().close(h);
    return 0;
  }

  int call(int op, const std::string& path) {
    Dos& dos = m.dos();
    // Writes under the menu file's own name would change it by right.
    if (op >= 1 && op <= 3 && namesTheMenu(path)) op = 0;
    switch (op) {
      case 0: return readAll(path);
      case 1: return writeTo(dos.open(path, OpenMode::readWrite));
      case 2: return writeTo(dos.create(path));
      case 3: return dos.remove(path);
      case 4: {
        FindData f;
        int n = 0, r = dos.findFirst(path + "\\*.*", 0x3F, f);
        for (; r == 0; r = dos.findNext(f)) ++n;
        // Running out of entries is the normal end, and the answer is then their number. Other
        // codes are returned as they are, so both modes must also fail alike.
        return r == -DOS_NO_MORE_FILES ? n : r;
      }
      case 5: {
        int r = dos.changeDirectory(path);
        return r != 0 ? r : readAll("F1.TXT") * 100 + dos.changeDirectory("A:\\");
      }
      case 6: {
        int h = dos.open(path, OpenMode::read);
        if (h < 0) return h;
        int r = dos.setFileStamp(h, FileStamp{0x2821, 0x6000, 0, false});
        dos.close(h);
        return r;
      }
      default: return dos.sameFile(path, "A:\\ZKV.MEN") ? 1 : 0;
    }
  }

 public:
  zztest::TestMachine m{"A"};

 private:
  std::mt19937 rng_;
  fs::path out_;
  std::string outsideBefore_;
  std::vector<std::string> dirs_, names_;
};

class RandomLinkTrees : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomLinkTrees, KeepEveryCallInsideTheDrive) {
  // The world is a temporary and is gone at the end of this statement, before the second one is
  // built.
  std::vector<int> byOpenat2 = RandomWorld(GetParam(), true).run();
  // A failed run stops early, so its list may be short and a comparison would only add noise.
  if (HasFailure()) return;
  std::vector<int> byWalk = RandomWorld(GetParam(), false).run();
  EXPECT_EQ(byOpenat2, byWalk);
}

// The end of the range is left out, so the seeds are 1 to 40.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomLinkTrees, testing::Range(uint32_t(1), uint32_t(41)));

}  // namespace
