// The option settings window and its value window.
#include "windows/option_window.h"

#include <array>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "settings/records.h"
#include "ui/dialog.h"
#include "ui/menu_window.h"
#include "ui/screen.h"
#include "windows/help_pages.h"

namespace windows {

namespace {

namespace rec = settings::rec;

// Lists the options this machine offers and edits their bytes in the caller's settings copy.
// optionWindow copies the constant table, points each row at its byte, then loops: refresh the row
// texts, run the list, open changeValue on the chosen row. A changed byte shows up in the list on
// the next pass. The exit row, or -1 from the list, ends the loop.
constexpr int16_t NO_TARGET = -1;

// The table itself is constant, so optionWindow fills in target and item in a local copy; neither
// pointer may be kept beyond that call.
struct OptionRow {
  const char* name;  // padded to the width of every name
  const char* text0;
  const char* text1;
  int16_t offset;  // of the option byte in the settings record; NO_TARGET for the exit row
  int16_t colour;
  const char* explainA;
  const char* explainB;
  // Mask tested against currentMachine(): MACHINE_BOTH (3) shares a bit with both 1 and 2, so such
  // a row is listed on either machine.
  uint16_t machines;
  // Set while the window is open.
  uint8_t* target = nullptr;
  ui::MenuItem* item = nullptr;
};

// Seven options and the exit row. A larger number without a new table row would still compile and
// leave a row with a null name.
constexpr size_t OPTION_ROWS = 8;

// Names beginning with "＊" are start-up options: they act at the next start.
const std::array<OptionRow, OPTION_ROWS> OPTION_TABLE = {{
    {"＊接続ドライブ表示  ", " しない ", " す  る ", rec::SHOW_DRIVES, ui::COLOUR_YELLOW,
     "[ す　る ]　接続されているドライブを検索して再起動メニュ－に含めます。",
     "[ しない ]　接続されているドライブを検索しません。", MACHINE_BOTH},
    {"＊論理ドライブ表示  ", " な  し ", " あ  り ", rec::LOGICAL_DRIVES, ui::COLOUR_YELLOW,
     "[ あり ]　論理ドライブ(JOIN, SUBST により作成される)を検索対象に含めます。",
     "[ なし ]　物理的に存在(FDD や HDD などの一般のﾄﾞﾗｲﾌﾞ)するドライブのみ検索。", MACHINE_PC98},
    {"＊ドライブ情報      ", " 簡  略 ", " 詳  細 ", rec::DRIVE_DETAIL, ui::COLOUR_YELLOW,
     "[ 詳細 ]　ドライブの種別と共に容量やマウント状態を表示します。",
     "[ 簡略 ]　接続されているドライブの種別のみ表示します。", MACHINE_PC98},
    {"　ドライブ表示窓    ", "同ｳｲﾝﾄﾞｳ", "別ｳｲﾝﾄﾞｳ", rec::DRIVE_WINDOW, ui::COLOUR_GREEN,
     "[ 別ｳｲﾝﾄﾞｳ ]　再起動メニュ－とは別のドライブ選択メニュ－で表示します。",
     "[ 同ｳｲﾝﾄﾞｳ ]　再起動メニュ－にドライブ表示を含めます。", MACHINE_BOTH},
    {"　拡張子名表示      ", " しない ", " す  る ", rec::SHOW_EXTENSION, ui::COLOUR_GREEN,
     "[ す  る ]　再起動メニュ－に拡張子名を表示します。", "[ しない ]　再起動メニュ－に拡張子名を表示しません。",
     MACHINE_BOTH},
    {"　再起動タイプ      ", " ＺＫＶ ", " ＷＭＴ ", rec::RESTART_TYPE, ui::COLOUR_GREEN,
     "[ ＺＫＶ ]　再起動に Zelkova を使用します。", "[ ＷＭＴ ]　再起動に Tamarind を使用します。", MACHINE_IBM},
    {"＊メニューの高速化  ", " ＯＦＦ ", " Ｏ　Ｎ ", rec::FAST_MENU, ui::COLOUR_YELLOW,
     "[ Ｏ　Ｎ ]　メニュー中間ファイルを作成してZIVIZUZの起動を高速にします。",
     "[ ＯＦＦ ]　ZIVIZUZの起動毎にメニューファイルを解析します。", MACHINE_BOTH},
    {"     終　　　了     ", "        ", "        ", NO_TARGET, ui::COLOUR_WHITE, "", "", MACHINE_BOTH},
}};

constexpr int16_t LIST_X = 8, LIST_Y = 5, LIST_W = 36;
constexpr int16_t VALUE_X = 22, VALUE_Y = 7, VALUE_W = 40, VALUE_H = 8;
constexpr int16_t VALUE_NAME_X = 3, VALUE_NAME_Y = 3, VALUE_BUTTON_ROW = 5;

constexpr ui::HelpRow OPTIONS_HELP[] = {
    {3, "　[ ｘｘｘ ] の ｘｘｘ は現在の設定です。"},     {5, "　動作オプションを選んでＲＥＴキ－を押すと設"},
    {6, "定ウインドウが開き設定の変更を行えます。"},      {8, "　＊印のオプションは起動オプションです。設定"},
    {9, "を変更した場合は保存を行い、 ZIVIZUZ を一旦"},   {10, "終了して再度起動を行うと効果が表れます。"},
    {12, "　＊のないオプションを変更した場合は再起動メ"}, {13, "ニュ－に戻ると、すぐに効果が表れます。保存を"},
    {14, "行わなければ一時的な変更として扱われます。"},
};

// The row whose value window is open, for its help page.
const OptionRow* valueHelpRow = nullptr;

// The help callback takes no arguments, so the row reaches it through valueHelpRow, which is null
// except while changeValue runs.
void valueHelp() {
  if (valueHelpRow != nullptr) ui::showHelp(optionValueHelpPage(valueHelpRow->explainA, valueHelpRow->explainB));
}

uint16_t machineBit(const platform::MachineProfile& profile) { return profile.isPc98() ? MACHINE_PC98 : MACHINE_IBM; }

// The options this machine does not show must not act on it.
void resetHiddenOptions(uint16_t machine, uint8_t* copy) {
  if (machine == MACHINE_PC98) {
    copy[rec::RESTART_TYPE] = 0;
  } else {
    copy[rec::LOGICAL_DRIVES] = 0;
    copy[rec::DRIVE_DETAIL] = 0;
  }
}

std::string rowText(const OptionRow& row) {
  std::string text = row.name;
  // Zero shows text0, any other value text1. The exit row has no target and stays a bare name.
  if (row.target != nullptr) text += std::string("[ ") + (*row.target == 0 ? row.text0 : row.text1) + " ]";
  return text;
}

// The value window: the left button is value 1, the right one value 0.
void changeValue(OptionRow& row) {
  // Set before the box runs, because its HELP key needs the row; cleared afterwards, because the
  // row lives in optionWindow's local array.
  valueHelpRow = &row;
  {
    ui::DialogMSG box(VALUE_X, VALUE_Y, VALUE_W, VALUE_H, ui::STYLE_NORMAL, ui::COLOUR_RED, valueHelp);
    box.graphicFrame = true;
    box.addItem(
        new ui::MenuItem(VALUE_NAME_X, VALUE_NAME_Y, row.name, ui::ID_STATIC, -1, ui::STYLE_NORMAL, ui::COLOUR_WHITE));
    // Any nonzero byte is passed as 1, matching rowText: a stored 5 counts as value 1.
    box.addYesNo(VALUE_BUTTON_ROW, *row.target != 0 ? 1 : 0, row.text1, row.text0);
    int16_t f = box.run();
    // A negative result leaves the byte as it was.
    if (f >= 0) *row.target = static_cast<uint8_t>(f);
  }
  valueHelpRow = nullptr;
}

}  // namespace

int16_t optionWindow(const platform::MachineProfile& profile, uint8_t* settingsCopy) {
  std::array<OptionRow, OPTION_ROWS> rows = OPTION_TABLE;
  const uint16_t machine = machineBit(profile);
  resetHiddenOptions(machine, settingsCopy);
  std::vector<OptionRow*> shown;
  for (OptionRow& row : rows) {
    if (row.offset != NO_TARGET) row.target = settingsCopy + row.offset;
    if (row.machines & machine) shown.push_back(&row);
  }
  auto n = static_cast<int16_t>(shown.size());
  ui::MenuWindow list(LIST_X, LIST_Y, LIST_W, static_cast<int16_t>(n + 2), ui::MENU_LAYOUT, ui::STYLE_NORMAL,
                      ui::COLOUR_RED, optionsHelp);
  for (int16_t i = 0; i < n; ++i) {
    OptionRow& row = *shown[static_cast<size_t>(i)];
    row.item = new ui::MenuItem(0, 0, row.name, i, -1, ui::STYLE_NORMAL, row.colour);
    row.item->userData = &row;
    list.addItem(row.item);
  }
  int16_t r = 0;
  while (r != -1) {
    for (OptionRow* row : shown) row->item->setText(rowText(*row).c_str());
    r = list.run();
    if (r < 0 || r >= n) continue;
    OptionRow& row = *shown[static_cast<size_t>(r)];
    if (row.target == nullptr) {
      r = -1;  // the exit row
      continue;
    }
    changeValue(row);
  }
  return 0;
}

void optionsHelp() { ui::showHelp(optionsHelpPage().rows(3, OPTIONS_HELP)); }

}  // namespace windows
