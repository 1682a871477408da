// The drive survey: the physical part from the DA/UA table or the media
// byte and the drive parameter block, the logical part from the current
// directory structures, readiness from the disk BIOS and DOS free space.
#include "drives/drive_survey.h"

#include <cstring>
#include <memory>
#include <optional>

#include "drives/device_inf.h"
#include "platform/dos/dos_tables.h"
#include "platform/machine/critical_error.h"
#include "platform/machine/disk_bios.h"
#include "platform/machine/machine.h"
#include "platform/memory/byte_order.h"

namespace drives {

namespace {

using platform::FarPointer;

constexpr uint16_t BUILTIN_SEGMENT = platform::DOS_WORK_SEGMENT;

// Asked of one machine; another machine is asked afresh.
struct SurveyState {
  const platform::Machine* machine = nullptr;
  int16_t major = -1, minor = -1, oem = -1;
  std::unique_ptr<DeviceInf> driveInfo;
};

SurveyState& state() {
  static SurveyState s;
  return s;
}

SurveyState& askDos(platform::Machine& m) {
  SurveyState& s = state();
  if (s.major != -1 && s.machine == &m) return s;
  platform::Dos& dos = m.dos();
  uint16_t v = dos.version();
  s.machine = &m;
  s.major = int16_t(v & 0xFF);
  s.minor = int16_t(v >> 8);
  s.oem = dos.oemNumber();
  s.driveInfo = makeDeviceInf(m, s.major);
  return s;
}

// The two counts of the list of lists; 0 when it cannot be read.
struct DriveCounts {
  int blockDevices = 0, lastDrive = 0;
};

DriveCounts driveCounts(platform::Machine& m) {
  FarPointer lol = m.dos().listOfLists();
  auto at = [&](uint16_t o) { return m.memory().readByte({lol.segment, uint16_t(lol.offset + o)}).value_or(0); };
  return {at(platform::LOL_BLOCK_DEVICES), at(platform::LOL_LASTDRIVE)};
}

// IBM machines have no DA/UA table: the media byte stands in for it.
uint8_t deviceByteFromMedia(uint8_t media) {
  // Only the high four bits matter as the type in physicalKind: 0x90 leads to KIND_2HD and 0x80 to
  // KIND_SASI with unit 0. A 0 leaves the choice to the device header.
  switch (media) {
    case 0x00:
    case 0x01:
    case 0xF0:
    case 0xFE: return 0x90;
    case 0xF8: return 0x80;
    default: return 0;
  }
}

uint8_t deviceByte(platform::Machine& m, int d, DeviceInf& info) {
  if (m.profile().isPc98()) {
    if (d >= platform::DAUA_ENTRIES) return 0;
    return m.memory().readByte({platform::DOS_WORK_SEGMENT, uint16_t(platform::DAUA_OFFSET + d)}).value_or(0);
  }
  return info.readParams(d) ? deviceByteFromMedia(info.mediaByte()) : 0;
}

uint16_t senseFloppy(platform::Machine& m, uint8_t device) {
  platform::clearCriticalErrorFlag();
  uint8_t ah = platform::diskBiosSense(m, device);
  uint16_t state = 0;
  if (platform::criticalErrorFlag() || (ah >> 4) == 0x6) state |= NOT_READY;
  if ((ah >> 4) == 0x1) state |= WRITE_PROTECTED;
  return state;
}

uint16_t physicalKind(platform::Machine& m, int d, DeviceInf& info, int& unit, bool sense) {
  uint8_t device = deviceByte(m, d, info);
  uint8_t type = device >> 4;
  if (type == 0x8 || type == 0xA) {
    if ((device & 0x0F) < 8) unit = device & 0x0F;
    return type == 0x8 ? KIND_SASI : KIND_SCSI;
  }
  if (!info.readParams(d)) return 0;
  if (type == 0x7 || type == 0x9) {
    uint16_t kind = type == 0x7 ? KIND_2DD : KIND_2HD;
    if (sense && m.profile().isPc98()) kind |= senseFloppy(m, device);
    return kind;
  }
  return info.deviceHeader().segment == BUILTIN_SEGMENT ? KIND_UNIDENTIFIED : KIND_RAM;
}

struct CdsEntry {
  uint16_t flags = 0;
  std::string path;
};

std::optional<CdsEntry> readCds(platform::Machine& m, int d, int major) {
  platform::MemoryImage& mem = m.memory();
  FarPointer lol = m.dos().listOfLists();
  std::optional<FarPointer> array = mem.readFar({lol.segment, uint16_t(lol.offset + platform::LOL_CDS_ARRAY)});
  if (!array) return std::nullopt;
  uint32_t size = major == 3 ? platform::CDS3_SIZE : platform::CDS4_SIZE;
  const uint8_t* e = mem.bytes(array->linear() + uint32_t(d) * size, size);
  if (!e) return std::nullopt;
  CdsEntry c;
  c.flags = bytes::le16(e + platform::CDS_FLAGS);
  const char* path = reinterpret_cast<const char*>(e + platform::CDS_PATH);
  c.path.assign(path, strnlen(path, platform::CDS_PATH_SIZE));
  return c;
}

// The whole flag words that name a logical kind, as JOIN, SUBST and the
// redirectors leave them; any other word names none.
constexpr uint16_t CDS_JOIN = platform::CDS_PHYSICAL | platform::CDS_JOINED;
constexpr uint16_t CDS_SUBST = platform::CDS_PHYSICAL | platform::CDS_SUBSTED;
constexpr uint16_t CDS_REDIRECTED = platform::CDS_NETWORK | platform::CDS_PHYSICAL;
constexpr uint16_t CDS_NFS = CDS_REDIRECTED | platform::CDS_PC_NFS;
constexpr uint16_t CDS_CD = CDS_REDIRECTED | platform::CDS_CD_ROM;

// Replaces the kind but keeps the two state bits.
void setKind(uint16_t& kindWord, uint16_t kind) { kindWord = uint16_t((kindWord & ~KIND_MASK) | kind); }

// JOIN and SUBST drives gain their text; drives that are not block
// devices take their kind from the flags alone.
void logicalKind(platform::Machine& m, int d, bool blockDevice, int major, uint16_t& kindWord, std::string* text) {
  std::optional<CdsEntry> cds = readCds(m, d, major);
  if (!cds) return;
  std::string t;
  switch (cds->flags) {
    case CDS_JOIN:
      t = " ( ";
      if (blockDevice) {
        t += "JOIN ";
      } else {
        setKind(kindWord, KIND_JOIN);
      }
      t += cds->path + " )";
      break;
    case CDS_SUBST:
      if (!blockDevice) setKind(kindWord, KIND_SUBST);
      t = " ( SUBST " + cds->path + " )";
      break;
    case CDS_REDIRECTED: setKind(kindWord, KIND_NETWORK); break;
    case CDS_NFS: setKind(kindWord, KIND_PC_NFS); break;
    case CDS_CD: setKind(kindWord, KIND_CD_ROM); break;
    default: break;
  }
  if (text) *text = t;
}

// Total size from DOS; a critical error makes the drive not ready.
uint32_t measure(platform::Dos& dos, int drive, uint16_t& kindWord) {
  platform::clearCriticalErrorFlag();
  platform::DiskSpace space;
  int r = dos.diskFreeSpace(drive, space);
  if (platform::criticalErrorFlag()) {
    kindWord |= NOT_READY;
    return 0;
  }
  if (r < 0) return 0;
  return uint32_t(space.totalClusters) * space.sectorsPerCluster * space.bytesPerSector;
}

}  // namespace

uint16_t surveyDrive(platform::Machine& machine, int drive, uint16_t& kindWord, int& unit, int flags,
                     uint32_t* capacity, std::string* text) {
  if (capacity) *capacity = 0;
  if (text) text->clear();
  kindWord = 0;
  int d = drive - 1;
  if (d < 0) return 0;
  SurveyState& s = askDos(machine);
  if (!s.driveInfo) return 0;
  DriveCounts counts = driveCounts(machine);
  bool blockDevice = d < counts.blockDevices;
  if ((flags & SURVEY_PHYSICAL) && blockDevice) {
    kindWord = physicalKind(machine, d, *s.driveInfo, unit, capacity != nullptr);
  }
  if ((flags & SURVEY_LOGICAL) && d < counts.lastDrive && s.major >= 3) {
    logicalKind(machine, d, blockDevice, s.major, kindWord, text);
  }
  if (capacity && kindWord != 0 && !(kindWord & NOT_READY)) *capacity = measure(machine.dos(), drive, kindWord);
  return kindWord;
}

int listedDriveCount(platform::Machine& machine) {
  if (!machine.profile().isPc98()) return 3;
  return driveCounts(machine).lastDrive;
}

int16_t dosMajor(platform::Machine& machine) { return askDos(machine).major; }
int16_t dosMinor(platform::Machine& machine) { return askDos(machine).minor; }
int16_t dosOem(platform::Machine& machine) { return askDos(machine).oem; }

// Assigning a fresh state frees the old reader and puts major back to -1, so the next askDos
// queries DOS again.
void resetDriveSurvey() { state() = SurveyState{}; }

}  // namespace drives
