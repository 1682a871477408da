// The real-mode memory image: the parts of the 1 MiB address space that the
// emulation maps (the loader's shared image, the DOS tables). Reading or
// writing outside every mapped region fails instead of returning garbage.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// The address space a real-mode far pointer reaches: one past FFFF:FFFF.
constexpr uint32_t REAL_MODE_LIMIT = 0x10FFF0;

struct FarPointer {
  uint16_t segment = 0;
  uint16_t offset = 0;
  uint32_t linear() const { return (uint32_t(segment) << 4) + offset; }
  static FarPointer fromLinear(uint32_t a) { return {uint16_t(a >> 4), uint16_t(a & 0xF)}; }
  // The DOS order in memory and on the command line: segment high, offset low.
  static FarPointer fromDword(uint32_t v) { return {uint16_t(v >> 16), uint16_t(v & 0xFFFF)}; }
  bool operator==(const FarPointer&) const = default;
};

class MemoryImage {
 public:
  // Maps bytes the caller keeps alive (a shared image, the program's data).
  void mapExternal(uint32_t linear, uint8_t* bytes, size_t size);
  // Maps a zero-filled region the image owns; returns its bytes.
  uint8_t* mapOwned(uint32_t linear, size_t size);
  void unmap(uint32_t linear);
  void clear();

  // Bytes [linear, linear+size) when they lie wholly inside one region.
  uint8_t* bytes(uint32_t linear, size_t size);
  uint8_t* bytes(FarPointer p, size_t size) { return bytes(p.linear(), size); }

  std::optional<uint8_t> readByte(FarPointer p);
  std::optional<uint16_t> readWord(FarPointer p);
  // A far pointer as stored: offset word, then segment word.
  std::optional<FarPointer> readFar(FarPointer p);
  bool writeByte(FarPointer p, uint8_t v);
  bool writeWord(FarPointer p, uint16_t v);
  bool writeFar(FarPointer p, FarPointer v);

 private:
  struct Region {
    uint32_t linear;
    size_t size;
    uint8_t* data;
    std::vector<uint8_t> owned;
  };
  // False for a region that does not fit the address space; else removes
  // whatever the region would overlap, so that lookups stay unambiguous.
  bool makeRoom(uint32_t linear, size_t size);
  std::vector<Region> regions_;
};

}  // namespace platform
