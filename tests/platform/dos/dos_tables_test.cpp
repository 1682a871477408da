// The DOS tables the machine builds from its drive map, read back at the
// offsets DOS documents for each generation; disk free space and the
// PC-9800 disk BIOS sense.
#include <gtest/gtest.h>

#include "platform/machine/critical_error.h"
#include "platform/machine/disk_bios.h"
#include "support/drive_machine.h"

using platform::FarPointer;

namespace {

// Maps drives, has the machine build its DOS tables in emulated memory, and follows the far
// pointers from the list of lists to check the drive blocks, directory structures and device
// bytes. Tests that read tables must call build after mapping. The disk space tests need no build
// and ask DOS directly, and the disk BIOS test checks the sense result for device bytes. The
// readers turn an unreadable address into a filler value, so a bad pointer shows as a failed
// comparison.
class DosTables : public ::testing::Test {
 protected:
  // A: SASI, B: 2HD, C: SCSI unit 3, D: RAM disk, Q: CD-ROM, Z: SUBST.
  void mapSample(zztest::DriveMachine& m) {
    m.map('A');
    m.map('B', "2hd");
    m.map('C', "scsi3");
    m.map('D', "ram");
    m.map('Q', "cdrom");
    m.map('Z', "subst=C:\\TOOLS");
    m.build();
  }

  // The offset is added in 16 bits and so stays within the segment, as on the processor.
  static uint8_t byteAt(platform::Machine& m, FarPointer p, uint16_t o) {
    return m.memory().readByte({p.segment, uint16_t(p.offset + o)}).value_or(0xEE);
  }
  static uint16_t wordAt(platform::Machine& m, FarPointer p, uint16_t o) {
    return m.memory().readWord({p.segment, uint16_t(p.offset + o)}).value_or(0xEEEE);
  }
  static FarPointer farAt(platform::Machine& m, FarPointer p, uint16_t o) {
    return m.memory().readFar({p.segment, uint16_t(p.offset + o)}).value_or(FarPointer{0xEEEE, 0xEEEE});
  }
};

struct Generation {
  uint8_t major;
  // The first three are offsets in the drive parameter block, one byte higher from DOS 4 on. A
  // cdsSize of 0 marks DOS 2, which has no current directory structures.
  uint16_t link, media, driver, cdsSize;
};

TEST_F(DosTables, DriveParameterBlocksAndDirectoryStructuresFollowEachGeneration) {
  for (Generation g :
       {Generation{2, 0x18, 0x16, 0x12, 0}, Generation{3, 0x18, 0x16, 0x12, 81}, Generation{4, 0x19, 0x17, 0x13, 88},
        Generation{5, 0x19, 0x17, 0x13, 88}, Generation{7, 0x19, 0x17, 0x13, 88}}) {
    SCOPED_TRACE(int(g.major));
    zztest::DriveMachine m(zztest::pc98(), g.major);
    mapSample(m);
    FarPointer lol = m.dos().listOfLists();
    EXPECT_EQ(byteAt(m, lol, 0x20), 4);   // A: to D: are block devices
    EXPECT_EQ(byteAt(m, lol, 0x21), 26);  // up to Z:

    // The chain: A:, B:, C:, D: in order, each block in this generation's layout.
    FarPointer p = farAt(m, lol, 0x00);
    const uint8_t media[] = {0xF8, 0xFE, 0xF8, 0xFA};
    // D: starts again at 0 because the RAM disk has a driver of its own, at segment 01C0 below.
    const uint8_t units[] = {0, 1, 2, 0};  // C: is the built-in driver's third unit
    for (int d = 0; d < 4; ++d) {
      EXPECT_EQ(byteAt(m, p, 0x00), d);
      EXPECT_EQ(byteAt(m, p, 0x01), units[d]);
      EXPECT_EQ(byteAt(m, p, g.media), media[d]);
      EXPECT_EQ(farAt(m, p, g.driver).segment, d == 3 ? 0x01C0 : 0x0060);
      p = farAt(m, p, g.link);
    }
    // Four steps must use up the chain: a fifth block would mean that Q: or Z: had been given one.
    EXPECT_EQ(p, platform::END_OF_CHAIN);

    FarPointer cds = farAt(m, lol, 0x16);
    if (g.major == 2) {
      EXPECT_EQ(cds, platform::END_OF_CHAIN);
      continue;
    }
    auto entry = [&](char letter) {
      // Entries lie end to end, so the step is taken on the linear address: Q: is 16 * 88 = 1408
      // bytes after A: in DOS 4 and later.
      uint32_t linear = cds.linear() + uint32_t(letter - 'A') * g.cdsSize;
      return FarPointer::fromLinear(linear);
    };
    EXPECT_EQ(wordAt(m, entry('A'), 0x43), 0x4000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.memory().bytes(entry('A'), 4))), "A:\\");
    EXPECT_EQ(wordAt(m, entry('E'), 0x43), 0x0000);
    EXPECT_EQ(wordAt(m, entry('Q'), 0x43), 0xC080);
    // 0x4000 marks a valid drive and 0x1000 adds SUBST.
    EXPECT_EQ(wordAt(m, entry('Z'), 0x43), 0x5000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.memory().bytes(entry('Z'), 9))), "C:\\TOOLS");
    // Eight is the length of "C:\TOOLS", the part of the path that serves as the root of Z:.
    EXPECT_EQ(wordAt(m, entry('Z'), 0x4F), 8);
  }
}

