// The built program itself, started as a child with redirected streams.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "loader/shared_block.h"
#include "platform/memory/memory.h"
#include "platform/memory/shared_image.h"
#include "settings/records.h"
#include "startup/expected_usage.h"
#include "startup/run_program.h"
#include "support/test_machine.h"

namespace {

const std::string BINARY = ZIVIZUZ_BINARY;
// A direct start (a configuration named on the command line) needs no
// terminal: the command is echoed and run by the build's own boot tool,
// which finds no DOSBox in these tests and starts nothing.
const std::string DIRECT_START = "WIN";
const std::string DIRECT_OUTPUT = "ZKV DIR=\\ A:WIN C&\n" + zztest::NO_DOSBOX_MESSAGE;
// The boot tool fails for want of DOSBox: the restart failed.
constexpr int DIRECT_STATUS = 253;

class Binary : public testing::Test {
 protected:
  zztest::TestMachine m;  // only for its temporary folder
  std::string dir = m.root('A');
  std::map<std::string, std::string> env{{"ZIVIZUZ_DRIVES", "A=" + dir}, {"PATH", dir}};
};

class BinaryUsage : public Binary, public testing::WithParamInterface<const char*> {};

TEST_P(BinaryUsage, PrintsTheUsageTextAndEndsWith255) {
  zztest::ProgramResult r = zztest::runProgram(BINARY, {GetParam()}, dir);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, zztest::expectedUsageUtf8(zztest::bannerOf(r.out)));
  EXPECT_EQ(r.err, "");
}

INSTANTIATE_TEST_SUITE_P(Forms, BinaryUsage, testing::Values("-?", "/?", "?", "--help", "-h"));

TEST_F(Binary, VersionRequestPrintsTheBannerLineAndEndsWith0) {
  zztest::ProgramResult r = zztest::runProgram(BINARY, {"--version"}, dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, zztest::bannerOf("\n" + r.out) + "\n");
  EXPECT_EQ(r.err, "");
}

// The terminal's variables take only their values, as ZIVIZUZ_MACHINE
// does; anything else ends the start with the variable named.
TEST_F(Binary, TheTerminalsVariablesTakeOnlyTheirValues) {
  const struct {
    const char* name;
    const char* value;
    bool taken;
  } cases[] = {
      {"ZIVIZUZ_AMBIWIDTH", "1", true},  {"ZIVIZUZ_AMBIWIDTH", "2", true},  {"ZIVIZUZ_AMBIWIDTH", "", true},
      {"ZIVIZUZ_AMBIWIDTH", "0", false}, {"ZIVIZUZ_AMBIWIDTH", "3", false}, {"ZIVIZUZ_AMBIWIDTH", "2x", false},
      {"ZIVIZUZ_MOUSE", "0", true},      {"ZIVIZUZ_MOUSE", "1", true},      {"ZIVIZUZ_MOUSE", "yes", false},
      {"ZIVIZUZ_MOUSE", "00", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    std::map<std::string, std::string> withVariable = env;
    withVariable[c.name] = c.value;
    const zztest::ProgramResult r = zztest::runProgram(BINARY, {DIRECT_START}, dir, withVariable);
    if (c.taken) {
      EXPECT_EQ(r.status, DIRECT_STATUS);
      EXPECT_EQ(r.err.find(c.name), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.status, 255);
      EXPECT_EQ(r.err.rfind(std::string("zivizuz: ") + c.name + ": expected ", 0), 0u) << r.err;
      EXPECT_EQ(r.out, "");
    }
  }
}

// A file named like a configuration makes the host path observable
// without a terminal: its DOS path splits into the menu folder and WIN.
TEST_F(Binary, AHostPathInsideADriveIsTakenAsItsDosPath) {
  m.writeFile('A', "menu/win", "");
  const std::string expected = "ZKV DIR=\\MENU A:WIN C&\n" + zztest::NO_DOSBOX_MESSAGE;
  std::string relative = std::filesystem::relative(dir + "/menu/win").string();
  ASSERT_NE(relative.find('/'), std::string::npos);
  for (const std::string& path : {dir + "/menu/win", relative}) {
    zztest::ProgramResult r = zztest::runProgram(BINARY, {"-N", path}, dir, env);
    EXPECT_EQ(r.status, DIRECT_STATUS) << path;
    EXPECT_EQ(r.out, "") << path;
    EXPECT_EQ(r.err, expected) << path;
  }
}

TEST_F(Binary, AHostPathDosCannotReachEndsWith255AndSaysWhy) {
  m.writeFile('A', "Long Name/win", "");
  struct Case {
    std::string path, reason;
  } cases[] = {{m.root('C') + "/", "outside every drive (ZIVIZUZ_DRIVES)"},
               {dir + "/menu/nothing", "no such file or folder"},
               {dir + "/Long Name/win", "DOS cannot see \"Long Name\" (not an 8.3 name)"}};
  for (const Case& c : cases) {
    zztest::ProgramResult r = zztest::runProgram(BINARY, {c.path}, dir, env);
    EXPECT_EQ(r.status, 255) << c.path;
    EXPECT_EQ(r.out, "") << c.path;
    EXPECT_EQ(r.err, "zivizuz: " + c.path + ": " + c.reason + "\n");
  }
}

// Half-width ｶﾅ in Shift-JIS is no UTF-8: it is the configuration ｶﾅ, not
// the usage request it would be as "??".
TEST_F(Binary, AnArgumentThatIsNoLocaleTextIsTakenByteForByte) {
  zztest::ProgramResult r = zztest::runProgram(BINARY, {"\xb6\xc5"}, dir, env);
  EXPECT_EQ(r.status, DIRECT_STATUS);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, zztest::utf8(u8"ZKV DIR=\\ A:ｶﾅ C&\n") + zztest::NO_DOSBOX_MESSAGE);
}

