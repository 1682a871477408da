// The boot tool's pieces: the command lines it takes and refuses, what it
// takes from CONFIG.SYS, the DOSBox configuration of a drive map, the Boot
// form's host path, and placing the files on a drive.
#include <gtest/gtest.h>
#include <unistd.h>

#include "boot_request.h"
#include "config_sys.h"
#include "dosbox_conf.h"
#include "host_argument.h"
#include "place_configuration.h"
#include "support/test_machine.h"

namespace {

using namespace boottool;

// The blank added to the line ends its last word, so nothing is left over after the loop. Runs of
// blanks give no empty words, and an empty line gives an empty vector, which stands for a command
// without arguments.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : line + " ") {
    if (c != ' ') {
      cur += c;
    } else if (!cur.empty()) {
      words.push_back(cur);
      cur.clear();
    }
  }
  return words;
}

std::string joined(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
  return s;
}

// What a request says, as one line: drive:directory|extension|dos|options.
std::string describe(const BootRequest& r) {
  // Drive numbers count from 0, so 0 is A and 2 is C. The two open choices get words longer than a
  // letter, so a case cannot mistake them for a drive the line named.
  std::string drive = r.choice == DriveChoice::firstFloppy     ? "floppy"
                      : r.choice == DriveChoice::firstHardDisk ? "disk"
                                                               : std::string(1, char('A' + r.drive));
  // Empty parts keep their bars, so "C:" alone reads "C:|||" and a value that slips into the wrong
  // part shows in the comparison.
  return drive + ":" + r.directory + "|" + r.extension + "|" + r.dosVersion + "|" + joined(r.options);
}

// The directory comes first, then drive, extension and, after a comma, the DOS version; words
// after that are options. "DIR=\MENU A:WIN,6.2 C& /X" gives drive A, \MENU, WIN, 6.2 and the
// options "C&" and "/X". A lower-case drive letter is folded (b becomes B), while the directory
// and extension keep the case they were typed in.
TEST(BootRequest, ZkvFormTakesTheRestartCyclesLinesAndRefusesOthers) {
  struct {
    const char* line;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {"DIR=\\MENU A:WIN,6.2 C& /X", "A:\\MENU|WIN|6.2|C& /X"},
      {"DIR=\\MENU A:WIN C&", "A:\\MENU|WIN||C&"},
      {"DIR=\\ A:&&& C&", "A:\\|&&&||C&"},
      {"dir=\\menu b:win", "B:\\menu|win||"},
      {"C:", "C:|||"},
      {"", nullptr},
      {"FOO", nullptr},
      {"A:WIN", nullptr},           // a configuration needs its directory
      {"DIR=\\MENU C:", nullptr},   // and a directory its configuration
      {"DIR=MENU A:WIN", nullptr},  // from the root
      {"DIR=\\MENU A:WIN.X", nullptr},
      {"DIR=\\MENU A:LONG", nullptr},
      {"DIR=\\MENU A:..", nullptr},
      {"DIR=\\MENU 1:WIN", nullptr},
  };
  for (const auto& c : cases) {
    std::string error;
    std::optional<BootRequest> r = parseZkv(split(c.line), error);
    EXPECT_EQ(r ? describe(*r) : "refused", c.expected ? c.expected : "refused") << c.line << ": " << error;
    // A request and an error text exclude each other: a refused line must say why, and an accepted
    // one must leave the text empty.
    EXPECT_EQ(r.has_value(), error.empty()) << c.line;
  }
}

