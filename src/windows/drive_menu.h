// The boot-drive menu: the attached drives in a window of their own, opened
// from the restart menu's boot-drive-menu row. Choosing a drive restarts
// from that drive's own CONFIG.SYS and AUTOEXEC.BAT.
//
// One row per drive: its name padded to three columns, the vertical line
// and the survey's description, in magenta. A letter (or a digit, 1 for A:)
// picks the first drive whose name holds it; one that names no drive
// closes the window as ESC does.
//
//   int16_t h = windows::openDriveMenu(restartMenu, 0);
//   // h >= 0: entry h of restartMenu.driveList; -6: the loader runs the editor
#pragma once
#include <cstdint>
#include <string>

#include "base/element_list.h"
#include "keyboard/key_codes.h"
#include "ui/function_keys.h"
#include "ui/menu_window.h"
#include "windows/run_context.h"

namespace windows {

class MenuManager;

// The drive name a key character stands for: a digit names a drive by its
// number (1 is A, 2 is B ... and 0 the character before A, which names no
// drive); any other character stands for itself.
constexpr char driveLetter(char ch) { return (ch >= '0' && ch <= '9') ? static_cast<char>(ch + 16) : ch; }

// The window's place; its height follows the number of drives.
constexpr int16_t DRIVE_MENU_X = 6, DRIVE_MENU_Y = 2, DRIVE_MENU_WIDTH = 70;
constexpr int16_t DRIVE_MENU_ROWS = 18;  // drive rows shown at a time

class DriveMenu : public ui::MenuWindow {
 public:
  // A laid-out, wrapping list in reverse magenta with the title
  // "起動ドライブの選択"; the run context, menuPath and dirLength as the
  // restart menu has them.
  DriveMenu(const RunContext& run, const std::string* menuPath, int16_t dirLength, int16_t height);
  // Puts back the labels that were there before, then the screen.
  ~DriveMenu() override;
  // Letters and digits pick a drive; SHIFT+RET and PF7 edit its files
  // (-6 under the loader), PF1 restarts after confirmation.
  int16_t filterEvent(keyboard::InputEvent& event) override;
  // PF1 起動 and PF7 Edit.
  void setFunctionKeys();

  // A row for the drive entry, with id its position in the drive list.
  void addDrive(const base::UI_ELEMENT& driveEntry, int16_t id);

  const std::string* menuPath = nullptr;
  int16_t dirLength = 0;
  ui::PC_PFKey functionKeys;

 private:
  const RunContext& run_;

  void pickDrive(keyboard::InputEvent& event, char letter);
  int16_t editorKey(bool confirm);
};

// Opens the boot-drive menu over the restart menu with the cursor on the
// drive with that id. The chosen drive's position in the restart menu's
// driveList (0 or more); -6 when the loader is to run the editor; -1 when
// nothing was chosen or the restart menu has no drive list (no window
// opens then).
int16_t openDriveMenu(MenuManager& restartMenu, int16_t initialId);

}  // namespace windows
