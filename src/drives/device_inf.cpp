#include "drives/device_inf.h"

#include <cstring>

#include "platform/dos/dos_tables.h"
#include "platform/machine/machine.h"
#include "platform/memory/byte_order.h"

namespace drives {

namespace {

using platform::FarPointer;

// A chain longer than this is a damaged one that loops.
constexpr int MAX_BLOCKS = 256;

// DOS 2 and 3 blocks up to the link; sectors per FAT is one byte there.
constexpr size_t DOS2_BLOCK = 0x1C;
constexpr size_t DOS3_BLOCK = 0x20;

// Copies a DOS 2/3 block into the DOS 4 record: the same up to the
// sectors-per-FAT byte, which widens to a word, moving the rest up by one.
void copyDos2Fields(const uint8_t* block, std::array<uint8_t, DeviceInf::RECORD_SIZE>& r) {
  r.fill(0);
  std::memcpy(r.data(), block, 0x0F);
  r[0x0F] = block[0x0F];
  r[0x10] = 0;
  std::memcpy(r.data() + 0x11, block + 0x10, DOS2_BLOCK - 0x10);
}

}  // namespace

DeviceInf::~DeviceInf() = default;

const uint8_t* DeviceInf::findBlock(int d, uint16_t linkOffset, size_t size) {
  platform::MemoryImage& mem = machine_.memory();
  FarPointer lol = machine_.dos().listOfLists();
  std::optional<FarPointer> p = mem.readFar({lol.segment, uint16_t(lol.offset + platform::LOL_FIRST_DPB)});
  for (int i = 0; p && !(*p == platform::END_OF_CHAIN) && i < MAX_BLOCKS; ++i) {
    const uint8_t* block = mem.bytes(*p, size);
    if (!block) return nullptr;
    if (block[0] == d) return block;
    p = mem.readFar({p->segment, uint16_t(p->offset + linkOffset)});
  }
  return nullptr;
}

void DeviceInf::setWord(size_t at, uint16_t v) { bytes::putLe16(record_.data() + at, v); }

DOS2X_Inf::~DOS2X_Inf() = default;

bool DOS2X_Inf::readParams(int d) {
  const uint8_t* block = findBlock(d, platform::DPB2_NEXT, DOS2_BLOCK);
  if (!block) return false;
  copyDos2Fields(block, record_);
  // DOS 2 keeps no free-space figures.
  setWord(0x1D, 0xFFFF);
  setWord(0x1F, 0xFFFF);
  return true;
}

DOS3X_Inf::~DOS3X_Inf() = default;

bool DOS3X_Inf::readParams(int d) {
  const uint8_t* block = findBlock(d, platform::DPB2_NEXT, DOS3_BLOCK);
  if (!block) return false;
  copyDos2Fields(block, record_);
  setWord(0x1D, bytes::le16(block + 0x1C));
  setWord(0x1F, bytes::le16(block + 0x1E));
  return true;
}

DOS4X_Inf::~DOS4X_Inf() = default;

bool DOS4X_Inf::readParams(int d) {
  const uint8_t* block = findBlock(d, platform::DPB4_NEXT, RECORD_SIZE);
  if (!block) return false;
  std::memcpy(record_.data(), block, RECORD_SIZE);
  return true;
}

DOS5X_Inf::~DOS5X_Inf() = default;

std::unique_ptr<DeviceInf> makeDeviceInf(platform::Machine& machine, int dosMajor) {
  switch (dosMajor) {
    case 2: return std::make_unique<DOS2X_Inf>(machine);
    case 3: return std::make_unique<DOS3X_Inf>(machine);
    case 4: return std::make_unique<DOS4X_Inf>(machine);
    case 5:
    case 6:
    case 7: return std::make_unique<DOS5X_Inf>(machine);
    default: return nullptr;
  }
}

}  // namespace drives
