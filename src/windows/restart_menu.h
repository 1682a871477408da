// The restart menu: the main screen. A full-width framed list with one row
// per boot configuration of the menu file (and, when drives are shown in
// the same window, one row per drive first); the user picks a row and the
// restart cycle restarts with it. Every other action of the program (help,
// editor, shell, boot-drive menu, menu-file change, settings) starts from
// its key loop.
//
// Each row is four items on one window row: marker, key, separator, text.
// All four carry the row number as id and the menu entry in userData; the
// window owns the items, never the entries. The items keep no texts of
// their own: they are drawn from their entry, which outlives the window.
//
//   windows::MenuManager menu(&path, 1, 1, 80, ui::windowRows(), nullptr);
//   menu.programPath = &programPath;
//   menu.fill(driveTable.entries());   // drives in the same window only
//   menu.fill(menuTable.entries());
//   menu.reopenDriveMenu = reopenField;
//   menu.initialId = cursorIdField;
//   int16_t code = menu.run();          // see RUN_... below
//   if (code >= 0 && menu.chosenItem) entry = menu.chosenEntry();
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/element_list.h"
#include "keyboard/key_codes.h"
#include "menu/menu_entry.h"
#include "ui/function_keys.h"
#include "ui/menu_window.h"
#include "windows/run_context.h"

namespace windows {

// What run() returns besides a row (0 or more: an entry was chosen).
constexpr int16_t RUN_QUIT = -1;              // ESC confirmed, or PF10
constexpr int16_t RUN_MENU_EDITED = -2;       // the menu file was edited and changed
constexpr int16_t RUN_SETTINGS_CHANGED = -3;  // settings in memory changed
constexpr int16_t RUN_NEW_MENU_PATH = -4;     // a new path is in changeBuffer
constexpr int16_t RUN_LOADER_SHELL = -5;      // under the loader: it runs the shell
constexpr int16_t RUN_LOADER_EDITOR = -6;     // under the loader: its command field holds the editor command

// What a key action returns when the menu goes on.
constexpr int16_t MENU_STAYS = INT16_MIN;

// The path typed in the menu-file change window: 40 characters and a zero.
constexpr int CHANGE_BUFFER_SIZE = 41;

// The column of the restart menu's text items: every row's text is this wide.
constexpr int16_t ROW_TEXT_WIDTH = 73;

// Each row is four items (marker, key, separator, text).
constexpr int16_t ITEMS_PER_ROW = 4;
// The most rows the menu shows; fill leaves out the rest and the title
// line says so.
constexpr int16_t MAX_ROWS = ui::MAX_MENU_ITEMS / ITEMS_PER_ROW;

class MenuManager : public ui::MenuWindow {
 public:
  // run: the run's context, lent for the window's life and handed on to
  // the windows it opens. menuPath: the current menu file (kept, not
  // copied). driveList: the drive entries when drives go to the boot-drive
  // menu, else null. Reverse green, wrapping; margins 1, 1, 2, 2; sets its
  // labels.
  MenuManager(RunContext& run, const std::string* menuPath, int16_t x, int16_t y, int16_t width, int16_t height,
              const base::UI_LIST* driveList);

  // --- Virtual operations, in slot order ---
  // 0: puts back the labels that were there before, then the screen.
  ~MenuManager() override;
  // 2: the wide frame with the title line (name, notice, version) and the
  // menu path on the bottom line; the cursor to the first row.
  void drawFrame(int16_t style, int16_t colour) override;
  // 3: fits the height to the rows, runs the key loop; a row (0 or more)
  // sets chosenItem to that row's marker item.
  int16_t run() override;
  // 9: the key loop (restart_menu_keys.cpp).
  int16_t eventLoop(keyboard::InputEvent& event) override;
  // 10: a red "▲" / "▼" in the left corners where rows are hidden.
  void drawScrollMarks() override;
  // 12: PF1 起動, PF2 変更, PF5 設定, PF6 修正, PF7 Edit, PF8 Shell, PF10 終了.
  virtual void setFunctionKeys();
  // 13: one row for every shown entry of the list, in list order, up to
  // MAX_ROWS in all.
  virtual void fill(const base::UI_LIST& list);

  // --- Rows ---
  int16_t rowCount() const { return static_cast<int16_t>(items.count() / ITEMS_PER_ROW); }
  // Entries fill left out for want of rows.
  bool rowsLeftOut() const { return rowsLeftOut_; }
  // The first item on a window row (the marker item of that row), or null.
  ui::MenuItem* rowItem(int16_t windowRow) const;
  // The entry chosenItem points to, or null.
  menu::ZkvOptionTBL* chosenEntry() const;
  RunContext& runContext() const { return run_; }

  // --- Fields ---
  const std::string* programPath = nullptr;  // the program file, for the settings menu
  ui::PC_PFKey functionKeys;
  std::unique_ptr<char[]> changeBuffer;  // CHANGE_BUFFER_SIZE bytes, zero-filled
  const std::string* menuPath = nullptr;
  int16_t dirLength = 0;        // leading characters of menuPath up to its last backslash
  int16_t menuFileFound = -1;   // -1: the menu file could not be opened
  bool menuTextUtf8 = false;    // the menu file is UTF-8, not Shift-JIS: said after its path
  int16_t reopenDriveMenu = 0;  // nonzero: open the boot-drive menu before the first key
  const base::UI_LIST* driveList = nullptr;

 private:
  struct LoopState;

  RunContext& run_;
  bool rowsLeftOut_ = false;

  void initialise();
  void addRow(menu::ZkvOptionTBL& entry, int16_t r, bool showExtension);
  void drawTitleLine(int16_t style, int16_t colour);
  void drawMenuPath(int16_t bottomRow, int16_t colour);
  bool option(uint16_t offset) const;  // an option byte of the live settings record

  // restart_menu_keys.cpp
  bool readKey(keyboard::InputEvent& event);
  void startCursor(const LoopState& s);
  void selectByKey(LoopState& s, keyboard::InputEvent& event);
  ui::MenuItem* search(const std::string& pattern, bool redraw);
  int16_t dispatch(LoopState& s, keyboard::InputEvent& event);
  int16_t retAction(LoopState& s);
  int16_t bootDriveMenuAction(LoopState& s);
  int16_t restartKey(LoopState& s);
  int16_t quitKey();
  int16_t shellKey();
  int16_t editorKey(ui::MenuItem* element, bool confirm);
  int16_t menuFileEditorKey();
  int16_t launchEditorHere(ui::MenuItem* element, bool confirm);
  void storeCursorId();
  bool reopenCanWork() const;

  // restart_menu_bindings.cpp: the keys whose windows live elsewhere.
  // Each returns a run code to end the menu with, or MENU_STAYS.
  int16_t menuFileChangeKey();  // PF2
  int16_t settingsMenuKey();    // PF5
};

// What a row's text item shows before it is fitted to ROW_TEXT_WIDTH
// columns: a line, then, when extensions are shown, the extension padded
// to three bytes and a line again, then the title.
void composeRowText(std::string& text, const menu::ZkvOptionTBL* entry, bool showExtension);

// The entry a row item shows.
inline menu::ZkvOptionTBL* rowEntry(const ui::MenuItem* item) {
  return item != nullptr ? static_cast<menu::ZkvOptionTBL*>(item->userData) : nullptr;
}

// The help page of the restart menu, shown over it (restart_menu_help.cpp).
void showRestartMenuHelp();

}  // namespace windows
