// The restart menu window: building it, its rows, its frame and title line.
#include "windows/restart_menu.h"

#include <string>

#include "base/version.h"
#include "platform/console/console_model.h"
#include "platform/dos/dos.h"
#include "platform/dos/dos_handle.h"
#include "platform/machine/machine.h"
#include "platform/text/sjis.h"
#include "settings/records.h"
#include "ui/fit_text.h"
#include "ui/frame_chars.h"
#include "ui/item_text.h"
#include "ui/screen.h"
#include "windows/editor_launch.h"
#include "windows/run_context.h"

namespace windows {

namespace {

constexpr char TITLE_NAME[] = " Zelkova MENU ";
// Our own line on the title: at most 40 columns, so that it ends before
// the version text.
constexpr char TITLE_NOTICE[] = " 起動する構成を選んでください ";
// In its place when not every entry has a row.
constexpr char TITLE_ROWS_LEFT_OUT[] = " 行が多すぎます：先頭の8000行を表示 ";
static_assert(MAX_ROWS == 8000, "the notice names the number");
constexpr char NOT_FOUND[] = "が見つかりません";
constexpr char TEXT_IS_UTF8[] = "はUTF-8です。Shift-JISに変換して下さい";
constexpr char MARK_HIDDEN_ABOVE[] = "▲";
constexpr char MARK_HIDDEN_BELOW[] = "▼";

// Title line columns, relative to the window's left edge.
constexpr int16_t NAME_OFFSET = 4;
constexpr int16_t NOTICE_OFFSET = 28;
constexpr int16_t VERSION_OFFSET = 68;
constexpr int16_t PATH_OFFSET = 6;

constexpr size_t EXTENSION_COLUMN = 3;  // bytes the extension part is padded to

// The characters before the path's file name, up to and including its last
// backslash (a trail byte 5Ch of a double-byte character is no backslash).
int16_t directoryLength(const std::string& path) {
  const size_t slash = sjis::findLast(path, '\\');
  return static_cast<int16_t>(slash == std::string::npos ? 0 : slash + 1);
}

// The rows keep no texts of their own: their items are drawn from the
// row's entry through these makers, fitted to each item's width.

constexpr ui::FixedItemText BLANK(" ");
constexpr ui::FixedItemText COLON(":");

// One text of the entry: the key characters (a blank without), or a drive
// row's name when its extension column is not shown ("C" of "C:").
class EntryFieldText final : public ui::ItemText {
 public:
  using Field = std::string_view (menu::ZkvOptionTBL::*)() const;
  explicit constexpr EntryFieldText(Field field) : field_(field) {}

  std::string_view textOf(const ui::MenuItem& item, std::string& scratch) const override {
    const menu::ZkvOptionTBL* entry = rowEntry(&item);
    scratch.clear();
    ui::appendFitted(scratch, item.width, entry != nullptr ? (entry->*field_)() : std::string_view());
    return scratch;
  }

 private:
  Field field_;
};

constexpr EntryFieldText KEY_CHARS(&menu::ZkvOptionTBL::keyChars);
constexpr EntryFieldText DRIVE_NAME(&menu::ZkvOptionTBL::extension);

// The text column: V, the extension padded to three bytes and V again when
// extensions are shown, then the title.
class RowText final : public ui::ItemText {
 public:
  explicit constexpr RowText(bool showExtension) : showExtension_(showExtension) {}

  std::string_view textOf(const ui::MenuItem& item, std::string& scratch) const override {
    const menu::ZkvOptionTBL* entry = rowEntry(&item);
    std::string& text = composed();
    composeRowText(text, entry, showExtension_);
    scratch.clear();
    ui::appendFitted(scratch, item.width, text);
    return scratch;
  }

 private:
  // Reused: rows are drawn one item at a time.
  static std::string& composed() {
    static auto* text = new std::string;
    return *text;
  }

