// UTF-8, the text of the host terminal: encoding and decoding code points
// and the extent of one character.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr char32_t UTF8_INVALID = 0xFFFFFFFF;

std::string utf8Encode(char32_t cp);
// Decodes the code point at text[i] and moves i past it; UTF8_INVALID for
// bytes that are not UTF-8.
char32_t utf8Next(std::string_view text, size_t& i);
// The bytes of the character at text[i]: its first byte and the
// continuation bytes after it.
size_t utf8Length(std::string_view text, size_t i);
// How many bytes a character with this first byte takes (0: no first byte).
size_t utf8Expected(unsigned char first);

}  // namespace platform
