// The window item.
#include "ui/menu_item.h"

#include <cstring>

#include "platform/machine.h"
#include "ui/fit_text.h"

namespace ui {

MenuItem::MenuItem(int16_t x_, int16_t y_, const char* text, int16_t id_, int16_t width_, int16_t style,
                   int16_t colour, int16_t tag_, int16_t kind_)
    : display(colour, style), x(x_), y(y_), width(width_), id(id_), kind(kind_), tag(tag_) {
  if (text == nullptr) return;
  if (width == -1) width = static_cast<int16_t>(std::strlen(text));
  text_ = fitText(width, text);
  hasText_ = true;
}

MenuItem::~MenuItem() = default;

void MenuItem::setText(const char* text, int16_t x_, int16_t y_, int16_t width_) {
  if (x_ != -1) x = x_;
  if (y_ != -1) y = y_;
  if (width_ != -1) width = width_;
  hasText_ = text != nullptr;
  text_ = hasText_ ? fitText(width, text) : std::string();
}

void MenuItem::setGeometry(int16_t x_, int16_t y_, int16_t width_) {
  if (x_ != -1) x = x_;
  if (y_ != -1) y = y_;
  if (width_ != -1) width = width_;
}

void MenuItem::setAttributes(int16_t colour, int16_t style) {
  if (colour != -1) display.colour = colour;
  if (style != -1) display.style = style;
}

void MenuItem::draw(int16_t style, int16_t colour) {
  if (!hasText_) return;
  if (platform::machine().profile().graphicTextMode) {
    // The graphics-based text mode draws text over what was there: blank
    // the place first.
    display.putText(x, y, std::string(text_.size(), ' '), STYLE_NORMAL, COLOUR_WHITE);
  }
  display.putText(x, y, text_, style, colour);
}

std::string MenuItem::trimmedText() const {
  size_t end = text_.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string::npos ? std::string() : text_.substr(0, end + 1);
}

void MenuItem::copyFrom(const MenuItem& other) {
  if (&other == this) return;
  userData = other.userData;
  x = other.x;
  y = other.y;
  width = other.width;
  id = other.id;
  tag = other.tag;
  display.colour = other.display.colour;
  display.style = other.display.style;
  text_ = other.text_;
  hasText_ = other.hasText_;
}

}  // namespace ui
