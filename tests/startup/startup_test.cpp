/*
 * Runs start-up on a simulated machine and compares what it hands on, or prints before ending,
 * with fixed expectations. Each fixture test prepares settings or environment first, then calls
 * the fixture's startUp, which puts the program path in front of the arguments. A returned state
 * means start-up went on; nullopt means it ended the process, with the status left in exitStatus.
 * The parameterized suites feed tables of argument lists through one test body each, and
 * textToNumber is checked without a machine.
 */
#include "startup/startup.h"

#include <gtest/gtest.h>

#include <new>

#include "base/flags.h"
#include "platform/machine/critical_error.h"
#include "platform/machine/machine.h"
#include "startup/arguments.h"
#include "startup/expected_usage.h"
#include "startup/startup_fixture.h"
#include "startup/usage.h"

namespace {

using namespace startup;
using namespace loader;

// One row of the flag table: the settings and arguments going in, the flag word and argument index
// coming out. Indexes count the program path as 0, so 0 means no positional argument was found and
// {"A:", "WIN"} gives 2, the last one.
struct FlagCase {
  const char* name;
  uint8_t detail, logical, show;  // the settings record's options
  bool extVariableSet;            // ZKVEXT in the environment
  std::vector<std::string> args;
  uint16_t flags;
  uint16_t argumentIndex;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in FlagCase's namespace.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class FlagWord : public zztest::StartupTest, public testing::WithParamInterface<FlagCase> {};

TEST_P(FlagWord, ComesFromTheSettingsThenTheOptionsInOrder) {
  const FlagCase& c = GetParam();
  setOptions(c.detail, c.logical, c.show);
  // Must come before startUp, which looks the variable up. It goes into the simulated host's
  // environment, not that of the test process.
  if (c.extVariableSet) m.testHost().env["ZKVEXT"] = "WIN";
  std::optional<StartupState> s = startUp(c.args);
  // Stops here when start-up ended the process, since the lines below dereference the state.
  ASSERT_TRUE(s);
  EXPECT_EQ(s->flags, c.flags) << std::hex << s->flags;
  EXPECT_EQ(s->argumentIndex, c.argumentIndex);
}

// Short names for the expected words. Cases written as plain numbers such as 0x000C pin the bit
// values themselves, which these names cannot do because they follow base/flags.h.
constexpr uint16_t EXT = base::FLAG_EXT_OPTION, DETAIL = base::FLAG_DRIVE_DETAIL, QUICK = base::FLAG_DRIVE_QUICK,
                   SHOW = base::FLAG_SHOW_DRIVES, LOGICAL = base::FLAG_LOGICAL_DRIVES;

// Options act from left to right on the word the settings gave. With "-N", "-Q" the first takes
// SHOW away and the second sets it again with QUICK; with "-D", "-N" DETAIL replaces QUICK and
// then only SHOW goes. "C-" counts as an option though it has no dash in front, so {"WIN", "C-",
// "-D"} keeps index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlagWord,
    testing::Values(FlagCase{"defaults_variable_set", 0, 0, 1, true, {}, 0x000C, 0},
                    FlagCase{"defaults_variable_missing", 0, 0, 1, false, {}, 0x000D, 0},
                    FlagCase{"c_minus_lower_case", 0, 0, 1, false, {"c-"}, 0x000C, 0},
                    FlagCase{"n_keeps_drive_bits", 0, 0, 1, true, {"-N"}, QUICK, 0},
                    FlagCase{"n_with_detail", 1, 0, 1, true, {"-n"}, DETAIL, 0},
                    FlagCase{"slash_q", 1, 0, 0, true, {"/q"}, SHOW | QUICK, 0},
                    FlagCase{"unknown_options_ignored", 0, 0, 1, true, {"-x", "-ver300", "-", "/"}, 0x000C, 0},
                    FlagCase{"q_then_d", 0, 0, 0, true, {"-Q", "-D"}, SHOW | DETAIL, 0},
                    FlagCase{"d_then_n", 0, 0, 1, true, {"-D", "-N"}, DETAIL, 0},
                    FlagCase{"n_then_q", 0, 0, 1, true, {"-N", "-Q"}, SHOW | QUICK, 0},
                    FlagCase{"only_second_character", 1, 0, 1, true, {"-Quick"}, SHOW | QUICK, 0},
                    FlagCase{"c_option", 0, 0, 1, true, {"-c"}, SHOW | QUICK | EXT, 0},
                    FlagCase{"c_then_c_minus", 0, 0, 1, true, {"/C", "C-"}, SHOW | QUICK, 0},
                    FlagCase{"c_minus_then_c", 0, 0, 1, false, {"C-", "-C"}, SHOW | QUICK | EXT, 0},
                    FlagCase{"last_positional", 0, 0, 1, true, {"A:", "WIN"}, 0x000C, 2},
                    FlagCase{"c_minus_keeps_index", 0, 0, 1, true, {"WIN", "C-", "-D"}, SHOW | DETAIL, 1},
                    FlagCase{"logical_and_detail", 1, 1, 1, true, {}, SHOW | DETAIL | LOGICAL, 0},
                    FlagCase{"show_off", 0, 0, 0, true, {}, QUICK, 0},
                    FlagCase{"lower_case_loader_option", 0, 0, 1, true, {"-zkv_d20000000"}, 0x000C, 0},
                    // Only the whole words are Linux requests; the rest stay ignored options.
                    FlagCase{
                        "near_linux_requests_ignored", 0, 0, 1, true, {"-H", "-help", "--helpme", "--ver"}, 0x000C, 0}),
    [](const testing::TestParamInfo<FlagCase>& i) { return std::string(i.param.name); });

using Startup = zztest::StartupTest;

TEST_F(Startup, RestartTypeSelectsTheWmtRecordAndItsMissingVariable) {
  // Written straight into the built-in record, which start-up reads, so it has to precede startUp.
  // The fixture's guard puts the record back for later tests.
  settings::builtinSettingsRecord()[settings::rec::RESTART_TYPE] = 1;
  std::optional<StartupState> s = startUp({});
  ASSERT_TRUE(s);
  // These two compare addresses, not contents: start-up must hand on the built-in records
  // themselves.
  EXPECT_EQ(s->settingsRecord, settings::builtinSettingsRecord());
  EXPECT_EQ(s->bootToolRecord, settings::builtinWmtRecord());
  // The WMT record names no variable: no extension option without ZKVEXT.
  EXPECT_EQ(s->flags, 0x000C);
  EXPECT_FALSE(s->underLoader());
  EXPECT_EQ(s->programPath, program);
}

// Each parameter is a whole argument list. The forms show that the request is honoured behind
// other arguments, that "?WIN" counts although text follows the question mark, and that "-h" wins
// over an earlier "--version".
class UsageRequest : public zztest::StartupTest, public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(UsageRequest, PrintsTheUsageTextAndEndsWith255) {
  EXPECT_FALSE(startUp(GetParam()));
  EXPECT_EQ(exitStatus, 255);
  EXPECT_EQ(m.testHost().stdoutText, m.host().fromShiftJis(usageText()));
  // The banner is cut from the output itself and put into the expected text, so this comparison
  // fixes everything around the banner but not its wording.
  EXPECT_EQ(m.testHost().stdoutText, zztest::expectedUsageUtf8(zztest::bannerOf(m.testHost().stdoutText)));
  EXPECT_EQ(m.testHost().stderrText, "");
}

INSTANTIATE_TEST_SUITE_P(Forms, UsageRequest,
                         testing::Values(std::vector<std::string>{"-?"}, std::vector<std::string>{"/?"},
                                         std::vector<std::string>{"?"}, std::vector<std::string>{"?WIN"},
                                         std::vector<std::string>{"WIN", "-N", "/?"},
                                         std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
                                         std::vector<std::string>{"--version", "-h"}));

TEST_F(Startup, VersionRequestPrintsTheBannerLineAndEndsWith0) {
  EXPECT_FALSE(startUp({"-N", "--version", "WIN"}));
  EXPECT_EQ(exitStatus, 0);
  const std::string& out = m.testHost().stdoutText;
  // The output gets a line break in front before bannerOf searches it. Comparing with the banner
  // plus one "\n" then rules out any further output.
  EXPECT_EQ(out, zztest::bannerOf("\n" + out) + "\n");
  EXPECT_EQ(m.testHost().stderrText, "");
}

TEST_F(Startup, BuiltinBlockPointsAtTheBuiltinRecordsAndIsZeroElsewhere) {
  std::optional<StartupState> first = startUp({});
  ASSERT_TRUE(first);
  // Leaves marks in the block between two runs, so that the zero check at the end also shows that
  // a second start-up does not hand them on.
  first->block.bytes[block::REOPEN] = 1;
  first->block.bytes[block::COMMAND.offset] = 'X';
  std::optional<StartupState> s = startUp({});
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->block.isBuiltin());
  platform::MemoryImage& mem = m.memory();
  // Follows a far pointer stored in the block to the host address of its target, so that it can be
  // compared with the record's own address. An unreadable field gives nullptr, which fails the
  // comparison.
  auto record = [&](uint16_t field, size_t size) {
    std::optional<platform::FarPointer> p =
        mem.readFar(platform::FarPointer::fromLinear(s->block.address.linear() + field));
    return p ? mem.bytes(*p, size) : nullptr;
  };
  EXPECT_EQ(record(block::SETTINGS_RECORD, 117), settings::builtinSettingsRecord());
  EXPECT_EQ(record(block::ZKV_RECORD, 109), settings::builtinZkvRecord());
  EXPECT_EQ(record(block::WMT_RECORD, 109), settings::builtinWmtRecord());
  // Starts at 12 because the three far pointers checked above take 4 bytes each.
  for (int i = 12; i < SHARED_BLOCK_SIZE; ++i) EXPECT_EQ(s->block.bytes[i], 0) << i;
}

