// The form window: focus, cursor, keys, editing and the confirmation.
#include "ui/edit_window.h"

#include <algorithm>
#include <string>

#include "keyboard/keyboard.h"
#include "platform/console/console_model.h"
#include "platform/text/sjis.h"
#include "ui/edit_text.h"
#include "ui/window_keys.h"

namespace ui {

namespace {

// Runs a form: keys move a text cursor, shift the focus between fields and edit the focused field
// in place. run sets the first focus and the cursor positions before the base class runs the
// dialog. eventLoop passes each event through filterEvent, then gives RET to onReturn and the
// other editing keys to onKey. The list's current item and currentId describe the same focus, so
// focus sets both. cursors_ keeps a position per item, from which the console cursor is put back
// after drawing. A double-byte character arrives as two key events, which leadColumn_ ties
// together.
constexpr char CONFIRM_TEXT[] = "この設定でよろしいですか？";

// The confirmation box, where the form opens it.
constexpr int16_t CONFIRM_X = 25, CONFIRM_Y = 10, CONFIRM_W = 31, CONFIRM_H = 7;
// The text is 13 double-byte characters, 26 columns, so from column 3 it ends on 28, inside the 31
// columns of the box.
constexpr int16_t CONFIRM_TEXT_X = 3, CONFIRM_TEXT_Y = 3, CONFIRM_BUTTON_ROW = 5;

// Inclusive: x 10 with width 8 gives 17, a column that can still be typed on.
int16_t lastColumn(const MenuItem& field) { return static_cast<int16_t>(field.x + field.width - 1); }

// The view borrows the item's text and must not be used once that text changes. An item without
// text counts as an empty one.
std::string_view textOf(const MenuItem& item) {
  return item.hasText() ? std::string_view(item.text()) : std::string_view();
}

}  // namespace

EditWindow::EditWindow(int16_t x, int16_t y, int16_t w, int16_t h, int16_t style, int16_t colour, HelpCallback help)
    : DialogMSG(x, y, w, h, style, colour, help) {}

EditWindow::~EditWindow() = default;

// --- Slots ---

int16_t EditWindow::run() {
  cursorOn();
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    auto* item = static_cast<MenuItem*>(e);
    // A focus set before run is kept, since currentId is then no longer -1. The loop goes on after
    // the first match because every item still needs its remembered cursor.
    if (currentId == -1 && isSelectable(*item)) {
      items.setCurrent(item);
      currentId = item->y;
    }
    cursorAfterText(*item);
  }
  if (currentId == -1) currentId = originY;
  int16_t result = DialogMSG::run();
  cursorOff();
  return result;
}

void EditWindow::cursorAfterText(const MenuItem& item) {
  auto n = static_cast<int16_t>(item.trimmedText().size());
  // "WIN" in a field at x 10 with width 8 puts the cursor on 13; eight bytes would give 18 and are
  // held at 17.
  rememberCursor(item, std::min<int16_t>(lastColumn(item), static_cast<int16_t>(item.x + n)));
}

void EditWindow::addCopies(const base::UI_LIST& list) {
  for (base::UI_ELEMENT* e = list.head(); e != nullptr; e = e->next()) {
    auto* copy = new EditItem(0, 0, nullptr, 0);
    // A copied EditItem keeps the source's targetBuffer, so storeBack on the copy writes into the
    // same application buffer.
    copy->copyFrom(*static_cast<const MenuItem*>(e));
    addItem(copy);
  }
}

void EditWindow::drawItems() {
  cursorOff();
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) drawField(static_cast<MenuItem*>(e), false);
  restoreFocusCursor();
  cursorOn();
}

int16_t EditWindow::filterEvent(keyboard::InputEvent&) { return 0; }

int16_t EditWindow::eventLoop(keyboard::InputEvent& event) {
  // Must be read before setInsertShape changes the shape, as every return below puts this value
  // back.
  savedCursorShape = display.console().cursorShape();
  insertMode = true;
  leadColumn_ = NO_LEAD;
  setInsertShape();
  if (MenuItem* field = focusedField(); field != nullptr && display.cursorPos().x > lastColumn(*field))
    moveCursorTo(lastColumn(*field));
  for (;;) {
    keyboard::pollKey(event);
    int16_t r = filterEvent(event);
    if (r == FILTER_ACCEPT || r == FILTER_CANCEL) {
      restoreCursorShape();
      return r == FILTER_ACCEPT ? 0 : -1;
    }
    // A filter result other than 0, accept or cancel skips only the key handling. The focus check
    // below still runs, so a filter that moves the focus gets its redraw.
    if (r == 0 && event.kind == keyboard::EVENT_KEY) {
      if (isCarriageReturn(event.code)) event.code = keyboard::KEY_RET;
      if (event.code == keyboard::KEY_ESC || isFunctionKey(event.code)) {
        restoreCursorShape();
        return -1;
      }
      if (event.code == keyboard::KEY_RET) {
        if (onReturn()) {
          restoreCursorShape();
          return 1;
        }
      } else {
        onKey(event.code);
      }
    }
    // Focus keys only change currentId; the redraw happens here, and drawItems also takes the
    // cursor into the new field.
    if (currentId != previousId) {
      drawItems();
      previousId = currentId;
    }
  }
}

