// The program key set: saved, set and put back on the PC-9800 console.
#include "keyboard/key_programming.h"

#include <array>
#include <cstring>
#include <vector>

#include "keyboard/pc98_adapter.h"
#include "keyboard_fixture.h"
#include "platform/console/console_model.h"

namespace {

using Block = std::array<uint8_t, platform::KEYDEF_BLOCK>;
using Record = std::array<uint8_t, platform::KEYDEF_RECORD>;

// Reads the key definitions out of the console model around calls of programKeys and restoreKeys
// and compares them with fixed bytes or with a copy taken earlier. The helpers turn the raw block
// and the CTRL records into values that compare whole, padding included. A copy of the user's
// definitions must be taken before the first programKeys, which replaces them.
class KeyProgramming : public kbtest::KeyboardTest {
 protected:
  platform::ConsoleModel& con() { return screen.console(); }
  Block block() {
    Block b{};
    con().keys().read(platform::KEYNUM_ALL, b);
    return b;
  }
  // Compared apart from block(): the block can equal the program's set while these stay the
  // user's, as the DOS 2.11 test shows.
  std::vector<Record> ctrlKeys() {
    std::vector<Record> v(10);
    for (int i = 0; i < 10; ++i) con().keys().read(platform::KEYNUM_CTRL_F1 + i, v[i]);
    return v;
  }
  // Bytes not given stay zero, so a comparison also checks that nothing follows the listed ones.
  // The list must fit in KEYDEF_RECORD bytes.
  Record rec(std::initializer_list<int> bytes) {
    Record r{};
    int i = 0;
    for (int b : bytes) r[i++] = static_cast<uint8_t>(b);
    return r;
  }
  // Valid for the 16-byte records at the front of the block: index 17 starts at byte 272, and at
  // byte 320, after 20 of them, the 6-byte editing keys begin.
  Record blockRecord(const Block& b, int index) {
    Record r{};
    std::memcpy(r.data(), &b[index * 16], 16);
    return r;
  }
};

TEST_F(KeyProgramming, TheProgramKeySetSendsFFhAndTheScanCode) {
  keyboard::programKeys();
  const Block b = block();
  EXPECT_EQ(blockRecord(b, 0), rec({0xFE, ' ', 'C', '1', ' ', ' ', 0xFF, 0x62}));
  EXPECT_EQ(blockRecord(b, 5), rec({0xFE, 'V', 'O', 'I', 'D', ' ', 0xFF, 0x67}));
  EXPECT_EQ(blockRecord(b, 9), rec({0xFE, ' ', '^', 'Z', ' ', ' ', 0xFF, 0x6B}));
  // A second run of scan codes starts here at 0x82, so index 17 ends in 0x82 + 7 = 0x89.
  EXPECT_EQ(blockRecord(b, 10), rec({0xFE, ' ', 'C', '1', ' ', ' ', 0xFF, 0x82}));
  EXPECT_EQ(blockRecord(b, 17), rec({0xFE, 'I', 'N', 'S', ' ', ' ', 0xFF, 0x89}));
  const uint8_t editScans[11] = {0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0xAE};
  for (int k = 0; k < 11; ++k) {
    const uint8_t* r = &b[320 + k * 6];
    EXPECT_EQ(std::vector<uint8_t>(r, r + 6), (std::vector<uint8_t>{0xFF, editScans[k], 0, 0, 0, 0})) << k;
  }
  const auto ctrl = ctrlKeys();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ctrl[i], rec({0xFF, 0x92 + i})) << i;
  EXPECT_EQ(con().keys().ctrlKeyMode(), 0);
  EXPECT_TRUE(keyboard::pc98::state().keysProgrammed);
}

TEST_F(KeyProgramming, TheLabelLineShowsTheProgramLabels) {
  keyboard::programKeys();
  EXPECT_TRUE(screen.contains(" C1  ")) << screen.dump();
  EXPECT_TRUE(screen.contains(" ^Z  ")) << screen.dump();
}

