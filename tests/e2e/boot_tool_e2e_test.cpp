// The boot tools ZKV and Boot with the real DOSBox, headless (SDL's dummy
// drivers; every AUTOEXEC ends with EXIT so that DOSBox closes): from the
// real menu in tmux, found in the program's helper folder; and run on
// their own for a drive's own files, the kinds of drives, and the command
// lines and states they refuse.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace {

using zze2e::Screen;
using zze2e::TmuxSession;
namespace fs = std::filesystem;

constexpr int WAIT_MS = 20000;
const std::string ZKV = ZIVIZUZ_BOOT_TOOL;
const std::string BOOT = fs::path(ZIVIZUZ_BOOT_TOOL).parent_path().string() + "/Boot";

bool haveDosBox() { return zze2e::runProgram({"/bin/sh", "-c", "command -v dosbox"}).status == 0; }

void write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// An AUTOEXEC that leaves what DOSBox saw in RAN.TXT of drive A: and closes it.
std::string autoexecNaming(const std::string& name) {
  return "@ECHO OFF\r\nECHO " + name +
         "> A:\\RAN.TXT\r\nVER >> A:\\RAN.TXT\r\nMEM >> A:\\RAN.TXT\r\n"
         "MOUNT >> A:\\RAN.TXT\r\nEXIT\r\n";
}

const std::string MENU =
    "WIN  @W @\"/X\" @dos=6.2  Windows\r\n"
    "SECTION START\r\n@MENU\r\nNET  @N  Network\r\n@CONFIG\r\nFILES=30\r\n"
    "@AUTOEXEC\r\n@ECHO OFF\r\nECHO MERGED> A:\\RAN.TXT\r\nEXIT\r\nSECTION END\r\n";
const std::string CONFIG_WIN =
    "FILES=40\r\nDEVICE=A:\\DOS\\HIMEM.SYS\r\nDEVICE=A:\\DOS\\EMM386.EXE NOEMS\r\nDOS=HIGH,UMB\r\n";

