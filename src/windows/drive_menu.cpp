// The boot-drive menu.
#include "windows/drive_menu.h"

#include <algorithm>
#include <string>

#include "menu/menu_entry.h"
#include "platform/text/sjis.h"
#include "ui/frame_chars.h"
#include "ui/screen.h"
#include "ui/window_keys.h"
#include "windows/editor_launch.h"
#include "windows/restart_menu.h"
#include "windows/run_context.h"

namespace windows {

namespace {

constexpr char TITLE[] = "起動ドライブの選択";
constexpr size_t NAME_COLUMN = 3;  // a drive name is padded to this many bytes

}  // namespace

DriveMenu::DriveMenu(const RunContext& run, const std::string* path, int16_t length, int16_t h)
    : MenuWindow(DRIVE_MENU_X, DRIVE_MENU_Y, DRIVE_MENU_WIDTH, h, ui::MENU_LAYOUT | ui::MENU_WRAP, ui::STYLE_REVERSE,
                 ui::COLOUR_MAGENTA, nullptr),
      menuPath(path), dirLength(length), run_(run) {
  setFunctionKeys();
  setTitle(TITLE);
}

DriveMenu::~DriveMenu() { functionKeys.restoreLabels(); }

void DriveMenu::setFunctionKeys() {
  functionKeys.setLabels("起動 ", nullptr, nullptr, nullptr, nullptr, nullptr, "Edit ", nullptr, nullptr, nullptr);
}

void DriveMenu::addDrive(const base::UI_ELEMENT& driveEntry, int16_t id) {
  const auto& entry = static_cast<const menu::ZkvOptionTBL&>(driveEntry);
  std::string text(entry.extension());
  if (text.size() < NAME_COLUMN) text.resize(NAME_COLUMN, ' ');
  text += ui::frameChars().vLine;
  text += entry.title();
  auto* item = new ui::MenuItem(0, 0, text.c_str(), id, -1, ui::STYLE_NORMAL, ui::COLOUR_WHITE);
  item->userData = const_cast<menu::ZkvOptionTBL*>(&entry);
  item->setAttributes(ui::COLOUR_MAGENTA, ui::STYLE_NORMAL);
  addItem(item);
}

int16_t DriveMenu::filterEvent(keyboard::InputEvent& event) {
  if (event.kind != keyboard::EVENT_KEY) return 0;
  if (ui::isCarriageReturn(event.code)) event.code = keyboard::KEY_RET;
  const char ch = sjis::asciiUpper(static_cast<char>(event.code & 0xFF));
  if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z')) pickDrive(event, driveLetter(ch));

  // The keys that act on a drive need one under the cursor.
  ui::MenuItem* row = selectableAt(currentId);
  const bool onDrive = row != nullptr;
  switch (event.code) {
    case keyboard::KEY_RET:
      // Without drives there is nothing to choose: RET ends as ESC would.
      if (!onDrive) return ui::shiftHeld() ? 1 : ui::FILTER_CANCEL;
      return ui::shiftHeld() ? editorKey(false) : int16_t{0};
    case keyboard::KEY_PF1:
      if (!onDrive) return 1;
      return confirmRestart(run_, pathText(menuPath), dirLength, row) > 0 ? ui::FILTER_ACCEPT : 1;
    case keyboard::KEY_PF7: return onDrive ? editorKey(true) : int16_t{1};
    default: return 0;
  }
}

// The first row whose drive name holds the letter becomes the cursor row
// and the key RET (PF7 with SHIFT); without one the key is ESC.
void DriveMenu::pickDrive(keyboard::InputEvent& event, char letter) {
  event.code = keyboard::KEY_ESC;
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    auto* item = static_cast<ui::MenuItem*>(e);
    const auto* entry = static_cast<const menu::ZkvOptionTBL*>(item->userData);
    if (entry == nullptr || entry->extension().find(letter) == std::string::npos) continue;
    // A row scrolled out of view is paged in, so that the cursor stays on
    // the screen for what follows.
    for (int16_t before = item->y;; before = item->y) {
      if (item->y > visibleBottom()) pageForward();
      else if (item->y < visibleTop()) pageBack();
      if (item->y == before) break;
    }
    currentId = item->y;
    event.code = ui::shiftHeld() ? keyboard::KEY_PF7 : keyboard::KEY_RET;
    return;
  }
}

// The drive's CONFIG and AUTOEXEC files. Under the loader the program is
// started again after the editor, and opens this window again at once.
int16_t DriveMenu::editorKey(bool confirm) {
  const int16_t row = currentId;
  const int16_t e = launchEditor(run_, confirm, *this, pathText(menuPath), dirLength, selectableAt(row));
  if (run_.underLoader() && e != LAUNCH_DECLINED) run_.loader().reopenDriveMenu();
  setFunctionKeys();
  previousId = -1;
  currentId = row;
  drawItems();
  if (run_.underLoader() && e != LAUNCH_DECLINED) return RUN_LOADER_EDITOR;
  return 1;
}

int16_t openDriveMenu(MenuManager& restartMenu, int16_t initialId) {
  if (restartMenu.driveList == nullptr) return -1;
  const int16_t n = restartMenu.driveList->count();
  const auto h = static_cast<int16_t>(std::min<int16_t>(n, DRIVE_MENU_ROWS) + 2);
  DriveMenu window(restartMenu.runContext(), restartMenu.menuPath, restartMenu.dirLength, h);
  int16_t id = 0;
  for (base::UI_ELEMENT* e = restartMenu.driveList->head(); e != nullptr; e = e->next()) window.addDrive(*e, id++);
  window.initialId = initialId;
  return window.run();
}

}  // namespace windows