TEST_F(DosTables, LogicalDrivesCarryTheFlagsDosSets) {
  zztest::DriveMachine m;
  m.map('A');
  m.map('F', "join=A:\\FD");
  m.map('N', "net");
  m.map('P', "nfs");
  m.build();
  FarPointer cds = farAt(m, m.dos().listOfLists(), 0x16);
  auto flags = [&](char letter) {
    // The 88-byte step holds for DOS 4 and later, so this test relies on the default machine being
    // of that generation.
    return wordAt(m, FarPointer::fromLinear(cds.linear() + uint32_t(letter - 'A') * 88), 0x43);
  };
  EXPECT_EQ(flags('F'), 0x6000);
  EXPECT_EQ(flags('N'), 0xC000);
  EXPECT_EQ(flags('P'), 0xC100);
  // The joined and network drives are mapped but are not block devices.
  EXPECT_EQ(byteAt(m, m.dos().listOfLists(), 0x20), 1);
  EXPECT_EQ(byteAt(m, m.dos().listOfLists(), 0x34), 1);  // one JOINed drive
}

TEST_F(DosTables, DauaTableAndHighResolutionFlagOnThePc9800Only) {
  for (auto profile : {zztest::pc98(), zztest::pc98HighResolution(), zztest::ibm()}) {
    zztest::DriveMachine m(profile);
    mapSample(m);
    m.map('E', "2dd");
    m.map('F', "2hd");
    m.map('G', "sasi1");
    m.build();
    std::optional<uint8_t> flag = m.memory().readByte({0x0000, 0x0501});
    if (profile.isIbm()) {
      EXPECT_FALSE(flag);
      EXPECT_EQ(*m.memory().readByte({0x0060, 0x006C}), 0);
      continue;
    }
    EXPECT_EQ(*flag, profile.highResolution ? 0x08 : 0x00);
    // In order A: to G:. Both floppy kinds share one unit count, so B:, E: and F: end in 0, 1 and
    // 2 (90h, 71h, 92h). The RAM disk has no device byte and gives 0.
    const uint8_t daua[] = {0x80, 0x90, 0xA3, 0x00, 0x71, 0x92, 0x81};
    for (int d = 0; d < 7; ++d) EXPECT_EQ(*m.memory().readByte({0x0060, uint16_t(0x006C + d)}), daua[d]) << d;
  }
}

TEST_F(DosTables, RebuildingForgetsTheOldTables) {
  zztest::DriveMachine m;
  mapSample(m);
  m.driveMap().remove('Z' - 'A');
  m.driveMap().remove('Q' - 'A');
  m.driveMap().remove('D' - 'A');
  m.build();
  FarPointer lol = m.dos().listOfLists();
  EXPECT_EQ(byteAt(m, lol, 0x20), 3);
  // C: is now the last drive, yet the letter count falls to five and not to three.
  EXPECT_EQ(byteAt(m, lol, 0x21), 5);
  FarPointer p = farAt(m, lol, 0x00);
  for (int i = 0; i < 2; ++i) p = farAt(m, p, 0x19);
  // Two links lead from A: to C:, whose own link must no longer point at the removed D:.
  EXPECT_EQ(farAt(m, p, 0x19), platform::END_OF_CHAIN);
  FarPointer cds = farAt(m, lol, 0x16);
  // The old entry of Z:, 25 * 88 = 2200 bytes in, must be cleared even though it now lies past the
  // five letters.
  EXPECT_EQ(wordAt(m, FarPointer::fromLinear(cds.linear() + 25 * 88), 0x43), 0);
}