// Here the last part of the path is the extension and what stands before it the directory, so
// "A:\WIN" leaves the root, "A:\". Without a path, /F in either case picks the floppy and is used
// up, not passed on as an option; otherwise the hard disk is chosen.
TEST(BootRequest, BootFormTakesTheRestartCyclesLinesAndRefusesOthers) {
  struct {
    const char* line;
    const char* expected;
  } cases[] = {
      {"A:\\MENU\\WIN 6.2 /X", "A:\\MENU|WIN|6.2|/X"},
      {"A:\\MENU\\WIN", "A:\\MENU|WIN||"},
      {"A:\\MENU\\WIN /X", "A:\\MENU|WIN||/X"},  // an empty DOS field
      {"A:\\WIN", "A:\\|WIN||"},
      {"A:\\MENU\\&&&", "A:\\MENU|&&&||"},
      {"/F", "floppy:|||"},
      {"/f /X", "floppy:|||/X"},
      {"", "disk:|||"},
      {"/X", "disk:|||/X"},
      {"WIN", nullptr},
      {"A:WIN", nullptr},
      {"A:\\MENU\\", nullptr},
      {"A:\\MENU\\WIN.X", nullptr},
  };
  for (const auto& c : cases) {
    std::string error;
    std::optional<BootRequest> r = parseBoot(split(c.line), error);
    EXPECT_EQ(r ? describe(*r) : "refused", c.expected ? c.expected : "refused") << c.line << ": " << error;
  }
  // The form follows from the last part of the program's name, so a full path and a bare name both
  // work.
  EXPECT_EQ(formOfName("/usr/libexec/zivizuz/Boot"), BootForm::boot);
  EXPECT_EQ(formOfName("ZKV"), BootForm::zkv);
}

// A single digit after the dot counts as tens: "6.2" is 6 and 20, "3.3" is 3 and 30, while "6.22"
// stays 22 and "7" gets 0. A dot without digits, three digits after it, a major number of 0 or of
// two digits, and a leading letter give no version.
TEST(BootRequest, DosFieldBecomesTheVersionDosBoxReports) {
  struct {
    const char* field;
    int major, minor;  // major 0: no version
  } cases[] = {{"6.2", 6, 20}, {"6.22", 6, 22}, {"5.0", 5, 0},  {"3.3", 3, 30}, {"7", 7, 0}, {"", 0, 0},
               {"6.", 0, 0},   {"6.222", 0, 0}, {"10.0", 0, 0}, {"0.5", 0, 0},  {"V6", 0, 0}};
  for (const auto& c : cases) {
    std::optional<DosVersion> v = parseDosVersion(c.field);
    // Both numbers are folded into one, 6.2 becoming 620, and no version counts as 0. A wrongly
    // accepted "0.5" would give 50 and so still fail.
    EXPECT_EQ(v ? v->major * 100 + v->minor : 0, c.major * 100 + c.minor) << c.field;
  }
}

TEST(ConfigSys, MemoryManagersBecomeSettingsAndTheRestIsListed) {
  // The first text mixes cases, blanks around the equals sign and driver arguments; NOEMS keeps
  // ems off although EMM386 is loaded. Byte 1Ah ends the reading, so FILES=99 is not listed. The
  // literal is split after \x1A because the F of FILES is a hex digit and would be taken into the
  // escape.
  ConfigReading r = readConfigSys(
      "FILES=40\r\n  device = a:\\dos\\himem.sys /TESTMEM:OFF\r\nDEVICE=A:\\DOS\\EMM386.EXE NOEMS\r\n"
      "DOS=HIGH,UMB\r\nREM a comment\r\n; another\r\n\r\nDEVICE=A:\\ATOK\\ATOK8.SYS\r\n\x1A"
      "FILES=99\r\n");
  EXPECT_TRUE(r.memory.xms);
  EXPECT_FALSE(r.memory.ems);
  EXPECT_TRUE(r.memory.umb);
  EXPECT_EQ(r.notTaken, (std::vector<std::string>{"FILES=40", "DEVICE=A:\\ATOK\\ATOK8.SYS"}));

  // Each driver is found by its whole file name, with or without a path, so XHIMEM.SYS does not
  // count as HIMEM.SYS. DEVICEHIGH works like DEVICE, and umb needs both EMM386 and DOS=UMB.
  struct {
    const char* text;
    bool xms, ems, umb;
  } cases[] = {
      {"", false, false, false},
      {"DEVICE=EMM386.EXE\n", false, true, false},
      {"DEVICE=A:\\DOS\\EMM386.EXE RAM\nDOS=UMB\n", false, true, true},
      {"DEVICE=A:\\DOS\\EMM386.EXE RAM\n", false, true, false},  // no DOS=UMB: no upper memory
      {"DEVICEHIGH=A:\\HIMEM.SYS\n", true, false, false},
      {"DEVICE=A:\\XHIMEM.SYS\n", false, false, false},
  };
  for (const auto& c : cases) {
    ConfigReading m = readConfigSys(c.text);
    EXPECT_EQ(m.memory.xms, c.xms) << c.text;
    EXPECT_EQ(m.memory.ems, c.ems) << c.text;
    EXPECT_EQ(m.memory.umb, c.umb) << c.text;
  }
}

