// Laying the DOS tables out in the memory image, and the DOS calls that
// hand them to a program: get list of lists (52h), get disk free space (36h).
#include "platform/dos/dos_tables.h"

#include <algorithm>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/dos_impl.h"
#include "platform/memory/byte_order.h"

namespace platform {

namespace {

// One region from the DOS work area to the installed driver.
constexpr uint32_t REGION_START = 0x0600;
constexpr size_t REGION_SIZE = 0x1700;
constexpr uint32_t BIOS_AREA_START = 0x0500;
constexpr size_t BIOS_AREA_SIZE = 0x0100;

constexpr uint16_t DPB_AREA = 0x0100;  // offsets in the list of lists' segment
constexpr uint16_t DPB_SLOT = 0x60;
constexpr uint16_t CDS_AREA = 0x0B00;

constexpr size_t DEVICE_HEADER_SIZE = 18;

class Writer {
 public:
  Writer(MemoryImage& memory, FarPointer at, size_t size) : p_(memory.bytes(at, size)), size_(size) {}
  bool ok() const { return p_ != nullptr; }
  void byte(size_t o, uint8_t v) { put(o, &v, 1); }
  void word(size_t o, uint16_t v) {
    uint8_t b[2];
    bytes::putLe16(b, v);
    put(o, b, 2);
  }
  void far(size_t o, FarPointer v) {
    word(o, v.offset);
    word(o + 2, v.segment);
  }
  void text(size_t o, const std::string& s, size_t room) { put(o, s.data(), std::min(s.size(), room - 1)); }

