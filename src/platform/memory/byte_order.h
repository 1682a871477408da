// Little-endian words in byte buffers: the order of every stored and shared
// layout (records, shared block, DOS tables, cache file, shared image).
#pragma once
#include <cstdint>

namespace bytes {

inline uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t le32(const uint8_t* p) { return le16(p) | (uint32_t(le16(p + 2)) << 16); }

inline void putLe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void putLe32(uint8_t* p, uint32_t v) {
  putLe16(p, uint16_t(v));
  putLe16(p + 2, uint16_t(v >> 16));
}

}  // namespace bytes
