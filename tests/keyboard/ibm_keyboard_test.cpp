// The keyboard layer on the IBM profile: the BIOS codes as they are.
#include "keyboard_fixture.h"

namespace {

using platform::HostKey;
using platform::HostKeyStroke;
using IbmKeyboard = kbtest::IbmKeyboardTest;

// Puts keystrokes into the emulated IBM BIOS, either as raw entries with pressIbm or as host keys
// through the scripted keyboard, and compares what peekKey, readKey and pollKey return. A code
// holds the scan code in its high byte and the character in its low byte. The longer sequences are
// collected with the fixture's nextKey and allKeys, which call pollKey. Shift state is read after
// the key it belongs to has been taken.
TEST_F(IbmKeyboard, CtrlBreakEntryGivesKind16AndCode0) {
  bios().pressIbm(0x0000);
  EXPECT_EQ(keyboard::peekKey(), 0xFFFF);
  // The code starts at 1234h so that the 0 expected below must have been written by pollKey.
  keyboard::InputEvent e{0, 0x1234};
  keyboard::pollKey(e);
  EXPECT_EQ(e.kind, keyboard::EVENT_KEY);
  EXPECT_EQ(e.code, 0);
}

TEST_F(IbmKeyboard, PeekKeyLeavesTheKeyInTheBuffer) {
  bios().pressIbm(0x1E61);
  EXPECT_EQ(keyboard::peekKey(), 0x1E61);
  EXPECT_EQ(keyboard::peekKey(), 0x1E61);
  // The BIOS itself still holds the entry, so neither peek took it out.
  EXPECT_EQ(bios().ibmCheck(), 0x1E61);
  EXPECT_EQ(keyboard::readKey(), 0x1E61);
  EXPECT_EQ(keyboard::peekKey(), 0);
}

TEST_F(IbmKeyboard, PollKeyLeavesTheCodeWhenNothingWaits) {
  keyboard::InputEvent e{16, 0x4800};
  keyboard::pollKey(e);
  EXPECT_EQ(e.kind, keyboard::EVENT_NONE);
  EXPECT_EQ(e.code, 0x4800);
}

TEST_F(IbmKeyboard, HostKeysGiveTheKeyCodesOfTheWindows) {
  struct Row {
    HostKeyStroke stroke;
    uint16_t code;
  };
  const Row rows[] = {
      {HostKeyStroke::of(HostKey::escape), 0x011B},
      {HostKeyStroke::of(HostKey::backspace), 0x0E08},
      {HostKeyStroke::of(HostKey::tab), 0x0F09},
      {HostKeyStroke::of(HostKey::enter), 0x1C0D},
      {HostKeyStroke::function(1), 0x3B00},
      {HostKeyStroke::function(10), 0x4400},
      {HostKeyStroke::function(8, platform::HOST_SHIFT), 0x5B00},
      {HostKeyStroke::of(HostKey::home), 0x4700},
      {HostKeyStroke::of(HostKey::up), 0x4800},
      {HostKeyStroke::of(HostKey::pageUp), 0x4900},
      {HostKeyStroke::of(HostKey::left), 0x4B00},
      {HostKeyStroke::of(HostKey::right), 0x4D00},
      {HostKeyStroke::of(HostKey::end), 0x4F00},
      {HostKeyStroke::of(HostKey::down), 0x5000},
      {HostKeyStroke::of(HostKey::pageDown), 0x5100},
      {HostKeyStroke::of(HostKey::insert), 0x5200},
      {HostKeyStroke::of(HostKey::del), 0x5300},
      {HostKeyStroke::text('w'), 0x1177},
      {HostKeyStroke::text('7'), 0x0837},
  };
  // All the strokes are queued before the first read, so the comparison checks their order as well
  // as their codes.
  for (const Row& r : rows) keys.key(r.stroke);
  std::vector<uint16_t> expected;
  for (const Row& r : rows) expected.push_back(r.code);
  EXPECT_EQ(allKeys(), expected);
}

TEST_F(IbmKeyboard, ShiftStateIsTheFlagByteUnchanged) {
  bios().pressIbm(0x1C0D, 0x56);
  EXPECT_EQ(keyboard::readKey(), 0x1C0D);
  EXPECT_EQ(keyboard::shiftState(), 0x56);
  // SHIFT does not change the code of Enter, so the flag byte alone tells the two apart.
  keys.key(HostKey::enter, platform::HOST_SHIFT);
  EXPECT_EQ(nextKey(), 0x1C0D);
  EXPECT_NE(keyboard::shiftState() & keyboard::SHIFT_EITHER, 0);
  keys.type("W");
  EXPECT_EQ(nextKey(), 0x1157);
  EXPECT_NE(keyboard::shiftState() & keyboard::SHIFT_EITHER, 0);
  keys.type("w");
  EXPECT_EQ(nextKey(), 0x1177);
  EXPECT_EQ(keyboard::shiftState() & keyboard::SHIFT_EITHER, 0);
}

TEST_F(IbmKeyboard, InputMethodTextArrivesAsEntriesOfScanCode0) {
  keys.inputMethodText("\x8B\x4E\x93\xAE");  // 起動
  // Two Shift-JIS characters arrive as four keys, one for each byte: 8Bh becomes 008Bh.
  EXPECT_EQ(allKeys(), (std::vector<uint16_t>{0x008B, 0x004E, 0x0093, 0x00AE}));
}

}  // namespace
