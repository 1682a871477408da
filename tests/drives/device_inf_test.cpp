// The drive parameter readers of each DOS generation over chains laid out
// byte by byte: where each one finds the link and the fields, and how the
// walk ends.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "drive_machine.h"
#include "drives/device_inf.h"

using platform::FarPointer;

namespace {

void putWord(uint8_t* at, size_t o, uint16_t v) {
  at[o] = uint8_t(v);
  at[o + 1] = uint8_t(v >> 8);
}

void put(uint8_t* at, size_t o, FarPointer p) {
  putWord(at, o, p.offset);
  putWord(at, o + 2, p.segment);
}

// Blocks go into a region of their own at segment 3000h, in the order the
// test gives; the list of lists points at the first.
class HandChain : public ::testing::Test {
 protected:
  static constexpr uint16_t SEGMENT = 0x3000;
  static constexpr uint16_t SLOT = 0x40;

  HandChain() {
    uint32_t lol = m.dos().listOfLists().linear();
    lolBytes = m.memory().mapOwned(lol, 0x40);
    blocks = m.memory().mapOwned(FarPointer{SEGMENT, 0}.linear(), 0x400);
  }

  // Block i at slot i: drive d, its fields written by fill; linked to the
  // next slot, the last to FFFF:FFFF.
  uint8_t* block(int i) { return blocks + i * SLOT; }
  void chain(int count, uint16_t linkAt) {
    put(lolBytes, 0, FarPointer{SEGMENT, 0});
    for (int i = 0; i < count; ++i) {
      FarPointer next = i + 1 < count ? FarPointer{SEGMENT, uint16_t((i + 1) * SLOT)} : platform::END_OF_CHAIN;
      put(block(i), linkAt, next);
    }
  }

  drivetest::DriveMachine m;
  uint8_t* lolBytes = nullptr;
  uint8_t* blocks = nullptr;
};

// A DOS 2 or 3 block: fields at their old offsets, one-byte sectors per FAT.
void fillOld(uint8_t* b, int d, uint8_t media, FarPointer driver) {
  b[0x00] = uint8_t(d);
  b[0x01] = 1;
  b[0x02] = 0x00, b[0x03] = 0x04;  // 1024 bytes a sector
  b[0x0F] = 0xC3;                  // sectors per FAT
  b[0x10] = 0x05, b[0x11] = 0x00;  // root directory at sector 5
  put(b, 0x12, driver);
  b[0x16] = media;
  b[0x1C] = 0x34, b[0x1D] = 0x12;  // DOS 3: next free cluster / DOS 2: current directory
  b[0x1E] = 0x78, b[0x1F] = 0x56;
}

TEST_F(HandChain, Dos2And3ReadTheOldLayoutAndWidenSectorsPerFat) {
  chain(3, 0x18);
  // Out of drive order: C:, A:, B:.
  fillOld(block(0), 2, 0xF8, {0x0060, 0x0100});
  fillOld(block(1), 0, 0xFE, {0x1234, 0x0010});
  fillOld(block(2), 1, 0xFA, {0x0060, 0x0100});
  for (int major : {2, 3}) {
    SCOPED_TRACE(major);
    std::unique_ptr<drives::DeviceInf> info = drives::makeDeviceInf(platform::machine(), major);
    ASSERT_TRUE(info->readParams(0));
    EXPECT_EQ(info->drive(), 0);
    EXPECT_EQ(info->unit(), 1);
    EXPECT_EQ(info->bytesPerSector(), 1024);
    EXPECT_EQ(info->sectorsPerFat(), 0x00C3);
    EXPECT_EQ(info->dirSector(), 5);
    EXPECT_EQ(info->deviceHeader(), (FarPointer{0x1234, 0x0010}));
    EXPECT_EQ(info->mediaByte(), 0xFE);
    EXPECT_EQ(info->nextBlock(), (FarPointer{SEGMENT, 2 * SLOT}));
    EXPECT_EQ(info->nextFreeCluster(), major == 2 ? 0xFFFF : 0x1234);
    EXPECT_EQ(info->freeClusters(), major == 2 ? 0xFFFF : 0x5678);
    ASSERT_TRUE(info->readParams(1));  // the last block
    EXPECT_EQ(info->mediaByte(), 0xFA);
    EXPECT_FALSE(info->readParams(3));  // past FFFF:FFFF
  }
}

TEST_F(HandChain, Dos4AndLaterCopyTheBlockUnchanged) {
  chain(2, 0x19);
  for (int i = 0; i < 2; ++i) {
    uint8_t* b = block(i);
    for (int k = 1; k < 0x19; ++k) b[k] = uint8_t(0x40 + k + i);
    b[0] = uint8_t(4 - i);  // E: then D:
    putWord(b, 0x1D, uint16_t(0x1111 * (i + 1)));
    putWord(b, 0x1F, uint16_t(0x2222 * (i + 1)));
    b[0x21] = 0x99;  // past the record
  }
  for (int major : {4, 5, 6, 7}) {
    SCOPED_TRACE(major);
    std::unique_ptr<drives::DeviceInf> info = drives::makeDeviceInf(platform::machine(), major);
    ASSERT_TRUE(info->readParams(3));
    EXPECT_EQ(std::memcmp(info->record().data(), block(1), drives::DeviceInf::RECORD_SIZE), 0);
    EXPECT_EQ(info->mediaByte(), 0x40 + 0x17 + 1);
    EXPECT_EQ(info->freeClusters(), 0x4444);
    EXPECT_EQ(info->nextBlock(), platform::END_OF_CHAIN);
    ASSERT_TRUE(info->readParams(4));
    EXPECT_EQ(info->nextFreeCluster(), 0x1111);
  }
  EXPECT_NE(dynamic_cast<drives::DOS5X_Inf*>(drives::makeDeviceInf(platform::machine(), 5).get()), nullptr);
  EXPECT_EQ(dynamic_cast<drives::DOS5X_Inf*>(drives::makeDeviceInf(platform::machine(), 4).get()), nullptr);
}

TEST_F(HandChain, EachGenerationFollowsOnlyItsOwnLink) {
  // Links at 19h: a DOS 3 reader, looking at 18h, sees a broken link.
  chain(2, 0x19);
  block(0)[0] = 0;
  block(1)[0] = 1;
  EXPECT_TRUE(drives::makeDeviceInf(platform::machine(), 5)->readParams(1));
  EXPECT_FALSE(drives::makeDeviceInf(platform::machine(), 3)->readParams(1));
}

TEST_F(HandChain, DamagedChainsEndTheWalk) {
  chain(2, 0x19);
  block(0)[0] = 0;
  block(1)[0] = 1;
  // The second block links back to the first: a loop without drive 5.
  put(block(1), 0x19, FarPointer{SEGMENT, 0});
  EXPECT_FALSE(drives::makeDeviceInf(platform::machine(), 5)->readParams(5));
  // A link into unmapped memory.
  put(block(0), 0x19, FarPointer{0x7000, 0});
  EXPECT_FALSE(drives::makeDeviceInf(platform::machine(), 5)->readParams(1));
  // No list of lists at all.
  m.memory().unmap(m.dos().listOfLists().linear());
  EXPECT_FALSE(drives::makeDeviceInf(platform::machine(), 5)->readParams(0));
}

TEST(DeviceInf, NoReaderForVersionsOutsideTwoToSeven) {
  zztest::TestMachine m;
  for (int major : {0, 1, 8, 10, 255}) EXPECT_EQ(drives::makeDeviceInf(m, major), nullptr) << major;
}

}  // namespace
