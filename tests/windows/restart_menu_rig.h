// The restart menu on the headless screen: entries made by the test, a live
// settings record of the test's own, standalone or under a loader's block,
// and a scripted keyboard whose probes look at the screen between two keys
// (while a dialog or the help page is open).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "loader/shared_block.h"
#include "menu/menu_entry.h"
#include "settings/records.h"
#include "startup/loader_link.h"
#include "support/screen_harness.h"
#include "support/scripted_keyboard.h"
#include "support/test_machine.h"
#include "ui/dialog.h"
#include "ui/screen.h"
#include "windows/editor_launch.h"
#include "windows/restart_menu.h"

namespace zztest {

// The menu tests' keyboard: every step, the first too, waits the pause.
using ProbeKeys = ScriptedKeyboard;

// Rows windows may use on each profile.
inline int16_t windowRowsOf(std::string_view profile) {
  if (profile == "pc98-hires") return 30;
  if (profile == "ibm") return 23;
  return 24;
}

struct MenuRig {
  explicit MenuRig(const char* profileName = "pc98")
      : profile(profileName), screen(machine, *platform::MachineProfile::parse(profileName)), keys(machine) {
    keys.pauseBeforeFirst();
    ui::resetWindowState();
    settings::copyRecord(record.data(), settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE);
  }
  ~MenuRig() { ui::resetWindowState(); }

  void setOption(uint16_t offset, bool on) { record[offset] = on ? 1 : 0; }
  // Runs as if started by the resident loader, with its block.
  void underLoader() { runContext.use({record.data()}, nullptr, &link); }
  uint16_t blockWord(uint16_t offset) const { return loader::blockWord(block.data(), offset); }

  menu::ZkvOptionTBL& add(base::UI_LIST& list, uint16_t type, std::string_view keyChars, std::string_view extension,
                          std::string_view title) {
    auto* e = new menu::ZkvOptionTBL(type, keyChars, "", extension, "", title);
    list.add(e);
    return *e;
  }
  menu::ZkvOptionTBL& entry(std::string_view keyChars, std::string_view extension, std::string_view title) {
    return add(entries, menu::ENTRY_MENU, keyChars, extension, title);
  }
  // Entries with extensions E1, E2 ... and titles "Entry 1" ..., no keys.
  void numbered(int n) {
    for (int i = 1; i <= n; ++i) entry("", "E" + std::to_string(i), "Entry " + std::to_string(i));
  }
  // Drive entries for the letters, titled "Drive X".
  void driveEntries(std::string_view letters) {
    for (char c : letters) add(drives, menu::ENTRY_DRIVE, "", std::string{c, ':'}, std::string("Drive ") + c);
  }
  // The boot-drive-menu row at the head of the entries.
  void driveMenuEntry() {
    entries.insertBefore(entries.head(),
                         new menu::ZkvOptionTBL(menu::ENTRY_DRIVE_MENU, "", "", "", "", "起動ドライブ・メニュー"));
  }

  // Built and filled as the restart cycle does: drives first when they
  // share the window, the boot-drive menu's list when they have their own.
  std::unique_ptr<windows::MenuManager> menu(bool drivesInOwnWindow = false) {
    auto m = std::make_unique<windows::MenuManager>(runContext, &path, 1, 1, 80, windowRowsOf(profile),
                                                    drivesInOwnWindow ? &drives : nullptr);
    if (!drivesInOwnWindow) m->fill(drives);
    m->fill(entries);
    return m;
  }
  // Runs the menu; every scripted key must have been taken.
  int16_t run(windows::MenuManager& m) {
    int16_t r = m.run();
    EXPECT_EQ(keys.remaining(), 0u);
    return r;
  }

  uint16_t attr(int16_t colour, int16_t style = ui::STYLE_NORMAL) const {
    return ui::consoleAttribute(machine.profile(), colour, style);
  }
  // The row the text shows on (0 when it is not on the screen).
  int rowOf(std::string_view utf8Text) const {
    auto at = screen.find(utf8Text);
    return at ? at->y : 0;
  }
  int rowOf(std::u8string_view text) const { return rowOf(std::string_view(utf8(text))); }
  std::string rowText(int y) const { return screen.row(y); }
  // The screen row of the cursor bar (the text column in reverse white)
  // above lastRow, 0 when no row shows it.
  int cursorRow(int lastRow = 24) const {
    for (int y = 2; y < lastRow; ++y) {
      if (screen.attribute(6, y) == attr(ui::COLOUR_WHITE, ui::STYLE_REVERSE)) return y;
    }
    return 0;
  }

  std::string profile;
  TestMachine machine;
  ScreenHarness screen;
  ProbeKeys keys;
  std::array<uint8_t, settings::SETTINGS_RECORD_SIZE> record{};
  // The run's context over record, standalone until underLoader().
  windows::RunContext runContext{machine, {record.data()}};
  std::array<uint8_t, loader::SHARED_BLOCK_SIZE> block{};
  startup::SharedBlockLink link{block.data()};  // the restart cycle's, over the block
  std::string path = "A:\\ZKV\\ZKV.MEN";
  base::UI_LIST drives, entries;
};

}  // namespace zztest
