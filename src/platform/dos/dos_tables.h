// The DOS tables in the memory image, as a program finds them on DOS: the
// list of lists, the drive parameter blocks chained in the layout of the
// DOS version, the current directory structures and, on the PC-9800, the
// DA/UA table of the DOS work area and the BIOS flag byte at 0000:0501.
//
// A DosTableLayout says what the tables hold; writeDosTables lays it out.
// The machine's own tables come from its drive map (buildDosTables,
// platform/machine/dos_table_layout.h); tests write layouts of their own.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/memory/memory.h"

namespace platform {

// Where the tables lie.
constexpr uint16_t DOS_WORK_SEGMENT = 0x0060;  // PC-9800 DOS work area and the built-in drivers
// One device byte per drive. The machine's table has 16 (A: to P:); the
// emulated work area keeps nothing after it, so Q: to Z: continue it.
constexpr uint16_t DAUA_OFFSET = 0x006C;
constexpr int DAUA_ENTRIES = 26;
constexpr FarPointer BUILTIN_DRIVER{DOS_WORK_SEGMENT, 0x0100};
constexpr FarPointer INSTALLED_DRIVER{0x01C0, 0x0000};  // RAM disks: a driver of CONFIG.SYS
constexpr FarPointer DOS_LIST_OF_LISTS{0x0080, 0x0000};
constexpr FarPointer BIOS_FLAG_BYTE{0x0000, 0x0501};
constexpr uint8_t BIOS_FLAG_HIGH_RESOLUTION = 0x08;

// List of lists (the DOS 3.1 and later layout).
constexpr uint16_t LOL_FIRST_DPB = 0x00;
constexpr uint16_t LOL_MAX_SECTOR = 0x10;
constexpr uint16_t LOL_CDS_ARRAY = 0x16;
constexpr uint16_t LOL_BLOCK_DEVICES = 0x20;
constexpr uint16_t LOL_LASTDRIVE = 0x21;
constexpr uint16_t LOL_NUL_DEVICE = 0x22;
constexpr uint16_t LOL_JOINED_DRIVES = 0x34;

// Drive parameter blocks: the link to the next block; FFFF:FFFF ends the chain.
constexpr uint16_t DPB2_NEXT = 0x18;  // DOS 2 and 3
constexpr uint16_t DPB4_NEXT = 0x19;  // DOS 4 and later
constexpr FarPointer END_OF_CHAIN{0xFFFF, 0xFFFF};

// Current directory structures: 81 bytes under DOS 3, 88 from DOS 4.
constexpr uint16_t CDS3_SIZE = 81;
constexpr uint16_t CDS4_SIZE = 88;
constexpr uint16_t CDS_PATH = 0x00;  // zero-terminated, 67 bytes
constexpr uint16_t CDS_PATH_SIZE = 67;
constexpr uint16_t CDS_FLAGS = 0x43;
constexpr uint16_t CDS_DPB = 0x45;
constexpr uint16_t CDS_ROOT_OFFSET = 0x4F;

// CDS flags as DOS, JOIN, SUBST and the redirectors set them.
constexpr uint16_t CDS_NETWORK = 0x8000;
constexpr uint16_t CDS_PHYSICAL = 0x4000;
constexpr uint16_t CDS_JOINED = 0x2000;
constexpr uint16_t CDS_SUBSTED = 0x1000;
constexpr uint16_t CDS_PC_NFS = 0x0100;
constexpr uint16_t CDS_CD_ROM = 0x0080;

// The fields of a drive parameter block (DOS 4 names; sectorsPerFat is
// one byte before DOS 4).
struct DpbFields {
  uint16_t bytesPerSector = 512;
  uint8_t sectorsPerCluster = 1;  // a power of two
  uint16_t reservedSectors = 1;
  uint8_t fatCount = 2;
  uint16_t rootEntries = 512;
  uint16_t maxCluster = 0;
  uint16_t sectorsPerFat = 1;
  uint8_t mediaByte = 0xF8;
  uint16_t nextFreeCluster = 0xFFFF;  // DOS 3 and later
  uint16_t freeClusters = 0xFFFF;
};

struct DosTableDrive {
  bool blockDevice = false;   // has a drive parameter block
  bool builtinDriver = true;  // served by the driver in segment 0060h
  uint8_t unit = 0;           // unit within its driver
  uint8_t deviceByte = 0;     // PC-9800 DA/UA
  DpbFields dpb;
  uint16_t cdsFlags = 0;       // 0: the entry is not in use
  std::string cdsPath;         // Shift-JIS; empty gives "X:\"
  uint16_t cdsRootOffset = 2;  // where the part the user sees begins
};

struct DosTableLayout {
  uint8_t dosMajor = 5;
  bool pc98 = true;
  bool highResolution = false;
  std::array<std::optional<DosTableDrive>, 26> drives;  // 0 = A:
  uint8_t blockDevices = 0;                             // list of lists 20h
  uint8_t lastDrive = 5;                                // list of lists 21h, the number of CDS entries

  // blockDevices up to the last block device, lastDrive at least E: and
  // past every drive.
  void countDrives();
};

// Maps the tables into memory, replacing any tables written before.
void writeDosTables(MemoryImage& memory, const DosTableLayout& layout);

}  // namespace platform