platform::DriveMapping mapping(std::string root, platform::DriveKind kind = platform::DriveKind::sasi) {
  platform::DriveMapping m;
  m.hostRoot = std::move(root);
  m.kind = kind;
  return m;
}

TEST(DosBoxConf, EveryDriveIsMountedWithItsKindAndTheBootDriveStarts) {
  // Slot numbers are drive letters counted from 0: 16 is Q and 25 is Z. Each slot tries another
  // kind or obstacle.
  platform::DriveMap map;
  map.set(0, mapping("/srv/hdd"));
  map.set(1, mapping("/srv/fd", platform::DriveKind::fd2hd));
  // The blank in the folder name shows why the mount lines quote it. Write protection does not
  // stop the mount; it is reported in notTaken instead.
  platform::DriveMapping ro = mapping("/srv/my disk");
  ro.readOnly = true;
  ro.label = "WORK";
  map.set(2, ro);
  map.set(3, mapping("/srv/j", platform::DriveKind::join));
  map.set(4, mapping("/srv/bad\"name"));
  map.set(16, mapping("/srv/cd", platform::DriveKind::cdrom));
  map.set(25, mapping("/srv/z"));
  DosBoxStart start;
  start.bootDrive = 1;
  start.memory.xms = true;
  start.version = DosVersion{6, 20};
  start.runAutoexec = true;
  DosBoxConfiguration c = dosboxConfiguration(map, start);
  // The text is compared whole because its order matters: DOSBox runs the autoexec lines from top
  // to bottom, so the mounts must come before the change to B: and the start of its batch file.
  EXPECT_EQ(c.text,
            "# Written by the boot tool for one start of DOSBox.\n[dos]\nxms=true\nems=false\numb=false\n\n"
            "[autoexec]\n"
            "mount A \"/srv/hdd\"\n"
            "mount B \"/srv/fd\" -t floppy\n"
            "mount C \"/srv/my disk\" -label WORK\n"
            "mount Q \"/srv/cd\" -t cdrom\n"
            "ver set 6 20\n"
            "B:\n"
            "B:\\AUTOEXEC.BAT\n");
  // The notes follow the drive order. C: is both mounted and noted, while D:, E: and Z: have no
  // mount line at all.
  EXPECT_EQ(c.notTaken, (std::vector<std::string>{
                            "drive C: is not write-protected in DOSBox",
                            "drive D: is not mounted: DOSBox has no JOIN",
                            "drive E: is not mounted: DOSBox cannot take the folder name /srv/bad\"name",
                            "drive Z: is not mounted: Z: is DOSBox's own drive",
                        }));
}

TEST(HostArgument, HostPathOnADriveBecomesItsDosPath) {
  zztest::TestMachine m("AB");
  // Drive B now lies inside drive A, so a path under NEST is on both and the choice between them
  // can be seen.
  m.mapping('B').hostRoot = m.root('A') + "/NEST";
  std::string error;
  EXPECT_EQ(dosPathOfHostArgument(m.host(), m.driveMap(), m.root('A') + "/MENU/WIN", error), "A:\\MENU\\WIN");
  EXPECT_EQ(dosPathOfHostArgument(m.host(), m.driveMap(), m.root('A') + "/WIN", error), "A:\\WIN");
  // The deepest folder holding it.
  EXPECT_EQ(dosPathOfHostArgument(m.host(), m.driveMap(), m.root('A') + "/NEST/X/WIN", error), "B:\\X\\WIN");
  // Refused are a path on neither drive, a drive's root without a file name, a path with "..", one
  // with a doubled slash, and a folder whose name merely begins like the root's: the root must
  // match up to a slash.
  for (std::string outside :
       {std::string("/etc/WIN"), m.root('A'), m.root('A') + "/../WIN", m.root('A') + "//WIN", m.root('A') + "X/WIN"}) {
    EXPECT_FALSE(dosPathOfHostArgument(m.host(), m.driveMap(), outside, error)) << outside;
    EXPECT_FALSE(error.empty());
  }
}

BootRequest request(const char* directory, const char* extension) {
  BootRequest r;
  r.drive = 0;
  r.directory = directory;
  r.extension = extension;
  return r;
}

