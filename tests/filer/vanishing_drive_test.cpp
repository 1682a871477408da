// A drive whose folder disappears while the filer lists it, or before the
// user's next move: the filer shows what it could read or goes back to the
// previous listing, ends as cancelled when nothing is left, never hangs,
// and lists the drive normally once it is back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "filer/filer_fixture.h"
#include "filer/filer_rig.h"
#include "keyboard/key_codes.h"

using platform::HostKey;
using Names = std::vector<std::string>;

namespace {

// How C:'s folder goes away: deleted with everything in it, or moved away
// whole, as a disk that is taken out.
enum class Loss { removed, unmounted };

const char* lossName(Loss loss) { return loss == Loss::removed ? "Removed" : "Unmounted"; }

const Names zkvAll{"..", "ABCDEFGHXYZ", "EMPTY", "SUB", "NEW.TXT", "OLD.MEN", "ZKV.MEN"};
const Names zkvDirectories{"..", "ABCDEFGHXYZ", "EMPTY", "SUB"};
const Names aRoot{"DOC", "X.MEN"};
const char* const SUB_LINE = "SUB             < DIR >  98-08-08 08:08.08  -----D";

// A: (the current drive, at its root) holds \DOC\ and X.MEN.
class VanishingDrive {
 protected:
  VanishingDrive() {
    m().writeFile('A', "X.MEN", "x");
    m().makeDirectory('A', "DOC");
    f.rebuildTables();
    // The failed DOS calls are counted. A filer that retried a missing
    // drive without end would never poll the keyboard, so the script could
    // not notice; this stops it.
    m().dos().setCriticalErrorHandler([this] {
      if (++criticalErrors < RETRY_LIMIT) return;
      ADD_FAILURE() << "a drive that is not ready is tried again and again";
      throw zztest::ScriptedKeyboard::RanDry{};
    });
  }
  zztest::TestMachine& m() { return f.machine(); }
  bool titleIs(std::string_view shown) const {
    return f.title().find(" << " + std::string(shown) + " >>") != std::string::npos;
  }

  void takeAway(Loss loss) {
    if (loss == Loss::removed) std::filesystem::remove_all(m().root('C'));
    else m().setDriveReady('C', false);
    ASSERT_FALSE(std::filesystem::exists(m().root('C')));
  }
  void bringBack(Loss loss) {
    if (loss == Loss::removed) {
      std::filesystem::create_directory(m().root('C'));
      filertest::makeZkvDrive(m());
    } else {
      m().setDriveReady('C', true);
    }
  }
  // Takes C: away just before the nth host access of that kind to
  // C:\rel (rel empty for the root).
  void takeAwayAt(std::string_view call, const std::string& rel, int nth, Loss loss) {
    m().testHost().beforeAccess = [this, call, target = m().hostPath('C', rel), nth, loss, seen = 0](
                                      std::string_view c, const std::string& hostPath) mutable {
      if (c == call && hostPath == target && ++seen == nth) {
        takeAway(loss);
        vanished = true;
      }
    };
  }
  // The normal listing of C:\ZKV\ with its full lines.
  void expectZkvListed() {
    EXPECT_TRUE(titleIs("C:\\ZKV\\*.*")) << f.title();
    EXPECT_EQ(f.names(), zkvAll);
    EXPECT_EQ(f.lineOf("ZKV.MEN"), "ZKV     .MEN       300   95-03-15 13:05.42  ----A-");
    EXPECT_EQ(f.lineOf("SUB"), SUB_LINE);
  }

