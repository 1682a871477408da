// The restart menu's key loop: key characters, drive-name mode, the cursor
// keys and the actions of the key table.
#include <optional>
#include <string>
#include <string_view>

#include "keyboard/keyboard.h"
#include "platform/machine/machine.h"
#include "platform/text/sjis.h"
#include "settings/records.h"
#include "ui/screen.h"
#include "ui/window_keys.h"
#include "windows/child_program.h"
#include "windows/confirm_dialog.h"
#include "windows/drive_menu.h"
#include "windows/editor_launch.h"
#include "windows/restart_menu.h"
#include "windows/run_context.h"

namespace windows {

struct MenuManager::LoopState {
  int16_t result = -1;          // the row chosen once it is not -1
  bool driveMode = false;       // drive-name input mode
  bool wasDriveMode = false;    // driveMode when the current key arrived
  std::string pattern;          // what the key looks for
  int16_t top = 0, bottom = 0;  // first and last visible row
};

namespace {

constexpr char NO_PATTERN = '|';  // a key that is neither a letter nor a digit
constexpr char DRIVE_MENU_KEY = '0';
constexpr int16_t LOW_BYTE = 0xFF;

constexpr char QUIT_QUESTION[] = "終了してよろしいですか？";
constexpr char SHELL_QUESTION[] = "Ｓｈｅｌｌを実行しますか？";

// Whether the pattern occurs in the text at a character boundary (a trail
// byte that looks like a letter is no key character).
bool containsText(std::string_view text, std::string_view pattern) {
  for (size_t i = 0; i + pattern.size() <= text.size(); i += sjis::charLength(text, i)) {
    if (text.compare(i, pattern.size(), pattern) == 0) return true;
  }
  return false;
}

// A question of the key table: the text at (4, 3).
bool ask(int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour, const char* question) {
  return askQuestion(x, y, w, h, colour, {{4, 3, question}}) > 0;
}

}  // namespace

// --- the loop ----------------------------------------------------------------------

int16_t MenuManager::eventLoop(keyboard::InputEvent& event) {
  LoopState s;
  s.top = visibleTop();
  s.bottom = visibleBottom();
  // The request is dropped at once when no boot-drive row can serve it:
  // its synthesised key would come back on every pass.
  if (reopenDriveMenu && !reopenCanWork()) reopenDriveMenu = 0;
  startCursor(s);
  while (s.result == -1) {
    if (!readKey(event)) continue;
    if (ui::isCarriageReturn(event.code)) event.code = keyboard::KEY_RET;
    selectByKey(s, event);
    int16_t code = dispatch(s, event);
    if (code != MENU_STAYS) return code;
    redrawCursor();
  }
  return s.result;
}

// Only the digit 0 with drives in their own window reaches the boot-drive
// menu, and only through its row.
bool MenuManager::reopenCanWork() const {
  if (!option(settings::rec::DRIVE_WINDOW)) return false;
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    menu::ZkvOptionTBL* entry = rowEntry(static_cast<ui::MenuItem*>(e));
    if (entry != nullptr && (entry->type & menu::ENTRY_DRIVE_MENU)) return true;
  }
  return false;
}

bool MenuManager::readKey(keyboard::InputEvent& event) {
  if (reopenDriveMenu) {
    event.kind = keyboard::EVENT_KEY;
    event.code = static_cast<uint16_t>((event.code & 0xFF00) | DRIVE_MENU_KEY);
    return true;
  }
  keyboard::pollKey(event);
  mouseAsKey(event);
  return event.kind == keyboard::EVENT_KEY;
}

void MenuManager::startCursor(const LoopState& s) {
  if (initialId != ui::ID_STATIC) {
    ui::MenuItem* p = findById(initialId);
    // With a reopen request the id is the boot-drive menu's to use.
    if (!reopenDriveMenu && p != nullptr) {
      bringIntoView(*p, {s.top, s.bottom});
      initialId = ui::ID_STATIC;
    }
  }
  drawItems();
  previousId = currentId;
}

// --- key characters and drive-name mode -----------------------------------------

