// The window item.
#include "ui/menu_item.h"

#include <cstring>
#include <new>

#include "base/block_pool.h"
#include "ui/fit_text.h"

namespace ui {

namespace {

// An item's own copy of its text: the bytes follow the object in one block.
class OwnedText final : public ItemText {
 public:
  static const OwnedText* copyOf(std::string_view text) {
    // The extra byte holds the closing zero: a text of 5 bytes takes the object's size plus 6.
    void* block = ::operator new(sizeof(OwnedText) + text.size() + 1);
    auto* copy = new (block) OwnedText(text.size());
    char* bytes = reinterpret_cast<char*>(copy + 1);
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = '\0';
    return copy;
  }

  std::string_view textOf(const MenuItem&, std::string&) const override { return {ownBytes(), size_}; }
  const char* ownBytes() const override { return reinterpret_cast<const char*>(this + 1); }
  void release() const override {
    // The memory came from the global operator new with placement construction, so the destructor
    // and the global delete are called separately. The object is gone afterwards, and the caller
    // must drop its pointer.
    this->~OwnedText();
    ::operator delete(const_cast<OwnedText*>(this));
  }

 private:
  explicit OwnedText(size_t size) : size_(size) {}

  size_t size_;
};

base::BlockPool& itemPool() {
  static base::BlockPool pool(sizeof(MenuItem));
  return pool;
}

// Where made texts are written to be drawn and texts are fitted before they
// are copied: one thread, one item at a time.
std::string& scratchText() {
  // Allocated once and never deleted, so it still exists for items used while static objects are
  // being destroyed.
  static auto* scratch = new std::string;
  return *scratch;
}

// The text fitted to the width, as a copy of the item's own.
const ItemText* fittedCopy(int16_t width, const char* text) {
  std::string& fitted = scratchText();
  // Clearing comes before reading, so text must not point into the scratch string itself.
  fitted.clear();
  appendFitted(fitted, width, text);
  return OwnedText::copyOf(fitted);
}

}  // namespace

MenuItem::MenuItem(int16_t x_, int16_t y_, const char* text, int16_t id_, int16_t width_, int16_t style, int16_t colour,
                   int16_t tag_, int16_t kind_)
    : display(colour, style), x(x_), y(y_), width(width_), id(id_), kind(kind_), tag(tag_) {
  // A null text returns before the width is measured, so a width of -1 stays -1 and holdsWhole is
  // then false for any text.
  if (text == nullptr) return;
  if (width == -1) width = static_cast<int16_t>(std::strlen(text));
  text_ = fittedCopy(width, text);
}

// Keeps only the maker's address and writes no text yet; each later view asks the maker again with
// the item's width at that moment.
MenuItem::MenuItem(int16_t x_, int16_t y_, const ItemText& maker, int16_t id_, int16_t width_)
    : display(-1, -1), x(x_), y(y_), width(width_), id(id_), text_(&maker) {}

MenuItem::~MenuItem() { replaceText(nullptr); }

void* MenuItem::operator new(size_t size) { return itemPool().take(size); }

// The destructor is virtual, so size is that of the object's real class and matches what operator
// new asked the pool for.
void MenuItem::operator delete(void* p, size_t size) { itemPool().give(p, size); }

// Const because text() swaps a maker for a copy on a const item. The old text is released first,
// so a new text derived from it must be complete before the call.
void MenuItem::replaceText(const ItemText* text) const {
  if (text_ != nullptr) text_->release();
  text_ = text;
}

std::string_view MenuItem::view(std::string& scratch) const {
  return text_ != nullptr ? text_->textOf(*this, scratch) : std::string_view();
}

const char* MenuItem::text() const {
  if (text_ == nullptr) return nullptr;
  if (const char* own = text_->ownBytes()) return own;
  std::string made;
  // The copy is built before replaceText lets the maker go. From here on the item owns fixed bytes
  // and no longer follows the maker or a changed width.
  replaceText(OwnedText::copyOf(text_->textOf(*this, made)));
  return text_->ownBytes();
}

void MenuItem::setText(const char* text, int16_t x_, int16_t y_, int16_t width_) {
  if (x_ != -1) x = x_;
  if (y_ != -1) y = y_;
  // The width is settled before fitting. Here -1 keeps the old width, while in the constructor it
  // means the text's length.
  if (width_ != -1) width = width_;
  // Fitted before the old text goes: text may be that text.
  replaceText(text != nullptr ? fittedCopy(width, text) : nullptr);
}

// An owned copy keeps its old length, but a maker that fits to the item's width follows the new
// one at the next view.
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
  if (text_ == nullptr) return;
  std::string_view text = view(scratchText());
  if (display.profile().graphicTextMode) {
    // The graphics-based text mode draws text over what was there: blank
    // the place first.
    display.putText(x, y, std::string(text.size(), ' '), STYLE_NORMAL, COLOUR_WHITE);
  }
  display.putText(x, y, text, style, colour);
}

std::string MenuItem::trimmedText() const {
  std::string made;
  std::string_view text = view(made);
  // The length 2 is given because the zero byte would otherwise end the set after the blank. "AB"
  // followed by blanks and zero bytes gives "AB".
  size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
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
  std::string made;
  // A made text is copied as bytes, so this item does not depend on the other's maker. No
  // refitting is needed, since the width was copied too.
  replaceText(other.text_ != nullptr ? OwnedText::copyOf(other.view(made)) : nullptr);
}

}  // namespace ui
