// The memory image the resident loader shares with the program: a small
// header and the bytes that appear in the real-mode memory image at the
// header's linear base address. Header (32 bytes, little-endian):
//   0  magic "ZIVIZUZ-IMAGE", zero-padded to 16 bytes
//  16  version (1)
//  20  linear base address of the data
//  24  size of the data in bytes
//  28  reserved, 0
// The data follows the header. Anything else is no image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/memory/byte_order.h"
#include "platform/memory/memory.h"

namespace platform {

constexpr char SHARED_IMAGE_MAGIC[16] = "ZIVIZUZ-IMAGE";
constexpr uint32_t SHARED_IMAGE_VERSION = 1;
constexpr size_t SHARED_IMAGE_HEADER_SIZE = 32;

struct SharedImageLayout {
  uint32_t base = 0;
  uint32_t size = 0;
};

// The layout of an image of length bytes; nullopt for a bad header or data
// that does not fit the file or the real-mode address space.
inline std::optional<SharedImageLayout> readSharedImageHeader(const uint8_t* bytes, size_t length) {
  if (!bytes || length < SHARED_IMAGE_HEADER_SIZE) return std::nullopt;
  if (std::memcmp(bytes, SHARED_IMAGE_MAGIC, sizeof SHARED_IMAGE_MAGIC) != 0) return std::nullopt;
  if (bytes::le32(bytes + 16) != SHARED_IMAGE_VERSION) return std::nullopt;
  SharedImageLayout l{bytes::le32(bytes + 20), bytes::le32(bytes + 24)};
  if (l.size == 0 || l.size > length - SHARED_IMAGE_HEADER_SIZE) return std::nullopt;
  if (uint64_t(l.base) + l.size > REAL_MODE_LIMIT) return std::nullopt;
  return l;
}

// Writes a header into the first SHARED_IMAGE_HEADER_SIZE bytes of out.
inline void writeSharedImageHeader(uint8_t* out, SharedImageLayout l) {
  std::memset(out, 0, SHARED_IMAGE_HEADER_SIZE);
  std::memcpy(out, SHARED_IMAGE_MAGIC, sizeof SHARED_IMAGE_MAGIC);
  bytes::putLe32(out + 16, SHARED_IMAGE_VERSION);
  bytes::putLe32(out + 20, l.base);
  bytes::putLe32(out + 24, l.size);
}

}  // namespace platform
