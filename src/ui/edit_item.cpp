// The input field of a form.
#include "ui/edit_item.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "ui/edit_text.h"

namespace ui {

// maxLength starts from the width member that the base constructor has set, not from the
// parameter, so a width of -1 is already resolved to the text's length.
EditItem::EditItem(int16_t x_, int16_t y_, char* buffer, int16_t id_, int16_t width_, int16_t kind_, int16_t tag_)
    : MenuItem(x_, y_, buffer, id_, width_, STYLE_REVERSE, COLOUR_WHITE, tag_, kind_), targetBuffer(buffer),
      maxLength(width) {}

EditItem::~EditItem() = default;

int16_t EditItem::storeBack(int16_t trim, int16_t maxLen) {
  if (id != ID_EDIT || targetBuffer == nullptr) return -1;
  if (maxLen != -1) maxLength = maxLen;
  if (maxLength < 0) return 0;
  std::string_view t = hasText() ? std::string_view(text()) : std::string_view();
  size_t n =
      std::min<size_t>({static_cast<size_t>(std::max<int16_t>(width, 0)), static_cast<size_t>(maxLength), t.size()});
  // A character cut in half by the limit is left out whole.
  if (n > 0 && charPartAt(t, static_cast<int>(n - 1)) == CharPart::firstHalf) --n;
  std::memcpy(targetBuffer, t.data(), n);
  // The extra byte is the closing zero: "WIN" with maxLength 8 copies 3 bytes and clears 6,
  // filling a buffer of 9.
  std::memset(targetBuffer + n, 0, static_cast<size_t>(maxLength) - n + 1);
  if (trim == 1) {
    // The scan starts at the end of the field and must pass over the zero fill to reach blanks
    // that end the text; a text of blanks alone becomes empty.
    for (int i = maxLength - 1; i >= 0 && (targetBuffer[i] == ' ' || targetBuffer[i] == '\0'); --i)
      targetBuffer[i] = '\0';
  }
  return 0;
}

void EditItem::copyFrom(const MenuItem& other) {
  MenuItem::copyFrom(other);
  // A plain MenuItem has no target, so copying from one leaves this field's buffer and limit as
  // they were.
  if (const auto* field = dynamic_cast<const EditItem*>(&other)) {
    targetBuffer = field->targetBuffer;
    maxLength = field->maxLength;
  }
}

}  // namespace ui
