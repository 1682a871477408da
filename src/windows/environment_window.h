// The environment settings window: a form over the working copies of the
// current boot-tool record (restart command name, extension variable,
// extension option, command options) and the settings record (menu file
// drive, directory and name, editor name and line option). PF2 opens the
// filer, whose pick fills the menu file drive, directory and name.
//
//   if (windows::environmentWindow(toolCopy, settingsCopy) == 1) ...  // stored
#pragma once
#include <cstdint>
#include <string>

#include "windows/zkv_edit_window.h"

namespace windows {

// Tags of the fields the filer fills.
constexpr int16_t TAG_MENU_DRIVE = 1;
constexpr int16_t TAG_MENU_DIRECTORY = 2;
constexpr int16_t TAG_MENU_NAME = 3;

class Env_Edit : public FilerEditWindow {
 public:
  using FilerEditWindow::FilerEditWindow;

 protected:
  // Drive and ":" (when there is a drive), then the directory, then "\"
  // unless it is empty or ends with one.
  std::string filerStartPath() override;
  FilerPlace filerPlace() const override { return {1, 6}; }
  // The picked path's drive, directory and name with extension; none of
  // them when the directory or the name does not fit its field.
  void takePath(const std::string& path) override;
};

// Edits the two working copies in the form: 1 when it was confirmed and
// every field was stored back (cut to its length, trailing blanks
// removed), -1 when it was cancelled and nothing changed.
int16_t environmentWindow(uint8_t* toolCopy, uint8_t* settingsCopy);

// The environment window's help page (its HELP key).
void environmentHelp();

}  // namespace windows
