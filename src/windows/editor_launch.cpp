// The editor launch, its confirmations and the restart confirmation.
#include "windows/editor_launch.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "menu/menu_entry.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_handle.h"
#include "platform/machine/machine.h"
#include "settings/records.h"
#include "ui/fit_text.h"
#include "ui/screen.h"
#include "windows/confirm_dialog.h"
#include "windows/help_pages.h"

namespace windows {

namespace {

constexpr int16_t SCREEN_COLUMNS = 80;
constexpr int16_t QUESTION_ROW = 5;  // every question of this launch opens on row 5
constexpr int16_t TEXT_COLUMN = 7;
constexpr int16_t WIDTH_BESIDES_TEXT = 14;

const menu::ZkvOptionTBL* entryOf(const ui::MenuItem* element) {
  return element ? static_cast<const menu::ZkvOptionTBL*>(element->userData) : nullptr;
}

// The first line of a multi-file entry's texts: the earlier of the two
// that exist, 0 when neither records one.
uint32_t firstTextLine(const menu::ZkvOptionTBL& entry) {
  uint32_t config = entry.config().firstLine, autoexec = entry.autoexec().firstLine;
  if (config == 0) return autoexec;
  if (autoexec == 0) return config;
  return std::min(config, autoexec);
}

// --- the questions -----------------------------------------------------------

struct Line {
  int16_t row;
  std::string text;
};

// A blue confirmation on row 5, as wide as its first line (at least
// minWidth) plus 14, centred. A text longer than the screen allows keeps
// its end (the file name) and the window stays on the screen. Empty lines
// are left out.
int16_t ask(int16_t minWidth, int16_t height, const std::vector<Line>& lines, ui::HelpCallback help) {
  constexpr int16_t MAX_TEXT = SCREEN_COLUMNS - WIDTH_BESIDES_TEXT;
  int16_t textWidth = std::max<int16_t>(static_cast<int16_t>(lines.front().text.size()), minWidth);
  int16_t w = std::min<int16_t>(static_cast<int16_t>(textWidth + WIDTH_BESIDES_TEXT), SCREEN_COLUMNS);
  int16_t x = std::max<int16_t>(static_cast<int16_t>((SCREEN_COLUMNS - w) / 2), 1);
  std::vector<DialogText> texts;
  for (const Line& line : lines) {
    if (!line.text.empty()) texts.push_back({TEXT_COLUMN, line.row, ui::keepTextEnd(MAX_TEXT, line.text)});
  }
  return askQuestion(x, QUESTION_ROW, w, height, ui::COLOUR_BLUE, texts, help);
}

int16_t askEditFiles(const FileReferences& refs) {
  return ask(20, 10, {{3, refs.first}, {4, refs.second}, {6, "の編集を行いますか？"}}, editorHelp);
}

int16_t askEditMenuFile(std::string_view menuPath) {
  return ask(20, 9, {{3, std::string(menuPath)}, {5, "の修正を行いますか？"}}, editorHelp);
}

void tellCommandTooLong() { tellRefusal("コマンドが長すぎます（79 文字まで）"); }

// --- the menu file's time stamp ------------------------------------------------

std::optional<platform::FileStamp> menuFileStamp(platform::Dos& dos, std::string_view menuPath) {
  if (menuPath.empty()) return std::nullopt;
  platform::DosHandle menuFile(dos, dos.open(menuPath, platform::OpenMode::read));
  if (!menuFile.isOpen()) return std::nullopt;
  platform::FileStamp stamp;
  if (dos.getFileStamp(menuFile.handle(), stamp) != 0) return std::nullopt;
  return stamp;
}

// The DOS words keep two-second steps; the host's own time tells a quick
// save apart.
bool sameStamp(const platform::FileStamp& a, const platform::FileStamp& b) {
  if (a.date != b.date || a.time != b.time) return false;
  return !(a.hostValid && b.hostValid) || a.hostNanoseconds == b.hostNanoseconds;
}

// A file that cannot be opened afterwards counts as unchanged; one that
// was not there before but is now was written by the editor.
bool menuFileChanged(platform::Dos& dos, const std::optional<platform::FileStamp>& before, std::string_view menuPath) {
  std::optional<platform::FileStamp> after = menuFileStamp(dos, menuPath);
  if (!after) return false;
  return !before || !sameStamp(*before, *after);
}

}  // namespace

// --- references and command ------------------------------------------------------

FileReferences fileReferences(const RunContext& run, std::string_view menuPath, int16_t dirLength,
                              const ui::MenuItem* element) {
  const menu::ZkvOptionTBL* entry = entryOf(element);
  FileReferences refs;
  if (menuPath.empty() || !entry) return refs;
  if (entry->hasTexts()) {
    refs.first = std::string(menuPath) + " " +
                 settings::fieldText(run.settingsRecord(), settings::rec::EDITOR_LINE_OPTION) +
                 std::to_string(firstTextLine(*entry));
    return refs;
  }
  size_t keep = static_cast<size_t>(std::clamp<int>(dirLength, 0, static_cast<int>(menuPath.size())));
  std::string dir(menuPath.substr(0, keep));
  std::string ext(entry->extension());
  if (entry->type & menu::ENTRY_DRIVE) {
    dir = std::string(entry->extension()) + "\\";
    ext.clear();
  }
  refs.first = dir + "AUTOEXEC." + (ext.empty() ? "BAT" : ext);
  refs.second = dir + "CONFIG." + (ext.empty() ? "SYS" : ext);
  return refs;
}

std::string editorCommand(const RunContext& run, std::string_view menuPath, int16_t dirLength,
                          const ui::MenuItem* element) {
  std::string command = settings::fieldText(run.settingsRecord(), settings::rec::EDITOR_NAME) + " ";
  if (!entryOf(element)) return command + std::string(menuPath);
  FileReferences refs = fileReferences(run, menuPath, dirLength, element);
  command += refs.first;
  if (!refs.second.empty()) command += " " + refs.second;
  return command;
}

// --- launch ------------------------------------------------------------------------

int16_t launchEditor(const RunContext& run, bool confirm, ui::DialogMSG& window, std::string_view menuPath,
                     int16_t dirLength, const ui::MenuItem* element) {
  const bool onMenuFile = entryOf(element) == nullptr;
  const std::string command = editorCommand(run, menuPath, dirLength, element);
  platform::Dos& dos = run.machine().dos();
  // Taken whenever the menu file is edited here, asked or not, so that a
  // change is never missed for want of a stamp.
  std::optional<platform::FileStamp> before;
  if (onMenuFile && !run.underLoader()) before = menuFileStamp(dos, menuPath);
  // A menu file that is a link out of its drive is never handed to an
  // editor, which would write where the link leads.
  if (onMenuFile && !dos.staysInside(menuPath)) {
    tellProblem(std::string(menuPath), "リンクがドライブの外を指しています");
    return LAUNCH_DECLINED;
  }
  int16_t result = LAUNCH_DECLINED;
  if (confirm) {
    int16_t answer =
        onMenuFile ? askEditMenuFile(menuPath) : askEditFiles(fileReferences(run, menuPath, dirLength, element));
    if (answer <= 0) return LAUNCH_DECLINED;
    result = answer;
  }
  if (run.underLoader()) return handCommandToLoader(run, command) ? LAUNCH_TO_LOADER : LAUNCH_DECLINED;
  ui::cursorOn();
  runChild(dos, window, command);
  ui::cursorOff();
  if (onMenuFile && menuFileChanged(dos, before, menuPath)) result = LAUNCH_MENU_CHANGED;
  return result;
}

int16_t confirmRestart(const RunContext& run, std::string_view menuPath, int16_t dirLength,
                       const ui::MenuItem* element) {
  FileReferences refs = fileReferences(run, menuPath, dirLength, element);
  return ask(22, 10, {{3, refs.first}, {4, refs.second}, {6, "で再起動を行いますか？"}}, nullptr);
}

bool handCommandToLoader(const RunContext& run, std::string_view command) {
  if (!run.underLoader()) return false;
  if (run.loader().handOverCommand(command)) return true;
  tellCommandTooLong();
  return false;
}

void editorHelp() {
  ui::HelpPage page = editorHelpPage();
  page.column(4, 3,
              {"表示されているファイルでエディタを起動します", "     使用するエディタのコマンド名は 「PF5 設定」",
               "   で変更することが出来ます"});
  ui::showHelp(page);
}

}  // namespace windows