// --- Focus ---

MenuItem* EditWindow::focusedField() const { return static_cast<MenuItem*>(items.current()); }

void EditWindow::focus(MenuItem* item) {
  items.setCurrent(item);
  currentId = item->y;
}

void EditWindow::nextField() {
  MenuItem* focused = focusedField();
  if (focused == nullptr) return;
  base::UI_ELEMENT* e = focused;
  do {
    e = e->next() != nullptr ? e->next() : items.head();
    if (isSelectable(*static_cast<MenuItem*>(e))) {
      focus(static_cast<MenuItem*>(e));
      // Two fields may share a row: from one at y 3 to another at y 3, currentId stays 3 and
      // eventLoop would see no change. Resetting previousId forces the redraw.
      previousId = -1;
      return;
    }
  } while (e != focused);
}

void EditWindow::fieldDown() {
  // The second pass is the wrap. With fields on rows 2, 4 and 6 and the focus on 6, nothing lies
  // below 6, so the pass from originY takes row 2. The first match in list order wins, not the
  // nearest row, so the order in which items are added matters.
  for (int16_t below : {currentId, originY}) {
    for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
      auto* item = static_cast<MenuItem*>(e);
      if (isSelectable(*item) && isVisible(*item) && item->y > below) {
        focus(item);
        return;
      }
    }
  }
}

void EditWindow::fieldUp() {
  // The mirror of fieldDown: the wrap starts just past the window's last row and the list is read
  // from its tail, so row 2 goes to row 6.
  for (int16_t above : {currentId, static_cast<int16_t>(originY + height)}) {
    for (base::UI_ELEMENT* e = items.tail(); e != nullptr; e = e->prev()) {
      auto* item = static_cast<MenuItem*>(e);
      if (isSelectable(*item) && isVisible(*item) && item->y < above) {
        focus(item);
        return;
      }
    }
  }
}

// --- Drawing and the cursor ---

void EditWindow::drawField(MenuItem* item, bool toggleCursor) {
  if (toggleCursor) cursorOff();
  // A static item never takes the focus, so every field shows in its own
  // attributes.
  if (isVisible(*item)) item->draw(-1, -1);
  if (toggleCursor) cursorOn();
}

void EditWindow::moveCursorTo(int16_t x) {
  MenuItem* field = focusedField();
  if (field == nullptr) return;
  rememberCursor(*field, x);
  moveToRememberedCursor(*field);
}

void EditWindow::restoreFocusCursor() {
  if (MenuItem* field = focusedField()) moveToRememberedCursor(*field);
}

// Entries are keyed by the item's address, one per item; a later call replaces the position.
void EditWindow::rememberCursor(const MenuItem& item, int16_t x) {
  const CursorPos at{x, item.y};
  for (auto& [remembered, pos] : cursors_) {
    if (remembered == &item) {
      pos = at;
      return;
    }
  }
  cursors_.emplace_back(&item, at);
}

// An item with nothing remembered moves the cursor nowhere.
void EditWindow::moveToRememberedCursor(const MenuItem& item) {
  CursorPos at{0, 0};
  for (const auto& [remembered, pos] : cursors_)
    if (remembered == &item) at = pos;
  display.console().moveCursor(at.x, at.y);
}

void EditWindow::setInsertShape() {
  display.console().setCursorShape(insertMode ? platform::CURSOR_UNDERLINE : platform::CURSOR_BLOCK);
}

void EditWindow::restoreCursorShape() { display.console().setCursorShape(savedCursorShape); }

// --- Keys ---