 private:
  void put(size_t o, const void* v, size_t n) {
    if (p_ && o + n <= size_) std::memcpy(p_ + o, v, n);
  }
  uint8_t* p_;
  size_t size_;
};

FarPointer dpbAddress(int slot) { return {DOS_LIST_OF_LISTS.segment, uint16_t(DPB_AREA + slot * DPB_SLOT)}; }

FarPointer cdsArray() { return {DOS_LIST_OF_LISTS.segment, CDS_AREA}; }

uint8_t log2Of(uint8_t v) {
  uint8_t s = 0;
  while (s < 7 && (1u << (s + 1)) <= v) ++s;
  return s;
}

void writeDpb(MemoryImage& memory, FarPointer at, int d, const DosTableDrive& t, uint8_t major, FarPointer next) {
  const DpbFields& f = t.dpb;
  Writer w(memory, at, DPB_SLOT);
  uint16_t bps = f.bytesPerSector ? f.bytesPerSector : 512;
  uint16_t dirSector = uint16_t(f.reservedSectors + f.fatCount * f.sectorsPerFat);
  uint16_t firstData = uint16_t(dirSector + (f.rootEntries * 32u + bps - 1) / bps);
  w.byte(0x00, uint8_t(d));
  w.byte(0x01, t.unit);
  w.word(0x02, bps);
  w.byte(0x04, uint8_t(f.sectorsPerCluster - 1));
  w.byte(0x05, log2Of(f.sectorsPerCluster));
  w.word(0x06, f.reservedSectors);
  w.byte(0x08, f.fatCount);
  w.word(0x09, f.rootEntries);
  w.word(0x0B, firstData);
  w.word(0x0D, f.maxCluster);
  FarPointer driver = t.builtinDriver ? BUILTIN_DRIVER : INSTALLED_DRIVER;
  if (major >= 4) {
    w.word(0x0F, f.sectorsPerFat);
    w.word(0x11, dirSector);
    w.far(0x13, driver);
    w.byte(0x17, f.mediaByte);
    w.far(DPB4_NEXT, next);
    w.word(0x1D, f.nextFreeCluster);
    w.word(0x1F, f.freeClusters);
    return;
  }
  w.byte(0x0F, uint8_t(std::min<uint16_t>(f.sectorsPerFat, 0xFF)));
  w.word(0x10, dirSector);
  w.far(0x12, driver);
  w.byte(0x16, f.mediaByte);
  w.far(DPB2_NEXT, next);
  if (major == 3) {
    w.word(0x1C, f.nextFreeCluster);
    w.word(0x1E, f.freeClusters);
  }
  // DOS 2 keeps the current directory here: cluster 0 and an empty path.
}

// The chain in drive order; returns the first block, FFFF:FFFF for none.
FarPointer writeDpbChain(MemoryImage& memory, const DosTableLayout& l, std::array<FarPointer, 26>& at) {
  FarPointer first = END_OF_CHAIN;
  FarPointer* link = nullptr;
  int slot = 0;
  for (int d = 0; d < 26; ++d) {
    const auto& t = l.drives[d];
    if (!t || !t->blockDevice) continue;
    at[d] = dpbAddress(slot++);
    writeDpb(memory, at[d], d, *t, l.dosMajor, END_OF_CHAIN);
    if (link) {
      uint16_t nextAt = l.dosMajor >= 4 ? DPB4_NEXT : DPB2_NEXT;
      memory.writeFar({link->segment, uint16_t(link->offset + nextAt)}, at[d]);
    } else {
      first = at[d];
    }
    link = &at[d];
  }
  return first;
}

std::string rootOf(int d) { return std::string(1, char('A' + d)) + ":\\"; }

void writeCds(MemoryImage& memory, const DosTableLayout& l, const std::array<FarPointer, 26>& dpbAt) {
  uint16_t size = l.dosMajor >= 4 ? CDS4_SIZE : CDS3_SIZE;
  int entries = std::min<int>(l.lastDrive, 26);
  for (int d = 0; d < entries; ++d) {
    FarPointer at{cdsArray().segment, uint16_t(cdsArray().offset + d * size)};
    Writer w(memory, at, size);
    const auto& t = l.drives[d];
    w.text(CDS_PATH, t && !t->cdsPath.empty() ? t->cdsPath : rootOf(d), CDS_PATH_SIZE);
    w.word(CDS_FLAGS, t ? t->cdsFlags : 0);
    if (t && t->blockDevice) w.far(CDS_DPB, dpbAt[d]);
    w.word(0x49, 0xFFFF);  // start cluster of the current directory: not yet read
    w.far(0x4B, t && (t->cdsFlags & CDS_NETWORK) ? FarPointer{} : END_OF_CHAIN);
    w.word(CDS_ROOT_OFFSET, t ? t->cdsRootOffset : 2);
  }
}

void writeDeviceHeader(MemoryImage& memory, FarPointer at, FarPointer next, uint16_t attribute, uint8_t units) {
  Writer w(memory, at, DEVICE_HEADER_SIZE);
  w.far(0x00, next);
  w.word(0x04, attribute);
  w.byte(0x0A, units);
}

void writeDrivers(MemoryImage& memory, const DosTableLayout& l) {
  uint8_t builtin = 0, installed = 0;
  for (const auto& t : l.drives) {
    if (t && t->blockDevice) ++(t->builtinDriver ? builtin : installed);
  }
  writeDeviceHeader(memory, BUILTIN_DRIVER, installed ? INSTALLED_DRIVER : END_OF_CHAIN, 0x0800, builtin);
  if (installed) writeDeviceHeader(memory, INSTALLED_DRIVER, END_OF_CHAIN, 0x0000, installed);
}

void writeListOfLists(MemoryImage& memory, const DosTableLayout& l, FarPointer firstDpb) {
  Writer w(memory, DOS_LIST_OF_LISTS, 0x40);
  uint16_t maxSector = 512;
  uint8_t joined = 0;
  for (const auto& t : l.drives) {
    if (t && t->blockDevice) maxSector = std::max(maxSector, t->dpb.bytesPerSector);
    if (t && (t->cdsFlags & CDS_JOINED)) ++joined;
  }
  w.far(LOL_FIRST_DPB, firstDpb);
  w.word(LOL_MAX_SECTOR, maxSector);
  // DOS 2 has no current directory structures.
  w.far(LOL_CDS_ARRAY, l.dosMajor >= 3 ? cdsArray() : END_OF_CHAIN);
  w.byte(LOL_BLOCK_DEVICES, l.blockDevices);
  w.byte(LOL_LASTDRIVE, l.lastDrive);
  w.far(LOL_NUL_DEVICE, BUILTIN_DRIVER);
  w.word(LOL_NUL_DEVICE + 4, 0x8004);
  w.text(LOL_NUL_DEVICE + 0x0A, "NUL     ", 9);
  w.byte(LOL_JOINED_DRIVES, joined);
}

void writeBiosArea(MemoryImage& memory, const DosTableLayout& l) {
  if (!l.pc98) {
    memory.unmap(BIOS_AREA_START);
    return;
  }
  memory.mapOwned(BIOS_AREA_START, BIOS_AREA_SIZE);
  memory.writeByte(BIOS_FLAG_BYTE, l.highResolution ? BIOS_FLAG_HIGH_RESOLUTION : 0);
  for (int d = 0; d < DAUA_ENTRIES; ++d) {
    const auto& t = l.drives[d];
    memory.writeByte({DOS_WORK_SEGMENT, uint16_t(DAUA_OFFSET + d)}, t ? t->deviceByte : 0);
  }
}

// 36h gives 16-bit counts: sectors of 512 bytes, clusters of up to 64
// sectors, at most FFFFh of them, so a large host disk reads as DOS's 2 GB.
DiskSpace dosSpace(const HostSpace& s) {
  constexpr uint64_t SECTOR = 512;
  uint64_t total = s.blockSize * s.totalBlocks, free = s.blockSize * s.freeBlocks;
  uint16_t perCluster = 1;
  while (perCluster < 64 && total / (SECTOR * perCluster) > 0xFFFF) perCluster = uint16_t(perCluster * 2);
  uint64_t clusters = std::min<uint64_t>(total / (SECTOR * perCluster), 0xFFFF);
  DiskSpace r;
  r.sectorsPerCluster = perCluster;
  r.bytesPerSector = uint16_t(SECTOR);
  r.totalClusters = uint16_t(clusters);
  r.freeClusters = uint16_t(std::min<uint64_t>(free / (SECTOR * perCluster), clusters));
  return r;
}

}  // namespace

void DosTableLayout::countDrives() {
  int lastBlock = -1, last = -1;
  for (int d = 0; d < 26; ++d) {
    if (!drives[d]) continue;
    last = d;
    if (drives[d]->blockDevice) lastBlock = d;
  }
  blockDevices = uint8_t(lastBlock + 1);
  lastDrive = uint8_t(std::max(5, last + 1));
}

void writeDosTables(MemoryImage& memory, const DosTableLayout& layout) {
  memory.mapOwned(REGION_START, REGION_SIZE);  // zero-filled: nothing of earlier tables stays
  // The DOS work area lies in the region on both profiles; only the
  // PC-9800 has the BIOS flag byte and fills the DA/UA table.
  writeBiosArea(memory, layout);
  std::array<FarPointer, 26> dpbAt{};
  FarPointer first = writeDpbChain(memory, layout, dpbAt);
  if (layout.dosMajor >= 3) writeCds(memory, layout, dpbAt);
  writeDrivers(memory, layout);
  writeListOfLists(memory, layout, first);
}

// --- the DOS calls --------------------------------------------------------------

FarPointer Dos::listOfLists() const { return DOS_LIST_OF_LISTS; }

uint8_t Dos::oemNumber() const { return 0xFF; }  // a Microsoft DOS

int Dos::diskFreeSpace(int drive, DiskSpace& out) {
  Impl& d = *impl_;
  out = DiskSpace{};
  out.sectorsPerCluster = 0xFFFF;  // what AX holds after a failed call
  int index = d.driveIndex(drive);
  if (int e = d.checkDrive(index)) return e;
  std::optional<HostSpace> space = d.openDrives[size_t(index)]->space();
  if (!space) return d.critical(DOS_NOT_READY);
  out = dosSpace(*space);
  return 0;
}

}  // namespace platform