void MenuManager::selectByKey(LoopState& s, keyboard::InputEvent& event) {
  const char ch = sjis::asciiUpper(static_cast<char>(event.code & LOW_BYTE));
  const bool driveWindow = option(settings::rec::DRIVE_WINDOW);
  s.wasDriveMode = s.driveMode;
  s.pattern.assign(1, NO_PATTERN);
  if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z')) {
    s.pattern.assign(1, ch);
    if (s.driveMode || ch == DRIVE_MENU_KEY) {
      s.pattern.assign(1, driveLetter(ch));
      s.pattern += ':';
    }
    if (ch == DRIVE_MENU_KEY && !s.wasDriveMode) {
      s.driveMode = true;
      auto* first = static_cast<ui::MenuItem*>(items.head());
      if (first != nullptr && first->y != s.top) {
        shiftItems(static_cast<int16_t>(s.top - first->y));
        drawScrollMarks();
      }
      currentId = s.top;
      if (!driveWindow) previousId = s.top;
    }
    if (ch != DRIVE_MENU_KEY || driveWindow) {
      ui::MenuItem* found = search(s.pattern, s.driveMode != s.wasDriveMode);
      s.driveMode = false;
      if (found != nullptr) {
        bringIntoView(*found, {s.top, s.bottom});
        drawItems();
        event.code = ui::shiftHeld() ? keyboard::KEY_PF7 : keyboard::KEY_RET;
        drawRow(previousId);
        drawRow(currentId);
        previousId = currentId;
      } else {
        previousId = -1;
      }
    }
  } else if (s.driveMode) {
    // In drive-name mode ESC and RET only leave the mode.
    if (event.code == keyboard::KEY_ESC || event.code == keyboard::KEY_RET) event.code = 0;
    s.driveMode = false;
  }
  if (s.driveMode != s.wasDriveMode) {
    // Recolours the visible rows for the new mode.
    search(s.pattern, true);
    if (!s.driveMode) drawRow(currentId);
  }
}

// The first item whose entry the pattern names: a key character, or in
// drive form ("C:") a drive name or the boot-drive-menu row. With redraw,
// every visible item passed is drawn again: in drive form the menu-file
// rows black and the drive rows white, otherwise in their own colours.
ui::MenuItem* MenuManager::search(const std::string& pattern, bool redraw) {
  const bool driveForm = pattern.size() > 1 && pattern[1] == ':';
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    auto* item = static_cast<ui::MenuItem*>(e);
    menu::ZkvOptionTBL* entry = rowEntry(item);
    const bool visible = redraw && isVisible(*item);
    int16_t style = -1, colour = -1;
    std::optional<std::string_view> candidate;
    if (entry != nullptr) {
      if (driveForm && (entry->type & menu::ENTRY_DRIVE)) {
        candidate = entry->extension();
        colour = ui::COLOUR_WHITE;
      } else if (driveForm && (entry->type & menu::ENTRY_DRIVE_MENU)) {
        return item;
      } else if (entry->type & menu::ENTRY_MENU) {
        candidate = entry->keyChars();
        if (driveForm) {
          style = ui::STYLE_NORMAL;
          colour = ui::COLOUR_BLACK;
        }
      }
    }
    if (candidate && containsText(*candidate, pattern)) return item;
    if (visible) item->draw(style, colour);
  }
  return nullptr;
}

// --- the key table -------------------------------------------------------------------

int16_t MenuManager::dispatch(LoopState& s, keyboard::InputEvent& event) {
  switch (event.code) {
    case keyboard::KEY_ESC: return quitKey();
    case keyboard::KEY_RET: return retAction(s);
    case keyboard::KEY_PF1: return restartKey(s);
    case keyboard::KEY_PF2: return menuFileChangeKey();
    case keyboard::KEY_PF5: return settingsMenuKey();
    case keyboard::KEY_PF6: return menuFileEditorKey();
    case keyboard::KEY_PF7: return editorKey(rowItem(currentId), true);
    case keyboard::KEY_PF8: return shellKey();
    case keyboard::KEY_PF10: return RUN_QUIT;
    case keyboard::KEY_HELP: showRestartMenuHelp(); break;
    case keyboard::KEY_HOME_CLR:
    case keyboard::KEY_UP:
    case keyboard::KEY_DOWN:
    case keyboard::KEY_TAB:
    case keyboard::KEY_ROLL_DOWN:
    case keyboard::KEY_ROLL_UP: actOnKey(event.code, {s.top, s.bottom}); break;
    default: break;  // PF3, PF4, PF9 and every other key
  }
  return MENU_STAYS;
}

