// The drive survey: what kind of drive a letter is, whether it is ready,
// its capacity and, for JOIN and SUBST drives, the directory it stands for.
// Everything is read afresh from the DOS tables, the PC-9800 BIOS work area
// and the disk BIOS of the machine it is given on every call.
#pragma once
#include <cstdint>
#include <string>

#include "platform/machine/machine.h"

namespace drives {

// The kind word: the kind in bits 0-13, the two state bits above it.
constexpr uint16_t NOT_READY = 0x8000;
constexpr uint16_t WRITE_PROTECTED = 0x4000;
constexpr uint16_t KIND_MASK = 0x3FFF;

enum DriveKindCode : uint16_t {
  KIND_SASI = 1,
  KIND_SCSI = 2,
  KIND_2DD = 3,
  KIND_2HD = 4,
  KIND_RAM = 5,
  KIND_JOIN = 7,
  KIND_NETWORK = 9,
  KIND_PC_NFS = 10,
  KIND_CD_ROM = 11,
  KIND_SUBST = 12,
  KIND_UNIDENTIFIED = 13,
};

// Survey flags.
constexpr int SURVEY_PHYSICAL = 1;  // classify the drive's own device
constexpr int SURVEY_LOGICAL = 2;   // recognise JOIN, SUBST and network drives

// drive: 1 = A:. Returns the kind word (0: not to be shown) and writes it to
// kindWord; unit is written only for SASI and SCSI disks. With capacity,
// floppies are sensed and the size measured (bytes); without it neither is
// done. text, when given, receives the JOIN/SUBST text (empty otherwise).
uint16_t surveyDrive(platform::Machine& machine, int drive, uint16_t& kindWord, int& unit, int flags,
                     uint32_t* capacity = nullptr, std::string* text = nullptr);

// How many drive letters the drive list covers, from A:: LASTDRIVE on the
// PC-9800, A: to C: on the IBM profile; 0 when DOS gives no drives.
int listedDriveCount(platform::Machine& machine);

// DOS version, asked once (-1 until then); asking makes the survey's
// drive-parameter reader for that version.
int16_t dosMajor(platform::Machine& machine);
int16_t dosMinor(platform::Machine& machine);
int16_t dosOem(platform::Machine& machine);

// Forgets the version and the reader (tests, a new machine).
void resetDriveSurvey();

}  // namespace drives
