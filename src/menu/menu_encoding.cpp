// Byte-order marks and UTF-8 text in menu files.
#include "menu/menu_encoding.h"

#include <cstdint>

namespace menu {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

bool isContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at s[i] (lead byte above 7Fh),
// 0 when there is none: no overlong forms, surrogates or values above
// 10FFFFh.
size_t sequenceAt(std::string_view s, size_t i) {
  const auto b = static_cast<uint8_t>(s[i]);
  size_t n;
  uint8_t low = 0x80, high = 0xBF;  // bounds of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  const auto second = static_cast<uint8_t>(s[i + 1]);
  if (second < low || second > high) return 0;
  for (size_t k = 2; k < n; ++k)
    if (!isContinuation(static_cast<uint8_t>(s[i + k]))) return 0;
  return n;
}

}  // namespace

size_t byteOrderMarkLength(std::string_view text) { return text.starts_with(UTF8_BOM) ? UTF8_BOM.size() : 0; }

void Utf8Detector::add(std::string_view line) {
  for (size_t i = 0; i < line.size() && wellFormed_;) {
    if (static_cast<uint8_t>(line[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t n = sequenceAt(line, i);
    if (n == 0) {
      wellFormed_ = false;
      break;
    }
    sequences_ = true;
    i += n;
  }
}

}  // namespace menu
