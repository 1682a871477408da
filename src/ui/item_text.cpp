/*
 * Writes one shared constant text into the caller's scratch string, fitted to each item's width.
 */
#include "ui/item_text.h"

#include "ui/fit_text.h"
#include "ui/menu_item.h"

namespace ui {

std::string_view FixedItemText::textOf(const MenuItem& item, std::string& scratch) const {
  scratch.clear();
  appendFitted(scratch, item.width, text_);
  return scratch;
}

}  // namespace ui
