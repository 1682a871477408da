// Reading a fuzz input as a little structure: bytes, words and texts taken
// from the front, zero once the input is used up, so that every input,
// however short, means something.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zzfuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }
  size_t remaining() const { return size_ - pos_; }

  uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
  uint16_t word() {  // little-endian
    uint16_t low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
  }
  // At most n bytes.
  std::string_view bytes(size_t n) {
    n = n < remaining() ? n : remaining();
    std::string_view s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  // A text of at most max bytes whose length is the next byte.
  std::string_view counted(size_t max) { return bytes(byte() % (max + 1)); }
  std::string_view rest() { return bytes(remaining()); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// The pieces of text between separators (a separator at the end gives no
// empty last piece); keepSeparator leaves each one on its piece.
inline std::vector<std::string_view> splitAt(std::string_view text, char separator, bool keepSeparator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, end - start + (keepSeparator ? 1 : 0)));
    start = end + 1;
  }
  return pieces;
}

}  // namespace zzfuzz