TEST_F(KeyProgramming, RestoreKeysPutsTheUsersDefinitionsBackOnlyOnce) {
  const Block user = block();
  const auto userCtrl = ctrlKeys();
  const uint16_t userMode = con().keys().ctrlKeyMode();
  keyboard::programKeys();
  // Without a change here the comparisons below would pass even if restoreKeys did nothing.
  ASSERT_NE(block(), user);
  keyboard::restoreKeys();
  EXPECT_EQ(block(), user);
  EXPECT_EQ(ctrlKeys(), userCtrl);
  EXPECT_EQ(con().keys().ctrlKeyMode(), userMode);

  // The user redefines f·1; a second restore must not undo it.
  const Record mine = rec({'d', 'i', 'r', 0x0D});
  con().keys().write(platform::KEYNUM_F1, mine);
  keyboard::restoreKeys();
  Record now{};
  con().keys().read(platform::KEYNUM_F1, now);
  EXPECT_EQ(now, mine);
}

TEST_F(KeyProgramming, AroundAChildProgramTheUsersDefinitionsComeBack) {
  const Block user = block();
  keyboard::programKeys();
  keyboard::restoreKeys();  // child runs with the user's keys
  keyboard::programKeys();
  EXPECT_EQ(block(), keyboard::pc98::programKeyBlock());
  keyboard::restoreKeys();
  EXPECT_EQ(block(), user);
}

TEST_F(KeyProgramming, ProgrammingTwiceKeepsTheUsersDefinitions) {
  const Block user = block();
  keyboard::programKeys();
  // The definitions in force are now the program's own; saving them as the user's would make the
  // restore below bring back the wrong set.
  keyboard::programKeys();
  keyboard::restoreKeys();
  EXPECT_EQ(block(), user);
}

TEST_F(KeyProgramming, BeforeDos3TheCtrlKeysAndTheirModeAreLeftAlone) {
  machine.setDosVersion(2, 11);
  // programKeys sets this mode to 0 on a later DOS, so starting from 1 shows that it was left
  // alone.
  con().keys().setCtrlKeyMode(1);
  const auto userCtrl = ctrlKeys();
  keyboard::programKeys();
  EXPECT_EQ(block(), keyboard::pc98::programKeyBlock());
  EXPECT_EQ(ctrlKeys(), userCtrl);
  EXPECT_EQ(con().keys().ctrlKeyMode(), 1);
  keyboard::restoreKeys();
  EXPECT_EQ(con().keys().ctrlKeyMode(), 1);
}

TEST_F(KeyProgramming, ACtrlModeAnswerOf8000hIsPutBackAs1) {
  con().keys().setCtrlKeyMode(0x8000);
  keyboard::programKeys();
  keyboard::restoreKeys();
  EXPECT_EQ(con().keys().ctrlKeyMode(), 1);
  EXPECT_EQ(keyboard::pc98::state().savedCtrlMode, 1);
}

TEST_F(KeyProgramming, ProgrammedF1ReachesDosAsFFh62h) {
  keyboard::programKeys();
  bios().press(platform::HostKeyStroke::function(1));
  EXPECT_EQ(bios().dosDirectInput(), 0xFF);
  EXPECT_EQ(bios().dosDirectInput(), 0x62);
  // The label and the zero padding of the record are not sent: two bytes, then nothing.
  EXPECT_EQ(bios().dosDirectInput(), std::nullopt);
}

using IbmKeyProgramming = kbtest::IbmKeyboardTest;

TEST_F(IbmKeyProgramming, NothingHappensOnTheIbmProfile) {
  std::array<uint8_t, platform::KEYDEF_BLOCK> before{}, after{};
  screen.console().keys().read(platform::KEYNUM_ALL, before);
  keyboard::programKeys();
  screen.console().keys().read(platform::KEYNUM_ALL, after);
  EXPECT_EQ(before, after);
  EXPECT_FALSE(keyboard::pc98::state().keysProgrammed);
  keyboard::restoreKeys();
}

}  // namespace
