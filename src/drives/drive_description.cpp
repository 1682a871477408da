// The description text of a drive row, built from the survey.
#include "drives/drive_description.h"

#include <cstdio>

#include "drives/drive_survey.h"

namespace drives {

namespace {

// One string serves every call, so the pointer describeDrive returns stays valid but its text
// changes with the next call.
std::string& buffer() {
  static std::string b;
  return b;
}

// The full-width digit of the unit: 82h 4Fh+unit.
std::string unitDigit(int unit) { return std::string{char(0x82), char(0x4F + unit)}; }

// Tenths of a million bytes, cut rather than rounded.
std::string capacityText(uint32_t capacity) {
  // Integer division does the cutting: 42,572,800 bytes give 425, shown as " (42.5Mbyte)".
  int32_t m = int32_t(capacity) / 100000;
  char text[32];
  std::snprintf(text, sizeof text, " (%d.%dMbyte)", m / 10, m % 10);
  return text;
}

// Write protection is tested first, so it wins when both state bits are set.
std::string stateWord(uint16_t kindWord) {
  if (kindWord & WRITE_PROTECTED) return "WriteProtect";
  return (kindWord & NOT_READY) ? "Not Ready" : "Ready";
}

std::string kindText(uint16_t kindWord, int unit, bool detail, const std::string& capacity) {
  bool notReady = kindWord & NOT_READY;
  switch (kindWord & KIND_MASK) {
    case KIND_SASI: return "ＳＡＳＩ ＃" + unitDigit(unit) + capacity;
    case KIND_SCSI: return "ＳＣＳＩ ＃" + unitDigit(unit) + capacity;
    case KIND_2DD:
    case KIND_2HD: {
      std::string t = (kindWord & KIND_MASK) == KIND_2DD ? "２ＤＤ Ｄｉｓｋ  " : "２ＨＤ Ｄｉｓｋ  ";
      // A drive that is not ready has a measured size of 0, so its capacity is left out rather
      // than shown as 0.0.
      if (detail) t += stateWord(kindWord) + (notReady ? "" : capacity);
      return t;
    }
    case KIND_RAM: return std::string("ＲＡＭ Ｄｉｓｋ  ") + (notReady ? "Not Ready" : capacity);
    case KIND_JOIN: return "JOIN Drive  ";
    case KIND_NETWORK: return "ＮｅｔＷｏｒｋ  ";
    case KIND_PC_NFS: return "リモートドライブ ( PC-NFS ) ";
    case KIND_CD_ROM: return "ＣＤ－ＲＯＭ  ";
    case KIND_SUBST: return "仮想 Drive  ";
    default: return "ううっ、わからん Drive";
  }
}

}  // namespace

const std::string* describeDrive(platform::Machine& machine, int drive, bool detail, int flags) {
  std::string& b = buffer();
  b.clear();
  std::string logical;
  uint16_t kindWord = 0;
  int unit = 0;
  uint32_t capacity = 0;
  // The null capacity is what keeps the survey from sensing or measuring the drive when no detail
  // is wanted. The buffer is already cleared here, so a null return also wipes the previous text.
  if (surveyDrive(machine, drive, kindWord, unit, flags, detail ? &capacity : nullptr, &logical) == 0) return nullptr;
  b = kindText(kindWord, unit, detail, detail ? capacityText(capacity) : std::string());
  // Empty except for JOIN and SUBST drives.
  b += logical;
  return &b;
}

}  // namespace drives