void EditWindow::onKey(uint16_t code) {
  MenuItem* field = focusedField();
  int16_t cursorX = display.cursorPos().x;
  bool inside = field != nullptr && cursorX >= field->x && cursorX <= lastColumn(*field);
  auto col = static_cast<int16_t>(field != nullptr ? cursorX - field->x : 0);
  int16_t lead = leadColumn_;
  // The mark lasts for one key. An arrow, INS or other key between the two bytes ends the pair.
  leadColumn_ = NO_LEAD;
  switch (code) {
    case keyboard::KEY_TAB: nextField(); break;
    case keyboard::KEY_DOWN:
      fieldDown();
      dampKeyRepeat(code);
      break;
    case keyboard::KEY_UP:
      fieldUp();
      dampKeyRepeat(code);
      break;
    case keyboard::KEY_LEFT:
      if (field != nullptr) moveLeft(*field, cursorX, shiftHeld());
      break;
    case keyboard::KEY_RIGHT:
      if (field != nullptr) moveRight(*field, cursorX, shiftHeld());
      break;
    case keyboard::KEY_HOME_CLR:
      if (field != nullptr) moveCursorTo(field->x);
      break;
    case keyboard::KEY_INS:
      insertMode = !insertMode;
      setInsertShape();
      break;
    case keyboard::KEY_DEL:
      if (inside) editText(field, col, 0, EDIT_DELETE, 0);
      break;
    case keyboard::KEY_BS:
      // With a double-byte character in columns 2 and 3 and the cursor on 4, position 3 is its
      // second half: both bytes go and the move grows from -1 to -2.
      if (field != nullptr && cursorX > field->x) editText(field, static_cast<int16_t>(col - 1), -1, EDIT_DELETE, 0);
      break;
    case keyboard::KEY_HELP:
      if (helpCallback != nullptr) helpCallback();
      restoreFocusCursor();
      cursorOn();  // the help window hid it
      break;
    case keyboard::KEY_ROLL_UP:
    case keyboard::KEY_ROLL_DOWN: break;
    default: {
      // A key without a character would put a zero byte into the text and
      // cut the field there.
      auto byte = static_cast<uint8_t>(code & 0xFF);
      if (byte == 0 || !inside) break;
      bool trail = sjis::isTrailByte(byte);
      if (lead == LEAD_DROPPED && trail) break;
      // Some bytes can be both lead and trail. After 83h typed on column 12 the cursor is on 13,
      // so a second 83h finds lead 12 equal to 13 - 1 and completes the character instead of
      // beginning another.
      bool secondHalf = lead == cursorX - 1 && trail;
      if (!secondHalf && sjis::isLeadByte(byte)) {
        // A double-byte character does not fit on the last column: its
        // lead byte and the trail byte after it are dropped together.
        if (cursorX == lastColumn(*field)) {
          leadColumn_ = LEAD_DROPPED;
          break;
        }
        leadColumn_ = cursorX;
      }
      // On the last column the move is 0, so typing there does not carry the cursor out of the
      // field.
      editText(field, col, cursorX == lastColumn(*field) ? 0 : 1, insertMode ? EDIT_INSERT : EDIT_OVERWRITE, byte);
      break;
    }
  }
}

void EditWindow::moveLeft(MenuItem& field, int16_t cursorX, bool shift) {
  if (shift) {
    moveCursorTo(field.x);
    return;
  }
  if (cursorX <= field.x) return;
  auto col = static_cast<int16_t>(cursorX - field.x);
  moveCursorTo(std::max<int16_t>(field.x, static_cast<int16_t>(cursorX - stepLeft(textOf(field), col))));
}

void EditWindow::moveRight(MenuItem& field, int16_t cursorX, bool shift) {
  int16_t last = lastColumn(field);
  if (shift) {
    auto n = static_cast<int16_t>(field.trimmedText().size());
    moveCursorTo(std::min<int16_t>(last, static_cast<int16_t>(field.x + n)));
    return;
  }
  auto col = static_cast<int16_t>(cursorX - field.x);
  // With the last column 17 and the cursor on 16, room is 1 and even a double-byte character gives
  // a step of 1; on 17 the step is 0.
  int16_t step = stepRight(textOf(field), col, static_cast<int16_t>(last - cursorX));
  if (step > 0) moveCursorTo(static_cast<int16_t>(cursorX + step));
}

void EditWindow::editText(MenuItem* field, int16_t pos, int16_t move, int16_t op, uint8_t byte) {
  if (field == nullptr) return;
  // Qualified because the member of the same name hides the free function. The result owns its
  // text, so setText can replace the one textOf borrowed.
  EditedText edited = ui::editText(textOf(*field), pos, move, op, byte);
  // The new position is worked out before drawField, so it does not depend on where drawing leaves
  // the console cursor.
  rememberCursor(*field, static_cast<int16_t>(display.cursorPos().x + edited.move));
  // The width stays: the text is padded or cut (whole characters) to it.
  field->setText(edited.text.c_str());
  drawField(field, true);
  moveToRememberedCursor(*field);
}

// --- RET ---

bool EditWindow::onReturn() {
  // RET does not pass through onKey, so a waiting lead byte is forgotten here.
  leadColumn_ = NO_LEAD;
  MenuItem* field = focusedField();
  if (field != nullptr && field->kind == FIELD_FILE_PATH && pickFieldPath(*field)) return false;
  if (confirm()) return true;
  restoreFocusCursor();
  cursorOn();
  return false;
}

bool EditWindow::pickFieldPath(MenuItem&) { return false; }

bool EditWindow::confirm() {
  cursorOff();
  DialogMSG box(CONFIRM_X, CONFIRM_Y, CONFIRM_W, CONFIRM_H, STYLE_NORMAL, COLOUR_YELLOW);
  box.graphicFrame = true;
  box.addItem(new MenuItem(CONFIRM_TEXT_X, CONFIRM_TEXT_Y, CONFIRM_TEXT, ID_STATIC, -1, STYLE_NORMAL, COLOUR_WHITE));
  box.addYesNo(CONFIRM_BUTTON_ROW, 1);
  // Any result but 1 counts as a refusal. The cursor is still hidden then, and onReturn shows it
  // again.
  return box.run() == 1;
}

}  // namespace ui
