// The form: a window of labels and one-line input fields with a visible
// text cursor, insert and overwrite typing of Shift-JIS text, movement
// between fields and a final confirmation "この設定でよろしいですか？".
// RET on a file-path field asks the form to pick a path for it.
//
// currentId and previousId hold the focused field's row (window row); the
// focused field is the item list's current element. The form remembers
// the cursor position inside each of its items.
//
//   ui::EditWindow form(20, 4, 60, 10, 0, 1, help);
//   form.addItem(new ui::MenuItem(2, 2, "Editor", ui::ID_STATIC));
//   form.addItem(new ui::EditItem(10, 2, editor, ui::ID_EDIT, 40));
//   if (form.run() == 1)  // 1 confirmed, -1 cancelled, 0 the hook accepted
//     for (each field) field->storeBack(1, -1);
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "keyboard/key_codes.h"
#include "ui/dialog.h"
#include "ui/edit_item.h"
#include "ui/menu_item.h"

namespace ui {

// editText's op.
constexpr int16_t EDIT_INSERT = 1;
constexpr int16_t EDIT_OVERWRITE = 0;
constexpr int16_t EDIT_DELETE = -1;

class EditWindow : public DialogMSG {
 public:
  EditWindow(int16_t x, int16_t y, int16_t w, int16_t h, int16_t style = -1, int16_t colour = -1,
             HelpCallback helpCallback = nullptr);

  // --- Virtual operations, in slot order (others as DialogMSG) ---
  // 0
  ~EditWindow() override;
  // 3: focuses the first selectable item if none is, puts every item's
  // remembered cursor just after its text, shows the window and runs the
  // loop with the cursor shown; hides it again.
  int16_t run() override;
  // 4: an EditItem copy of every item of the list, head first.
  void addCopies(const base::UI_LIST& list) override;
  // 6: every item with its own attributes, then the cursor to the focused
  // field's remembered position.
  void drawItems() override;
  // 8: 0 (not handled), as the base.
  int16_t filterEvent(keyboard::InputEvent& event) override;
  // 9: 1 confirmed, -1 on ESC, PF1-PF10 or FILTER_CANCEL, 0 on
  // FILTER_ACCEPT. Puts the console cursor shape back on every return.
  int16_t eventLoop(keyboard::InputEvent& event) override;

  // --- Fields and focus ---
  MenuItem* focusedField() const;
  // TAB: the next item that is not ID_STATIC, wrapping to the start.
  void nextField();
  // Down / up: the next selectable, visible item below / above the focused
  // row in list order (backwards for up), wrapping to the top / bottom.
  void fieldDown();
  void fieldUp();

  // --- Drawing and editing ---
  // A visible item in its own attributes; toggleCursor hides the cursor
  // while drawing.
  void drawField(MenuItem* item, bool toggleCursor);
  // Applies the Shift-JIS editing rules (editText of ui/edit_text.h) to
  // the field's text at byte pos, moves the cursor by the resulting move,
  // remembers it in the field, redraws the field and puts the cursor back.
  void editText(MenuItem* field, int16_t pos, int16_t move, int16_t op, uint8_t byte);
  // The item's remembered cursor just after its last non-blank byte, at
  // most on its last column (where a field's cursor starts, and goes when
  // the field takes a new text).
  void cursorAfterText(const MenuItem& item);

  // --- Form state during eventLoop ---
  bool insertMode = true;    // INS toggles; on at the start of every loop
  int savedCursorShape = 0;  // the console's shape found at the start

 protected:
  // RET on a file-path field: picks a path for the field (the
  // application's forms open the filer). True when editing goes on without
  // the confirmation. This form has no way to pick one: false, and RET
  // confirms as on any other field.
  virtual bool pickFieldPath(MenuItem& field);

 private:
  void focus(MenuItem* item);
  // The cursor to column x of the focused field's row, remembered there.
  void moveCursorTo(int16_t x);
  void restoreFocusCursor();
  void rememberCursor(const MenuItem& item, int16_t x);
  void moveToRememberedCursor(const MenuItem& item);
  void setInsertShape();
  void restoreCursorShape();
  // What a key does inside the focused field.
  void onKey(uint16_t code);
  void moveLeft(MenuItem& field, int16_t cursorX, bool shift);
  void moveRight(MenuItem& field, int16_t cursorX, bool shift);
  // RET: true when the form was confirmed.
  bool onReturn();
  bool confirm();

  // The column the last key typed a lead byte on, so that the next byte is
  // taken as its second half; LEAD_DROPPED when it was dropped.
  static constexpr int16_t NO_LEAD = 0, LEAD_DROPPED = -1;
  int16_t leadColumn_ = NO_LEAD;
  // The cursor position remembered in each item (a form has a few).
  std::vector<std::pair<const MenuItem*, CursorPos>> cursors_;
};

}  // namespace ui
