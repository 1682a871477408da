// The menu-file change window (PF2 of the restart menu): one input line for
// the path of another menu file, starting at the configured menu drive and
// directory, with a filer to pick the file. An accepted path goes into the
// restart menu's changeBuffer for this run only; the settings keep theirs.
//
//   if (windows::menuFileChange(restartMenu) == windows::MENU_FILE_CHANGED)
//     return RUN_NEW_MENU_PATH;  // the path is in restartMenu.changeBuffer
#pragma once
#include <cstdint>
#include <string>

#include "windows/zkv_edit_window.h"

namespace windows {

class MenuManager;

constexpr int16_t MENU_FILE_CHANGED = -3;    // a new path is in changeBuffer, trailing blanks removed
constexpr int16_t MENU_FILE_CANCELLED = -1;  // changeBuffer is as it was

class Menu_ChangeEdit : public FilerEditWindow {
 public:
  using FilerEditWindow::FilerEditWindow;

 protected:
  std::string filerStartPath() override;
  FilerPlace filerPlace() const override { return {13, 6}; }
  void takePath(const std::string& path) override;
};

// The path the field starts with: the settings record's menu drive (else
// the current drive), ":", the menu directory, and a final "\".
std::string menuFileStartText(platform::Dos& dos, const uint8_t* settingsRecord);

// MENU_FILE_CHANGED or MENU_FILE_CANCELLED. A path that cannot be opened
// is accepted only after "が見つかりませんが変更を実行しますか？".
int16_t menuFileChange(MenuManager& restartMenu);

// The window's help page (its HELP key).
void menuFileHelp();

}  // namespace windows
