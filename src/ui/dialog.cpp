// The base window: items, title, answer buttons and the run slot.
#include "ui/dialog.h"

#include <string_view>

#include "platform/text/sjis.h"

namespace ui {

namespace {

constexpr char DEFAULT_YES[] = "は　い";
constexpr char DEFAULT_NO[] = "いいえ";
constexpr int16_t BUTTONS_WIDTH = 16;  // both buttons with the gap between
constexpr int16_t NO_BUTTON_OFFSET = 10;

// At most limit bytes of text, never ending inside a double-byte character.
std::string cutToBytes(const char* text, int16_t limit) {
  // The test on limit comes before the cast to size_t, where a negative limit would turn into a
  // huge one; zero or less gives an empty string.
  std::string_view t(text);
  return std::string(t.substr(0, limit > 0 ? sjis::fittingPrefix(t, size_t(limit)) : 0));
}

}  // namespace

void DialogMSG::show(int16_t style, int16_t colour) {
  drawFrame(style, colour);
  // An id set beforehand, for instance by addYesNo, is kept. Otherwise the first selectable item
  // becomes current; with none, ID_STATIC stays and RET in eventLoop then ends the box with -1.
  if (currentId == -1) {
    currentId = ID_STATIC;
    for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
      auto* item = static_cast<MenuItem*>(e);
      if (isSelectable(*item)) {
        currentId = item->id;
        break;
      }
    }
  }
  drawItems();
}

int16_t DialogMSG::run() {
  show(-1, -1);
  keyboard::InputEvent event;
  return eventLoop(event);
}

void DialogMSG::addCopies(const base::UI_LIST& list) {
  for (base::UI_ELEMENT* e = list.head(); e != nullptr; e = e->next()) {
    // Each copy is a plain MenuItem whatever the source item's class, and belongs to this window;
    // the source list is only read.
    auto* copy = new MenuItem(0, 0, nullptr, 0);
    copy->copyFrom(*static_cast<const MenuItem*>(e));
    items.add(copy);
  }
}

base::UI_LIST& DialogMSG::addItem(MenuItem* item) {
  items.add(item);
  return items;
}

void DialogMSG::setTitle(const char* text, int16_t style, int16_t colour, int16_t flags) {
  // Dropping the old title before the null test is what lets a null text remove a title set
  // earlier.
  title.reset();
  if (text == nullptr) return;
  if (style != -1) titleStyle = style;
  if (colour != -1) titleColour = colour;
  if (flags != -1) titleFlags = static_cast<uint16_t>(flags);
  title = cutToBytes(text, width);
}

void DialogMSG::addYesNo(int16_t row, int16_t yesIsDefault, const char* yesText, const char* noText) {
  // With originY 1, height 7 and bottomMargin 1 the row is 5: the bottom frame line is on row 7
  // and row 6 stays blank.
  if (row == -1) row = static_cast<int16_t>(originY + height - bottomMargin - 2);
  // Because currentId is no longer -1, show() keeps this button current even when other selectable
  // items come earlier in the list.
  currentId = yesIsDefault != 0 ? ID_YES : ID_NO;
  // Centres the 16 columns between the side margins. Width 40 with margins of 1 gives 22 / 2 + 2 =
  // 13, so yes starts in column 13 and no in column 23, with 11 free columns on either side.
  int16_t left = static_cast<int16_t>((width - leftMargin - rightMargin - BUTTONS_WIDTH) / 2 + leftMargin + 1);
  if (left <= 0 || row <= 0 || row >= originY + height - topMargin) return;
  auto* no = new MenuItem(static_cast<int16_t>(left + NO_BUTTON_OFFSET), row, noText ? noText : DEFAULT_NO, ID_NO, -1,
                          STYLE_NORMAL, COLOUR_WHITE, 0, 0);
  auto* yes = new MenuItem(left, row, yesText ? yesText : DEFAULT_YES, ID_YES, -1, STYLE_NORMAL, COLOUR_WHITE, 0, 0);
  items.add(yes);
  items.add(no);
}

MenuItem* DialogMSG::itemAt(int16_t index) const {
  if (index < 0 || index >= items.count()) return nullptr;
  return static_cast<MenuItem*>(items.at(index));
}

MenuItem* DialogMSG::findById(int16_t id) const {
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next())
    if (static_cast<MenuItem*>(e)->id == id) return static_cast<MenuItem*>(e);
  return nullptr;
}

MenuItem* DialogMSG::findByTag(int16_t tag) const {
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next())
    if (static_cast<MenuItem*>(e)->tag == tag) return static_cast<MenuItem*>(e);
  return nullptr;
}

}  // namespace ui
