// The DOS tables DOS would build for the drives of the drive map.
#include "platform/machine/dos_table_layout.h"

#include <string>

namespace platform {

namespace {

// The geometry of each medium, as its boot sector would give it; the
// drive survey reads only the media byte and the driver.
constexpr DpbFields HARD_DISK{512, 16, 1, 2, 512, 0xFFF4, 256, 0xF8};
constexpr DpbFields PC98_2HD{1024, 1, 1, 2, 192, 1222, 2, 0xFE};
constexpr DpbFields PC98_2DD{512, 2, 1, 2, 112, 636, 2, 0xFB};
constexpr DpbFields IBM_2HD{512, 1, 1, 2, 224, 2848, 9, 0xF0};
constexpr DpbFields IBM_2DD{512, 2, 1, 2, 112, 714, 3, 0xF9};
constexpr DpbFields RAM_DISK{512, 1, 1, 1, 64, 2040, 6, 0xFA};

// PC-9800 device types of the DA/UA byte (the unit in the low bits).
constexpr uint8_t DA_SASI = 0x80;
constexpr uint8_t DA_SCSI = 0xA0;
constexpr uint8_t DA_2HD = 0x90;
constexpr uint8_t DA_2DD = 0x70;

DosTableDrive blockDrive(uint8_t deviceByte, const DpbFields& dpb) {
  DosTableDrive t;
  t.blockDevice = true;
  t.deviceByte = deviceByte;
  t.dpb = dpb;
  t.cdsFlags = CDS_PHYSICAL;
  return t;
}

DosTableDrive logicalDrive(uint16_t flags, std::string path) {
  DosTableDrive t;
  t.cdsFlags = flags;
  t.cdsRootOffset = uint16_t(path.size() <= 3 ? 2 : path.size());
  t.cdsPath = std::move(path);
  return t;
}

// floppies counts the floppy drives so far: they are units 0-3 of the
// floppy interface.
DosTableDrive tableDrive(const DriveMapping& m, int d, bool pc98, int& floppies) {
  std::string letter(1, char('A' + d));
  uint8_t unit = uint8_t(m.unit & 7);
  switch (m.kind) {
    case DriveKind::sasi: return blockDrive(uint8_t(DA_SASI | unit), HARD_DISK);
    case DriveKind::scsi: return blockDrive(uint8_t(DA_SCSI | unit), HARD_DISK);
    case DriveKind::fd2hd: return blockDrive(uint8_t(DA_2HD | (floppies++ & 3)), pc98 ? PC98_2HD : IBM_2HD);
    case DriveKind::fd2dd: return blockDrive(uint8_t(DA_2DD | (floppies++ & 3)), pc98 ? PC98_2DD : IBM_2DD);
    case DriveKind::ram: {
      DosTableDrive t = blockDrive(0x00, RAM_DISK);
      t.builtinDriver = false;
      return t;
    }
    case DriveKind::cdrom: return logicalDrive(CDS_NETWORK | CDS_PHYSICAL | CDS_CD_ROM, "\\\\" + letter + ".\\A.");
    case DriveKind::net: return logicalDrive(CDS_NETWORK | CDS_PHYSICAL, "\\\\HOST\\" + letter);
    case DriveKind::nfs: return logicalDrive(CDS_NETWORK | CDS_PHYSICAL | CDS_PC_NFS, "\\\\HOST\\" + letter);
    case DriveKind::subst: return logicalDrive(CDS_PHYSICAL | CDS_SUBSTED, m.target);
    case DriveKind::join: return logicalDrive(CDS_PHYSICAL | CDS_JOINED, m.target);
  }
  return {};
}

}  // namespace

DosTableLayout dosTableLayout(const DriveMap& drives, const MachineProfile& profile, uint8_t dosMajor) {
  DosTableLayout l;
  l.dosMajor = dosMajor;
  l.pc98 = profile.isPc98();
  l.highResolution = profile.isHighResolution();
  int floppies = 0;
  uint8_t builtinUnits = 0, installedUnits = 0;
  for (int d = 0; d < 26; ++d) {
    const DriveMapping* m = drives.drive(d);
    if (!m) continue;
    DosTableDrive t = tableDrive(*m, d, l.pc98, floppies);
    if (t.blockDevice) t.unit = t.builtinDriver ? builtinUnits++ : installedUnits++;
    l.drives[d] = std::move(t);
  }
  l.countDrives();
  return l;
}

void buildDosTables(Machine& machine) {
  uint8_t major = uint8_t(machine.dos().version() & 0xFF);
  writeDosTables(machine.memory(), dosTableLayout(machine.driveMap(), machine.profile(), major));
}

}  // namespace platform