// Reading stops at the first character that is no digit of the base, so "-5" gives 0: a sign is
// not accepted. Overflow keeps the low 32 bits: 4294967297 is 2^32 + 1 and gives 1, and
// hexadecimal 123456789 loses its leading 1. Eight hexadecimal digits may therefore come out
// negative.
TEST(TextToNumber, ReadsDigitsOfItsBaseUntilAnythingElse) {
  struct Case {
    const char* text;
    int base;
    int32_t value;
  } cases[] = {{"", 10, 0},
               {"300", 10, 300},
               {"30X", 10, 30},
               {"-5", 10, 0},
               {"12ab", 10, 12},
               {"12ab", 16, 0x12AB},
               {"a1b2c3d4", 16, static_cast<int32_t>(0xA1B2C3D4u)},
               {"A1b2", 10, 0},
               {"12 3", 10, 12},
               {"G1", 16, 0},
               {"4294967297", 10, 1},  // wraps in 32 bits
               {"123456789", 16, 0x23456789}};
  for (const Case& c : cases) EXPECT_EQ(textToNumber(c.text, c.base), c.value) << c.text << " base " << c.base;
}

TEST_F(Startup, CriticalErrorsOnlySetTheFlag) {
  ASSERT_TRUE(startUp({}));
  platform::clearCriticalErrorFlag();
  // Both opens fail, so the return value cannot tell the cases apart. Only the drive that is not
  // ready raises the flag, and the call still returns to its caller.
  m.setDriveReady('C', false);
  EXPECT_LT(m.dos().open("C:\\ZKV.MEN", platform::OpenMode::read), 0);
  EXPECT_EQ(platform::criticalErrorFlag(), 1);
  platform::clearCriticalErrorFlag();
  EXPECT_EQ(platform::criticalErrorFlag(), 0);
  m.setDriveReady('C', true);
  EXPECT_LT(m.dos().open("C:\\ZKV.MEN", platform::OpenMode::read), 0);  // missing, but ready
  EXPECT_EQ(platform::criticalErrorFlag(), 0);
}

TEST_F(Startup, OutOfMemoryPrintsTheMessageAndEndsWith255) {
  ASSERT_TRUE(startUp({}));
  // Calls the handler start-up installed directly instead of using up memory. It must not return,
  // because operator new would then try the allocation again; on the test machine its exit arrives
  // as ExitCalled.
  std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr);
  try {
    handler();
    ADD_FAILURE() << "the handler returned";
  } catch (const zztest::ExitCalled& e) {
    EXPECT_EQ(e.status, 255);
  }
  // An exact match, so it also shows that the successful start-up before it printed nothing.
  EXPECT_EQ(m.testHost().stdoutText, zztest::utf8(u8"メモリが足りません。強制終了します。\n"));
}

}  // namespace