  static constexpr int RETRY_LIMIT = 1000;
  filertest::FilerRig f{"pc98"};
  bool vanished = false;
  int criticalErrors = 0;
};

// --- gone while the filer reads C:\ZKV\ ------------------------------------

// The host accesses of the first listing, in order: the root and ZKV are
// read while walking to ZKV, then ZKV is opened for the directory search
// and opened again for the file search.
struct Moment {
  const char* name;
  const char* call;
  const char* rel;
  int nth;
  Loss loss;
  const char* title;  // what is shown
  Names names;
};

void PrintTo(const Moment& moment, std::ostream* os) { *os << moment.name << lossName(moment.loss); }

class VanishingWhileListing : public VanishingDrive, public ::testing::TestWithParam<Moment> {};

// A folder deleted is gone at once; one moved away is still read by the
// DOS call under way (it holds the drive's root open), and the next call
// finds the drive not ready.
const Moment MOMENTS[] = {
    // Nothing read: back to the current directory of the current drive.
    {"WalkingTheRoot", "listDirectory", "", 1, Loss::removed, "A:\\*.*", aRoot},
    {"ReadingTheDirectory", "listDirectory", "ZKV", 1, Loss::removed, "A:\\*.*", aRoot},
    {"DirectorySearch", "openDirectory", "ZKV", 1, Loss::removed, "A:\\*.*", aRoot},
    // Between the two searches: the directories found are shown, no file.
    {"WalkingTheRoot", "listDirectory", "", 1, Loss::unmounted, "C:\\ZKV\\*.*", zkvDirectories},
    {"ReadingTheDirectory", "listDirectory", "ZKV", 1, Loss::unmounted, "C:\\ZKV\\*.*", zkvDirectories},
    {"DirectorySearch", "openDirectory", "ZKV", 1, Loss::unmounted, "C:\\ZKV\\*.*", zkvDirectories},
    {"FileSearch", "openDirectory", "ZKV", 2, Loss::removed, "C:\\ZKV\\*.*", zkvDirectories},
    // During the file search: that search still ends.
    {"FileSearch", "openDirectory", "ZKV", 2, Loss::unmounted, "C:\\ZKV\\*.*", zkvAll},
};

INSTANTIATE_TEST_SUITE_P(Moments, VanishingWhileListing, ::testing::ValuesIn(MOMENTS),
                         [](const ::testing::TestParamInfo<Moment>& info) {
                           return std::string(info.param.name) + lossName(info.param.loss);
                         });

TEST_P(VanishingWhileListing, ShowsWhatWasReadAndListsTheDriveAgainOnceItIsBack) {
  const Moment& c = GetParam();
  takeAwayAt(c.call, c.rel, c.nth, c.loss);
  f.then([&] {
     ASSERT_TRUE(vanished);
     EXPECT_TRUE(titleIs(c.title)) << f.title();
     EXPECT_EQ(f.names(), c.names);
     EXPECT_EQ(f.cursor(), c.names[0]);
     if (c.names == zkvDirectories) {
       EXPECT_EQ(f.lineOf("SUB"), SUB_LINE);  // whole lines, nothing half read
     }
     EXPECT_GT(criticalErrors, 0);  // drive not ready, failed quietly
     bringBack(c.loss);
   })
      .type("3")  // C:'s current directory, never changed: the root
      .then([&] {
        EXPECT_TRUE(titleIs("C:\\*.*")) << f.title();
        EXPECT_EQ(f.names(), Names{"ZKV"});
      })
      .key(HostKey::enter)
      .then([&] { expectZkvListed(); })
      .key(HostKey::escape);
  EXPECT_EQ(f.run("C:\\ZKV\\*.*"), -1);
}

// --- gone before the user's next move --------------------------------------

struct Move {
  const char* name;
  const char* start;
  std::function<void(filertest::FilerRig&)> keys;
  // With C: gone: the listing the filer falls back to, or none: it ends.
  const char* fallsBackTo;
  Names fallbackNames;
  // Once C: is back: where the move leads (no names: a file, chosen).
  const char* arrives;
  Names arrived;
  const char* cursor;
};
void PrintTo(const Move& move, std::ostream* os) { *os << move.name; }

const Names zkvNewest{"..", "SUB", "EMPTY", "ABCDEFGHXYZ", "NEW.TXT", "ZKV.MEN", "OLD.MEN"};

const Move MOVES[] = {
    // The listing the move came from is gone too: nothing to go back to.
    {"IntoASubdirectory",
     "C:\\ZKV\\*.*",
     [](filertest::FilerRig& f) { f.down(3).key(HostKey::enter); },
     nullptr,
     {},
     "C:\\ZKV\\SUB\\*.*",
     {"..", "A.MEN"},
     ".."},
    {"ToTheParent",
     "C:\\ZKV\\*.*",
     [](filertest::FilerRig& f) { f.key(HostKey::enter); },
     nullptr,
     {},
     "C:\\*.*",
     {"ZKV"},
     "ZKV"},
    // A file that is no longer found is not reported chosen.
    {"OnAFile",
     "C:\\ZKV\\*.*",
     [](filertest::FilerRig& f) { f.down(6).key(HostKey::enter); },
     nullptr,
     {},
     "C:\\ZKV\\ZKV.MEN",
     {},
     ""},
    {"ToTheDrive", "A:\\*.*", [](filertest::FilerRig& f) { f.type("3"); }, "A:\\*.*", aRoot, "C:\\*.*", {"ZKV"}, "ZKV"},
    {"FromTheDriveMenu",
     "A:\\*.*",
     [](filertest::FilerRig& f) { f.type("L").type("C"); },
     "A:\\*.*",
     aRoot,
     "C:\\*.*",
     {"ZKV"},
     "ZKV"},
    // A new order needs no disk: the entries read before are re-sorted.
    {"ToAnotherOrder", "C:\\ZKV\\*.*", [](filertest::FilerRig& f) { f.down(3).type("SN"); }, "C:\\ZKV\\*.*", zkvNewest,
     "C:\\ZKV\\*.*", zkvNewest, "SUB"},
};

class VanishingBeforeAMove : public VanishingDrive, public ::testing::TestWithParam<std::tuple<Move, Loss>> {};

INSTANTIATE_TEST_SUITE_P(Moves, VanishingBeforeAMove,
                         ::testing::Combine(::testing::ValuesIn(MOVES),
                                            ::testing::Values(Loss::removed, Loss::unmounted)),
                         [](const ::testing::TestParamInfo<std::tuple<Move, Loss>>& info) {
                           return std::string(std::get<0>(info.param).name) + lossName(std::get<1>(info.param));
                         });

TEST_P(VanishingBeforeAMove, FallsBackOrEndsAndMovesNormallyOnceTheDriveIsBack) {
  const auto& [move, loss] = GetParam();
  f.then([&] { takeAway(loss); });
  move.keys(f);
  if (move.fallsBackTo) {
    f.then([&] {
       EXPECT_TRUE(titleIs(move.fallsBackTo)) << f.title();
       EXPECT_EQ(f.names(), move.fallbackNames);
     }).key(HostKey::escape);
  }
  // Whichever way, the filer ends as cancelled and takes its window away.
  EXPECT_EQ(f.run(move.start), -1);
  EXPECT_GT(criticalErrors, 0);
  EXPECT_FALSE(f.screen().contains(u8" << ")) << f.screen().dump();
  if (HasFailure()) return;  // keys left over would run below

  bringBack(loss);
  move.keys(f);
  if (move.arrived.empty()) {
    EXPECT_EQ(f.run(move.start), 1);
    EXPECT_EQ(f.path, move.arrives);
    return;
  }
  f.then([&] {
     EXPECT_TRUE(titleIs(move.arrives)) << f.title();
     EXPECT_EQ(f.names(), move.arrived);
     EXPECT_EQ(f.cursor(), move.cursor);
   }).key(HostKey::escape);
  EXPECT_EQ(f.run(move.start), -1);
}

}  // namespace
