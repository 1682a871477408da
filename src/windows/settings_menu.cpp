// The settings menu: record editors, the menu, saving and the update of
// the live records.
#include "windows/settings_menu.h"

#include <cstring>
#include <string>

#include "platform/machine/machine.h"
#include "settings/customize.h"
#include "settings/records.h"
#include "ui/menu_window.h"
#include "ui/screen.h"
#include "windows/confirm_dialog.h"
#include "windows/environment_window.h"
#include "windows/help_pages.h"
#include "windows/option_window.h"
#include "windows/restart_menu.h"
#include "windows/run_context.h"

namespace windows {

namespace {

namespace rec = settings::rec;
using settings::SETTINGS_RECORD_SIZE;
using settings::TOOL_RECORD_SIZE;

// Menu results.
constexpr int16_t CHOICE_SAVE = 0;
constexpr int16_t CHOICE_ENVIRONMENT = 1;
constexpr int16_t CHOICE_OPTIONS = 2;

constexpr int16_t MENU_X = 6, MENU_Y = 2, MENU_W = 18, MENU_H = 5;
constexpr int16_t MESSAGE_X = 25, MESSAGE_Y = 5, MESSAGE_W = 31, MESSAGE_H = 7;

constexpr char SAVED[] = "設定を保存しました";
constexpr char NOT_SAVED[] = "設定を書き戻せません";

constexpr ui::HelpRow HELP_LINES[] = {
    {3, "環境の設定           メニュー・ファイルの位置や実行するＥＸＥ名称などの"},
    {4, "                     環境を設定します。"},
    {6, "オプションの設定     ZIVIZUZ の動作オプションを設定します。"},
    {8, "保存                 設定した内容を保存します。保存を実行しなかった場合"},
    {9, "                     は次回の起動でも以前の設定のままとなります。"},
};

// Start-up options and the restart type reach the live record without a
// rebuild of the restart menu.
constexpr uint16_t QUIET_OPTIONS[] = {rec::SHOW_DRIVES, rec::LOGICAL_DRIVES, rec::DRIVE_DETAIL, rec::RESTART_TYPE,
                                      rec::FAST_MENU};

uint8_t* liveToolFor(const RunContext& run, uint8_t restartType) {
  return restartType == 0 ? run.zkvRecord() : run.wmtRecord();
}

// A record that is not in the file starts as the live record, so that
// the windows show what is in use.
void openEditor(platform::Dos& dos, RecordEditor& editor, const std::string& path, uint8_t* liveRecord, uint16_t size) {
  editor.customize = std::make_unique<settings::Customize>(dos, path, liveRecord, size);
  editor.found = editor.customize->find(settings::SEARCH_WINDOW) == 0;
  if (!editor.found) settings::copyRecord(editor.customize->record(), liveRecord, size);
}

std::unique_ptr<RecordEditors> createEditors(platform::Dos& dos, const RunContext& run,
                                             const std::string* programPath) {
  const std::string path = programPath != nullptr ? *programPath : std::string();
  auto editors = std::make_unique<RecordEditors>();
  openEditor(dos, editors->zkv, path, run.zkvRecord(), TOOL_RECORD_SIZE);
  openEditor(dos, editors->wmt, path, run.wmtRecord(), TOOL_RECORD_SIZE);
  openEditor(dos, editors->settings, path, run.settingsRecord(), SETTINGS_RECORD_SIZE);
  editors->rememberedShowDrives = run.settingsRecord()[rec::SHOW_DRIVES];
  return editors;
}

RecordEditor& editorFor(RecordEditors& editors, uint8_t restartType) {
  return restartType == 0 ? editors.zkv : editors.wmt;
}

// Settings, ZKV and WMT in one copy of the program file: all or nothing.
bool saveAll(const RecordEditors& editors) {
  return settings::writeBackTogether(
             {editors.settings.customize.get(), editors.zkv.customize.get(), editors.wmt.customize.get()}) == 0;
}

void showSaveResult(bool saved) {
  tellMessage(MESSAGE_X, MESSAGE_Y, MESSAGE_W, MESSAGE_H, ui::COLOUR_YELLOW,
              {{3, 3, saved ? SAVED : NOT_SAVED, saved ? ui::COLOUR_GREEN : ui::COLOUR_RED}, {5, 5, PRESS_RET_TEXT}});
}

// Exact comparison: on this host a command name differing only in case
// names another program, so such a change must reach the live record.
bool differs(const uint8_t* a, const uint8_t* b, uint16_t size) { return std::memcmp(a, b, size) != 0; }

// A record missing from the file leaves its live record alone.
int16_t updateLiveRecords(const RunContext& run, const RecordEditors& editors, int16_t r, const RecordEditor& tool,
                          uint8_t* liveTool) {
  uint8_t* settingsLive = run.settingsRecord();
  const uint8_t* settingsCopy = editors.settings.customize->record();
  if (editors.settings.found) {
    for (uint16_t offset : QUIET_OPTIONS) settingsLive[offset] = settingsCopy[offset];
    if (editors.rememberedShowDrives == 0) settingsLive[rec::DRIVE_WINDOW] = settingsCopy[rec::DRIVE_WINDOW];
  }
  const uint16_t toolSize = tool.customize->recordSize();
  if (tool.found && differs(liveTool, tool.customize->record(), toolSize)) {
    settings::copyRecord(liveTool, tool.customize->record(), toolSize);
    r = 1;
  }
  if (editors.settings.found && differs(settingsLive, settingsCopy, SETTINGS_RECORD_SIZE)) {
    settings::copyRecord(settingsLive, settingsCopy, SETTINGS_RECORD_SIZE);
    r = 1;
  }
  return r;
}

}  // namespace

int16_t settingsMenu(MenuManager& restartMenu) {
  RunContext& run = restartMenu.runContext();
  if (!run.recordEditors()) run.keepRecordEditors(createEditors(run.machine().dos(), run, restartMenu.programPath));
  RecordEditors& editors = *run.recordEditors();
  ui::MenuWindow menu(MENU_X, MENU_Y, MENU_W, MENU_H, ui::MENU_LAYOUT, ui::STYLE_REVERSE, ui::COLOUR_RED,
                      settingsMenuHelp);
  menu.addItem(new ui::MenuItem(0, 0, "   環境の設定", CHOICE_ENVIRONMENT, -1, ui::STYLE_NORMAL, ui::COLOUR_WHITE));
  menu.addItem(new ui::MenuItem(0, 0, "オプションの設定", CHOICE_OPTIONS, -1, ui::STYLE_NORMAL, ui::COLOUR_WHITE));
  menu.addItem(new ui::MenuItem(0, 0, "    保    存", CHOICE_SAVE, -1, ui::STYLE_NORMAL, ui::COLOUR_WHITE));

  uint8_t* settingsCopy = editors.settings.customize->record();
  uint8_t t = run.settingsRecord()[rec::RESTART_TYPE];
  RecordEditor* q = &editorFor(editors, t);
  uint8_t* liveTool = liveToolFor(run, t);
  int16_t r;
  for (;;) {
    r = menu.run();
    if (r == -1) break;
    if (r == CHOICE_ENVIRONMENT) {
      environmentWindow(q->customize->record(), settingsCopy);
    } else if (r == CHOICE_OPTIONS) {
      optionWindow(run.machine().profile(), settingsCopy);
      // Without the settings record in the file the live restart type
      // cannot change, so neither does the boot-tool record in use.
      if (editors.settings.found && settingsCopy[rec::RESTART_TYPE] != t) {
        t = settingsCopy[rec::RESTART_TYPE];
        q = &editorFor(editors, t);
        liveTool = liveToolFor(run, t);
        // The run's current boot-tool record follows the restart type at once.
        run.switchBootTool(liveTool);
      }
    } else if (r == CHOICE_SAVE) {
      bool saved = saveAll(editors);
      showSaveResult(saved);
      if (!saved) r = -1;
      break;
    }
  }
  return updateLiveRecords(run, editors, r, *q, liveTool);
}

void settingsMenuHelp() { ui::showHelp(settingsMenuHelpPage().rows(3, HELP_LINES)); }

}  // namespace windows
