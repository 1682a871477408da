// The filer window on every machine profile: the listing, the way through
// directories and drives, the sort and drive menus, the keys that end it,
// the help page.
#include "filer/filer_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "filer/filer_rig.h"
#include "keyboard/key_codes.h"

using platform::HostKey;
using Names = std::vector<std::string>;

namespace {

// Runs the filer through FilerRig, with scripted keys and a check of the screen between them. A
// test queues its steps first and run() plays them, so plain statements placed before run() act
// before any queued step, wherever they stand among them. Checks capture by reference and see the
// open windows, which are gone once run() returns. After that the result tells the ending: 0 for a
// start that names an existing file, 1 for a file chosen in the list, -1 for a cancelled filer;
// f.path holds the file. u() turns char8_t literals into the std::string that screen texts are
// compared with.
std::string u(std::u8string_view s) { return zztest::utf8(s); }

// A: holds \DOC\ with X.MEN, Y.TXT and SUB2\; D: is an empty drive.
class FilerWindowTest : public ::testing::TestWithParam<const char*> {
 protected:
  // FilerRig has already built the DOS tables by the time this body runs, so they are built again,
  // and the drive survey reset, once D: has been added.
  FilerWindowTest() : f(GetParam()) {
    m().writeFile('A', "DOC/X.MEN", "x");
    m().writeFile('A', "DOC/Y.TXT", "y");
    m().makeDirectory('A', "DOC/SUB2");
    m().addDrive('D');
    f.rebuildTables();
  }
  zztest::TestMachine& m() { return f.machine(); }
  // Drives count from 1 here, so 3 is C:, while setCurrentDrive() counts from 0 and takes 2 for
  // C:. The answer has neither drive nor leading backslash, as in "ZKV\SUB". A "?" that is left
  // shows that the call filled in nothing.
  std::string currentDirectory(int drive) {
    std::string dir = "?";
    m().dos().currentDirectory(drive, dir);
    return dir;
  }
  // Readiness is set last, so that B: has FD as its current directory even when the test wants it
  // without a disk. A failed ASSERT leaves this helper but not the test that called it.
  void mapFloppyB(bool ready) {
    m().addDrive('B');
    m().mapping('B').kind = platform::DriveKind::fd2hd;
    m().writeFile('B', "FD/F.MEN", "f");
    f.rebuildTables();
    ASSERT_EQ(m().dos().changeDirectory("B:\\FD"), 0);
    m().setDriveReady('B', ready);
  }
  // The marks on both sides make this a match of the whole path: "C:\ZKV\*.*" is not found in the
  // title of "C:\ZKV\SUB\*.*".
  bool titleIs(std::string_view shown) {
    return f.title().find(" << " + std::string(shown) + " >>") != std::string::npos;
  }