int16_t MenuManager::quitKey() { return ask(25, 11, 31, 7, ui::COLOUR_YELLOW, QUIT_QUESTION) ? RUN_QUIT : MENU_STAYS; }

int16_t MenuManager::retAction(LoopState& s) {
  chosenItem = rowItem(currentId);
  if (ui::shiftHeld()) return editorKey(chosenItem, false);
  menu::ZkvOptionTBL* entry = rowEntry(chosenItem);
  if (entry != nullptr && (entry->type & menu::ENTRY_DRIVE_MENU)) return bootDriveMenuAction(s);
  // Also without a row (an empty menu): the cycle takes that as no choice.
  s.result = currentId;
  return MENU_STAYS;
}

int16_t MenuManager::bootDriveMenuAction(LoopState& s) {
  s.driveMode = false;
  const int16_t h = openDriveMenu(*this, reopenDriveMenu ? initialId : static_cast<int16_t>(0));
  if (h >= 0) {
    chosenItem = rowItem(currentId);
    base::UI_ELEMENT* drive = driveList != nullptr ? driveList->at(h) : nullptr;
    if (chosenItem != nullptr && drive != nullptr) {
      chosenItem->userData = drive;
      s.result = currentId;
    }
    return MENU_STAYS;
  }
  if (h == RUN_LOADER_EDITOR) return RUN_LOADER_EDITOR;
  reopenDriveMenu = 0;
  return MENU_STAYS;
}

int16_t MenuManager::restartKey(LoopState& s) {
  ui::MenuItem* element = rowItem(currentId);
  if (element == nullptr) {
    s.result = currentId;  // nothing to confirm: as RET on an empty menu
    return MENU_STAYS;
  }
  if (confirmRestart(run_, pathText(menuPath), dirLength, element) > 0) return retAction(s);
  return MENU_STAYS;
}

int16_t MenuManager::shellKey() {
  if (!ask(24, 5, 32, 7, ui::COLOUR_BLUE, SHELL_QUESTION)) return MENU_STAYS;
  if (run_.underLoader()) {
    storeCursorId();
    return RUN_LOADER_SHELL;
  }
  const int16_t row = currentId;
  ui::cursorOn();
  runShell(run_.machine().dos(), *this);
  ui::cursorOff();
  setFunctionKeys();
  previousId = -1;
  currentId = row;
  return MENU_STAYS;
}

// PF7 and SHIFT+RET: the row's CONFIG and AUTOEXEC files (the menu file
// when there is no row).
int16_t MenuManager::editorKey(ui::MenuItem* element, bool confirm) {
  const int16_t e = launchEditorHere(element, confirm);
  if (run_.underLoader() && e != LAUNCH_DECLINED) return RUN_LOADER_EDITOR;
  return MENU_STAYS;
}

int16_t MenuManager::menuFileEditorKey() {
  const int16_t e = launchEditorHere(nullptr, true);
  if (run_.underLoader()) return e != LAUNCH_DECLINED ? RUN_LOADER_EDITOR : MENU_STAYS;
  return e == LAUNCH_MENU_CHANGED ? RUN_MENU_EDITED : MENU_STAYS;
}

int16_t MenuManager::launchEditorHere(ui::MenuItem* element, bool confirm) {
  const int16_t row = currentId;
  const int16_t e = launchEditor(run_, confirm, *this, pathText(menuPath), dirLength, element);
  // The editor may have changed the label line and the screen.
  setFunctionKeys();
  previousId = -1;
  currentId = row;
  storeCursorId();
  return e;
}

// So that a restart through the loader comes back to this row.
void MenuManager::storeCursorId() {
  ui::MenuItem* element = rowItem(currentId);
  if (!run_.underLoader() || element == nullptr) return;
  run_.loader().rememberCursorRow(element->id);
}

}  // namespace windows
