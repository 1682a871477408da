// The PC-9800 disk BIOS (interrupt 1Bh) as far as the drive survey uses it:
// the sense function tells whether a drive's medium is ready or
// write-protected. The IBM profile has no such BIOS.
#pragma once
#include <cstdint>

namespace platform {

class Machine;

// AH of sense (AH = 04h): the high nibble 6h not ready, 1h write-protected,
// 0h ready.
constexpr uint8_t SENSE_READY = 0x00;
constexpr uint8_t SENSE_WRITE_PROTECTED = 0x10;
constexpr uint8_t SENSE_NOT_READY = 0x60;

// Sense for the device AL = deviceByte (a DA/UA byte): the medium of the
// drive that the DA/UA table gives that byte. No such drive, or a drive
// whose folder is missing or unreadable, is not ready; a read-only mapping
// is write-protected.
uint8_t diskBiosSense(Machine& machine, uint8_t deviceByte);

}  // namespace platform
