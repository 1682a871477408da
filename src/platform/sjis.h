// Shift-JIS byte classes and byte-wise ASCII case rules, shared by every layer.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sjis {

// First byte of a double-byte character: 81h-9Fh and E0h-FCh.
constexpr bool isLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Second byte of a double-byte character: 40h-7Eh and 80h-FCh.
constexpr bool isTrailByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

constexpr char asciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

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
