// The loader handshake over a hand-built memory image.
#include <gtest/gtest.h>

#include <cstring>

#include "base/flags.h"
#include "loader/shared_block.h"
#include "settings/customize.h"
#include "startup/startup_fixture.h"
#include "startup/usage.h"

namespace {

using namespace startup;
using namespace loader;
using settings::fieldText;
using settings::setFieldText;

// Checks where start-up takes its settings from when an argument gives the address of a loader's
// block in memory. The fixture maps the block and its records, and the tests vary the arguments or
// spoil one part before calling startUp(). A usable block has its records used in place; a foreign
// tag brings the built-in records, filled from the loader's program file if there is one; a block
// or record that is not wholly mapped leaves a standalone run.
constexpr uint16_t SEGMENT = 0x2000;
// With 117, 109 and 109 bytes the records end before 0x175, 0x26D and 0x2ED, so none overlaps
// another and all lie in the 0x400 bytes mapped.
constexpr uint16_t SETTINGS_AT = 0x100, ZKV_AT = 0x200, WMT_AT = 0x280;

// The loader's block at 2000:0000 with its records after it, as a loader
// keeps them: copies of the built-in records with values of its own.
class LoaderTest : public zztest::StartupTest {
 protected:
  const std::string arg = "-ZKV_D20000000";
  // 2000:0000 is linear address 0x2000 * 16 = 0x20000. The pointers below are worked out from
  // image, so it must stay declared before them.
  uint8_t* image = m.memory().mapOwned(platform::FarPointer{SEGMENT, 0}.linear(), 0x400);
  uint8_t* block = image;
  uint8_t* loaderSettings = image + SETTINGS_AT;
  uint8_t* loaderZkv = image + ZKV_AT;
  uint8_t* loaderWmt = image + WMT_AT;

  LoaderTest() {
    std::memcpy(loaderSettings, settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE);
    std::memcpy(loaderZkv, settings::builtinZkvRecord(), settings::TOOL_RECORD_SIZE);
    std::memcpy(loaderWmt, settings::builtinWmtRecord(), settings::TOOL_RECORD_SIZE);
    setFar(block::SETTINGS_RECORD, SETTINGS_AT);
    setFar(block::ZKV_RECORD, ZKV_AT);
    setFar(block::WMT_RECORD, WMT_AT);
    // Differences from the built-in record, by which the tests see whose settings took effect.
    loaderSettings[settings::rec::SHOW_DRIVES] = 0;
    setFieldText(loaderSettings, settings::rec::EDITOR_NAME, "LOADER");
    setBlockWord(block, block::CURSOR_ID, 7);
  }

  void setFar(uint16_t field, uint16_t offset) { setBlockFar(block, field, {SEGMENT, offset}); }

  // The loader's program file with the three records at known places.
  void writeLoaderFile() {
    std::string f(40000, 'L');
    auto put = [&](size_t at, const uint8_t* record, size_t size) {
      f.replace(at, size, reinterpret_cast<const char*>(record), size);
    };
    // Taken from the built-in records, so a tag spoiled by breakTag() in memory stays whole in the
    // file.
    std::string s(reinterpret_cast<const char*>(settings::builtinSettingsRecord()), 117);
    std::string z(reinterpret_cast<const char*>(settings::builtinZkvRecord()), 109);
    std::string w(reinterpret_cast<const char*>(settings::builtinWmtRecord()), 109);
    setFieldText(reinterpret_cast<uint8_t*>(s.data()), settings::rec::EDITOR_NAME, "FROMFILE");
    setFieldText(reinterpret_cast<uint8_t*>(z.data()), settings::tool::EXT_VARIABLE, "FILEEXT");
    setFieldText(reinterpret_cast<uint8_t*>(w.data()), settings::tool::COMMAND_NAME, "FILEBOOT");
    put(1000, reinterpret_cast<const uint8_t*>(s.data()), 117);
    put(20000, reinterpret_cast<const uint8_t*>(z.data()), 109);
    put(35000, reinterpret_cast<const uint8_t*>(w.data()), 109);
    m.writeFile('A', "ZIVIZUZ.COM", f);
  }

  // XOR with a non-zero value changes the byte whatever the tag holds.
  void breakTag(size_t at) { loaderSettings[at] ^= 0x20; }
};

TEST_F(LoaderTest, UsableBlockGivesTheLoadersRecordsAndTheLoadersFile) {
  std::optional<StartupState> s = startUp({arg});
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->underLoader());
  EXPECT_EQ(s->programPath, "/opt/zz/ZIVIZUZ.COM");
  EXPECT_EQ(s->block.bytes, block);
  EXPECT_EQ(s->settingsRecord, loaderSettings);
  EXPECT_EQ(s->bootToolRecord, loaderZkv);
  // The loader's show-drives option is off; ZKVEXT is not set.
  EXPECT_EQ(s->flags, base::FLAG_DRIVE_QUICK | base::FLAG_EXT_OPTION);
  EXPECT_EQ(blockWord(s->block.bytes, block::CURSOR_ID), 7);  // the loader's block is left as it is
  // The built-in record still has its own editor name, so the loader's was not copied over it.
  EXPECT_EQ(fieldText(settings::builtinSettingsRecord(), settings::rec::EDITOR_NAME), "VZ");
}

