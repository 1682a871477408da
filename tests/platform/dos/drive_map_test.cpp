// ZIVIZUZ_DRIVES: the grammar, its errors and the default.
#include <gtest/gtest.h>

#include "platform/dos/drive_map.h"
#include "platform/host/posix_host.h"
#include "support/test_machine.h"

using platform::DriveKind;
using platform::DriveMap;
using zztest::utf8;

namespace {

// The C locale of the test program converts as UTF-8.
platform::host::PosixHost& host() {
  static platform::host::PosixHost h;
  return h;
}

}  // namespace

TEST(DriveMap, UnsetOrEmptyMapsAToTheWorkingDirectory) {
  for (const char* value : {"", ";"}) {
    std::optional<DriveMap> m = DriveMap::parse(value, "/home/u/work/", host());
    ASSERT_TRUE(m) << value;
    ASSERT_NE(m->drive(0), nullptr);
    EXPECT_EQ(m->drive(0)->hostRoot, "/home/u/work");
    EXPECT_EQ(m->drive(0)->kind, DriveKind::sasi);
    EXPECT_FALSE(m->drive(0)->readOnly);
    EXPECT_EQ(m->lastDrive(), 0);
  }
}

TEST(DriveMap, ParsesKindsOptionsAndTargets) {
  std::optional<DriveMap> m = DriveMap::parse(
      "A=/srv/pc98/hdd;B=/srv/pc98/fd:2hd;Q=/media/cd:cdrom;c=rel/dir/:scsi2,ro;"
      "S=/srv/sub:subst=c:\\tools;J=/srv/j:join=A:\\FD,label=MY DISK;R=/:ram;D=/d:2dd;"
      "N=/n:net;F=/f:nfs;H=/h:sasi1",
      "/cwd", host());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->drive(0)->hostRoot, "/srv/pc98/hdd");
  EXPECT_EQ(m->drive(1)->kind, DriveKind::fd2hd);
  EXPECT_EQ(m->drive('Q' - 'A')->kind, DriveKind::cdrom);
  const platform::DriveMapping* c = m->drive(2);
  EXPECT_EQ(c->hostRoot, "/cwd/rel/dir");
  EXPECT_EQ(c->kind, DriveKind::scsi);
  EXPECT_EQ(c->unit, 2);
  EXPECT_TRUE(c->readOnly);
  EXPECT_EQ(m->drive('S' - 'A')->kind, DriveKind::subst);
  EXPECT_EQ(m->drive('S' - 'A')->target, "C:\\TOOLS");
  EXPECT_EQ(m->drive('J' - 'A')->kind, DriveKind::join);
  EXPECT_EQ(m->drive('J' - 'A')->label, "MY DISK");
  EXPECT_EQ(m->drive('R' - 'A')->hostRoot, "/");
  EXPECT_EQ(m->drive('D' - 'A')->kind, DriveKind::fd2dd);
  EXPECT_EQ(m->drive('N' - 'A')->kind, DriveKind::net);
  EXPECT_EQ(m->drive('F' - 'A')->kind, DriveKind::nfs);
  EXPECT_EQ(m->drive('H' - 'A')->unit, 1);
  EXPECT_EQ(m->drive('E' - 'A'), nullptr);
  EXPECT_EQ(m->lastDrive(), 'S' - 'A');
}

TEST(DriveMap, MalformedValuesAreRefusedWithAMessage) {
  const char* bad[] = {
      "A",                 // no "="
      "1=/x",              // not a letter
      "A=",                // no directory
      "A=/x:floppy",       // unknown option
      "A=/x:2hd,2dd",      // two kinds
      "A=/x:scsi9",        // unit out of range
      "A=/x:scsi12",       // unit of two digits
      "A=/x:subst=TOOLS",  // not a DOS directory
      "A=/x;A=/y",         // the same letter twice
      "A=/x:label=TWELVECHARSX",
  };
  for (const char* value : bad) {
    std::string error;
    EXPECT_FALSE(DriveMap::parse(value, "/cwd", host(), &error)) << value;
    EXPECT_FALSE(error.empty()) << value;
  }
}

// The environment gives UTF-8; DOS holds a label of 11 bytes and a
// directory in Shift-JIS, where a full-width character takes two bytes.
TEST(DriveMap, LabelsAndDirectoriesAreMeasuredAndKeptAsDosHoldsThem) {
  struct Case {
    std::string value;
    bool accepted;
  } cases[] = {
      {utf8(u8"A=/x:label=ドキュメント"), false},  // 6 kana: 12 bytes
      {utf8(u8"A=/x:label=ドキュメン"), true},     // 5 kana: 10 bytes
      {utf8(u8"A=/x:label=ﾄﾞｷｭﾒﾝﾄ"), true},        // 7 half-width kana: 7 bytes
      {utf8(u8"A=/x:label=Aドキュメン"), true},    // 11 bytes
      {utf8(u8"A=/x:label=😀"), false},             // no Shift-JIS form
      {utf8(u8"A=/x:subst=C:\\😀"), false},
      {"A=/x:subst=C:\\" + std::string(63, 'D'), true},  // 66 bytes, as the current directory structure holds
      {"A=/x:subst=C:\\" + std::string(64, 'D'), false},
      {"A=/x:join=C:\\" + std::string(48, 'D') + utf8(u8"\\ドキュメント集"), true},  // 66 bytes, 73 in UTF-8
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(DriveMap::parse(c.value, "/cwd", host(), &error).has_value(), c.accepted) << c.value << ": " << error;
    EXPECT_EQ(error.empty(), c.accepted) << c.value;
  }
  std::optional<DriveMap> m =
      DriveMap::parse(utf8(u8"S=/s:subst=c:\\ドキュメント\\menu,label=ドキュメン"), "/cwd", host());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->drive('S' - 'A')->target, "C:\\ドキュメント\\MENU");  // Shift-JIS, trail bytes not upper-cased
  EXPECT_EQ(m->drive('S' - 'A')->label, utf8(u8"ドキュメン"));       // host bytes, as the host names it
}
