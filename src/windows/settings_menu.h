// The settings menu (PF5 of the restart menu): the environment window, the
// option window and saving. Both windows edit working copies of the three
// records, loaded from the program file the first time the menu opens in a
// run and kept for the rest of it; the live records are updated from the
// copies when the menu closes, and "保存" writes the copies into the file.
// The live records and the record editors are the run context's
// (windows/run_context.h), which the restart menu lends.
//
//   if (windows::settingsMenu(restartMenu) > 0) return RUN_SETTINGS_CHANGED;
//
// A record that cannot be found in the program file keeps its live record
// unchanged and cannot be saved: its working copy starts as the live
// record, so the windows show the values in use.
#pragma once
#include <cstdint>
#include <memory>

#include "settings/customize.h"

namespace windows {

class MenuManager;

// Greater than 0 when the live settings record or the live current
// boot-tool record changed (the restart menu is then rebuilt); the
// record editors use the menu's programPath.
int16_t settingsMenu(MenuManager& restartMenu);

// The record editors of the run (RunContext::recordEditors), created by
// the first settingsMenu in the order ZKV record, WMT record, settings record.
struct RecordEditor {
  std::unique_ptr<settings::Customize> customize;
  bool found = false;  // the record is in the program file
};
struct RecordEditors {
  RecordEditor zkv, wmt, settings;
  uint8_t rememberedShowDrives = 0;  // the live show-drives byte when they were created
};
// The settings menu's help page (its HELP key).
void settingsMenuHelp();

}  // namespace windows
