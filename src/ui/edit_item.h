// An input field of a form: a window item whose text the user edits and
// that the application copies back into the buffer it came from.
//
//   char name[9] = "WIN";
//   form.addItem(new ui::EditItem(10, 3, name, ui::ID_EDIT, 8));
//   if (form.run() == 1) field->storeBack(1, -1);  // "WIN" and five zeros
#pragma once
#include <cstdint>

#include "ui/menu_item.h"

namespace ui {

// Field kinds (MenuItem::kind).
constexpr int16_t FIELD_PLAIN = 0;
constexpr int16_t FIELD_FILE_PATH = -2;  // RET picks a path (EditWindow::pickFieldPath)

class EditItem : public MenuItem {
 public:
  // Text, style reverse and colour white: fields show in reverse white.
  // Width -1 takes the length of the buffer's text; a null buffer gives an
  // item without text (and nothing to store back into).
  EditItem(int16_t x, int16_t y, char* buffer, int16_t id, int16_t width = -1, int16_t kind = FIELD_PLAIN,
           int16_t tag = 0);
  // Slot 0; the target buffer belongs to the application.
  ~EditItem() override;

  // Only for ID_EDIT with a buffer (else -1 and the buffer stays). maxLen
  // other than -1 becomes maxLength. Writes min(width, maxLength) bytes of
  // the text, zero-filled up to maxLength; trim 1 turns the trailing blanks
  // into zero bytes. The buffer must hold maxLength bytes plus a zero.
  int16_t storeBack(int16_t trim, int16_t maxLen = -1);

  // MenuItem's copy, plus targetBuffer and maxLength when other is an
  // EditItem too.
  void copyFrom(const MenuItem& other);

  char* targetBuffer = nullptr;  // where storeBack writes
  int16_t maxLength = 0;         // bytes storeBack may write
};

}  // namespace ui
