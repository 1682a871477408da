/*
 * Sums the columns of UTF-8 text one code point at a time.
 */
#include "support/terminal_width.h"

#include "platform/text/utf8.h"

namespace zztest {

int terminalWidth(std::string_view utf8, platform::AmbiguousWidth mode) {
  int width = 0;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = platform::utf8Next(utf8, i);
    // Invalid sequences and control characters take no column; utf8Next has already moved i past
    // them.
    if (cp == platform::UTF8_INVALID || cp < 0x20 || cp == 0x7F) continue;
    if (platform::isWideCodePoint(cp)) width += 2;
    else if (platform::isAmbiguousCodePoint(cp)) width += mode == platform::AmbiguousWidth::wide ? 2 : 1;
    else width += 1;
  }
  return width;
}

}  // namespace zztest
