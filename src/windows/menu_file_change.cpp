// The menu-file change window.
#include "windows/menu_file_change.h"

#include <algorithm>
#include <cstring>

#include "filer/split_path.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_handle.h"
#include "platform/machine/machine.h"
#include "settings/records.h"
#include "ui/edit_item.h"
#include "ui/screen.h"
#include "windows/confirm_dialog.h"
#include "windows/help_pages.h"
#include "windows/restart_menu.h"

namespace windows {

namespace {

namespace rec = settings::rec;

// Takes 26 columns, 13 double-width characters. The centring in menuFileChange has that 26 written
// in, so a new text needs a new number there.
constexpr char LABEL[] = "メニューファイルの一時変更";
// Takes 38 columns, which is the smallest inner width changeAnyway uses.
constexpr char NOT_FOUND_QUESTION[] = "が見つかりませんが変更を実行しますか？";
constexpr int16_t FIELD_TAG = 1;
constexpr int16_t FORM_Y = 2, FORM_H = 6;
constexpr int16_t FIELD_X = 3, FIELD_Y = 4, LABEL_Y = 2;
// changeBuffer holds this many characters and a zero.
constexpr int16_t PATH_LIMIT = CHANGE_BUFFER_SIZE - 1;

// Each help line carries its own column because the examples are indented by different amounts.
struct PlacedText {
  int16_t column, row;
  const char* text;
};

constexpr PlacedText HELP_LINES[] = {
    {3, 2, "表示するメニュー・ファイルを一時的に変更します。"},
    {5, 4, "入力形式  { Drive: }{ { \\ }Directry\\ }{ file }"},
    {15, 6, "Drive, Directory それぞれについて省略した場合は"},
    {15, 7, "カレントに置き換えます。指定のディレクトリまたはファイルが"},
    {15, 8, "存在しない場合はファイラーを起動します。"},
    {5, 10, "フルパス入力例  A:\\ZKV.MEN ･･･ A:ﾄﾞﾗｲﾌﾞの\\(ROOT)ﾃﾞｨﾚｸﾄﾘのZKV.MEN"},
    {36, 11, "を使用します。"},
    {5, 13, "相対パス入力例  ZKV.MEN ･･････ ｶﾚﾝﾄのﾄﾞﾗｲﾌﾞ & ﾃﾞｨﾚｸﾄﾘにあるZKV.MEN"},
    {36, 14, "を使用します。"},
    {21, 16, "A:ZKV.MEN ････ A:ﾄﾞﾗｲﾌﾞ & ｶﾚﾝﾄのﾃﾞｨﾚｸﾄﾘにあるZKV.MEN"},
    {36, 17, "を使用します。"},
    {21, 19, "A: ･･･････････ A:ﾄﾞﾗｲﾌﾞ & ｶﾚﾝﾄのﾃﾞｨﾚｸﾄﾘ でﾌｧｲﾗｰを"},
    {36, 20, "起動します。"},
};

bool opens(platform::Dos& dos, const char* path) {
  return platform::DosHandle(dos, dos.open(path, platform::OpenMode::read)).isOpen();
}

bool changeAnyway(const std::string& path) {
  const auto length = static_cast<int16_t>(path.size());
  const auto i = static_cast<int16_t>(length + 2 < 40 ? 38 : length + 2);
  const auto u = static_cast<int16_t>(i + 8);
  return askQuestion(static_cast<int16_t>((80 - u) / 2), 5, u, 9, ui::COLOUR_YELLOW,
                     {{static_cast<int16_t>((u - length) / 2 + 1), 3, path},
                      {static_cast<int16_t>((i - 30) / 2 + 1), 5, NOT_FOUND_QUESTION}}) > 0;
}

}  // namespace

// The drive and directory of whatever the field holds, as it stands.
std::string Menu_ChangeEdit::filerStartPath() {
  ui::MenuItem* field = findByTag(FIELD_TAG);
  std::string path = field != nullptr ? field->trimmedText() : std::string();
  std::string drive, directory, name, extension;
  filer::splitPath(machine().dos(), filer::SPLIT_AS_GIVEN, path, drive, directory, name, extension);
  return drive + directory;
}

// The whole path goes into the one field, where the environment window spreads it over three.
void Menu_ChangeEdit::takePath(const std::string& path) {
  if (ui::MenuItem* field = findByTag(FIELD_TAG)) takePickedPath(*field, path);
}

std::string menuFileStartText(platform::Dos& dos, const uint8_t* s) {
  std::string text = settings::fieldText(s, rec::MENU_DRIVE);
  if (text.empty()) text = std::string(1, static_cast<char>('A' + dos.currentDrive()));
  text += ":";
  text += settings::fieldText(s, rec::MENU_DIRECTORY);
  if (!filer::endsWithBackslash(text)) text += "\\";
  return text;
}

int16_t menuFileChange(MenuManager& restartMenu) {
  char* buffer = restartMenu.changeBuffer.get();
  if (buffer == nullptr) return MENU_FILE_CANCELLED;
  platform::Dos& dos = restartMenu.runContext().machine().dos();
  const std::string start = menuFileStartText(dos, restartMenu.runContext().settingsRecord());
  const auto w = static_cast<int16_t>(start.size() < 40 ? 44 : start.size() + 4);
  Menu_ChangeEdit form(static_cast<int16_t>((80 - w) / 2 + 1), FORM_Y, w, FORM_H, ui::STYLE_NORMAL, ui::COLOUR_BLUE,
                       menuFileHelp);
  form.graphicFrame = true;
  form.addItem(new ui::MenuItem(static_cast<int16_t>((w - 26) / 2 + 1), LABEL_Y, LABEL, ui::ID_STATIC, -1,
                                ui::STYLE_NORMAL, ui::COLOUR_WHITE));
  auto* field = new ui::EditItem(FIELD_X, FIELD_Y, buffer, ui::ID_EDIT, static_cast<int16_t>(w - 4),
                                 ui::FIELD_FILE_PATH, FIELD_TAG);
  field->setText(start.c_str());
  form.addItem(field);

  // A cancelled change leaves the buffer as it was.
  char before[CHANGE_BUFFER_SIZE];
  std::memcpy(before, buffer, CHANGE_BUFFER_SIZE);
  for (;;) {
    if (form.run() == -1) {
      std::memcpy(buffer, before, CHANGE_BUFFER_SIZE);
      return MENU_FILE_CANCELLED;
    }
    // Never more than the buffer holds, whatever the field's width.
    field->storeBack(1, std::min<int16_t>(field->width, PATH_LIMIT));
    if (opens(dos, buffer) || changeAnyway(buffer)) return MENU_FILE_CHANGED;
  }
}

void menuFileHelp() {
  ui::HelpPage page = menuFileHelpPage();
  for (const PlacedText& line : HELP_LINES) page.line(line.column, line.row, line.text);
  ui::showHelp(page);
}

}  // namespace windows