// --- get disk free space -------------------------------------------------------

struct SpaceCase {
  uint64_t bytes;
  uint16_t sectorsPerCluster, totalClusters;
};

TEST_F(DosTables, DiskFreeSpaceGivesDosCountsOfTheHostFileSystem) {
  zztest::DriveMachine m;
  m.map('A');
  // Clusters grow until the count fits 16 bits: 40,960,000 bytes are 80000 sectors, too many for
  // one-sector clusters, but 40000 clusters of two. At 64 sectors growth stops and the count is
  // held at 0xFFFF.
  for (SpaceCase c : {SpaceCase{1'261'568, 1, 2464}, SpaceCase{40'960'000, 2, 40000},
                      SpaceCase{1'000'000'000, 32, 61035}, SpaceCase{500'000'000'000, 64, 0xFFFF}}) {
    m.setBytes('A', c.bytes);
    platform::DiskSpace s;
    ASSERT_EQ(m.dos().diskFreeSpace(1, s), 0);
    EXPECT_EQ(s.bytesPerSector, 512);
    EXPECT_EQ(s.sectorsPerCluster, c.sectorsPerCluster) << c.bytes;
    EXPECT_EQ(s.totalClusters, c.totalClusters) << c.bytes;
    EXPECT_LE(s.freeClusters, s.totalClusters);
    EXPECT_GT(s.freeClusters, 0);
  }
  platform::DiskSpace current;
  ASSERT_EQ(m.dos().diskFreeSpace(0, current), 0);  // the current drive, A:
  // The host still reports the 500 GB of the last case.
  EXPECT_EQ(current.totalClusters, 0xFFFF);
}

TEST_F(DosTables, DiskFreeSpaceOfADriveNotReadyRaisesTheCriticalError) {
  zztest::DriveMachine m;
  m.map('A');
  m.map('B', "2hd");
  m.setReady('B', false);
  platform::DiskSpace s;
  EXPECT_EQ(m.dos().diskFreeSpace(2, s), -platform::DOS_NOT_READY);
  // The flag outlives the call, so it is cleared before each further check; otherwise the final 0
  // could not be told from a leftover 1.
  EXPECT_EQ(platform::criticalErrorFlag(), 1);
  // DOS returns FFFFh in place of the sectors per cluster when the call fails.
  EXPECT_EQ(s.sectorsPerCluster, 0xFFFF);

  // A host that cannot measure the folder: not ready as well.
  platform::clearCriticalErrorFlag();
  m.spaceHost().spaces.clear();
  EXPECT_EQ(m.dos().diskFreeSpace(1, s), -platform::DOS_NOT_READY);
  EXPECT_EQ(platform::criticalErrorFlag(), 1);

  // A letter with no drive is refused without a critical error.
  platform::clearCriticalErrorFlag();
  EXPECT_EQ(m.dos().diskFreeSpace(7, s), -platform::DOS_INVALID_DRIVE);
  EXPECT_EQ(platform::criticalErrorFlag(), 0);
}

// --- disk BIOS sense ----------------------------------------------------------

TEST_F(DosTables, DiskBiosSenseAnswersForTheDriveOfEachDeviceByte) {
  zztest::DriveMachine m;
  m.map('A');
  m.map('B', "2hd");
  m.map('C', "2hd,ro");
  m.map('D', "2dd");
  m.setReady('D', false);
  m.build();
  // The upper digit gives the floppy kind and the lower one the unit, counted over both kinds: B:
  // is 90h, C: 91h and D: 72h.
  EXPECT_EQ(platform::diskBiosSense(m, 0x90), platform::SENSE_READY);
  EXPECT_EQ(platform::diskBiosSense(m, 0x91), platform::SENSE_WRITE_PROTECTED);
  EXPECT_EQ(platform::diskBiosSense(m, 0x72), platform::SENSE_NOT_READY);
  EXPECT_EQ(platform::diskBiosSense(m, 0x93), platform::SENSE_NOT_READY);  // no such drive
  m.setReady('D', true);
  // No second build is needed: readiness is looked up at the time of the call.
  EXPECT_EQ(platform::diskBiosSense(m, 0x72), platform::SENSE_READY);
}

}  // namespace