// A: a hard disk with the menu in \MENU, B: a floppy, Q: a CD-ROM folder.
class BootTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveDosBox()) GTEST_SKIP() << "dosbox is not installed";
    dir_ = fs::temp_directory_path() / ("zivizuz-boot-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    write(a("MENU/ZKV.MEN"), MENU);
    write(a("MENU/CONFIG.WIN"), CONFIG_WIN);
    write(a("MENU/AUTOEXEC.WIN"), autoexecNaming("WIN"));
    write(a("CONFIG.SYS"), "FILES=20\r\n");
    write(a("AUTOEXEC.BAT"), autoexecNaming("OWN-A"));
    write(dir_ + "/B/AUTOEXEC.BAT", "@ECHO OFF\r\nECHO OWN-B> A:\\RAN.TXT\r\nMOUNT >> A:\\RAN.TXT\r\nEXIT\r\n");
    fs::create_directories(dir_ + "/Q");
  }
  void TearDown() override {
    session_.reset();
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  std::string a(const std::string& rel) const { return dir_ + "/A/" + rel; }
  std::string drives() const { return "A=" + dir_ + "/A;B=" + dir_ + "/B:2hd;Q=" + dir_ + "/Q:cdrom"; }
  std::vector<std::string> env() const {
    return {"/usr/bin/env",
            "-u",
            "DISPLAY",
            "-u",
            "WAYLAND_DISPLAY",
            "HOME=" + dir_,
            "SDL_VIDEODRIVER=dummy",
            "SDL_AUDIODRIVER=dummy",
            "ZIVIZUZ_DRIVES=" + drives()};
  }
  zze2e::RunResult tool(std::vector<std::string> extra, const std::vector<std::string>& command) {
    std::vector<std::string> argv = env();
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.insert(argv.end(), command.begin(), command.end());
    return zze2e::runProgram(argv, "", WAIT_MS);
  }
  // The real menu, with no boot tool on PATH: the helper folder's is used.
  void startMenu() {
    std::string s = "set -u\ncd '" + dir_ + "/A'\nexport HOME='" + dir_ +
                    "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy" + " ZIVIZUZ_DRIVES='" + drives() +
                    "' PATH=/usr/bin:/bin LC_ALL=C.UTF-8\n" +
                    "unset ZKVEXT COMSPEC ZIVIZUZ_IMAGE_FD ZIVIZUZ_MACHINE ZIVIZUZ_DOSBOX ZIVIZUZ_DOSBOX_CONF\n'" +
                    ZIVIZUZ_BINARY + "' 'A:\\MENU\\ZKV.MEN'\necho \"zivizuz-exit=$?\"\nexec sleep 600\n";
    session_ = std::make_unique<TmuxSession>(s);
    ASSERT_TRUE(session_->waitForText("A:\\MENU\\ZKV.MEN", WAIT_MS)) << session_->screen().dump();
  }
  bool menuEnded() { return session_->waitForText("zivizuz-exit=", WAIT_MS); }
  std::string ran() { return zze2e::readText(a("RAN.TXT")); }

  std::string dir_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(BootTool, MenuEntryPlacesItsFilesAndDosBoxRunsThemWithItsDosVersion) {
  startMenu();
  session_->sendKeys("w");
  ASSERT_TRUE(menuEnded()) << session_->screen().dump();
  EXPECT_EQ(zze2e::readText(a("CONFIG.SYS")), CONFIG_WIN);
  EXPECT_EQ(zze2e::readText(a("AUTOEXEC.BAT")), autoexecNaming("WIN"));
  EXPECT_NE(ran().find("WIN\r\n"), std::string::npos) << ran();
  EXPECT_NE(ran().find("Reported DOS version 6.20."), std::string::npos) << ran();
  // HIMEM, EMM386 NOEMS and DOS=UMB: extended and upper memory, no EMS.
  EXPECT_NE(ran().find("free extended memory"), std::string::npos) << ran();
  EXPECT_NE(ran().find("free upper memory"), std::string::npos) << ran();
  EXPECT_EQ(ran().find("expanded memory"), std::string::npos) << ran();
}

// The user's configuration comes after the generated one and wins.
TEST_F(BootTool, UsersDosBoxConfigurationComesLast) {
  write(dir_ + "/user.conf", "[dos]\nxms=false\n");
  zze2e::RunResult r = tool({"ZIVIZUZ_DOSBOX_CONF=" + dir_ + "/user.conf"}, {ZKV, "DIR=\\MENU", "A:WIN"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ran().rfind("WIN\r\n", 0), 0u) << ran();
  EXPECT_EQ(ran().find("free extended memory"), std::string::npos) << ran();
}

TEST_F(BootTool, MultiFileSectionRunsTheMergedAutoexec) {
  startMenu();
  session_->sendKeys("n");
  ASSERT_TRUE(menuEnded()) << session_->screen().dump();
  EXPECT_EQ(zze2e::readText(a("AUTOEXEC.BAT")), zze2e::readText(a("MENU/AUTOEXEC.&&&")));
  EXPECT_EQ(ran(), "MERGED\r\n");
}

// A drive entry places nothing and starts from that drive; inside DOSBox
// the floppy is a floppy and the CD-ROM folder a CD-ROM.
TEST_F(BootTool, DriveEntryStartsFromTheDriveWithItsOwnAutoexecAndDriveKinds) {
  zze2e::RunResult r = tool({}, {ZKV, "B:"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(zze2e::readText(a("CONFIG.SYS")), "FILES=20\r\n");
  EXPECT_FALSE(fs::exists(dir_ + "/B/CONFIG.SYS"));
  std::string seen = ran();
  EXPECT_EQ(seen.rfind("OWN-B\r\n", 0), 0u) << seen;
  EXPECT_NE(seen.find("B_FLOPPY"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Q      CDRom " + dir_ + "/Q/"), std::string::npos) << seen;
  EXPECT_NE(seen.find("A      local directory " + dir_ + "/A/"), std::string::npos) << seen;
}

TEST_F(BootTool, BootFormTakesTheHostPathTheMenuPassesAndListsWhatDosBoxCannotHonour) {
  zze2e::RunResult r = tool({}, {BOOT, dir_ + "/A/MENU/WIN", "6.2", "/X"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(zze2e::readText(a("CONFIG.SYS")), CONFIG_WIN);
  EXPECT_NE(ran().find("Reported DOS version 6.20."), std::string::npos) << ran();
  EXPECT_NE(r.err.find("Boot: DOSBox does not honour:\n  CONFIG.SYS: FILES=40\n  option /X\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("HIMEM"), std::string::npos) << r.err;
}

// Each refusal says why, ends with its own status and places nothing.
TEST_F(BootTool, RefusalsGiveTheirMessageAndStatusAndPlaceNothing) {
  struct Case {
    std::vector<std::string> extra, command;
    int status;
    std::string message;
  } cases[] = {
      {{}, {ZKV, "FOO"}, 64, "usage: ZKV DIR="},
      {{}, {ZKV, "A:WIN"}, 64, "usage: ZKV DIR="},
      {{}, {BOOT, "WIN"}, 64, "usage: Boot "},
      {{}, {ZKV, "DIR=\\MENU", "A:STD"}, 66, "ZKV: cannot read A:\\MENU\\CONFIG.STD; nothing was placed"},
      {{"ZIVIZUZ_DOSBOX=/nonexistent"}, {ZKV, "DIR=\\MENU", "A:WIN"}, 127, "ZKV: DOSBox not found: /nonexistent"},
      {{"ZIVIZUZ_DOSBOX_CONF=/nonexistent"}, {ZKV, "DIR=\\MENU", "A:WIN"}, 66, "ZIVIZUZ_DOSBOX_CONF: cannot read"},
      {{}, {ZKV, "DIR=\\MENU", "K:WIN"}, 66, "ZKV: K: is no drive of ZIVIZUZ_DRIVES"},
  };
  const std::string before = zze2e::readText(a("CONFIG.SYS")) + zze2e::readText(a("AUTOEXEC.BAT"));
  for (const Case& c : cases) {
    zze2e::RunResult r = tool(c.extra, c.command);
    EXPECT_EQ(r.status, c.status) << c.command.back() << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(zze2e::readText(a("CONFIG.SYS")) + zze2e::readText(a("AUTOEXEC.BAT")), before) << c.command.back();
    EXPECT_FALSE(fs::exists(a("RAN.TXT"))) << c.command.back();
  }
}

// A DOSBox that fails at once (here without a display) is told from one
// that ran: its status, and what to do about the display.
TEST_F(BootTool, DosBoxThatFailsGivesItsStatusAndSaysWhy) {
  zze2e::RunResult r = tool({"SDL_VIDEODRIVER=", "ZIVIZUZ_DOSBOX=/bin/false"}, {ZKV, "A:"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("ZKV: DOSBox ended with status 1: there is no display"), std::string::npos) << r.err;
}

// A missing AUTOEXEC.<ext> leaves CONFIG.SYS as it was, not half a pair.
TEST_F(BootTool, MissingAutoexecPlacesNeitherFile) {
  write(a("MENU/CONFIG.STD"), "FILES=10\r\n");
  zze2e::RunResult r = tool({}, {ZKV, "DIR=\\MENU", "A:STD"});
  EXPECT_EQ(r.status, 66) << r.err;
  EXPECT_EQ(zze2e::readText(a("CONFIG.SYS")), "FILES=20\r\n");
  EXPECT_EQ(zze2e::readText(a("AUTOEXEC.BAT")), autoexecNaming("OWN-A"));
}

}  // namespace
