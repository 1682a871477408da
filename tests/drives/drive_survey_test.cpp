// The drive survey over tables written for the test: every kind on both
// profiles, units, the logical part, floppy sensing, capacity, the
// critical-error flag and the DOS version it keeps.
#include "drives/drive_survey.h"

#include <gtest/gtest.h>

#include "drive_machine.h"
#include "platform/machine/critical_error.h"

using platform::DosTableDrive;
using platform::DosTableLayout;

namespace {

constexpr int BOTH = drives::SURVEY_PHYSICAL | drives::SURVEY_LOGICAL;

// A drive with a parameter block. The plain physical flag keeps it from counting as SUBST or JOIN;
// tests that want a JOINed floppy overwrite the flags afterwards.
DosTableDrive blockDrive(uint8_t deviceByte, uint8_t media, bool builtin = true) {
  DosTableDrive t;
  t.blockDevice = true;
  t.deviceByte = deviceByte;
  t.dpb.mediaByte = media;
  t.builtinDriver = builtin;
  t.cdsFlags = platform::CDS_PHYSICAL;
  return t;
}

// A drive known only by its directory structure: flags and path are set, everything else stays at
// its default.
DosTableDrive logicalDrive(uint16_t flags, std::string path = "") {
  DosTableDrive t;
  t.cdsFlags = flags;
  t.cdsPath = std::move(path);
  return t;
}

struct Survey {
  uint16_t kind;
  int unit;
  std::string text;
};

// Surveys one drive with every output preset to a value the survey would not give. A unit still at
// -7 was not written, and a text still "stale" was not emptied. The kind must come back the same
// as return value and through the reference. A null capacity asks for no measurement.
Survey survey(char letter, int flags = BOTH, uint32_t* capacity = nullptr) {
  Survey s{0, -7, "stale"};
  uint16_t kindWord = 0xEEEE;
  uint16_t r = drives::surveyDrive(platform::machine(), letter - 'A' + 1, kindWord, s.unit, flags, capacity, &s.text);
  EXPECT_EQ(r, kindWord) << letter;
  s.kind = r;
  return s;
}

struct KindCase {
  DosTableDrive drive;
  uint16_t kind;
  int unit;  // -7: not written
};

// Puts case i on drive 'A' + i, so the order of the cases is the order of the letters. Only the
// physical part is asked for, which keeps directory structures out of the result.
void expectKinds(drivetest::DriveMachine& m, const std::vector<KindCase>& cases) {
  DosTableLayout l;
  // The layout must match the machine's profile, because the DA/UA table exists only on the
  // PC-9800.
  l.pc98 = m.profile().isPc98();
  for (size_t i = 0; i < cases.size(); ++i) l.drives[i] = cases[i].drive;
  l.countDrives();
  l.blockDevices = uint8_t(cases.size());  // the ones without a block count too
  m.write(l);
  for (size_t i = 0; i < cases.size(); ++i) {
    Survey s = survey(char('A' + i), drives::SURVEY_PHYSICAL);
    EXPECT_EQ(s.kind, cases[i].kind) << "drive " << char('A' + i);
    EXPECT_EQ(s.unit, cases[i].unit) << "drive " << char('A' + i);
  }
}

// The high digit of the DA/UA byte gives the kind and the low digit the unit: 83h is SASI unit 3,
// A5h SCSI unit 5. A low digit of 8 or more keeps the kind but leaves the unit unwritten. The
// media byte does not decide here: 92h is a 2HD floppy even with F8h. A byte of no known kind is a
// RAM disk under a driver that is not built in, and unidentified under a built-in one.
TEST(DriveSurvey, Pc9800KindsComeFromTheDauaTable) {
  drivetest::DriveMachine m(drivetest::pc98());
  DosTableDrive noBlock = blockDrive(0x90, 0xFE);
  noBlock.blockDevice = false;  // a DA/UA byte but no drive parameter block
  DosTableDrive sasiNoBlock = blockDrive(0x82, 0xF8);
  sasiNoBlock.blockDevice = false;
  expectKinds(m, {
                     {blockDrive(0x80, 0xF8), drives::KIND_SASI, 0},
                     {blockDrive(0x83, 0xF8), drives::KIND_SASI, 3},
                     {blockDrive(0x88, 0xF8), drives::KIND_SASI, -7},  // unit 8: not a unit
                     {blockDrive(0xA5, 0xF8), drives::KIND_SCSI, 5},
                     {blockDrive(0xAF, 0xF8), drives::KIND_SCSI, -7},
                     {blockDrive(0x71, 0xF0), drives::KIND_2DD, -7},
                     {blockDrive(0x92, 0xF8), drives::KIND_2HD, -7},
                     {blockDrive(0x00, 0xF8, false), drives::KIND_RAM, -7},
                     {blockDrive(0x00, 0xF8, true), drives::KIND_UNIDENTIFIED, -7},
                     {blockDrive(0x50, 0xFE, false), drives::KIND_RAM, -7},
                     {noBlock, 0, -7},
                     {sasiNoBlock, drives::KIND_SASI, 2},  // hard disks need only the table
                 });
}

// The device bytes A3h and 90h would mean SCSI and 2HD on the PC-9800; here the media byte alone
// picks hard disk or 2HD. For other media, the driver decides between RAM disk and unidentified.
TEST(DriveSurvey, IbmKindsComeFromTheMediaByte) {
  drivetest::DriveMachine m(drivetest::ibm());
  expectKinds(m, {
                     {blockDrive(0xA3, 0xF8), drives::KIND_SASI, 0},  // no DA/UA table: always unit 0
                     {blockDrive(0x00, 0xF0), drives::KIND_2HD, -7},
                     {blockDrive(0x00, 0xFE), drives::KIND_2HD, -7},
                     {blockDrive(0x00, 0x00), drives::KIND_2HD, -7},
                     {blockDrive(0x00, 0x01), drives::KIND_2HD, -7},
                     {blockDrive(0x00, 0xF9, false), drives::KIND_RAM, -7},
                     {blockDrive(0x00, 0xF9, true), drives::KIND_UNIDENTIFIED, -7},
                     {blockDrive(0x90, 0xFA, false), drives::KIND_RAM, -7},  // the DA/UA byte means nothing
                 });
}

TEST(DriveSurvey, DriveNumberZeroAndDrivesPastTheBlockDevicesGiveNothing) {
  drivetest::DriveMachine m;
  DosTableLayout l;
  l.drives[0] = blockDrive(0x80, 0xF8);
  l.drives[1] = blockDrive(0x90, 0xFE);
  l.countDrives();
  l.blockDevices = 1;  // B: has tables but DOS counts one block device
  m.write(l);
  // Preset to a non-zero value, so the check below proves that the survey clears the kind even for
  // drive number 0.
  uint16_t kindWord = 0xEEEE;
  int unit = -7;
  EXPECT_EQ(drives::surveyDrive(platform::machine(), 0, kindWord, unit, BOTH), 0);
  EXPECT_EQ(kindWord, 0);
  EXPECT_EQ(survey('A').kind, drives::KIND_SASI);
  EXPECT_EQ(survey('B').kind, 0);
  EXPECT_EQ(survey('Z').kind, 0);
  EXPECT_EQ(survey('A', 0).kind, 0);  // no flags: nothing classified
}

// --- the logical part -------------------------------------------------------------

class LogicalDrives : public ::testing::Test {
 protected:
  // A: SASI, B: a 2HD floppy JOINed to A:\FD, then drives past the block devices.
  void writeTables(uint8_t major) {
    // The version DOS reports and the layout of the tables must change together, or the survey
    // would read the entries with the wrong size.
    m.setDosVersion(major);
    DosTableLayout l;
    l.dosMajor = major;
    l.drives[0] = blockDrive(0x80, 0xF8);
    l.drives[1] = blockDrive(0x90, 0xFE);
    l.drives[1]->cdsFlags = 0x6000;
    l.drives[1]->cdsPath = "A:\\FD";
    l.drives['D' - 'A'] = logicalDrive(0x5000, "C:\\DIR");
    l.drives['J' - 'A'] = logicalDrive(0x6000, "A:\\NET");
    // P: and Q: have the flags of this plain network drive plus one bit each: 0100h makes PC-NFS,
    // 0080h a CD-ROM.
    l.drives['N' - 'A'] = logicalDrive(0xC000, "\\\\HOST\\N");
    l.drives['P' - 'A'] = logicalDrive(0xC100, "\\\\HOST\\P");
    l.drives['Q' - 'A'] = logicalDrive(0xC080, "\\\\Q.\\A.");
    l.drives['R' - 'A'] = logicalDrive(0x8000);  // other flags: nothing
    // The 26th entry starts at 25 x 81 = 2025 bytes in the DOS 3 table and at 25 x 88 = 2200 in
    // later ones. A wrong entry size shows up here most clearly, while A: at offset 0 would be
    // found with either.
    l.drives['Z' - 'A'] = logicalDrive(0x5000, "A:\\TOOLS\\BIN");
    l.countDrives();
    m.write(l);
  }

