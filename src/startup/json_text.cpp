/*
 * Builds JSON string literals and hexadecimal text byte by byte. Bytes from 0x80 up pass through
 * jsonString unchanged, so its input must already be UTF-8.
 */
#include "startup/json_text.h"

namespace startup {

namespace {

constexpr char HEX[] = "0123456789abcdef";

}  // namespace

std::string jsonString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b == 0x7F) {
      out += "\\u00";
      out += HEX[b >> 4];
      out += HEX[b & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string hexBytes(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += HEX[b >> 4];
    out += HEX[b & 15];
  }
  return out;
}

}  // namespace startup
