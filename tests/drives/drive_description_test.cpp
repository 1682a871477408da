// The description texts of the drive rows: every kind and state word in
// both forms, the capacity cut to a tenth, the logical texts and the
// shared buffer.
#include "drives/drive_description.h"

#include <gtest/gtest.h>

#include "drive_machine.h"
#include "drives/drive_survey.h"

namespace {

constexpr int BOTH = drives::SURVEY_PHYSICAL | drives::SURVEY_LOGICAL;

// Turns a letter into the 1-based drive number ('A' is 1) and a null result into "(none)", so that
// a table of cases can also list drives without a description. The text is returned as a copy
// because the next call overwrites the shared buffer.
std::string describe(char letter, bool detail, int flags = BOTH) {
  const std::string* t = drives::describeDrive(platform::machine(), letter - 'A' + 1, detail, flags);
  return t ? *t : "(none)";
}

struct TextCase {
  char letter;
  const char* brief;
  const char* detailed;
};

class DriveTexts : public ::testing::Test {
 protected:
  DriveTexts() {
    m.map('A', "sasi", 20'000'000);  // 19,996,672 bytes: 19.99 cut to 19.9
    m.map('B', "2hd", 1'261'568);
    m.map('C', "2dd,ro", 655'360);
    // 0.099999 Mbyte, just under a tenth: cut it shows 0.0, rounded it would show 0.1.
    m.map('D', "ram", 99'999);
    m.map('E', "scsi2", 500'000'000'000);  // DOS sees 2 GB at most
    m.map('F', "sasi3", 40'960);
    m.map('J', "join=A:\\FD");
    m.map('N', "net");
    m.map('P', "nfs");
    m.map('Q', "cdrom");
    m.map('S', "subst=C:\\DIR");
    m.build();
  }

  void expectTexts(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
      EXPECT_EQ(describe(c.letter, false), c.brief) << c.letter;
      EXPECT_EQ(describe(c.letter, true), c.detailed) << c.letter;
    }
  }

  drivetest::DriveMachine m;
};

// Capacities count a Mbyte as 1,000,000 bytes and are cut, not rounded: 655,360 shows as 0.6 and
// 40,960 as 0.0. The logical drives read the same in both forms, and G: is not mapped.
TEST_F(DriveTexts, EveryKindInBothForms) {
  expectTexts({
      {'A', "ＳＡＳＩ ＃０", "ＳＡＳＩ ＃０ (19.9Mbyte)"},
      {'B', "２ＨＤ Ｄｉｓｋ  ", "２ＨＤ Ｄｉｓｋ  Ready (1.2Mbyte)"},
      {'C', "２ＤＤ Ｄｉｓｋ  ", "２ＤＤ Ｄｉｓｋ  WriteProtect (0.6Mbyte)"},
      {'D', "ＲＡＭ Ｄｉｓｋ  ", "ＲＡＭ Ｄｉｓｋ   (0.0Mbyte)"},
      {'E', "ＳＣＳＩ ＃２", "ＳＣＳＩ ＃２ (2147.4Mbyte)"},
      {'F', "ＳＡＳＩ ＃３", "ＳＡＳＩ ＃３ (0.0Mbyte)"},
      {'J', "JOIN Drive   ( A:\\FD )", "JOIN Drive   ( A:\\FD )"},
      {'N', "ＮｅｔＷｏｒｋ  ", "ＮｅｔＷｏｒｋ  "},
      {'P', "リモートドライブ ( PC-NFS ) ", "リモートドライブ ( PC-NFS ) "},
      {'Q', "ＣＤ－ＲＯＭ  ", "ＣＤ－ＲＯＭ  "},
      {'S', "仮想 Drive   ( SUBST C:\\DIR )", "仮想 Drive   ( SUBST C:\\DIR )"},
      {'G', "(none)", "(none)"},
  });
}

// Only the detailed form changes. A hard disk has no state word and shows a capacity of 0.0, while
// floppies and the RAM disk say Not Ready in place of the capacity.
TEST_F(DriveTexts, DrivesThatAreNotReady) {
  for (char letter : {'A', 'B', 'C', 'D'}) m.setReady(letter, false);
  expectTexts({
      {'A', "ＳＡＳＩ ＃０", "ＳＡＳＩ ＃０ (0.0Mbyte)"},
      {'B', "２ＨＤ Ｄｉｓｋ  ", "２ＨＤ Ｄｉｓｋ  Not Ready"},
      {'C', "２ＤＤ Ｄｉｓｋ  ", "２ＤＤ Ｄｉｓｋ  Not Ready"},  // no medium: nothing to protect
      {'D', "ＲＡＭ Ｄｉｓｋ  ", "ＲＡＭ Ｄｉｓｋ  Not Ready"},
  });
}

// Checks the pointer itself, since describe would hide the null. B: shows that a block device
// needs only the physical flag.
TEST_F(DriveTexts, LogicalDrivesNeedTheLogicalFlag) {
  for (char letter : {'J', 'N', 'P', 'Q', 'S'}) {
    EXPECT_EQ(drives::describeDrive(platform::machine(), letter - 'A' + 1, true, drives::SURVEY_PHYSICAL), nullptr)
        << letter;
  }
  EXPECT_EQ(describe('B', true, drives::SURVEY_PHYSICAL), "２ＨＤ Ｄｉｓｋ  Ready (1.2Mbyte)");
}

TEST_F(DriveTexts, TheBufferIsSharedAndEmptiedByEachCall) {
  const std::string* first = drives::describeDrive(platform::machine(), 1, false, BOTH);
  ASSERT_NE(first, nullptr);
  // A real copy: the pointer will show the text of B: after the next call.
  std::string kept = *first;
  const std::string* second = drives::describeDrive(platform::machine(), 2, false, BOTH);
  EXPECT_EQ(first, second);
  EXPECT_EQ(*first, "２ＨＤ Ｄｉｓｋ  ");
  EXPECT_EQ(kept, "ＳＡＳＩ ＃０");
  // Drive 7 is G:, which is not mapped. Even a call that returns null empties the buffer, so the
  // earlier pointer now reads an empty text.
  EXPECT_EQ(drives::describeDrive(platform::machine(), 7, false, BOTH), nullptr);
  EXPECT_EQ(*first, "");
}

TEST(DriveText, UnidentifiedAndJoinedBlockDevicesOverHandWrittenTables) {
  drivetest::DriveMachine m(drivetest::pc98());
  platform::DosTableLayout l;
  platform::DosTableDrive builtinOther;
  builtinOther.blockDevice = true;
  builtinOther.deviceByte = 0x40;
  builtinOther.cdsFlags = platform::CDS_PHYSICAL;
  l.drives[0] = builtinOther;
  // Starts as a copy, so it stays a block device. With 90h it is a 2HD floppy, and the JOIN
  // directory is added after its kind instead of replacing it.
  platform::DosTableDrive joined = builtinOther;
  joined.deviceByte = 0x90;
  joined.cdsFlags = 0x6000;
  joined.cdsPath = "A:\\FD";
  l.drives[1] = joined;
  l.countDrives();
  m.write(l);
  EXPECT_EQ(describe('A', false), "ううっ、わからん Drive");
  EXPECT_EQ(describe('B', false), "２ＨＤ Ｄｉｓｋ   ( JOIN A:\\FD )");
}

// ZIVIZUZ_DRIVES is UTF-8; the survey reads the directories back from the
// DOS tables, which hold them in Shift-JIS like every text DOS keeps.
TEST(DriveText, JapaneseSubstAndJoinDirectoriesShowAsTheyWereGiven) {
  // The ASCII letters come back in upper case, the Japanese ones unchanged. In Shift-JIS a second
  // byte can look like a small letter: ッ is 83h 62h, and raising that byte to 42h would make it ィ.
  drivetest::DriveMachine m(drivetest::pc98());
  m.map('J', zztest::utf8(u8"join=a:\\フロッピー"));
  m.map('S', zztest::utf8(u8"subst=c:\\ドキュメント\\menu"));
  m.build();
  EXPECT_EQ(describe('J', false), "JOIN Drive   ( A:\\フロッピー )");
  EXPECT_EQ(describe('S', true), "仮想 Drive   ( SUBST C:\\ドキュメント\\MENU )");
}

// The SCSI disk shows as SASI unit 0 because this profile has no DA/UA table to tell them apart.
TEST(DriveText, TheIbmProfileListsItsKindsTheSameWay) {
  drivetest::DriveMachine m(drivetest::ibm());
  m.map('A', "2hd", 1'474'560);
  m.map('B', "2dd", 737'280);
  m.map('C', "scsi4", 81'920'000);
  m.map('D', "ram", 1'000'000);
  m.build();
  EXPECT_EQ(describe('A', true), "２ＨＤ Ｄｉｓｋ  Ready (1.4Mbyte)");
  EXPECT_EQ(describe('B', true), "ううっ、わからん Drive");  // media F9h: no kind on these machines
  EXPECT_EQ(describe('C', true), "ＳＡＳＩ ＃０ (81.9Mbyte)");
  EXPECT_EQ(describe('D', false), "ＲＡＭ Ｄｉｓｋ  ");
  m.setReady('A', false);
  EXPECT_EQ(describe('A', true), "２ＨＤ Ｄｉｓｋ  Not Ready");
}

}  // namespace
