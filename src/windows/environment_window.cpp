// The environment settings window.
#include "windows/environment_window.h"

#include <memory>
#include <vector>

#include "filer/split_path.h"
#include "settings/records.h"
#include "ui/edit_item.h"
#include "ui/screen.h"
#include "windows/help_pages.h"

namespace windows {

namespace {

namespace rec = settings::rec;
namespace tool = settings::tool;

// The last field in FIELDS sits on row 19, so the height of 20 has to grow with any row added
// below it.
constexpr int16_t WINDOW_X = 20, WINDOW_Y = 4, WINDOW_W = 60, WINDOW_H = 20;
constexpr char TITLE[] = "ＺＫＶメニュー 環境カスタマイズ";
constexpr int16_t LABEL_COLUMN = 5;
constexpr int16_t FIELD_COLUMN = 37;
constexpr int16_t LINE_OPTION_COLUMN = 48;  // its label is longer than the others

// One line of the form: a fixed label and the edit field beside it. The record is chosen by
// inToolRecord, and the field descriptor gives the offset and size inside that record, so a
// descriptor paired with the wrong flag would read and write unrelated bytes.
struct FieldRow {
  int16_t row;
  const char* label;
  bool inToolRecord;  // else in the settings record
  settings::Field field;
  int16_t tag;
  int16_t column;
};

// The form adds its items in this order. A tag other than 0 marks the three rows that
// filerStartPath and takePath look up; the other rows are not looked up by tag and share 0.
constexpr FieldRow FIELDS[] = {
    {3, "再起動コマンド名", true, tool::COMMAND_NAME, 0, FIELD_COLUMN},
    {5, "拡張子指定 環境変数", true, tool::EXT_VARIABLE, 0, FIELD_COLUMN},
    {7, "再起動 拡張子オプション", true, tool::EXT_OPTION, 0, FIELD_COLUMN},
    {9, "再起動コマンドのオプション", true, tool::COMMAND_OPTIONS, 0, FIELD_COLUMN},
    {11, "ﾒﾆｭ-･ﾌｧｲﾙ 格納ドライブ", false, rec::MENU_DRIVE, TAG_MENU_DRIVE, FIELD_COLUMN},
    {13, "ﾒﾆｭ-･ﾌｧｲﾙ 格納ディレクトリ", false, rec::MENU_DIRECTORY, TAG_MENU_DIRECTORY, FIELD_COLUMN},
    {15, "ﾒﾆｭ-･ﾌｧｲﾙ名", false, rec::MENU_NAME, TAG_MENU_NAME, FIELD_COLUMN},
    {17, "使用するエディタ名", false, rec::EDITOR_NAME, 0, FIELD_COLUMN},
    {19, "ｴﾃﾞｨﾀの行指定起動ｵﾌﾟｼｮﾝ(VZ:\" -\" Mifes:\"+\")", false, rec::EDITOR_LINE_OPTION, 0, LINE_OPTION_COLUMN},
};

constexpr ui::HelpRow HELP_LINES[] = {
    {2, "      再起動ｺﾏﾝﾄﾞ名  再起動ソフトの名称です。ﾄﾞﾗｲﾌﾞやﾃﾞｨﾚｸﾄﾘ名まで含めると"},
    {3, "                     絶対パス名の起動が可能となります。省略出来ません"},
    {5, "拡張子指定 環境変数  ZKV.EXEが起動時に使用するCONFIG/AUTOEXECをﾙ-ﾄ部にｺﾋﾟ-"},
    {6, "                     する拡張子名を指定する環境変数名を定義します"},
    {8, "再起動 拡張子ｵﾌﾟｼｮﾝ  拡張子指定 環境変数 がｼｽﾃﾑに定義されていない場合に"},
    {9, "                     再起動時のコマンドラインに本オプションを付加します"},
    {11, "再起動ｺﾏﾝﾄﾞのｵﾌﾟｼｮﾝ  再起動時のコマンドラインに本オプションを付加します"},
    {13, " ﾒﾆｭ-ﾌｧｲﾙ格納ﾄﾞﾗｲﾌﾞ  ﾄﾞﾗｲﾌﾞの指定なしに本ｿﾌﾄを起動したときのﾃﾞﾌｫﾙﾄﾄﾞﾗｲﾌﾞを"},
    {14, "                     定義します。省略の場合はｶﾚﾝﾄﾄﾞﾗｲﾌﾞを使用します"},
    {16, "ﾒﾆｭ-ﾌｧｲﾙ格納ﾃﾞｨﾚｸﾄﾘ  ﾃﾞｨﾚｸﾄﾘの指定なしに本ｿﾌﾄを起動したときのﾃﾞﾌｫﾙﾄﾃﾞｨﾚｸﾄﾘ"},
    {17, "                     を定義します。省略の場合はｶﾚﾝﾄﾃﾞｨﾚｸﾄﾘを使用します。"},
    {19, " メニュ－ファイル名  ﾒﾆｭ-ﾌｧｲﾙ名の指定なしに本ソフトを起動したときのﾃﾞﾌｫﾙﾄ"},
    {20, "                     ﾒﾆｭ-ﾌｧｲﾙ名を定義します。省略出来ません"},
    {22, " 使用するエディタ名  ﾌｧｲﾙの編集時に使用するエディタの起動名を登録します"},
    {24, "ｴﾃﾞｨﾀの行指定ｵﾌﾟｼｮﾝ  起動時のｵﾌﾟｼｮﾝを登録します。(VZ:\" -\" Mifes:\"+\")"},
};

}  // namespace

// Works from what the fields show now, not from the record, so unsaved typing counts. Drive A with
// directory \ZKV gives A:\ZKV\, drive A alone gives A:\, and two empty fields give an empty
// string.
std::string Env_Edit::filerStartPath() {
  std::string start;
  if (ui::MenuItem* drive = findByTag(TAG_MENU_DRIVE)) {
    start = drive->trimmedText();
    if (!start.empty()) start += ":";
  }
  if (ui::MenuItem* directory = findByTag(TAG_MENU_DIRECTORY)) start += directory->trimmedText();
  // Without the test for empty, two blank fields would turn into a lone backslash, which names the
  // root directory.
  if (!start.empty() && !filer::endsWithBackslash(start)) start += "\\";
  return start;
}

void Env_Edit::takePath(const std::string& picked) {
  std::string path = picked, drive, directory, name, extension;
  filer::splitPath(machine().dos(), filer::SPLIT_AS_GIVEN, path, drive, directory, name, extension);
  // The drive field shows the letter alone; a directory or name cut to
  // its field would name another place, so such a pick changes nothing.
  const std::string parts[] = {drive, directory, name + extension};
  const int16_t tags[] = {TAG_MENU_DRIVE, TAG_MENU_DIRECTORY, TAG_MENU_NAME};
  for (int i = 1; i < 3; ++i) {
    if (ui::MenuItem* field = findByTag(tags[i]); field != nullptr && !holdsOrTells(*field, parts[i])) return;
  }
  for (int i = 0; i < 3; ++i) {
    if (ui::MenuItem* field = findByTag(tags[i])) field->setText(parts[i].c_str());
  }
}

// Builds one label and one edit field per FIELDS row, runs the form and writes the fields back
// only on result 1. Both buffers must be whole records and outlive the call, since each field
// holds a pointer into one of them. Any other result is returned with no store made here.
int16_t environmentWindow(uint8_t* toolCopy, uint8_t* settingsCopy) {
  Env_Edit form(WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H, ui::STYLE_NORMAL, ui::COLOUR_RED, environmentHelp);
  form.graphicFrame = true;
  form.setTitle(TITLE);
  std::vector<ui::EditItem*> fields;
  for (const FieldRow& f : FIELDS) {
    uint8_t* record = f.inToolRecord ? toolCopy : settingsCopy;
    // One byte of the field is kept for the terminator: a field of 9 bytes takes 8 characters.
    auto length = static_cast<int16_t>(f.field.size - 1);
    form.addItem(new ui::MenuItem(LABEL_COLUMN, f.row, f.label, ui::ID_STATIC, -1, ui::STYLE_NORMAL));
    // The text is read within the field: a record from a file may lack a
    // field's terminator.
    auto* field = new ui::EditItem(f.column, f.row, nullptr, ui::ID_EDIT, length, ui::FIELD_PLAIN, f.tag);
    field->setText(settings::fieldText(record, f.field).c_str());
    // The address storeBack writes to. It is set apart from the text because the item was built
    // with a null buffer.
    field->targetBuffer = reinterpret_cast<char*>(record + f.field.offset);
    field->maxLength = length;
    form.addItem(field);
    // These pointers are borrowed for the store loop below and are not deleted through this list.
    fields.push_back(field);
  }
  int16_t d = form.run();
  if (d == 1) {
    for (ui::EditItem* field : fields) field->storeBack(1, -1);
  }
  return d;
}

// Given to the form as its help callback. The frame is built anew on each call, so its height
// suits the current screen.
void environmentHelp() { ui::showHelp(environmentHelpPage().rows(3, HELP_LINES)); }

}  // namespace windows
