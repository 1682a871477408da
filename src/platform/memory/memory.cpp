// The real-mode memory image: a few mapped regions, every access bounds-checked.
#include "platform/memory/memory.h"

#include <algorithm>

#include "platform/memory/byte_order.h"

namespace platform {

namespace {

// Both ranges are half-open, so neighbours do not overlap: 100h-10Fh and a region starting at 110h
// can stand together.
bool overlaps(uint64_t a, uint64_t aSize, uint64_t b, uint64_t bSize) { return a < b + bSize && b < a + aSize; }

}  // namespace

bool MemoryImage::makeRoom(uint32_t linear, size_t size) {
  if (size == 0 || uint64_t(linear) + size > REAL_MODE_LIMIT) return false;
  // A region touched by even one byte goes whole, and pointers into bytes it owned die with it.
  std::erase_if(regions_, [&](const Region& r) { return overlaps(linear, size, r.linear, r.size); });
  return true;
}

void MemoryImage::mapExternal(uint32_t linear, uint8_t* bytes, size_t size) {
  // The null test comes first, so a refused call removes no region.
  if (bytes == nullptr || !makeRoom(linear, size)) return;
  regions_.push_back(Region{linear, size, bytes, {}});
}

uint8_t* MemoryImage::mapOwned(uint32_t linear, size_t size) {
  if (!makeRoom(linear, size)) return nullptr;
  Region r{linear, size, nullptr, std::vector<uint8_t>(size, 0)};
  r.data = r.owned.data();  // a moved vector keeps its buffer, so this stays valid
  regions_.push_back(std::move(r));
  return regions_.back().data;
}

void MemoryImage::unmap(uint32_t linear) {
  // Matches the start address alone; an address inside a region unmaps nothing.
  std::erase_if(regions_, [&](const Region& r) { return r.linear == linear; });
}

void MemoryImage::clear() { regions_.clear(); }

uint8_t* MemoryImage::bytes(uint32_t linear, size_t size) {
  for (Region& r : regions_) {
    // One region must hold the whole range: a word across two adjacent regions fails, since their
    // buffers need not be contiguous.
    if (linear >= r.linear && uint64_t(linear) + size <= uint64_t(r.linear) + r.size) {
      return r.data + (linear - r.linear);
    }
  }
  return nullptr;
}

std::optional<uint8_t> MemoryImage::readByte(FarPointer p) {
  const uint8_t* b = bytes(p, 1);
  if (!b) return std::nullopt;
  return b[0];
}

std::optional<uint16_t> MemoryImage::readWord(FarPointer p) {
  const uint8_t* b = bytes(p, 2);
  if (!b) return std::nullopt;
  // Before :: only namespaces and types are looked up, so this names the namespace, not the member
  // function bytes.
  return bytes::le16(b);
}

std::optional<FarPointer> MemoryImage::readFar(FarPointer p) {
  const uint8_t* b = bytes(p, 4);
  if (!b) return std::nullopt;
  // The offset is stored first: bytes 34 12 00 B8 give B800:1234.
  return FarPointer{bytes::le16(b + 2), bytes::le16(b)};
}

bool MemoryImage::writeByte(FarPointer p, uint8_t v) {
  uint8_t* b = bytes(p, 1);
  if (!b) return false;
  b[0] = v;
  return true;
}

bool MemoryImage::writeWord(FarPointer p, uint16_t v) {
  uint8_t* b = bytes(p, 2);
  if (!b) return false;
  bytes::putLe16(b, v);
  return true;
}

bool MemoryImage::writeFar(FarPointer p, FarPointer v) {
  uint8_t* b = bytes(p, 4);
  // All four bytes are checked before the first store, so a failed write changes nothing.
  if (!b) return false;
  bytes::putLe16(b, v.offset);
  bytes::putLe16(b + 2, v.segment);
  return true;
}

}  // namespace platform
