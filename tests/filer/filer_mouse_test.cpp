// The filer and its sort and drive menus with the mouse, on every profile:
// a click moves the bar, a double click is RET (into a directory, on a
// file, on an order or a drive), the wheel steps, clicks beside do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filer/filer_rig.h"

using Names = std::vector<std::string>;
using filertest::FILER_X;
using filertest::FILER_Y;

namespace {

// Entry i (from 0) of the list, the lines of the menus at the list's
// right edge (as in the filer's own tests).
constexpr int ENTRY_X = FILER_X + 5;
constexpr int entryRow(int i) { return FILER_Y + 1 + i; }
constexpr int SORT_X = FILER_X + 54 - 19 + 4;
constexpr int DRIVE_X = FILER_X + 54 - 10 + 4;

class FilerMouse : public ::testing::TestWithParam<const char*> {
 protected:
  FilerMouse() : f(GetParam()) {}
  zztest::ScriptedKeyboard& keys() { return f.rig.keys; }
  bool titleIs(const std::string& shown) { return f.title().find(" << " + shown + " >>") != std::string::npos; }
  filertest::FilerRig f;
};

INSTANTIATE_TEST_SUITE_P(Profiles, FilerMouse, ::testing::ValuesIn(zztest::ALL_PROFILES));

TEST_P(FilerMouse, DoubleClicksGoIntoDirectoriesAndChooseAFile) {
  // "..", ABCDEFGHXYZ, EMPTY, SUB, OLD.MEN, ZKV.MEN
  keys().click(ENTRY_X, entryRow(3));
  f.then([&] { EXPECT_EQ(f.cursor(), "SUB"); });
  keys().click(FILER_X - 2, entryRow(1)).click(ENTRY_X, FILER_Y);  // beside the list, its title line
  f.then([&] { EXPECT_EQ(f.cursor(), "SUB"); });
  keys().doubleClick(ENTRY_X, entryRow(3));
  f.then([&] {
    EXPECT_TRUE(titleIs("C:\\ZKV\\SUB\\*.MEN")) << f.title();
    EXPECT_EQ(f.names(), (Names{"..", "A.MEN"}));
  });
  keys().doubleClick(ENTRY_X, entryRow(0));  // the parent
  f.then([&] { EXPECT_EQ(f.cursor(), "SUB"); });
  keys().wheel(ENTRY_X, entryRow(2), false, 2);
  f.then([&] { EXPECT_EQ(f.cursor(), "ZKV.MEN"); });
  keys().doubleClick(ENTRY_X, entryRow(5));
  EXPECT_EQ(f.run("C:\\ZKV\\*.MEN"), 1);
  EXPECT_EQ(f.path, "C:\\ZKV\\ZKV.MEN");
}

TEST_P(FilerMouse, TheSortAndDriveMenusTakeDoubleClicks) {
  f.machine().writeFile('A', "X.MEN", "x");  // so that A: lists something
  f.rebuildTables();
  f.type("S");
  keys().click(SORT_X, entryRow(3));
  f.then([&] { EXPECT_EQ(f.screen().attribute(SORT_X, entryRow(3)), f.rig.reverseWhite()); });
  keys().doubleClick(SORT_X, entryRow(4));  // L 大きい順
  f.then([&] { EXPECT_EQ(f.names(), (Names{"..", "ABCDEFGHXYZ", "EMPTY", "SUB", "OLD.MEN", "ZKV.MEN", "NEW.TXT"})); });
  f.type("L");
  keys().doubleClick(DRIVE_X, entryRow(0));  // [ A ]
  f.then([&] { EXPECT_TRUE(titleIs("A:\\*.*")) << f.title(); });
  f.key(platform::HostKey::escape);
  EXPECT_EQ(f.run("C:\\ZKV\\*.*"), -1);
}

}  // namespace
