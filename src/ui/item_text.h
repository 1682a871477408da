// Where a window item's text comes from: a copy the item owns (the usual
// case), or a maker shared by many items that writes the text when it is
// needed, for items that show a text kept elsewhere (the restart menu's
// rows show their entries' texts and keep no copy of their own). Either
// way the text is exactly the item's width in columns.
#pragma once
#include <string>
#include <string_view>

namespace ui {

class MenuItem;

class ItemText {
 public:
  // The item's text: a copy's own bytes, or a text written into scratch.
  virtual std::string_view textOf(const MenuItem& item, std::string& scratch) const = 0;
  // A copy's bytes, zero-terminated; null for a maker.
  virtual const char* ownBytes() const { return nullptr; }
  // The item lets go of it: a copy deletes itself, a maker stays.
  virtual void release() const {}

 protected:
  ItemText() = default;
  ~ItemText() = default;
};

// A maker of one fixed text fitted to each item's width.
class FixedItemText final : public ItemText {
 public:
  explicit constexpr FixedItemText(const char* text) : text_(text) {}
  std::string_view textOf(const MenuItem& item, std::string& scratch) const override;

 private:
  const char* text_;
};

}  // namespace ui
