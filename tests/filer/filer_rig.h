// The filer on the headless screen: the window rig of one profile with the
// drive of filer_fixture.h, and a script of keys and screen checks on the
// rig's scripted keyboard. A check runs when the filer waits for the next
// key, so it sees the windows that are open at that moment (they are gone
// once run() returns).
//
//   filertest::FilerRig f("pc98");
//   f.type("S").then([&] { EXPECT_TRUE(f.screen().contains(u8" F ファイル名")); }).key(HostKey::escape);
//   int16_t r = f.run("C:\\ZKV\\*.*");
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drives/drive_survey.h"
#include "filer/filer_fixture.h"
#include "filer/filer_window.h"
#include "platform/machine/dos_table_layout.h"
#include "ui/window_rig.h"

namespace filertest {

// Where the tests open the filer, as the menu-file change form does.
constexpr int16_t FILER_X = 13, FILER_Y = 5, FILER_HEIGHT = 25;
constexpr int16_t FILER_STYLE = 0, FILER_COLOUR = 2;

class FilerRig {
 public:
  explicit FilerRig(const char* profile) : rig(profile) {
    makeZkvDrive(rig.machine);
    rebuildTables();
    rig.keys.pauseBeforeFirst();
  }
  ~FilerRig() { drives::resetDriveSurvey(); }

  zztest::TestMachine& machine() { return rig.machine; }
  zztest::ScreenHarness& screen() { return rig.screen; }
  // After a change of the drive map or the profile.
  void rebuildTables() {
    platform::buildDosTables(rig.machine);
    drives::resetDriveSurvey();
  }

  FilerRig& key(platform::HostKey k, uint8_t modifiers = 0) {
    rig.keys.key(k, modifiers);
    return *this;
  }
  FilerRig& function(int n) {
    rig.keys.function(n);
    return *this;
  }
  FilerRig& type(std::string_view ascii) {
    rig.keys.type(ascii);
    return *this;
  }
  FilerRig& down(int times = 1) {
    for (int i = 0; i < times; ++i) key(platform::HostKey::down);
    return *this;
  }
  FilerRig& then(std::function<void()> check) {
    rig.keys.then(std::move(check));
    return *this;
  }

  // Runs a filer from start; path gets what it leaves in its path.
  int16_t run(const std::string& start) {
    filer::FileList f(platform::machine(), FILER_X, FILER_Y, FILER_HEIGHT, start, FILER_STYLE, FILER_COLOUR);
    int16_t r = f.run();
    path = f.path;
    EXPECT_EQ(remaining(), 0u) << "steps left over";
    EXPECT_EQ(ui::openWindows(), 0);
    return r;
  }
  size_t remaining() const { return rig.keys.remaining(); }

  // --- the list window on screen ---
  std::string title() const { return rig.screen.row(FILER_Y); }
  // The entry rows: name and extension columns with the blanks taken out,
  // ".." for the parent entry.
  std::vector<std::string> names() const {
    std::vector<std::string> v;
    for (int y = FILER_Y + 1; y < rig.screen.model().rows(); ++y) {
      if (rig.screen.textAt(FILER_X + 1, y, 1) != " ") break;
      std::string n = compact(rig.screen.textAt(FILER_X + 2, y, 12));
      if (n.empty()) break;
      v.push_back(n.rfind(zztest::utf8(u8"親"), 0) == 0 ? ".." : n);
    }
    return v;
  }
  // The entry under the cursor bar, "" when no row is highlighted.
  std::string cursor() const {
    std::vector<std::string> shown = names();
    for (size_t i = 0; i < shown.size(); ++i) {
      if (rig.screen.attribute(FILER_X + 2, FILER_Y + 1 + int(i)) == rig.reverseWhite()) return shown[i];
    }
    return "";
  }
  // The whole line of an entry as shown (without the leading blank).
  std::string lineOf(const std::string& name) const {
    std::vector<std::string> shown = names();
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == name) return trimRight(rig.screen.textAt(FILER_X + 2, FILER_Y + 1 + int(i), 51));
    }
    return "";
  }
  uint16_t attributeOf(const std::string& name) const {
    std::vector<std::string> shown = names();
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == name) return rig.screen.attribute(FILER_X + 2, FILER_Y + 1 + int(i));
    }
    return 0;
  }
  uint16_t attr(int16_t colour, int16_t style = 0) const {
    return ui::consoleAttribute(rig.machine.profile(), colour, style);
  }

  static std::string compact(const std::string& s) {
    std::string r;
    for (char c : s)
      if (c != ' ') r += c;
    return r;
  }
  static std::string trimRight(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  zztest::WindowRig rig;
  std::string path;
};

}  // namespace filertest