  filertest::FilerRig f;
  // Both lists are in name order. ABCDEFGH.XYZ has no point here because a directory's line shows
  // the eight name columns and then XYZ, whereas a file's extension column includes its point.
  const Names zkvAll{"..", "ABCDEFGHXYZ", "EMPTY", "SUB", "NEW.TXT", "OLD.MEN", "ZKV.MEN"};
  const Names zkvMen{"..", "ABCDEFGHXYZ", "EMPTY", "SUB", "OLD.MEN", "ZKV.MEN"};
};

INSTANTIATE_TEST_SUITE_P(Profiles, FilerWindowTest, ::testing::ValuesIn(zztest::ALL_PROFILES));

// The path comes back in capitals although the start was given in small letters.
TEST_P(FilerWindowTest, AnExistingFileIsReturnedAtOnceWithoutAWindow) {
  EXPECT_EQ(f.run("c:\\zkv\\zkv.men"), 0);
  EXPECT_EQ(f.path, "C:\\ZKV\\ZKV.MEN");
  EXPECT_EQ(f.rig.keys.bios().idleCalls(), 0u);  // no window polled the keyboard
}

// The missing name NEW.MEN is not kept as a pattern: the title shows *.* and all files are listed.
TEST_P(FilerWindowTest, AMissingFileListsItsDirectory) {
  f.then([&] {
     EXPECT_TRUE(titleIs("C:\\ZKV\\*.*")) << f.title();
     EXPECT_EQ(f.names(), zkvAll);
     EXPECT_EQ(f.cursor(), "..");
     EXPECT_EQ(f.lineOf(".."), u(u8"親 ﾃﾞｨﾚｸﾄﾘ      < DIR >  93-01-01 00:00.00  -----D"));
     EXPECT_EQ(f.lineOf("ABCDEFGHXYZ"), "ABCDEFGHXYZ     < DIR >  96-02-03 04:05.06  -----D");
     EXPECT_EQ(f.lineOf("ZKV.MEN"), "ZKV     .MEN       300   95-03-15 13:05.42  ----A-");
     EXPECT_EQ(f.lineOf("NEW.TXT"), "NEW     .TXT        10   01-07-04 12:34.56  ----A-");
     EXPECT_EQ(f.attributeOf("SUB"), f.attr(ui::COLOUR_CYAN));
     EXPECT_EQ(f.attributeOf("OLD.MEN"), f.attr(ui::COLOUR_WHITE));
     // The window in the caller's colour, shrunk to its lines.
     EXPECT_EQ(f.screen().attribute(filertest::FILER_X, filertest::FILER_Y + 1), f.attr(ui::COLOUR_GREEN));
     // The caller allows 25 lines, but the window takes nine: the title line, seven entries and
     // the bottom line, which is therefore at FILER_Y + 8.
     const int right = filertest::FILER_X + filer::FILER_WIDTH - 1, bottom = filertest::FILER_Y + 8;
     EXPECT_NE(f.screen().textAt(filertest::FILER_X, bottom, 1), " ");
     EXPECT_EQ(f.screen().textAt(filertest::FILER_X, bottom + 1, 1), " ");
     EXPECT_NE(f.screen().textAt(right, filertest::FILER_Y + 1, 1), " ");
     EXPECT_EQ(f.screen().textAt(right + 1, filertest::FILER_Y + 1, 1), " ");
   }).key(HostKey::escape);
  EXPECT_EQ(f.run("C:\\ZKV\\NEW.MEN"), -1);
}

// "a:*.men" names a drive and a pattern only; the directory comes from DOS, which is why DOC is
// made current on A: first.
TEST_P(FilerWindowTest, APatternWithoutDirectoryStartsInTheDrivesCurrentDirectory) {
  ASSERT_EQ(m().dos().changeDirectory("A:\\DOC"), 0);
  f.then([&] {
     EXPECT_TRUE(titleIs("A:\\DOC\\*.MEN")) << f.title();
     EXPECT_EQ(f.names(), (Names{"..", "SUB2", "X.MEN"}));
   }).key(HostKey::escape);
  EXPECT_EQ(f.run("a:*.men"), -1);
}

TEST_P(FilerWindowTest, ReturnGoesIntoDirectoriesAndBackToTheOneLeft) {
  f.then([&] { EXPECT_EQ(f.names(), zkvMen); })
      .down(3)
      .then([&] { EXPECT_EQ(f.cursor(), "SUB"); })
      .key(HostKey::enter)
      .then([&] {
        EXPECT_TRUE(titleIs("C:\\ZKV\\SUB\\*.MEN")) << f.title();  // the pattern goes along
        EXPECT_EQ(f.names(), (Names{"..", "A.MEN"}));
        EXPECT_EQ(f.cursor(), "..");
        // Going into a directory also makes it the current one in DOS, and going back up resets
        // it.
        EXPECT_EQ(currentDirectory(3), "ZKV\\SUB");
      })
      .key(HostKey::enter)
      .then([&] {
        EXPECT_TRUE(titleIs("C:\\ZKV\\*.MEN")) << f.title();
        EXPECT_EQ(f.cursor(), "SUB");  // back on the directory just left
        EXPECT_EQ(currentDirectory(3), "ZKV");
      })
      .down(2)
      .key(HostKey::enter);
  EXPECT_EQ(f.run("C:\\ZKV\\*.MEN"), 1);
  EXPECT_EQ(f.path, "C:\\ZKV\\ZKV.MEN");
}

TEST_P(FilerWindowTest, GoingUpFindsTheDirectoryLeftBeyondTheVisibleLines) {
  // 表 ends in the byte 5Ch, a backslash to a byte-wise search.
  m().makeDirectory('C', zztest::utf8(u8"ZKV/表"));
  for (int i = 1; i <= 25; ++i) m().makeDirectory('C', "ZKV/D" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  f.then([&] { EXPECT_LT(f.names().size(), 26u); })  // the window ends on the last window row
      .key(HostKey::home, platform::HOST_SHIFT)
      .key(HostKey::down, platform::HOST_SHIFT)
      .key(HostKey::down, platform::HOST_SHIFT)  // pages to the last lines
      .then([&] { EXPECT_EQ(f.cursor(), u(u8"表")); })
      .key(HostKey::enter)
      .then([&] { EXPECT_TRUE(titleIs(u(u8"C:\\ZKV\\表\\*.BAT"))) << f.title(); })
      .key(HostKey::enter)
      .then([&] {
        EXPECT_EQ(f.cursor(), u(u8"表"));
        EXPECT_EQ(currentDirectory(3), "ZKV");
      })
      .key(HostKey::up, platform::HOST_SHIFT)
      .key(HostKey::up, platform::HOST_SHIFT)
      .key(HostKey::up, platform::HOST_SHIFT)
      .then([&] { EXPECT_EQ(f.cursor(), ".."); })
      .down(26)  // past ABCDEFGH.XYZ and D01-D24
      .then([&] { EXPECT_EQ(f.cursor(), "D25"); })
      .key(HostKey::enter)
      .key(HostKey::enter)
      .then([&] { EXPECT_EQ(f.cursor(), "D25"); })
      .key(HostKey::escape);
  EXPECT_EQ(f.run("C:\\ZKV\\*.BAT"), -1);
}

TEST_P(FilerWindowTest, ChoosingAFileDeepDownGivesItsFullPath) {
  // Queued before the directory and drive are changed, but run after both, inside run().
  f.then([&] { EXPECT_EQ(f.names(), (Names{"..", "A.MEN"})); }).down(1).key(HostKey::enter);
  ASSERT_EQ(m().dos().changeDirectory("C:\\ZKV"), 0);
  // Counted from 0, so 2 is C:. Together with the current directory ZKV this makes "sub" mean
  // C:\ZKV\SUB.
  m().dos().setCurrentDrive(2);
  // A directory relative to C:'s current one.
  EXPECT_EQ(f.run("sub"), 1);
  EXPECT_EQ(f.path, "C:\\ZKV\\SUB\\A.MEN");
}

// A path too long for the top line keeps its end in the title, and the
// frame around it stays whole.
TEST_P(FilerWindowTest, ALongPathKeepsItsEndInTheTitleBetweenTheCorners) {
  using filertest::FILER_X, filertest::FILER_Y;
  // Four names of 12 characters make a path of 60 with drive, separators and pattern. With the
  // marks around it that would need 67 columns.
  const std::string deep = "DIRECTRY.ONE/DIRECTRY.TWO/DIRECTRY.THR/DIRECTRY.FOU";
  m().writeFile('A', deep + "/X.MEN", "x");
  const std::string path = "A:\\DIRECTRY.ONE\\DIRECTRY.TWO\\DIRECTRY.THR\\DIRECTRY.FOU\\*.MEN";
  // The 51 columns are 4 for the opening mark, 3 for the dots, 41 for the end of the path and 3
  // for the closing mark. They start at FILER_X + 2 and so end right before the corner at FILER_X
  // + 53.
  const std::string title = " << ..." + path.substr(path.size() - 41) + " >>";  // 51 columns
  std::string corner, side;
  // Takes the frame's characters while the title is still short, as the reference for the check
  // after the long title. This works on all profiles without naming the characters.
  f.then([&] {
    corner = f.screen().textAt(FILER_X + 53, FILER_Y, 1);
    side = f.screen().textAt(FILER_X, FILER_Y + 1, 1);
  });
  f.key(HostKey::enter);  // DIRECTRY.ONE, the first entry of A:\, then the next level down
  // From the second level on the first line is "..", so one step down is needed before RET. The
  // root of A: has no parent entry, and there RET alone was enough.
  for (int level = 2; level <= 4; ++level) f.down(1).key(HostKey::enter);
  f.then([&] {
    EXPECT_EQ(f.screen().textAt(FILER_X + 2, FILER_Y, 51), title) << f.screen().dump();
    EXPECT_EQ(f.screen().textAt(FILER_X + 53, FILER_Y, 1), corner);
    EXPECT_EQ(f.screen().textAt(FILER_X, FILER_Y + 1, 1), side);
    EXPECT_EQ(f.names(), (Names{"..", "X.MEN"}));
  });
  f.key(HostKey::escape);
  EXPECT_EQ(f.run("A:\\*.MEN"), -1);
}

// Digit 1 opens A: at its root, the current directory there, which has no parent entry. ESC then
// cancels the filer but does not put the directories back: C: stays in SUB and A: in DOC.
TEST_P(FilerWindowTest, EveryDriveKeepsTheLastDirectoryListedOnIt) {
  f.down(3)
      .key(HostKey::enter)
      .type("1")
      .then([&] {
        EXPECT_TRUE(titleIs("A:\\*.*")) << f.title();
        EXPECT_EQ(f.names(), (Names{"DOC"}));
      })
      .key(HostKey::enter)
      .then([&] { EXPECT_TRUE(titleIs("A:\\DOC\\*.*")) << f.title(); })
      .key(HostKey::escape);
  EXPECT_EQ(f.run("C:\\ZKV\\"), -1);
  EXPECT_EQ(currentDirectory(3), "ZKV\\SUB");
  EXPECT_EQ(currentDirectory(1), "DOC");
}

TEST_P(FilerWindowTest, TheSevenOrdersKeepDirectoriesFirstAndTheCursorOnItsEntry) {
  // "!" sorts before "." by bytes, so !OLD comes before the parent entry in name order. The other
  // sorted orders put ".." first, which tells the two rules apart.
  m().makeDirectory('C', "ZKV/!OLD");
  filertest::setTime(m(), "ZKV/!OLD", {1990, 1, 1, 0, 0, 0});
  // The sequence matters: D does not sort, so its expected names are those that S left just before
  // it. Moving a row next to D changes what D must show.
  struct Order {
    const char* key;
    Names names;
  } orders[] = {
      {"N", {"..", "SUB", "EMPTY", "ABCDEFGHXYZ", "!OLD", "NEW.TXT", "ZKV.MEN", "OLD.MEN"}},
      {"e", {"..", "!OLD", "EMPTY", "SUB", "ABCDEFGHXYZ", "OLD.MEN", "ZKV.MEN", "NEW.TXT"}},
      {"O", {"..", "!OLD", "ABCDEFGHXYZ", "EMPTY", "SUB", "OLD.MEN", "ZKV.MEN", "NEW.TXT"}},
      {"L", {"..", "!OLD", "ABCDEFGHXYZ", "EMPTY", "SUB", "OLD.MEN", "ZKV.MEN", "NEW.TXT"}},
      {"S", {"..", "!OLD", "ABCDEFGHXYZ", "EMPTY", "SUB", "NEW.TXT", "ZKV.MEN", "OLD.MEN"}},
      // No order: the entries stay as they are.
      {"D", {"..", "!OLD", "ABCDEFGHXYZ", "EMPTY", "SUB", "NEW.TXT", "ZKV.MEN", "OLD.MEN"}},
      {"F", {"!OLD", "..", "ABCDEFGHXYZ", "EMPTY", "SUB", "NEW.TXT", "OLD.MEN", "ZKV.MEN"}},
  };
  // ZKV.MEN is the last of the eight lines, seven below the first. The orders then move it about,
  // and the bar has to follow the entry, not the line.
  f.then([&] { EXPECT_EQ(f.names()[0], "!OLD"); }).down(7).then([&] { EXPECT_EQ(f.cursor(), "ZKV.MEN"); });
  for (const Order& o : orders) {
    // The check runs after this loop has ended. Capturing o by reference still works, because o
    // refers to an element of orders, which lives until the test returns.
    f.type("s").type(o.key).then([&] {
      EXPECT_EQ(f.names(), o.names) << o.key;
      EXPECT_EQ(f.cursor(), "ZKV.MEN") << o.key;
      EXPECT_TRUE(titleIs("C:\\ZKV\\*.*"));
    });
  }
  f.key(HostKey::escape);
  EXPECT_EQ(f.run("C:\\ZKV\\*.*"), -1);
}

TEST_P(FilerWindowTest, TheSortMenuShowsTheCurrentOrderAndEscKeepsEverything) {
  const std::vector<std::u8string> lines = {u8" F ファイル名", u8" E 拡張子",   u8" N 新しい順",  u8" O 古い順",
                                            u8" L 大きい順",   u8" S 小さい順", u8" D ソートなし"};
  // The menu's inside starts one column right of its frame at 54 - 19.
  auto menuLine = [&](int i) {
    return filertest::FilerRig::trimRight(
        f.screen().textAt(filertest::FILER_X + 54 - 19 + 1, filertest::FILER_Y + 1 + i, 16));
  };
  // Gives the menu line under the bar, counted from 0 as in lines, or -1 when none is highlighted:
  // 0 is the name order, 2 the newest first.
  auto highlighted = [&] {
    for (int i = 0; i < 7; ++i)
      if (f.screen().attribute(filertest::FILER_X + 54 - 18, filertest::FILER_Y + 1 + i) == f.rig.reverseWhite())
        return i;
    return -1;
  };
  f.type("S")
      .then([&] {
        for (int i = 0; i < 7; ++i) EXPECT_EQ(menuLine(i), u(lines[i])) << i;
        EXPECT_EQ(f.screen().attribute(filertest::FILER_X + 54 - 19, filertest::FILER_Y + 1), f.attr(ui::COLOUR_BLUE));
        EXPECT_EQ(highlighted(), 0);  // name order
      })
      .key(HostKey::escape)
      .then([&] { EXPECT_EQ(f.names(), zkvAll); })
      .down(2)
      .type("S")
      .then([&] { EXPECT_EQ(highlighted(), 0); })
      .down(2)
      .key(HostKey::enter)  // newest, chosen with the cursor
      .then([&] {
        EXPECT_EQ(f.names(), (Names{"..", "SUB", "EMPTY", "ABCDEFGHXYZ", "NEW.TXT", "ZKV.MEN", "OLD.MEN"}));
        EXPECT_EQ(f.cursor(), "EMPTY");
      })
      .type("S")
      .then([&] { EXPECT_EQ(highlighted(), 2); })  // the menu remembers newest
      .key(HostKey::escape)
      .type("S")
      .then([&] { EXPECT_EQ(highlighted(), 2); })  // also after a cancelled menu
      .key(HostKey::escape)
      .down(1)
      .key(HostKey::enter)
      .then([&] { EXPECT_TRUE(titleIs("C:\\ZKV\\ABCDEFGH.XYZ\\*.*")) << f.title(); })
      .key(HostKey::enter)
      .then([&] {
        // The order lasts; the cursor is back on the directory left.
        EXPECT_EQ(f.names(), (Names{"..", "SUB", "EMPTY", "ABCDEFGHXYZ", "NEW.TXT", "ZKV.MEN", "OLD.MEN"}));
        EXPECT_EQ(f.cursor(), "ABCDEFGHXYZ");
      })
      .key(HostKey::escape);
  EXPECT_EQ(f.run("C:\\ZKV\\*.*"), -1);
}

// A digit that cannot be followed, for a missing, empty or too high drive, leaves title and
// entries as they were. Digit 1 lands in DOC and not in the root because DOC was made current on
// A: beforehand.
TEST_P(FilerWindowTest, DigitsChangeTheDriveAndTakeThePatternAlong) {
  ASSERT_EQ(m().dos().changeDirectory("A:\\DOC"), 0);
  f.type("1")
      .then([&] {
        EXPECT_TRUE(titleIs("A:\\DOC\\*.MEN")) << f.title();
        EXPECT_EQ(f.names(), (Names{"..", "SUB2", "X.MEN"}));
        EXPECT_EQ(f.cursor(), "..");
      })
      .type("2")  // no drive B:
      .then([&] {
        EXPECT_TRUE(titleIs("A:\\DOC\\*.MEN")) << f.title();
        EXPECT_EQ(f.names(), (Names{"..", "SUB2", "X.MEN"}));
      })
      .type("4")  // D: is empty
      .then([&] { EXPECT_TRUE(titleIs("A:\\DOC\\*.MEN")) << f.title(); })
      .type("9")  // above LASTDRIVE
      .then([&] { EXPECT_TRUE(titleIs("A:\\DOC\\*.MEN")) << f.title(); })
      .type("3")  // C:'s current directory is the one listed last
      .then([&] { EXPECT_TRUE(titleIs("C:\\ZKV\\*.MEN")) << f.title(); })
      .key(HostKey::escape);
  EXPECT_EQ(f.run("C:\\ZKV\\*.MEN"), -1);
}

TEST_P(FilerWindowTest, AFloppyWithoutDiskBringsThePreviousListingBack) {
  mapFloppyB(false);
  // The disk is put in by a queued step, between the two presses of 2. As a plain statement it
  // would take effect before the first press, and the failing case would not be tested.
  f.type("2")
      .then([&] { EXPECT_TRUE(titleIs("C:\\ZKV\\*.*")) << f.title(); })
      .then([&] { m().setDriveReady('B', true); })
      .type("2")
      .then([&] {
        EXPECT_TRUE(titleIs("B:\\FD\\*.*")) << f.title();
        EXPECT_EQ(f.names(), (Names{"..", "F.MEN"}));
      })
      .key(HostKey::escape);
  EXPECT_EQ(f.run("C:\\ZKV\\"), -1);
}

TEST_P(FilerWindowTest, ADigitAboveLastdriveIsIgnored) {
  platform::DosTableLayout layout = platform::dosTableLayout(m().driveMap(), m().profile(), 5);
  // C: is still mapped, but with a last drive of 2 the digit 3 lies above the limit. The changed
  // tables are written after the fixture built its own; a later rebuildTables() would replace
  // them.
  layout.lastDrive = 2;
  platform::writeDosTables(m().memory(), layout);
  f.type("3").then([&] { EXPECT_TRUE(titleIs("A:\\*.*")) << f.title(); }).key(HostKey::escape);
  EXPECT_EQ(f.run("A:\\"), -1);
}

TEST_P(FilerWindowTest, TheDriveMenuListsTheSurveyedDrives) {
  mapFloppyB(true);
  const int menuX = filertest::FILER_X + 54 - 10;
  // Collects the menu's lines from the top and stops at the first that is empty or does not begin
  // with a blank, which is where the bottom frame comes. At most seven rows are read.
  auto menu = [&] {
    Names v;
    for (int y = filertest::FILER_Y + 1; y < filertest::FILER_Y + 8; ++y) {
      std::string t = filertest::FilerRig::trimRight(f.screen().textAt(menuX + 1, y, 7));
      if (t.empty() || t[0] != ' ') break;
      v.push_back(t);
    }
    return v;
  };
  auto highlighted = [&] {
    Names shown = menu();
    for (size_t i = 0; i < shown.size(); ++i)
      if (f.screen().attribute(menuX + 1, filertest::FILER_Y + 1 + int(i)) == f.rig.reverseWhite()) return shown[i];
    return std::string();
  };
  // The bar starts on the drive being listed: on C: at first, on B: after "b". One step down from
  // B: therefore gives C:, whose current directory is still the root the filer started in.
  f.type("L")
      .then([&] {
        EXPECT_EQ(menu(), (Names{" [ A ]", " = B =", " [ C ]", " [ D ]"}));
        EXPECT_EQ(highlighted(), " [ C ]");
        EXPECT_EQ(f.screen().attribute(menuX, filertest::FILER_Y + 1), f.attr(ui::COLOUR_CYAN));
      })
      .type("b")  // a drive's letter chooses it at once
      .then([&] { EXPECT_TRUE(titleIs("B:\\FD\\*.MEN")) << f.title(); })
      .type("l")
      .then([&] { EXPECT_EQ(highlighted(), " = B ="); })
      .key(HostKey::escape)
      .then([&] { EXPECT_TRUE(titleIs("B:\\FD\\*.MEN")) << f.title(); })
      .type("L")
      .down(1)
      .key(HostKey::enter)
      .then([&] { EXPECT_TRUE(titleIs("C:\\*.MEN")) << f.title(); })
      .key(HostKey::escape);
  EXPECT_EQ(f.run("C:\\*.MEN"), -1);
}

TEST_P(FilerWindowTest, FunctionKeysCancelButPf4AndPf9DoNothing) {
  f.function(4)
      .function(9)
      .type("X?")
      .then([&] {
        EXPECT_TRUE(titleIs("C:\\ZKV\\*.*")) << f.title();
        EXPECT_EQ(f.names(), zkvAll);
      })
      .down(1)
      .function(2);
  EXPECT_EQ(f.run("C:\\ZKV\\"), -1);
  // PF2 was used above. Each of these keys ends the filer, so each needs a run of its own; run()
  // also checks that no step is left over, which shows that the key was really taken.
  for (int n : {1, 3, 5, 6, 7, 8, 10}) {
    f.function(n);
    EXPECT_EQ(f.run("C:\\ZKV\\"), -1) << "PF" << n;
  }
}

// The starts fail in different ways: a missing directory, an empty drive, and drives that are not
// there. The pattern goes with the directory, so the title shows *.* even where X.MEN was asked
// for.
TEST_P(FilerWindowTest, AStartThatListsNothingFallsBackToTheCurrentDirectory) {
  ASSERT_EQ(m().dos().changeDirectory("A:\\DOC"), 0);
  for (const char* start : {"C:\\NOPE\\X.MEN", "D:\\", "B:\\X.MEN", "Q:"}) {
    f.then([&] { EXPECT_TRUE(titleIs("A:\\DOC\\*.*")) << start << ": " << f.title(); }).key(HostKey::escape);
    EXPECT_EQ(f.run(start), -1);
  }
}

TEST_P(FilerWindowTest, NothingToListAtTheStartEndsAsCancelled) {
  // The current directory is the root of the empty D:.
  m().dos().setCurrentDrive(3);
  // The fallback lists nothing either, because D: is empty, so the filer gives up. No ESC is
  // queued, as there is no window to close.
  for (const char* start : {"", "D:\\", "D:*.MEN", "D:\\NOPE\\X.MEN", "B:\\X.MEN", "Q:"}) {
    EXPECT_EQ(f.run(start), -1) << start;
  }
  // A current drive that is not ready.
  m().setDriveReady('C', false);
  // Back to C:, counted from 0, which has just been made not ready: now both the start and the
  // fallback are on a drive that cannot be read.
  m().dos().setCurrentDrive(2);
  EXPECT_EQ(f.run("C:\\ZKV\\"), -1);
  EXPECT_EQ(f.run(""), -1);
  EXPECT_EQ(f.rig.keys.bios().idleCalls(), 0u);  // no window was ever shown
}

TEST_P(FilerWindowTest, HelpShowsTheKeysAndAnyKeyGoesBackToTheList) {
  // The bar is moved to EMPTY first, so that the check after the help page can tell a kept
  // position from a list that was opened anew.
  f.down(2)
      .key(HostKey::end)  // HELP
      .then([&] {
        EXPECT_EQ(f.screen().find(u8" 'S'ｷｰ  ファイル表示順序の変更"), (zztest::ScreenPos{3, 3}));
        EXPECT_EQ(f.screen().find(u8"        [名前順][拡張子順][大きい順][小さい順][新しい順][古い順][ソートなし]"),
                  (zztest::ScreenPos{3, 4}));
        EXPECT_EQ(f.screen().find(u8" 'L'ｷｰ  ドライブの変更メニュー"), (zztest::ScreenPos{3, 6}));
        EXPECT_EQ(f.screen().find(u8" 数字ｷｰ ドライブの直接変更（1→ A: 2→ B: 3→ C: ･･･）"), (zztest::ScreenPos{3, 8}));
        EXPECT_EQ(f.screen().attribute(3, 3), f.attr(ui::COLOUR_WHITE));
      })
      .type("S")  // closes the page; it is not the sort key here
      .then([&] {
        EXPECT_EQ(f.names(), zkvAll);
        EXPECT_EQ(f.cursor(), "EMPTY");
        EXPECT_FALSE(f.screen().contains(u8"ファイル表示順序"));
      })
      .key(HostKey::escape);
  EXPECT_EQ(f.run("C:\\ZKV\\"), -1);
}

// More files than a list window holds: the first 32000 found are listed,
// the bottom line says so (after a re-sort too), and they page and are
// chosen as usual; a smaller listing says nothing.
TEST(FilerWindowLimits, ADirectoryPastTheListSizeShowsWhatFitsAndSaysSo) {
  filertest::FilerRig f("pc98");
  f.machine().makeDirectory('A', "BIG");
  const std::string dir = f.machine().hostPath('A', "BIG");
  // Creates empty files straight in the host directory behind A:. With the parent entry there are
  // 32767 to find, 767 more than the list takes.
  for (int i = 0; i < 32766; ++i) std::ofstream(dir + "/F" + std::to_string(i) + ".TXT");
  const std::u8string_view notice = u8" ファイルが多すぎます：先頭の32000件を表示 ";
  // Which file ends up under the bar is not fixed by the test, so a check notes its name while the
  // window is open and the returned path is compared with it afterwards.
  std::string picked;
  // RET on ".." goes up to the root, a short listing without the notice, and RET on BIG loads the
  // large directory a second time before it is sorted again.
  f.then([&] {
     EXPECT_TRUE(f.screen().contains(notice));
     EXPECT_EQ(f.cursor(), "..");
   })
      .key(HostKey::enter)
      .then([&] {
        EXPECT_EQ(f.cursor(), "BIG");
        EXPECT_FALSE(f.screen().contains(notice));
      })
      .key(HostKey::enter)
      .type("S")
      .key(HostKey::enter)  // the same order again: the list re-sorted
      .then([&] { EXPECT_TRUE(f.screen().contains(notice)); })
      .key(HostKey::pageDown)
      .key(HostKey::down)
      .then([&] {
        picked = f.cursor();
        EXPECT_EQ(picked.rfind("F", 0), 0u) << picked;
      })
      .key(HostKey::enter);
  EXPECT_EQ(f.run("A:\\BIG\\*.*"), 1);
  EXPECT_EQ(f.path, "A:\\BIG\\" + picked);
}

}  // namespace
