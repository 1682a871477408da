// The stand-in resident loader ZIVIZUZ.COM, built next to zivizuz, run
// without a terminal (a round with the restart menu is in tests/e2e).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "settings/records.h"
#include "startup/run_program.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;

const std::string BINARY = ZIVIZUZ_BINARY;
const std::string LOADER = BINARY.substr(0, BINARY.rfind('/') + 1) + "ZIVIZUZ.COM";

// The program finds the loader's records in its file by their tags.
TEST(LoaderProgram, HoldsEachRecordTagOnce) {
  const std::string file = zztest::readWhole(LOADER);
  ASSERT_GT(file.size(), 10000u);
  for (const uint8_t* r :
       {settings::builtinSettingsRecord(), settings::builtinZkvRecord(), settings::builtinWmtRecord()}) {
    const std::string tag = settings::tagOf(r, settings::TOOL_RECORD_SIZE);
    EXPECT_EQ(zztest::occurrences(file, tag), 1u) << tag;
  }
}

class LoaderRun : public testing::Test {
 protected:
  zztest::TestMachine m;  // only for its temporary folder
  std::string dir = m.root('A');
  std::map<std::string, std::string> env{{"ZIVIZUZ_DRIVES", "A=" + dir}, {"PATH", dir}};
};

// zivizuz accepted the loader's block and version, took the argument
// after them, and ended with a status the loader does not act on (no ZKV
// ran: the restart failed).
TEST_F(LoaderRun, PassesItsArgumentsOnAndEndsWithTheProgramsStatus) {
  zztest::ProgramResult r = zztest::runProgram(LOADER, {"WIN"}, dir, env);
  EXPECT_EQ(r.status, 253);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ZKV DIR=\\ A:WIN C&\n" + zztest::NO_DOSBOX_MESSAGE);
}

TEST_F(LoaderRun, UsageEndsTheLoaderToo) {
  zztest::ProgramResult r = zztest::runProgram(LOADER, {"-?"}, dir, env);
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.out.find(" ZIVIZUZ {Option}"), std::string::npos) << r.out;
}

// The loader copied into a folder of its own, beside a stand-in zivizuz
// script: what the loader does with how that program ends.
class LoaderOverStandIn : public LoaderRun {
 protected:
  std::string loader = m.root('C') + "/ZIVIZUZ.COM";

  void standIn(const std::string& script) {
    fs::copy_file(LOADER, loader);
    m.writeFile('C', "zivizuz", "#!/bin/sh\n" + script);
    fs::permissions(m.root('C') + "/zivizuz", fs::perms(0755));
  }
  std::string log() { return m.exists('C', "log") ? m.readFile('C', "log") : ""; }
};

TEST_F(LoaderOverStandIn, AProgramComingBackAtOnceAgainAndAgainIsStopped) {
  for (int status : {250, 251}) {
    SCOPED_TRACE(status);
    fs::remove(loader);
    fs::remove(m.root('C') + "/log");
    standIn("echo run >> " + m.root('C') + "/log\nexit " + std::to_string(status) + "\n");
    zztest::ProgramResult r = zztest::runProgram(
        loader, {}, dir, {{"ZIVIZUZ_DRIVES", "A=" + dir}, {"PATH", "/bin:/usr/bin"}, {"SHELL", "/bin/true"}});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(log(), "run\nrun\nrun\nrun\nrun\n");
    EXPECT_NE(r.err.find("not started again"), std::string::npos) << r.err;
  }
}

// TERM, HUP and INT to the loader end the program it started, and the
// loader ends by that signal; a loader killed outright takes it along too.
TEST_F(LoaderOverStandIn, ASignalToTheLoaderEndsItsProgram) {
  standIn("echo $$ > " + m.root('C') + "/pid.tmp\nmv " + m.root('C') + "/pid.tmp " + m.root('C') +
          "/pid\nexec sleep 30\n");
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
    SCOPED_TRACE(sig);
    fs::remove(m.root('C') + "/pid");
    int null = open("/dev/null", O_WRONLY);
    pid_t pid = zztest::spawnProgram(loader, {}, null, null, {{"ZIVIZUZ_DRIVES", "A=" + dir}});
    close(null);
    ASSERT_GT(pid, 0);
    for (int i = 0; i < 500 && !m.exists('C', "pid"); ++i) usleep(10000);
    ASSERT_TRUE(m.exists('C', "pid"));
    const pid_t child = std::stoi(m.readFile('C', "pid"));
    kill(pid, sig);
    int ws = 0;
    ASSERT_EQ(waitpid(pid, &ws, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(ws) && WTERMSIG(ws) == sig) << ws;
    // Gone, or a zombie waiting for whoever inherited it.
    bool alive = true;
    for (int i = 0; i < 300 && alive; ++i) {
      std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
      std::string pidText, name, state;
      alive = bool(stat >> pidText >> name >> state) && state != "Z";
      if (alive) usleep(10000);
    }
    EXPECT_FALSE(alive) << "zivizuz " << child << " outlived its loader";
  }
}

}  // namespace
