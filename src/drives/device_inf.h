// Readers of the DOS drive parameter blocks, one per DOS generation. Each
// finds the block of a drive in the chain that starts at the list of lists
// and fills the drive parameter record: 33 bytes in the layout of the DOS 4
// block, whatever the generation.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/machine/machine.h"
#include "platform/memory/byte_order.h"
#include "platform/memory/memory.h"

namespace drives {

class DeviceInf {
 public:
  static constexpr size_t RECORD_SIZE = 33;

  // Reads the drive parameter blocks of machine's DOS tables.
  explicit DeviceInf(platform::Machine& machine) : machine_(machine) {}
  virtual ~DeviceInf();
  // Finds the block of drive d (0 = A:) and fills the record; true when found.
  virtual bool readParams(int d) = 0;

  // The record's fields (DOS 4 offsets).
  const std::array<uint8_t, RECORD_SIZE>& record() const { return record_; }
  uint8_t drive() const { return record_[0x00]; }
  uint8_t unit() const { return record_[0x01]; }
  uint16_t bytesPerSector() const { return word(0x02); }
  uint16_t sectorsPerFat() const { return word(0x0F); }
  uint16_t dirSector() const { return word(0x11); }
  platform::FarPointer deviceHeader() const { return {word(0x15), word(0x13)}; }
  uint8_t mediaByte() const { return record_[0x17]; }
  platform::FarPointer nextBlock() const { return {word(0x1B), word(0x19)}; }
  uint16_t nextFreeCluster() const { return word(0x1D); }
  uint16_t freeClusters() const { return word(0x1F); }

 protected:
  // The block of drive d: walks from the first block, following the link
  // at linkOffset; the address of its first size bytes, or null.
  const uint8_t* findBlock(int d, uint16_t linkOffset, size_t size);
  void setWord(size_t at, uint16_t v);
  uint16_t word(size_t at) const { return bytes::le16(record_.data() + at); }

  platform::Machine& machine_;
  std::array<uint8_t, RECORD_SIZE> record_{};
};

class DOS2X_Inf : public DeviceInf {
 public:
  using DeviceInf::DeviceInf;
  ~DOS2X_Inf() override;
  bool readParams(int d) override;
};

class DOS3X_Inf : public DeviceInf {
 public:
  using DeviceInf::DeviceInf;
  ~DOS3X_Inf() override;
  bool readParams(int d) override;
};

class DOS4X_Inf : public DeviceInf {
 public:
  using DeviceInf::DeviceInf;
  ~DOS4X_Inf() override;
  bool readParams(int d) override;
};

class DOS5X_Inf : public DOS4X_Inf {
 public:
  using DOS4X_Inf::DOS4X_Inf;
  ~DOS5X_Inf() override;
};

// The reader for a DOS major version (2-7), null for any other.
std::unique_ptr<DeviceInf> makeDeviceInf(platform::Machine& machine, int dosMajor);

}  // namespace drives
