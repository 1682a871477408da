// The stand-in resident loader ZIVIZUZ.COM, built next to zivizuz, run
// without a terminal (a round with the restart menu is in tests/e2e).
#include <gtest/gtest.h>

#include "settings/records.h"
#include "startup/run_program.h"
#include "support/test_machine.h"

namespace {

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
  EXPECT_EQ(r.err, "ZKV DIR=\\ A:WIN C&\nBad command or file name\n");
}

TEST_F(LoaderRun, UsageEndsTheLoaderToo) {
  zztest::ProgramResult r = zztest::runProgram(LOADER, {"-?"}, dir, env);
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.out.find(" ZIVIZUZ {Option}"), std::string::npos) << r.out;
}

}  // namespace
