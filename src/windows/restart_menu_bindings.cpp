// The restart menu's keys whose windows are built elsewhere: PF2 opens the
// menu-file change window and PF5 the settings menu.
#include "windows/menu_file_change.h"
#include "windows/restart_menu.h"
#include "windows/settings_menu.h"

namespace windows {

// The accepted path is in changeBuffer; the restart cycle reads it next.
int16_t MenuManager::menuFileChangeKey() {
  return menuFileChange(*this) == MENU_FILE_CHANGED ? RUN_NEW_MENU_PATH : MENU_STAYS;
}

int16_t MenuManager::settingsMenuKey() { return settingsMenu(*this) > 0 ? RUN_SETTINGS_CHANGED : MENU_STAYS; }

}  // namespace windows
