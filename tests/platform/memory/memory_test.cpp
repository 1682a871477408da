// The real-mode memory image: mapped regions and bounds.
#include <gtest/gtest.h>

#include "platform/memory/memory.h"
#include "platform/memory/shared_image.h"

using platform::FarPointer;
using platform::MemoryImage;

TEST(MemoryImage, ReadsAndWritesInsideRegionsOnly) {
  MemoryImage mem;
  // Regions are mapped by linear address, segment * 16 + offset, so 0x1234:0 is the first byte of
  // this one.
  uint8_t* owned = mem.mapOwned(0x12340, 16);
  ASSERT_NE(owned, nullptr);
  FarPointer p{0x1234, 0};
  EXPECT_TRUE(mem.writeWord(p, 0xBEEF));
  // Words are stored low byte first.
  EXPECT_EQ(owned[0], 0xEF);
  // 0x1230 * 16 + 0x40 is 0x12340 again.
  EXPECT_EQ(mem.readWord(FarPointer{0x1230, 0x40}), 0xBEEF);  // the same byte, another segment
  // The offset goes in before the segment: bytes 4 to 7 become 10 00 00 A0.
  EXPECT_TRUE(mem.writeFar({0x1234, 4}, FarPointer{0xA000, 0x0010}));
  EXPECT_EQ(owned[4], 0x10);
  EXPECT_EQ(owned[6], 0x00);
  EXPECT_EQ(owned[7], 0xA0);
  EXPECT_EQ(mem.readFar({0x1234, 4}), (FarPointer{0xA000, 0x0010}));
  // Nothing mapped there, or a read that runs past the end of the region.
  EXPECT_FALSE(mem.readByte({0x0000, 0}));
  // The region has offsets 0 to 15. A word at 15 would need 16 as well, and a far pointer at 13
  // would too, so both fail whole instead of returning a part.
  EXPECT_FALSE(mem.readWord({0x1234, 15}));
  EXPECT_FALSE(mem.readFar({0x1234, 13}));
  EXPECT_TRUE(mem.readByte({0x1234, 15}));
  EXPECT_FALSE(mem.writeByte({0x1234, 16}, 1));
  EXPECT_EQ(mem.bytes(0x12340, 17), nullptr);
  mem.unmap(0x12340);
  EXPECT_FALSE(mem.readByte({0x1234, 0}));
}

TEST(MemoryImage, ExternalRegionsAndReplacement) {
  MemoryImage mem;
  uint8_t shared[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The image works directly on the caller's array, so the array must live as long as the mapping.
  mem.mapExternal(0x500, shared, sizeof shared);
  EXPECT_EQ(mem.readByte(FarPointer::fromLinear(0x507)), 8);
  EXPECT_TRUE(mem.writeByte(FarPointer::fromLinear(0x500), 9));
  EXPECT_EQ(shared[0], 9);
  // An overlapping region replaces the old one.
  mem.mapOwned(0x504, 4);
  // The old region goes entirely, even the bytes at 0x500 to 0x503 that the new one does not
  // cover.
  EXPECT_FALSE(mem.readByte(FarPointer::fromLinear(0x500)));
  // New owned memory reads as zero; the shared array held 5 here.
  EXPECT_EQ(mem.readByte(FarPointer::fromLinear(0x504)), 0);
  // Beyond FFFF:FFFF nothing can be mapped.
  EXPECT_EQ(mem.mapOwned(0x10FFE0, 0x11), nullptr);
  // FFFF:FFFF is 0xFFFF0 + 0xFFFF = 0x10FFEF, exactly the last byte of this region. One byte more
  // was refused above.
  EXPECT_NE(mem.mapOwned(0x10FFE0, 0x10), nullptr);
  EXPECT_TRUE(mem.readByte({0xFFFF, 0xFFFF}));
  mem.clear();
  EXPECT_FALSE(mem.readByte(FarPointer::fromLinear(0x504)));
  EXPECT_EQ(FarPointer::fromDword(0x12345678), (FarPointer{0x1234, 0x5678}));
}

TEST(SharedImage, HeaderRoundTripAndRefusals) {
  std::vector<uint8_t> image(platform::SHARED_IMAGE_HEADER_SIZE + 176);
  platform::writeSharedImageHeader(image.data(), {0x90000, 176});
  auto l = platform::readSharedImageHeader(image.data(), image.size());
  ASSERT_TRUE(l);
  EXPECT_EQ(l->base, 0x90000u);
  EXPECT_EQ(l->size, 176u);
  // Data longer than the file, beyond the address space, a wrong magic or version.
  EXPECT_FALSE(platform::readSharedImageHeader(image.data(), image.size() - 1));
  // The base is 0x10FF41, so 176 bytes end one past the last valid address.
  platform::writeSharedImageHeader(image.data(), {0x10FFF0 - 175, 176});
  EXPECT_FALSE(platform::readSharedImageHeader(image.data(), image.size()));
  platform::writeSharedImageHeader(image.data(), {0x90000, 0});
  EXPECT_FALSE(platform::readSharedImageHeader(image.data(), image.size()));
  // A good header goes back first, so that the next refusal can come only from the byte changed
  // below.
  platform::writeSharedImageHeader(image.data(), {0x90000, 176});
  image[16] = 2;
  EXPECT_FALSE(platform::readSharedImageHeader(image.data(), image.size()));
  image[16] = 1;
  image[0] = 'z';
  EXPECT_FALSE(platform::readSharedImageHeader(image.data(), image.size()));
  EXPECT_FALSE(platform::readSharedImageHeader(image.data(), 10));
}
