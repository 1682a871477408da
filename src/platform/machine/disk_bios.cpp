/*
 * Answers sense by scanning the DA/UA table in emulated memory for the device byte, then judging
 * the host folder mapped to that drive number.
 */
#include "platform/machine/disk_bios.h"

#include "platform/dos/dos_tables.h"
#include "platform/machine/machine.h"

namespace platform {

uint8_t diskBiosSense(Machine& machine, uint8_t deviceByte) {
  if (!machine.profile().isPc98()) return SENSE_NOT_READY;
  for (int d = 0; d < DAUA_ENTRIES; ++d) {
    std::optional<uint8_t> b = machine.memory().readByte({DOS_WORK_SEGMENT, uint16_t(DAUA_OFFSET + d)});
    if (!b || *b != deviceByte) continue;
    const DriveMapping* m = machine.driveMap().drive(d);
    // A match without a mapping is passed over, so a later entry can still answer.
    if (!m) continue;
    if (!machine.host().isReadableDirectory(m->hostRoot)) return SENSE_NOT_READY;
    return m->readOnly ? SENSE_WRITE_PROTECTED : SENSE_READY;
  }
  return SENSE_NOT_READY;
}

}  // namespace platform
