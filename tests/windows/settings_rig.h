// The settings windows on the headless screen: the restart menu rig with
// live records of the test's own and a program file on drive A: that holds
// the three records (the stored values), so that the record editors find
// them there.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "drives/drive_survey.h"
#include "platform/machine/dos_table_layout.h"
#include "settings/customize.h"
#include "settings/records.h"
#include "windows/restart_menu_rig.h"
#include "windows/settings_menu.h"

namespace settingstest {

using Settings = std::array<uint8_t, settings::SETTINGS_RECORD_SIZE>;
using Tool = std::array<uint8_t, settings::TOOL_RECORD_SIZE>;

inline Settings builtinSettings() {
  Settings s{};
  settings::copyRecord(s.data(), settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE);
  return s;
}
inline Tool builtinTool(const uint8_t* record) {
  Tool t{};
  settings::copyRecord(t.data(), record, settings::TOOL_RECORD_SIZE);
  return t;
}
inline Tool builtinZkv() { return builtinTool(settings::builtinZkvRecord()); }
inline Tool builtinWmt() { return builtinTool(settings::builtinWmtRecord()); }

// The program file: filler, then the records with filler between them.
inline std::string programImage(const Settings& s, const Tool& zkv, const Tool& wmt, bool withSettings = true,
                                bool withZkv = true, bool withWmt = true) {
  auto bytes = [](const auto& r) { return std::string(reinterpret_cast<const char*>(r.data()), r.size()); };
  std::string image(3000, '\x90');
  if (withZkv) image += bytes(zkv);
  image += std::string(500, '\x90');
  if (withWmt) image += bytes(wmt);
  image += std::string(500, '\x90');
  if (withSettings) image += bytes(s);
  image += std::string(2000, '\x90');
  return image;
}

struct SettingsRig : zztest::MenuRig {
  static constexpr const char* PROGRAM_REL = "BIN/ZIVIZUZ.EXE";

  explicit SettingsRig(const char* profileName = "pc98") : MenuRig(profileName) {
    platform::buildDosTables(machine);
    drives::resetDriveSurvey();
    liveSettings = builtinSettings();
    liveZkv = builtinZkv();
    liveWmt = builtinWmt();
    currentTool = liveZkv.data();
    runContext.use({liveSettings.data(), liveZkv.data(), liveWmt.data()}, &currentTool, nullptr);
    storeProgram(liveSettings, liveZkv, liveWmt);
  }
  ~SettingsRig() { drives::resetDriveSurvey(); }

  void storeProgram(const Settings& s, const Tool& zkv, const Tool& wmt, bool withSettings = true, bool withZkv = true,
                    bool withWmt = true) {
    machine.writeFile('A', PROGRAM_REL, programImage(s, zkv, wmt, withSettings, withZkv, withWmt));
  }
  // The record as the program file holds it now.
  template <size_t N>
  std::array<uint8_t, N> stored(const std::array<uint8_t, N>& like) {
    settings::Customize c(machine.dos(), programPath, like.data(), static_cast<uint16_t>(N));
    std::array<uint8_t, N> r{};
    EXPECT_EQ(c.find(settings::SEARCH_WINDOW), 0);
    settings::copyRecord(r.data(), c.record(), static_cast<uint16_t>(N));
    return r;
  }

  // The settings menu over a restart menu with no rows.
  int16_t runSettingsMenu() {
    auto m = menu();
    m->programPath = &programPath;
    int16_t r = windows::settingsMenu(*m);
    EXPECT_EQ(keys.remaining(), 0u);
    return r;
  }

  // Screen checks (texts in UTF-8).
  bool shows(std::u8string_view text) const { return screen.contains(text); }
  zztest::ScreenPos where(std::u8string_view text) const {
    auto at = screen.find(text);
    return at ? *at : zztest::ScreenPos{};
  }

  std::string programPath = machine.hostPath('A', PROGRAM_REL);
  Settings liveSettings;
  Tool liveZkv, liveWmt;
  uint8_t* currentTool = nullptr;
};

// Keys through the settings menu: the rows of the menu and of the option
// window are reached with the cursor from the top.
inline void down(zztest::ProbeKeys& k, int n) {
  for (int i = 0; i < n; ++i) k.key(platform::HostKey::down);
}

}  // namespace settingstest
