// The command processor: words split at blanks, the program found by DOS
// path or on PATH, absolute DOS paths passed as host paths, never a shell;
// the shell it runs when asked for one.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_machine.h"

using zztest::utf8;

namespace {

class DosCommand : public ::testing::Test {
 protected:
  zztest::TestMachine m;
  platform::Dos& dos = m.dos();
  zztest::TestHost& host = m.testHost();

  zztest::TestHost::Run onlyRun() {
    EXPECT_EQ(host.runs.size(), 1u);
    return host.runs.empty() ? zztest::TestHost::Run{} : host.runs[0];
  }
};

using Args = std::vector<std::string>;

TEST_F(DosCommand, SplitsAtBlanksAndPassesOtherWordsUnchanged) {
  EXPECT_EQ(dos.runCommand("ZKV  DIR=\\MENU A:WIN C&  "), 0);
  auto run = onlyRun();
  EXPECT_EQ(run.program, "ZKV");
  EXPECT_EQ(run.args, (Args{"DIR=\\MENU", "A:WIN", "C&"}));
}

// Only 20h splits: a tab, CR or LF in a menu text stays inside its word, so
// it can never add an argument of its own.
TEST_F(DosCommand, TabsAndLineEndsStayInsideTheirWord) {
  struct Case {
    const char* line;
    Args args;
  } cases[] = {
      {"ZKV DIR=\\ A:WIN,6.2\t-x C&", {"DIR=\\", "A:WIN,6.2\t-x", "C&"}},
      {"ZKV A:WIN\t\t+!sh C&", {"A:WIN\t\t+!sh", "C&"}},
      {"ZKV A:WIN\r-x\n-y", {"A:WIN\r-x\n-y"}},
      {"ZKV \t ", {"\t"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    host.runs.clear();
    dos.runCommand(c.line);
    auto run = onlyRun();
    EXPECT_EQ(run.program, "ZKV");
    EXPECT_EQ(run.args, c.args);
  }
  host.runs.clear();
  dos.runCommand("\tZKV");
  EXPECT_EQ(onlyRun().program, "\tZKV");  // no program of that name: nothing else runs
}

TEST_F(DosCommand, ShellMetacharactersAreJustArguments) {
  dos.runCommand("tool ; rm -rf / $(id) `id` | > out < in && 'q' \"d\" *");
  EXPECT_EQ(onlyRun().args,
            (Args{";", "rm", "-rf", "/", "$(id)", "`id`", "|", ">", "out", "<", "in", "&&", "'q'", "\"d\"", "*"}));
}

TEST_F(DosCommand, AbsoluteDosPathsOnMappedDrivesBecomeHostPaths) {
  m.writeFile('A', "Menu/zkv.Men", "m");
  m.setDriveReady('C', false);
  dos.runCommand("VZ A:\\MENU\\ZKV.MEN -12 a:\\menu\\new.txt A:\\NODIR\\X.TXT A:\\ Q:\\X C:\\X.TXT A:MENU \\MENU");
  EXPECT_EQ(onlyRun().args,
            (Args{m.hostPath('A', "Menu/zkv.Men"), "-12", m.hostPath('A', "Menu/NEW.TXT"),
                  m.hostPath('A', "NODIR/X.TXT"), m.root('A'), "Q:\\X", "C:\\X.TXT", "A:MENU", "\\MENU"}));
  EXPECT_EQ(m.criticalErrors(), 0);
}

// A word whose host path would lead out of its drive through a name DOS
// cannot see is never handed over: nothing runs and the error stream says
// which word. Links that stay inside pass as their own names.
TEST_F(DosCommand, AWordLeadingOutOfItsDriveRefusesTheCommand) {
  namespace fs = std::filesystem;
  const std::string outside = m.root('C');
  m.writeFile('C', "SECRET.TXT", "s");
  m.writeFile('A', "IN.TXT", "i");
  fs::create_symlink(outside + "/SECRET.TXT", m.hostPath('A', "ZKV.MEN"));
  fs::create_symlink(outside, m.hostPath('A', "LINK"));
  fs::create_symlink(outside + "/NONE.TXT", m.hostPath('A', "DANGLING.TXT"));
  fs::create_symlink("IN.TXT", m.hostPath('A', "INSIDE.TXT"));
  for (const char* word : {"A:\\ZKV.MEN", "A:\\LINK\\x", "A:\\LINK\\SECRET.TXT", "A:\\DANGLING.TXT"}) {
    SCOPED_TRACE(word);
    host.runs.clear();
    host.clearOutput();
    EXPECT_FALSE(dos.staysInside(word));
    EXPECT_EQ(dos.runCommand(std::string("VZ ") + word), platform::COMMAND_REFUSED);
    EXPECT_TRUE(host.runs.empty());
    EXPECT_EQ(host.stderrText, std::string(word) + ": leads outside its drive\n");
  }
  host.runs.clear();
  EXPECT_TRUE(dos.staysInside("A:\\INSIDE.TXT"));
  EXPECT_TRUE(dos.staysInside("A:\\NEW\\NEW.TXT"));
  EXPECT_EQ(dos.runCommand("VZ A:\\INSIDE.TXT"), 0);
  EXPECT_EQ(onlyRun().args, (Args{m.hostPath('A', "INSIDE.TXT")}));
  EXPECT_EQ(m.readFile('C', "SECRET.TXT"), "s");
}

TEST_F(DosCommand, WordsAreConvertedToHostText) {
  dos.runCommand("EDIT 日本.TXT");
  EXPECT_EQ(onlyRun().args, (Args{utf8(u8"日本.TXT")}));
}

TEST_F(DosCommand, ProgramByDosPathTriesTheProgramExtensions) {
  m.writeFile('A', "TOOLS/zkv.com", "");
  m.writeFile('A', "TOOLS/Edit", "");
  dos.runCommand("A:\\TOOLS\\ZKV A:WIN");
  dos.runCommand("A:\\TOOLS\\EDIT");
  dos.changeDirectory("A:\\TOOLS");
  dos.runCommand("A:ZKV.COM");
  ASSERT_EQ(host.runs.size(), 3u);
  EXPECT_EQ(host.runs[0].program, m.hostPath('A', "TOOLS/zkv.com"));
  EXPECT_EQ(host.runs[0].args, (Args{"A:WIN"}));
  EXPECT_EQ(host.runs[1].program, m.hostPath('A', "TOOLS/Edit"));
  EXPECT_EQ(host.runs[2].program, m.hostPath('A', "TOOLS/zkv.com"));
  host.runs.clear();
  EXPECT_EQ(dos.runCommand("A:\\TOOLS\\NONE"), -1);
  EXPECT_TRUE(host.runs.empty());
  EXPECT_NE(host.stderrText.find("Bad command or file name"), std::string::npos);
}

TEST_F(DosCommand, HostPathsAndPathLookupCaseFallback) {
  dos.runCommand("/usr/bin/env X");
  EXPECT_EQ(onlyRun().program, "/usr/bin/env");
  host.runs.clear();
  host.runStatus = -1;  // nothing of that name on PATH
  EXPECT_EQ(dos.runCommand("ZKV WIN"), -1);
  ASSERT_EQ(host.runs.size(), 2u);
  EXPECT_EQ(host.runs[0].program, "ZKV");
  EXPECT_EQ(host.runs[1].program, "zkv");
}

TEST_F(DosCommand, ClsIsBuiltInAndAnEmptyLineDoesNothing) {
  EXPECT_EQ(dos.runCommand("cls"), 0);
  EXPECT_EQ(dos.runCommand("CLS"), 0);
  EXPECT_EQ(dos.runCommand("   "), 0);
  EXPECT_EQ(host.clears, 2);
  EXPECT_TRUE(host.runs.empty());
}

TEST_F(DosCommand, ReallyRunsTheProgramWithPlainArguments) {
  namespace fs = std::filesystem;
  m.writeFile('C', "ARGS.SH",
              "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$out\"\nexit 7\n");
  fs::permissions(m.hostPath('C', "ARGS.SH"), fs::perms::owner_all);
  host.reallyRun = true;
  std::string pwned = m.hostPath('C', "PWNED");
  EXPECT_EQ(dos.runCommand("C:\\ARGS.SH C:\\OUT.TXT ; $(touch " + pwned + ") * | >x"), 7);
  EXPECT_EQ(m.readFile('C', "OUT.TXT"), "[;]\n[$(touch]\n[" + pwned + ")]\n[*]\n[|]\n[>x]\n");
  EXPECT_FALSE(m.exists('C', "PWNED"));
  EXPECT_FALSE(fs::exists("x"));
}

TEST_F(DosCommand, TheShellIsComspecThenShellThenBinSh) {
  struct Case {
    const char* comspec;  // null: not set
    const char* shell;
    const char* used;
  } cases[] = {
      {"C:\\COMMAND.COM", "/bin/bash", "C:\\COMMAND.COM"},
      {nullptr, "/bin/bash", "/bin/bash"},
      {"", "/bin/zsh", "/bin/zsh"},  // set but empty names nothing
      {nullptr, nullptr, "/bin/sh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.used);
    host.env.erase("COMSPEC");
    host.env.erase("SHELL");
    if (c.comspec) host.env["COMSPEC"] = c.comspec;
    if (c.shell) host.env["SHELL"] = c.shell;
    EXPECT_EQ(dos.shellCommand(), c.used);
  }
}

}  // namespace
