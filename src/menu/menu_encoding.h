// How a menu file's bytes are written: Shift-JIS, as the system reads
// them, or UTF-8 by mistake (the usual default of a host editor), which
// then shows as garbage. A byte-order mark at the start is skipped; a file
// whose text is UTF-8 is reported, never converted.
#pragma once
#include <cstddef>
#include <string_view>

namespace menu {

// Bytes of a UTF-8 byte-order mark at the start of text: 3 or 0.
size_t byteOrderMarkLength(std::string_view text);

// Fed the lines of a file: UTF-8 text when every byte above 7Fh is part
// of a well-formed UTF-8 sequence and there is at least one such sequence
// (Shift-JIS Japanese text almost never is: its lead bytes 81h-9Fh are
// UTF-8 continuation bytes, and so are most of its half-width kana).
class Utf8Detector {
 public:
  void add(std::string_view line);
  bool isUtf8() const { return sequences_ && wellFormed_; }

 private:
  bool sequences_ = false;
  bool wellFormed_ = true;
};

}  // namespace menu
