/*
 * Builds two pop-up list menus near the right edge of a list window, one for the sort order and
 * one for the drive, and hands back what the menu's run returns. Both fill a FuncWindow with lines
 * whose id is the sort order or the drive number, and set initialId to the current choice before
 * run. lastDrive bounds both the loop and the height of the drive menu.
 */
#include "filer/func_window.h"

#include <string>

#include "drives/drive_survey.h"
#include "filer/file_order.h"
#include "platform/dos/dos_tables.h"
#include "platform/machine/machine.h"
#include "platform/text/sjis.h"
#include "ui/screen.h"

namespace filer {
namespace {

struct SortLine {
  const char* text;
  int16_t order;
  char tag;
};

// The order becomes the line's id, so ids need not follow the rows: the third line has 5. Tags
// must be upper case, since filterEvent upper-cases the key before it looks for one.
constexpr SortLine SORT_LINES[] = {
    {" F ファイル名", SORT_NAME, 'F'}, {" E 拡張子", SORT_EXTENSION, 'E'}, {" N 新しい順", SORT_NEWEST, 'N'},
    {" O 古い順", SORT_OLDEST, 'O'},   {" L 大きい順", SORT_LARGEST, 'L'}, {" S 小さい順", SORT_SMALLEST, 'S'},
    {" D ソートなし", SORT_NONE, 'D'},
};

ui::MenuItem* line(const std::string& text, int16_t id, char tag) {
  return new ui::MenuItem(0, 0, text.c_str(), id, -1, ui::STYLE_NORMAL, ui::COLOUR_WHITE, tag, 0);
}

bool isFloppy(uint16_t kindWord) {
  uint16_t kind = kindWord & drives::KIND_MASK;
  return kind == drives::KIND_2DD || kind == drives::KIND_2HD;
}

// " [ A ]", a floppy drive " = A =".
std::string driveLine(char letter, uint16_t kindWord) {
  char open = isFloppy(kindWord) ? '=' : '[';
  char close = isFloppy(kindWord) ? '=' : ']';
  return std::string{' ', open, ' ', letter, ' ', close};
}

}  // namespace

FuncWindow::FuncWindow(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t flags, int16_t style, int16_t colour,
                       ui::HelpCallback help)
    : MenuWindow(x, y, w, h, flags, style, colour, help) {}

FuncWindow::~FuncWindow() = default;

int16_t FuncWindow::filterEvent(keyboard::InputEvent& event) {
  if (event.kind != keyboard::EVENT_KEY) return 0;
  char ch = sjis::asciiUpper(static_cast<char>(event.code & 0xFF));
  if (ch == 0) return 0;
  ui::MenuItem* item = findByTag(ch);
  if (item == nullptr) return 0;
  currentId = item->y;
  return ui::FILTER_ACCEPT;
}

int16_t sortMenu(int16_t x, int16_t y, int16_t width, int16_t currentOrder) {
  // With x = 13 and width = 54 the menu covers columns 48 to 65, one short of the list's last
  // column, 66.
  FuncWindow menu(static_cast<int16_t>(x + width - 19), y, 18, 9, ui::MENU_LAYOUT, ui::STYLE_NORMAL, ui::COLOUR_BLUE);
  for (const SortLine& l : SORT_LINES) menu.addItem(line(l.text, l.order, l.tag));
  menu.initialId = currentOrder;
  return menu.run();
}

int16_t driveMenu(platform::Machine& machine, int16_t x, int16_t y, int16_t width, int16_t currentDrive) {
  int last = lastDrive(machine);
  // The height asked for counts letters, not lines added: last = 5 gives 7 rows even when the
  // survey skips a drive.
  FuncWindow menu(static_cast<int16_t>(x + width - 10), y, 9, static_cast<int16_t>(last + 2), ui::MENU_LAYOUT,
                  ui::STYLE_NORMAL, ui::COLOUR_CYAN);
  for (int drive = 1; drive <= last; ++drive) {
    uint16_t kindWord = 0;
    int unit = 0;
    if (drives::surveyDrive(machine, drive, kindWord, unit, drives::SURVEY_PHYSICAL | drives::SURVEY_LOGICAL) == 0)
      continue;
    char letter = static_cast<char>('A' + drive - 1);
    menu.addItem(line(driveLine(letter, kindWord), static_cast<int16_t>(drive), letter));
  }
  menu.initialId = currentDrive;
  return menu.run();
}

int lastDrive(platform::Machine& m) {
  platform::FarPointer lol = m.dos().listOfLists();
  // An unreadable byte counts as 0, which leaves the drive menu without lines.
  return m.memory().readByte({lol.segment, static_cast<uint16_t>(lol.offset + platform::LOL_LASTDRIVE)}).value_or(0);
}

}  // namespace filer
