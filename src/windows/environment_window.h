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

#include "keyboard/function_keys.h"
#include "windows/zkv_edit_window.h"

namespace windows {

// Tags of the fields the filer fills.
constexpr int16_t TAG_MENU_DRIVE = 1;
constexpr int16_t TAG_MENU_DIRECTORY = 2;
constexpr int16_t TAG_MENU_NAME = 3;

class Env_Edit : public ZKV_EditWindow {
 public:
  // Shows the single label PF2 "Filer".
  Env_Edit(int16_t x, int16_t y, int16_t w, int16_t h, int16_t style, int16_t colour, ui::HelpCallback help);
  // Puts back the labels that were there before.
  ~Env_Edit() override;

  // PF2: the filer; other function keys are ignored.
  int16_t filterEvent(keyboard::InputEvent& event) override;

  keyboard::PC_PFKey functionKeys;

 protected:
  // Drive and ":" (when there is a drive), then the directory, then "\"
  // unless it is empty or ends with one.
  std::string filerStartPath() override;
  FilerPlace filerPlace() const override { return {1, 6}; }
  // The picked path's drive, directory and name with extension.
  void takePath(const std::string& path) override;
};

// Edits the two working copies in the form: 1 when it was confirmed and
// every field was stored back (cut to its length, trailing blanks
// removed), -1 when it was cancelled and nothing changed.
int16_t environmentWindow(uint8_t* toolCopy, uint8_t* settingsCopy);

// The environment window's help page (its HELP key).
void environmentHelp();

}  // namespace windows