  bool showExtension_;
};

constexpr RowText ROW_TEXT(false);
constexpr RowText ROW_TEXT_WITH_EXTENSION(true);

}  // namespace

void composeRowText(std::string& text, const menu::ZkvOptionTBL* entry, bool showExtension) {
  const std::string_view vLine = ui::frameChars().vLine;
  text = vLine;
  if (showExtension && entry != nullptr) {
    text += entry->extension();
    if (text.size() < vLine.size() + EXTENSION_COLUMN) text.resize(vLine.size() + EXTENSION_COLUMN, ' ');
    text += vLine;
  }
  if (entry != nullptr) text += entry->title();
}

MenuManager::MenuManager(RunContext& run, const std::string* path, int16_t x, int16_t y, int16_t w, int16_t h,
                         const base::UI_LIST* drives)
    : MenuWindow(x, y, w, h, ui::MENU_WRAP, ui::STYLE_REVERSE, ui::COLOUR_GREEN, nullptr), menuPath(path),
      driveList(drives), run_(run) {
  initialise();
}

MenuManager::~MenuManager() {
  changeBuffer.reset();
  functionKeys.restoreLabels();
}

void MenuManager::initialise() {
  topMargin = 1;
  bottomMargin = 1;
  leftMargin = 2;
  rightMargin = 2;
  if (!changeBuffer) changeBuffer = std::make_unique<char[]>(CHANGE_BUFFER_SIZE);  // zero-filled
  // Only whether it opens: nothing is read here.
  menuFileFound = -1;
  if (menuPath != nullptr) {
    platform::Dos& dos = run_.machine().dos();
    platform::DosHandle menuFile(dos, dos.open(*menuPath, platform::OpenMode::read));
    if (menuFile.isOpen()) menuFileFound = static_cast<int16_t>(menuFile.handle());
  }
  dirLength = menuPath != nullptr ? directoryLength(*menuPath) : int16_t{0};
  setFunctionKeys();
}

bool MenuManager::option(uint16_t offset) const { return run_.settingsRecord()[offset] != 0; }

void MenuManager::setFunctionKeys() {
  functionKeys.setLabels("起動 ", "変更 ", nullptr, nullptr, "設定 ", "修正 ", "Edit ", "Shell", nullptr, "終了 ");
}

// --- rows ---------------------------------------------------------------------

void MenuManager::fill(const base::UI_LIST& list) {
  const bool showExtension = option(settings::rec::SHOW_EXTENSION);
  // Counted once: the item list counts by walking.
  int16_t r = rowCount();
  for (base::UI_ELEMENT* e = list.head(); e != nullptr; e = e->next()) {
    auto* entry = static_cast<menu::ZkvOptionTBL*>(e);
    if (entry->type & menu::ENTRY_HIDDEN) continue;
    if (r == MAX_ROWS) {
      rowsLeftOut_ = true;
      break;
    }
    addRow(*entry, r++, showExtension);
  }
}

void MenuManager::addRow(menu::ZkvOptionTBL& entry, int16_t r, bool showExtension) {
  const int16_t row = static_cast<int16_t>(originY + 1 + r);
  const int16_t c0 = static_cast<int16_t>(originX + leftMargin);
  const bool drive = (entry.type & menu::ENTRY_DRIVE) != 0;
  const bool fromMenuFile = (entry.type & menu::ENTRY_MENU) != 0;

  auto* marker = new ui::MenuItem(c0, row, BLANK, r, 1);
  ui::MenuItem* key;
  ui::MenuItem* separator;
  if (!drive || showExtension) {
    key = new ui::MenuItem(static_cast<int16_t>(c0 + 1), row, KEY_CHARS, r, 1);
    if (!entry.keyChars().empty()) key->setAttributes(ui::COLOUR_YELLOW, ui::STYLE_REVERSE);
    separator = new ui::MenuItem(static_cast<int16_t>(c0 + 2), row, BLANK, r, 1);
  } else {
    // Without the extension column a drive row shows its name in the key
    // and separator columns: "C" and ":".
    key = new ui::MenuItem(static_cast<int16_t>(c0 + 1), row, DRIVE_NAME, r, 1);
    separator = new ui::MenuItem(static_cast<int16_t>(c0 + 2), row, COLON, r, 1);
  }
  auto* text = new ui::MenuItem(static_cast<int16_t>(c0 + 3), row, showExtension ? ROW_TEXT_WITH_EXTENSION : ROW_TEXT,
                                r, ROW_TEXT_WIDTH);
  if (fromMenuFile && entry.hasTexts()) text->setAttributes(ui::COLOUR_CYAN, -1);
  if (!fromMenuFile) {
    for (ui::MenuItem* item : {key, separator, text}) item->setAttributes(ui::COLOUR_MAGENTA, ui::STYLE_NORMAL);
  }
  for (ui::MenuItem* item : {marker, key, separator, text}) {
    item->userData = &entry;
    items.add(item);
  }
}

ui::MenuItem* MenuManager::rowItem(int16_t windowRow) const {
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    auto* item = static_cast<ui::MenuItem*>(e);
    if (item->y == windowRow) return item;
  }
  return nullptr;
}

