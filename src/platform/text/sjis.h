// Shift-JIS byte classes and byte-wise ASCII case rules, shared by every layer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sjis {

// First byte of a double-byte character: 81h-9Fh and E0h-FCh.
constexpr bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Second byte of a double-byte character: 40h-7Eh and 80h-FCh.
constexpr bool isTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

// Whether s[i] and s[i + 1] form a whole double-byte character: a lead
// byte and a valid trail byte after it.
constexpr bool isPairAt(std::string_view s, size_t i) {
  return i + 1 < s.size() && isLeadByte(static_cast<unsigned char>(s[i])) &&
         isTrailByte(static_cast<unsigned char>(s[i + 1]));
}

// Bytes of the character at s[i]: a lead byte with a byte after it starts
// a double-byte character.
constexpr size_t charLength(std::string_view s, size_t i) {
  return isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

// Where the last character c (ASCII) of s stands, npos if none: a trail
// byte equal to c (5Ch is one) is no character of its own.
constexpr size_t findLast(std::string_view s, char c) {
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < s.size(); i += charLength(s, i))
    if (s[i] == c) found = i;
  return found;
}

// The length of the longest prefix of s within max bytes that does not end
// inside a double-byte character.
constexpr size_t fittingPrefix(std::string_view s, size_t max) {
  size_t n = 0;
  while (n < s.size() && n + charLength(s, n) <= max) n += charLength(s, n);
  return n;
}

constexpr char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Upper-cases ASCII letters byte by byte, as the system's texts are
// upper-cased (trail bytes included, exactly as the byte-wise rule says).
inline void upperInPlace(std::string& s) {
  for (char& c : s) c = asciiUpper(c);
}

inline std::string upper(std::string_view s) {
  std::string r(s);
  upperInPlace(r);
  return r;
}

// Upper-cases ASCII letters but leaves the trail bytes of double-byte
// characters alone (file names: a trail byte 61h-7Ah is not a letter).
inline void upperNameInPlace(std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) {
      ++i;
      continue;
    }
    s[i] = asciiUpper(s[i]);
  }
}

}  // namespace sjis
