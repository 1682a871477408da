// The window item: a text at a position of its window, with an id and its
// own colour and style. Every window holds its lines, labels, buttons and
// fields as MenuItems (or derivatives) in its item list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/element_list.h"
#include "ui/item_text.h"
#include "ui/screen.h"

namespace ui {

// Reserved item ids; all others belong to the application.
constexpr int16_t ID_EDIT = 9990;    // an input field stored back into its buffer
constexpr int16_t ID_STATIC = 9997;  // never current, never highlighted
constexpr int16_t ID_NO = 9998;      // the "いいえ" button
constexpr int16_t ID_YES = 9999;     // the "は　い" button

class MenuItem : public base::UI_ELEMENT {
 public:
  // Colour and style -1 give 7 and 0. With a text, width -1 takes its byte
  // length and the text is fitted to the width; a null text stays null and
  // keeps the width as given.
  MenuItem(int16_t x, int16_t y, const char* text, int16_t id, int16_t width = -1, int16_t style = -1,
           int16_t colour = -1, int16_t tag = 0, int16_t kind = 0);
  // An item whose text the maker writes (the maker outlives the item).
  MenuItem(int16_t x, int16_t y, const ItemText& maker, int16_t id, int16_t width);
  ~MenuItem() override;
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  // A window of thousands of rows holds four items a row: they come from
  // a pool (base/block_pool.h).
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  // A copy of text (null: none), then x, y and width unless -1, then the
  // text fitted to the width. text may be the item's own text().
  void setText(const char* text, int16_t x = -1, int16_t y = -1, int16_t width = -1);
  // Each unless -1; the text is not refitted.
  void setGeometry(int16_t x, int16_t y, int16_t width);
  // Each unless -1.
  void setAttributes(int16_t colour, int16_t style);
  // At (x, y) of the current console window; -1 takes the item's own.
  void draw(int16_t style = -1, int16_t colour = -1);
  // The text without trailing blanks and zero bytes ("" without text).
  std::string trimmedText() const;
  // Whether text fits the item whole: no more bytes than its width, so
  // that setText keeps it and a field stores it back uncut.
  bool holdsWhole(std::string_view text) const { return width >= 0 && text.size() <= static_cast<size_t>(width); }
  // userData, x, y, width, id, tag, colour, style and a copy of the text;
  // kind stays.
  void copyFrom(const MenuItem& other);

  bool hasText() const { return text_ != nullptr; }
  // Null when the item has no text; else exactly width columns. A made
  // text becomes the item's own copy here.
  const char* text() const;

  ItemDisplay display;  // the item's colour (default 7) and style (default 0)
  int16_t x = 0;        // column, relative to the window, from 1
  int16_t y = 0;        // row, relative to the window, from 1
  int16_t width = 0;
  int16_t id = 0;
  int16_t kind = 0;  // input-field behaviour; 0 for plain items
  int16_t tag = 0;   // a second key to look items up by
  void* userData = nullptr;

 private:
  std::string_view view(std::string& scratch) const;
  void replaceText(const ItemText* text) const;

  mutable const ItemText* text_ = nullptr;
};

}  // namespace ui