menu::ZkvOptionTBL* MenuManager::chosenEntry() const { return rowEntry(chosenItem); }

// --- run -------------------------------------------------------------------------

int16_t MenuManager::run() {
  fitHeight(rowCount());
  drawFrame(-1, -1);
  chosenItem = nullptr;
  keyboard::InputEvent event;
  int16_t r = eventLoop(event);
  // Rows scrolled off above have window rows of 0 and less: only a row
  // result names a row.
  if (r >= 0) chosenItem = rowItem(r);
  return r;
}

// --- frame -----------------------------------------------------------------------

void MenuManager::drawFrame(int16_t style, int16_t colour) {
  platform::ConsoleModel& con = display.console();
  con.setWindow(screenX, screenY, screenX + width - 1, screenY + height - 1);
  con.setAttribute(display.attribute(ui::COLOUR_WHITE, ui::STYLE_NORMAL));
  display.clearWindow();

  const ui::FrameCharacters& f = ui::frameChars();
  const int n = (width - leftMargin - rightMargin) / 2;
  display.putText(originX, originY, ui::frameLine(f.wideTopLeft, f.wideHLine, f.wideTopRight, n), style, colour);
  drawTitleLine(style, colour);
  for (int i = topMargin; i < height - topMargin; ++i) {
    const int16_t row = static_cast<int16_t>(originY + i);
    display.putText(originX, row, f.wideLeftSide, style, colour);
    display.putText(static_cast<int16_t>(originX + width - rightMargin), row, f.wideRightSide, style, colour);
  }
  const int16_t bottomRow = static_cast<int16_t>(originY + height - topMargin);
  display.putText(originX, bottomRow, ui::frameLine(f.wideBottomLeft, f.wideHLine, f.wideBottomRight, n), style,
                  colour);
  drawMenuPath(bottomRow, colour);
  currentId = static_cast<int16_t>(originY + topMargin);
}

void MenuManager::drawTitleLine(int16_t style, int16_t colour) {
  display.putText(static_cast<int16_t>(originX + NAME_OFFSET), originY, TITLE_NAME, style, colour);
  display.putText(static_cast<int16_t>(originX + NOTICE_OFFSET), originY,
                  rowsLeftOut_ ? TITLE_ROWS_LEFT_OUT : TITLE_NOTICE, style, colour);
  display.putText(static_cast<int16_t>(originX + VERSION_OFFSET), originY, base::versionText(), style, colour);
}

void MenuManager::drawMenuPath(int16_t bottomRow, int16_t colour) {
  if (menuPath == nullptr) return;
  const int16_t x = static_cast<int16_t>(originX + PATH_OFFSET);
  display.putText(x, bottomRow, *menuPath, ui::STYLE_BLINK_REVERSE, colour);
  const char* problem = menuFileFound == -1 ? NOT_FOUND : menuTextUtf8 ? TEXT_IS_UTF8 : nullptr;
  if (problem != nullptr) {
    display.putText(static_cast<int16_t>(x + menuPath->size()), bottomRow, problem, ui::STYLE_BLINK_REVERSE, colour);
  }
}

void MenuManager::drawScrollMarks() {
  const ui::FrameCharacters& f = ui::frameChars();
  auto* first = static_cast<ui::MenuItem*>(items.head());
  auto* last = static_cast<ui::MenuItem*>(items.tail());
  if (first != nullptr && first->y < visibleTop()) {
    display.putText(originX, originY, MARK_HIDDEN_ABOVE, -1, ui::COLOUR_RED);
  } else {
    display.putText(originX, originY, f.wideTopLeft, -1, ui::COLOUR_GREEN);
  }
  const int16_t bottomRow = static_cast<int16_t>(originY + height - topMargin);
  if (last != nullptr && visibleBottom() < last->y) {
    display.putText(originX, bottomRow, MARK_HIDDEN_BELOW, -1, ui::COLOUR_RED);
  } else {
    display.putText(originX, bottomRow, f.wideBottomLeft, -1, ui::COLOUR_GREEN);
  }
}

}  // namespace windows