TEST_F(LoaderTest, LoadersRestartTypeSelectsItsWmtRecord) {
  loaderSettings[settings::rec::RESTART_TYPE] = 1;
  std::optional<StartupState> s = startUp({arg});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->bootToolRecord, loaderWmt);
}

TEST_F(LoaderTest, OnlyTheFirstTenCharactersOfTheTagAreCompared) {
  // Counted from 0, this is the eleventh byte; the foreign-tag test spoils index 9, the last one
  // that counts.
  breakTag(10);
  std::optional<StartupState> s = startUp({arg});
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->underLoader());
}

TEST_F(LoaderTest, WrongVersionAfterAUsableBlockEndsWithTheVersionError) {
  // -? would print the usage; the empty standard output shows that the version error came first.
  EXPECT_FALSE(startUp({arg, "-VER299", "-?"}));
  EXPECT_EQ(exitStatus, 255);
  EXPECT_EQ(m.testHost().stderrText, m.host().fromShiftJis(LOADER_VERSION_ERROR));
  EXPECT_EQ(m.testHost().stdoutText, "");
}

TEST_F(LoaderTest, VersionIsCheckedOnlyAfterAUsableBlock) {
  EXPECT_TRUE(startUp({arg, "-VER300"}));
  // Arguments are taken in order: at -VER299 no block has been accepted yet, so it goes unchecked.
  EXPECT_TRUE(startUp({"-VER299", arg}));
  EXPECT_TRUE(startUp({"-VER299"}));
  EXPECT_EQ(m.testHost().stderrText, "");
}

TEST_F(LoaderTest, ForeignTagLoadsTheBuiltinRecordsFromTheLoadersFile) {
  breakTag(9);
  writeLoaderFile();
  // The program's own file name gives way to ZIVIZUZ.COM in the same folder, and the records are
  // read from there.
  program = m.hostPath('A', "ZIVIZUZ.EXE");
  std::optional<StartupState> s = startUp({arg, "-VER299"});
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->underLoader());
  EXPECT_EQ(s->programPath, m.hostPath('A', "ZIVIZUZ.COM"));
  EXPECT_EQ(s->settingsRecord, settings::builtinSettingsRecord());
  EXPECT_EQ(s->bootToolRecord, settings::builtinZkvRecord());
  EXPECT_EQ(fieldText(settings::builtinSettingsRecord(), settings::rec::EDITOR_NAME), "FROMFILE");
  EXPECT_EQ(fieldText(settings::builtinZkvRecord(), settings::tool::EXT_VARIABLE), "FILEEXT");
  EXPECT_EQ(fieldText(settings::builtinWmtRecord(), settings::tool::COMMAND_NAME), "FILEBOOT");
  // Drives are shown again, as the file's record was made from the built-in one and not from the
  // loader's copy.
  EXPECT_EQ(s->flags, base::FLAG_SHOW_DRIVES | base::FLAG_DRIVE_QUICK | base::FLAG_EXT_OPTION);
}

TEST_F(LoaderTest, ForeignTagWithoutTheLoadersFileKeepsTheBuiltinValues) {
  breakTag(0);
  std::vector<uint8_t> before(settings::builtinSettingsRecord(), settings::builtinSettingsRecord() + 117);
  std::optional<StartupState> s = startUp({arg});
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->underLoader());
  EXPECT_EQ(s->programPath, "/opt/zz/ZIVIZUZ.COM");
  EXPECT_EQ(std::vector<uint8_t>(settings::builtinSettingsRecord(), settings::builtinSettingsRecord() + 117), before);
}

struct Unreachable {
  const char* name;
  const char* arg;
  uint16_t settingsAt;  // where the block's settings address points
};

// GoogleTest calls this to name a case in its messages in place of dumping its bytes.
void PrintTo(const Unreachable& c, std::ostream* os) { *os << c.name; }

class LoaderUnreachable : public LoaderTest, public testing::WithParamInterface<Unreachable> {};

TEST_P(LoaderUnreachable, RunsStandaloneAndIgnoresTheArgument) {
  setFar(block::SETTINGS_RECORD, GetParam().settingsAt);
  std::optional<StartupState> s = startUp({GetParam().arg, "-VER299"});
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->underLoader());
  EXPECT_EQ(s->programPath, program);
  EXPECT_EQ(s->settingsRecord, settings::builtinSettingsRecord());
  EXPECT_EQ(s->flags, base::FLAG_SHOW_DRIVES | base::FLAG_DRIVE_QUICK | base::FLAG_EXT_OPTION);
}

// The mapped region is 0x20000 to 0x203FF. 1234:5678 is 0x12340 + 0x5678 = 0x179B8, below it. An
// offset of 0x3A0 leaves 0x60 = 96 bytes up to the end, too few for the 117-byte settings record.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderUnreachable,
                         testing::Values(Unreachable{"nothing_mapped", "-ZKV_D12345678", SETTINGS_AT},
                                         Unreachable{"block_cut_by_region_end", "-ZKV_D200003A0", SETTINGS_AT},
                                         Unreachable{"record_cut_by_region_end", "-ZKV_D20000000", 0x3A0}),
                         [](const testing::TestParamInfo<Unreachable>& i) { return std::string(i.param.name); });

}  // namespace