TEST_F(Binary, AnAddressThatReachesNothingRunsStandalone) {
  for (std::vector<std::string> args : {std::vector<std::string>{"-ZKV_D12345678", DIRECT_START},
                                        std::vector<std::string>{"-ZKV_D12345678", "-VER299", DIRECT_START}}) {
    zztest::ProgramResult r = zztest::runProgram(BINARY, args, dir, env);
    EXPECT_EQ(r.status, DIRECT_STATUS) << args.size();
    EXPECT_EQ(r.out, "") << args.size();
    EXPECT_EQ(r.err, DIRECT_OUTPUT) << args.size();
  }
}

// A loader's shared image as the host binding takes it over: a file with
// the block at 2000:0000 and copies of the records, passed by descriptor.
class BinaryUnderLoader : public Binary {
 protected:
  int imageFd = -1;

  BinaryUnderLoader() {
    const uint32_t base = platform::FarPointer{0x2000, 0}.linear();
    std::vector<uint8_t> file(platform::SHARED_IMAGE_HEADER_SIZE + 0x400, 0);
    platform::writeSharedImageHeader(file.data(), {base, 0x400});
    uint8_t* data = file.data() + platform::SHARED_IMAGE_HEADER_SIZE;
    const struct {
      uint16_t field, at;
      const uint8_t* record;
      size_t size;
    } records[] = {{loader::block::SETTINGS_RECORD, 0x100, settings::builtinSettingsRecord(), 117},
                   {loader::block::ZKV_RECORD, 0x200, settings::builtinZkvRecord(), 109},
                   {loader::block::WMT_RECORD, 0x280, settings::builtinWmtRecord(), 109}};
    for (const auto& r : records) {
      std::memcpy(data + r.at, r.record, r.size);
      loader::setBlockFar(data, r.field, {0x2000, r.at});
    }
    std::string path = dir + "/image";
    imageFd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);  // inherited by the child
    EXPECT_EQ(write(imageFd, file.data(), file.size()), ssize_t(file.size()));
    env["ZIVIZUZ_IMAGE_FD"] = std::to_string(imageFd);
  }
  ~BinaryUnderLoader() override { close(imageFd); }
};

TEST_F(BinaryUnderLoader, WrongLoaderVersionEndsWithTheVersionError) {
  zztest::ProgramResult r = zztest::runProgram(BINARY, {"-ZKV_D20000000", "-VER299"}, dir, env);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, zztest::utf8(u8" ERROR : ローダー(ZIVIZUZ.COM)のバージョンが違います。\n"));
}

TEST_F(BinaryUnderLoader, VersionBeforeTheBlockAndTheRightVersionRun) {
  for (std::vector<std::string> args : {std::vector<std::string>{"-VER299", "-ZKV_D20000000", DIRECT_START},
                                        std::vector<std::string>{"-ZKV_D20000000", "-VER300", DIRECT_START}}) {
    zztest::ProgramResult r = zztest::runProgram(BINARY, args, dir, env);
    EXPECT_EQ(r.status, DIRECT_STATUS) << args[0];
    EXPECT_EQ(r.err, DIRECT_OUTPUT) << args[0];
  }
}

}  // namespace