  drivetest::DriveMachine m;
};

TEST_F(LogicalDrives, EveryKindAtThePlaceOfItsDirectoryStructure) {
  // DOS 3 entries are 81 bytes, later ones 88: Z: lies at a different place.
  for (uint8_t major : {3, 4, 5, 7}) {
    SCOPED_TRACE(int(major));
    writeTables(major);
    Survey b = survey('B');
    EXPECT_EQ(b.kind, drives::KIND_2HD);  // a JOINed block device keeps its kind
    EXPECT_EQ(b.text, " ( JOIN A:\\FD )");
    Survey d = survey('D');
    EXPECT_EQ(d.kind, drives::KIND_SUBST);
    EXPECT_EQ(d.text, " ( SUBST C:\\DIR )");
    Survey j = survey('J');
    EXPECT_EQ(j.kind, drives::KIND_JOIN);
    // A drive whose kind is already JOIN gets the directory alone; the word JOIN appears in the
    // text only for a block device such as B:.
    EXPECT_EQ(j.text, " ( A:\\NET )");
    EXPECT_EQ(survey('N').kind, drives::KIND_NETWORK);
    EXPECT_EQ(survey('N').text, "");
    EXPECT_EQ(survey('P').kind, drives::KIND_PC_NFS);
    EXPECT_EQ(survey('Q').kind, drives::KIND_CD_ROM);
    EXPECT_EQ(survey('R').kind, 0);
    EXPECT_EQ(survey('Z').text, " ( SUBST A:\\TOOLS\\BIN )");
    EXPECT_EQ(survey('Z').kind, drives::KIND_SUBST);
  }
}

TEST_F(LogicalDrives, WithoutTheLogicalFlagOnlyBlockDevicesShow) {
  writeTables(5);
  for (char letter : {'D', 'J', 'N', 'P', 'Q', 'Z'}) {
    // The text starts as "stale", so the empty text expected below means that the survey cleared
    // it although it found nothing.
    Survey s = survey(letter, drives::SURVEY_PHYSICAL);
    EXPECT_EQ(s.kind, 0) << letter;
    EXPECT_EQ(s.text, "") << letter;
  }
  Survey b = survey('B', drives::SURVEY_PHYSICAL);
  EXPECT_EQ(b.kind, drives::KIND_2HD);
  EXPECT_EQ(b.text, "");
  // The logical flag alone: a JOINed block device gains its text but no kind.
  Survey logicalOnly = survey('B', drives::SURVEY_LOGICAL);
  EXPECT_EQ(logicalOnly.kind, 0);
  EXPECT_EQ(logicalOnly.text, " ( JOIN A:\\FD )");
}

// The floppy kind of B: comes from its parameter block and survives, but its JOIN text and the
// drives D: and Q: are known only from directory structures and disappear.
TEST_F(LogicalDrives, Dos2HasNoDirectoryStructures) {
  writeTables(2);
  EXPECT_EQ(survey('B').kind, drives::KIND_2HD);
  EXPECT_EQ(survey('B').text, "");
  EXPECT_EQ(survey('D').kind, 0);
  EXPECT_EQ(survey('Q').kind, 0);
}

TEST_F(LogicalDrives, TextIsEmptiedAndLeftAloneWhenNotAsked) {
  writeTables(5);
  uint16_t kindWord;
  int unit;
  std::string text = "old";
  // A: is neither SUBST nor JOIN, so there is nothing to write, yet the old text must go.
  drives::surveyDrive(platform::machine(), 'A' - 'A' + 1, kindWord, unit, BOTH, nullptr, &text);
  EXPECT_EQ(text, "");
  // Capacity and text are left out here: the kind of a logical drive must not depend on either
  // being asked for.
  EXPECT_EQ(drives::surveyDrive(platform::machine(), 'D' - 'A' + 1, kindWord, unit, BOTH), drives::KIND_SUBST);
}

// --- readiness and capacity -----------------------------------------------------

class Readiness : public ::testing::TestWithParam<platform::MachineProfile> {
 protected:
  Readiness() : m(GetParam()) {
    m.map('A', "sasi", 20'000'000);
    m.map('B', "2hd", 1'261'568);
    m.map('C', "2dd,ro", 655'360);
    m.map('D', "ram", 2'000'000);
    m.map('E', "scsi2", 300'000'000);
    m.build();
  }

  // Asking for the capacity is what makes the survey sense the drive and report its state. The
  // preset value tells a capacity of 0 that was written from one that was never touched.
  Survey measured(char letter, uint32_t& capacity) {
    capacity = 0xEEEEEEEE;
    return survey(letter, BOTH, &capacity);
  }

  drivetest::DriveMachine m;
};

TEST_P(Readiness, CapacityIsClustersTimesSectorsTimesBytes) {
  uint32_t capacity;
  EXPECT_EQ(measured('A', capacity).kind, drives::KIND_SASI);
  // Only whole clusters count: 4882 of 4096 bytes make 19,996,672 of the 20,000,000 bytes.
  EXPECT_EQ(capacity, 20'000'000u / 4096 * 4096);
  EXPECT_EQ(measured('B', capacity).kind, drives::KIND_2HD);
  EXPECT_EQ(capacity, 1'261'568u);
  // The mask leaves only the kind, so state bits cannot upset the comparison. The IBM profile
  // cannot tell SCSI from SASI.
  EXPECT_EQ(measured('E', capacity).kind & drives::KIND_MASK,
            m.profile().isPc98() ? drives::KIND_SCSI : drives::KIND_SASI);
  // The image rounds down to 299,999,232 bytes, which is exactly 36,621 clusters of 8192 bytes.
  EXPECT_EQ(capacity, 300'000'000u / 4096 * 4096 / 512 / 16 * 512 * 16);  // whole clusters of 16 sectors
  uint16_t kindWord;
  int unit;
  EXPECT_EQ(drives::surveyDrive(platform::machine(), 2, kindWord, unit, BOTH),
            drives::KIND_2HD);  // no capacity: no sensing
}

TEST_P(Readiness, AFloppyWithoutADiskIsNotReady) {
  m.setReady('B', false);
  uint32_t capacity;
  // The state is a bit added to the kind, so a caller that compares kinds has to mask it off
  // first.
  EXPECT_EQ(measured('B', capacity).kind, drives::NOT_READY | drives::KIND_2HD);
  EXPECT_EQ(capacity, 0u);
  EXPECT_EQ(survey('B').kind, drives::KIND_2HD);  // without capacity it is just a 2HD drive
}

TEST_P(Readiness, AWriteProtectedFloppyIsSensedOnThePc9800Only) {
  uint32_t capacity;
  uint16_t expected = m.profile().isPc98() ? drives::WRITE_PROTECTED | drives::KIND_2DD : drives::KIND_2DD;
  if (m.profile().isIbm()) expected = drives::KIND_UNIDENTIFIED;  // media F9h means nothing there
  EXPECT_EQ(measured('C', capacity).kind, expected);
  // The size is measured even for a protected disk and for a drive whose kind stays unidentified.
  EXPECT_EQ(capacity, 655'360u);
}

// Neither drive is a floppy. Their state comes from the failed free-space call, which adds the
// not-ready bit to the kind and leaves a capacity of 0.
TEST_P(Readiness, ACriticalErrorOfTheFreeSpaceCallMeansNotReady) {
  m.setReady('A', false);
  m.setReady('D', false);
  uint32_t capacity;
  EXPECT_EQ(measured('A', capacity).kind, drives::NOT_READY | drives::KIND_SASI);
  EXPECT_EQ(capacity, 0u);
  EXPECT_EQ(measured('D', capacity).kind, drives::NOT_READY | drives::KIND_RAM);
  EXPECT_EQ(capacity, 0u);
}

TEST_P(Readiness, AStaleCriticalErrorIsClearedBeforeEachCall) {
  m.setReady('B', false);
  platform::DiskSpace s;
  m.dos().diskFreeSpace(2, s);  // raises the flag
  // Without a flag left standing from B: the test would prove nothing, so it stops here if the
  // call did not raise it.
  ASSERT_EQ(platform::criticalErrorFlag(), 1);
  uint32_t capacity;
  EXPECT_EQ(measured('A', capacity).kind, drives::KIND_SASI);
  EXPECT_GT(capacity, 0u);
}

// The names become part of the test names and must be unique: a further profile would need a name
// of its own here.
INSTANTIATE_TEST_SUITE_P(Profiles, Readiness, ::testing::Values(drivetest::pc98(), drivetest::ibm()),
                         [](const auto& info) { return info.param.isPc98() ? "Pc9800" : "Ibm"; });

// --- the DOS version -------------------------------------------------------------

TEST(DriveSurvey, TheVersionIsAskedOnceAndItsReaderKept) {
  drivetest::DriveMachine m(drivetest::pc98(), 4);
  // Has to come before the first question to the survey, because the first answer is the one kept.
  m.dos().setVersion(4, 1);
  m.map('A');
  m.build();  // tables in the DOS 4 layout; the survey has not asked yet
  EXPECT_EQ(drives::dosMajor(platform::machine()), 4);
  EXPECT_EQ(drives::dosMinor(platform::machine()), 1);
  EXPECT_EQ(drives::dosOem(platform::machine()), 0xFF);
  // There is no reader for version 9. If the survey asked again, A: would lose its kind and the
  // major version would change.
  m.dos().setVersion(9, 0);  // the run keeps what it asked first
  EXPECT_EQ(survey('A').kind, drives::KIND_SASI);
  EXPECT_EQ(drives::dosMajor(platform::machine()), 4);
}

// Versions just outside the range 2 to 7 have no reader. Block devices and logical drives both
// give 0 even though tables exist, while the version itself is still reported as DOS gave it.
TEST(DriveSurvey, AnUnknownVersionGivesNoDrives) {
  for (uint8_t major : {1, 8}) {
    drivetest::DriveMachine m(drivetest::pc98(), major);
    m.map('A');
    m.map('Q', "cdrom");
    m.build();
    EXPECT_EQ(survey('A').kind, 0);
    EXPECT_EQ(survey('Q').kind, 0);
    EXPECT_EQ(drives::dosMajor(platform::machine()), major);
  }
}

// K: is the eleventh letter, so mapping it makes the PC-9800 list 11 drives long, gaps included.
// On the IBM profile the list stays at 3 and K: does not lengthen it.
TEST(DriveSurvey, TheDriveListCoversLastDriveOnThePc9800AndThreeDrivesOnIbm) {
  for (auto profile : {drivetest::pc98(), drivetest::ibm()}) {
    drivetest::DriveMachine m(profile);
    m.map('A');
    m.map('K', "net");
    m.build();
    EXPECT_EQ(drives::listedDriveCount(platform::machine()), profile.isPc98() ? 11 : 3);
  }
  // Without build or write there are no tables to read, and both the count and the survey must
  // answer 0 instead of failing.
  drivetest::DriveMachine bare;  // no tables at all
  EXPECT_EQ(drives::listedDriveCount(platform::machine()), 0);
  EXPECT_EQ(survey('A').kind, 0);
}

}  // namespace