TEST(PlaceConfiguration, FilesBecomeConfigSysAndAutoexecBatByteForByte) {
  zztest::TestMachine m;
  // The length is given because the NUL would otherwise end the string: 10 bytes of FILES=30 with
  // its line end, then 1Ah, NUL and X make 13. The bytes behind 1Ah must be copied as well, and
  // the Shift-JIS pair in the other file must not be converted.
  const std::string config("FILES=30\r\n\x1A\0X", 13), autoexec = "ECHO \x83\x65\r\n";
  m.writeFile('A', "MENU/CONFIG.WIN", config);
  m.writeFile('A', "MENU/AUTOEXEC.WIN", autoexec);
  m.writeFile('A', "CONFIG.SYS", "OLD\r\n");
  std::string message;
  ASSERT_EQ(placeConfiguration(m.dos(), request("\\MENU", "WIN"), message), PlaceResult::placed) << message;
  EXPECT_EQ(m.readFile('A', "CONFIG.SYS"), config);
  EXPECT_EQ(m.readFile('A', "AUTOEXEC.BAT"), autoexec);
  m.writeFile('A', "CONFIG.&&&", "A\r\n");
  m.writeFile('A', "AUTOEXEC.&&&", "B\r\n");
  // The root already ends in a backslash, unlike \MENU, and the second placing must replace the
  // CONFIG.SYS left by the first.
  ASSERT_EQ(placeConfiguration(m.dos(), request("\\", "&&&"), message), PlaceResult::placed) << message;
  EXPECT_EQ(m.readFile('A', "CONFIG.SYS"), "A\r\n");
}

TEST(PlaceConfiguration, MissingOrUnwritableLeavesBothAsTheyWere) {
  zztest::TestMachine m;
  m.writeFile('A', "CONFIG.SYS", "OLD\r\n");
  m.writeFile('A', "AUTOEXEC.BAT", "OLD BAT\r\n");
  m.writeFile('A', "MENU/CONFIG.STD", "NEW\r\n");
  std::string message;
  // CONFIG.STD exists and AUTOEXEC.STD does not, so the pair is checked before anything is
  // written, and the message names the absent file by its DOS path.
  EXPECT_EQ(placeConfiguration(m.dos(), request("\\MENU", "STD"), message), PlaceResult::missing);
  EXPECT_NE(message.find("A:\\MENU\\AUTOEXEC.STD"), std::string::npos) << message;
  EXPECT_EQ(placeConfiguration(m.dos(), request("\\MENU", "XXX"), message), PlaceResult::missing);
  EXPECT_NE(message.find("A:\\MENU\\CONFIG.XXX"), std::string::npos) << message;
  // AUTOEXEC.BAT cannot be written (a folder has its name): CONFIG.SYS is put back.
  m.writeFile('A', "MENU/AUTOEXEC.STD", "NEW BAT\r\n");
  ::unlink(m.hostPath('A', "AUTOEXEC.BAT").c_str());
  // The file had to be unlinked first, as a folder cannot take a name in use.
  m.makeDirectory('A', "AUTOEXEC.BAT");
  EXPECT_EQ(placeConfiguration(m.dos(), request("\\MENU", "STD"), message), PlaceResult::notWritten);
  EXPECT_EQ(m.readFile('A', "CONFIG.SYS"), "OLD\r\n");
}

// CONFIG.SYS a link to a file outside the drive: that file is never written.
TEST(PlaceConfiguration, NeverWritesThroughALink) {
  zztest::TestMachine m;
  m.writeFile('C', "OUTSIDE.TXT", "KEEP\r\n");
  // Asserted, because without the link the last check would hold without having tried anything.
  ASSERT_EQ(::symlink(m.hostPath('C', "OUTSIDE.TXT").c_str(), m.hostPath('A', "CONFIG.SYS").c_str()), 0);
  m.writeFile('A', "CONFIG.WIN", "NEW\r\n");
  m.writeFile('A', "AUTOEXEC.WIN", "NEW BAT\r\n");
  std::string message;
  // The result is not looked at; what counts is that the link's target keeps its text.
  placeConfiguration(m.dos(), request("\\", "WIN"), message);
  EXPECT_EQ(m.readFile('C', "OUTSIDE.TXT"), "KEEP\r\n");
}

}  // namespace
