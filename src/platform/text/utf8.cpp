// UTF-8 encoding and decoding.
#include "platform/text/utf8.h"

namespace platform {

// Converts between code points and UTF-8 bytes, one character at a time. utf8Next takes the byte
// count from utf8Expected, which looks at the first byte alone, while utf8Length counts the
// continuation bytes really present.
std::string utf8Encode(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

char32_t utf8Next(std::string_view text, size_t& i) {
  auto b = static_cast<unsigned char>(text[i++]);
  if (b < 0x80) return b;
  // 0 from utf8Expected becomes -1 here; without the cast to int, the unsigned subtraction would
  // wrap to a huge count.
  const int more = static_cast<int>(utf8Expected(b)) - 1;
  if (more < 1 || i + more > text.size()) return UTF8_INVALID;
  // Keeps the lead byte's payload bits: for E3 81 82, more is 2, the mask is 0x0F, and 3, 1, 2
  // combine to U+3042.
  char32_t cp = b & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    auto c = static_cast<unsigned char>(text[i++]);
    if ((c & 0xC0) != 0x80) return UTF8_INVALID;
    cp = (cp << 6) | (c & 0x3F);
  }
  return cp;
}

size_t utf8Expected(unsigned char first) {
  if (first < 0x80) return 1;
  return first >= 0xF8 ? 0 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 0;
}

size_t utf8Length(std::string_view text, size_t i) {
  size_t n = 1;
  while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

}  // namespace platform
