// The emulated keyboard itself: host keys in each profile's terms, DOS
// console input from the key definitions, the key matrix while keys are
// held, and the scripted keyboard that must not let a test spin.
#include "platform/keyboard/keyboard_bios.h"

#include <gtest/gtest-spi.h>

#include "keyboard/keyboard_fixture.h"
#include "platform/console/console_model.h"

namespace {

using platform::HostKey;
using platform::HostKeyStroke;
using platform::KeyboardBios;
using platform::Pc98Key;

// Modified keys must come back as a PC-98 keyboard reports them: scan code, character and shift
// state together, plus whether the key enters the buffer at all.
TEST(HostKeyMapping, Pc98KeysOfTheTerminal) {
  struct Row {
    HostKeyStroke stroke;
    uint8_t scan, ch, shift;
    // False only in the GRPH+f·2 row, a key that is expected to stay out of the buffer.
    bool buffered;
  };
  // SHIFT moves HOME CLR to another scan code (0x3E becomes 0xAE), while a letter keeps its own
  // and only the character changes: 'A' is still 0x1D, now with SHIFT.
  const Row rows[] = {
      {HostKeyStroke::of(HostKey::pageUp), 0x37, 0, 0, true},    // ROLL DOWN
      {HostKeyStroke::of(HostKey::pageDown), 0x36, 0, 0, true},  // ROLL UP
      {HostKeyStroke::of(HostKey::end), 0x3F, 0, 0, true},       // HELP
      {HostKeyStroke::of(HostKey::home), 0x3E, 0, 0, true},
      {HostKeyStroke::of(HostKey::home, platform::HOST_SHIFT), 0xAE, 0, platform::PC98_SHIFT, true},
      {HostKeyStroke::function(10, platform::HOST_SHIFT), 0x8B, 0, platform::PC98_SHIFT, true},
      {HostKeyStroke::function(2, platform::HOST_ALT), 0x63, 0, platform::PC98_GRPH, false},
      {HostKeyStroke::text('A'), 0x1D, 'A', platform::PC98_SHIFT, true},
      {HostKeyStroke::text('_'), 0x33, '_', platform::PC98_SHIFT, true},
      {HostKeyStroke::text('\x01'), 0x1D, 0x01, platform::PC98_CTRL, true},  // Ctrl+A from a terminal
      {HostKeyStroke::text('\x7F'), 0x0E, 0x08, 0, true},                    // DEL sent for BS
      {HostKeyStroke::text('\r'), 0x1C, 0x0D, 0, true},
  };
  for (const Row& r : rows) {
    auto k = KeyboardBios::pc98KeyFor(r.stroke);
    // The result is dereferenced below, so a stroke without a key has to stop the test here. The
    // scan code goes through int because a uint8_t would print as a character.
    ASSERT_TRUE(k) << int(r.scan);
    EXPECT_EQ(k->scan, r.scan);
    EXPECT_EQ(k->character, r.ch) << int(r.scan);
    EXPECT_EQ(k->shift, r.shift) << int(r.scan);
    EXPECT_EQ(k->buffered, r.buffered) << int(r.scan);
  }
}

TEST(HostKeyMapping, IbmKeysWithModifiers) {
  struct Row {
    HostKeyStroke stroke;
    // Scan code in the high byte, character in the low one: 'Q' is 0x10 and 0x51, giving 0x1051.
    // Keys that type nothing have a low byte of 0, as Alt+X with 0x2D00.
    uint16_t entry;
    uint8_t flags;
  };
  const Row rows[] = {
      {HostKeyStroke::of(HostKey::tab, platform::HOST_SHIFT), 0x0F00, platform::IBM_LEFT_SHIFT},
      {HostKeyStroke::function(3, platform::HOST_CTRL), 0x6000, platform::IBM_CTRL},
      {HostKeyStroke::function(3, platform::HOST_ALT), 0x6A00, platform::IBM_ALT},
      {HostKeyStroke::text('Q'), 0x1051, platform::IBM_LEFT_SHIFT},
      {HostKeyStroke::text('\x11'), 0x1011, platform::IBM_CTRL},
      {HostKeyStroke::text('x', platform::HOST_ALT), 0x2D00, platform::IBM_ALT},
  };
  for (const Row& r : rows) {
    // Starts at a value no row expects, so a call that leaves the flags unset fails the
    // comparison.
    uint8_t flags = 0xEE;
    EXPECT_EQ(KeyboardBios::ibmEntryFor(r.stroke, &flags), r.entry);
    EXPECT_EQ(flags, r.flags) << std::hex << r.entry;
  }
}

TEST(HostKeyMapping, EveryPrintableAsciiCharacterIsAKeyOnBothKeyboards) {
  // Stops at 0x7E: DEL (0x7F) is not printable and is mapped to BS.
  for (int c = 0x20; c < 0x7F; ++c) {
    const auto stroke = HostKeyStroke::text(static_cast<char>(c));
    auto pc98 = KeyboardBios::pc98KeyFor(stroke);
    ASSERT_TRUE(pc98) << char(c);
    EXPECT_EQ(pc98->character, c);
    uint8_t flags = 0;
    auto ibm = KeyboardBios::ibmEntryFor(stroke, &flags);
    ASSERT_TRUE(ibm) << char(c);
    EXPECT_EQ(*ibm & 0xFF, c);
    // SHIFT is held exactly for the characters typed with it.
    EXPECT_EQ((pc98->shift & platform::PC98_SHIFT) != 0, (flags & platform::IBM_LEFT_SHIFT) != 0) << char(c);
  }
  // The loop only compares the two keyboards with each other and would pass if neither ever
  // reported SHIFT; these two checks pin down the actual state.
  EXPECT_TRUE(KeyboardBios::pc98KeyFor(HostKeyStroke::text('A'))->shift & platform::PC98_SHIFT);
  EXPECT_FALSE(KeyboardBios::pc98KeyFor(HostKeyStroke::text('a'))->shift & platform::PC98_SHIFT);
}

using Pc98Bios = kbtest::KeyboardTest;

TEST_F(Pc98Bios, DosInputGivesWhatTheCurrentDefinitionSends) {
  screen.console().keys().reset();
  // Taken from the live definitions instead of being spelled out, so the test follows the table. A
  // key without a definition gives "?", which shows up as a mismatch.
  const std::string f1 = screen.console().keys().sendsForScan(0x62).value_or("?");
  // One press may yield several bytes; DOS input hands them out one per call until it returns
  // nothing.
  bios().press(HostKeyStroke::function(1));
  std::string got;
  while (auto b = bios().dosDirectInput()) got.push_back(static_cast<char>(*b));
  EXPECT_EQ(got, f1);

  bios().reset();
  bios().press(HostKeyStroke::text('k'));
  EXPECT_EQ(bios().dosDirectInput(), 'k');
  bios().reset();
  bios().pressPc98(Pc98Key{0x35, 0});  // XFER sends nothing
  EXPECT_EQ(bios().dosDirectInput(), std::nullopt);
  EXPECT_FALSE(bios().pc98Sense());  // DOS took the key from the buffer
}

// After the read the keys go up in steps, one for each sense call that finds nothing: first HOME
// CLR, then SHIFT. The order of the calls below is therefore part of the test.
TEST_F(Pc98Bios, HeldKeysShowInTheMatrixAndGoUpKeyFirst) {
  bios().pressPc98(Pc98Key{0x3E, 0, platform::PC98_SHIFT});  // SHIFT+HOME CLR as HOME CLR
  // The group is the scan code divided by 8 and the bit is the remainder: 0x3E is 7 * 8 + 6, so
  // group 7, bit 6, which is 0x40.
  EXPECT_EQ(bios().pc98KeyGroup(0x07), 0x40);
  EXPECT_EQ(bios().pc98KeyGroup(0x0E), 0x01);  // SHIFT
  EXPECT_EQ(bios().pc98Read(), 0x3E00);
  EXPECT_EQ(bios().pc98ShiftStatus(), platform::PC98_SHIFT);  // still held after the read
  EXPECT_FALSE(bios().pc98Sense());
  EXPECT_EQ(bios().pc98KeyGroup(0x07), 0x00);
  EXPECT_EQ(bios().pc98ShiftStatus(), platform::PC98_SHIFT);
  EXPECT_FALSE(bios().pc98Sense());
  EXPECT_EQ(bios().pc98ShiftStatus(), 0);
  EXPECT_FALSE(bios().hasPendingInput());
}

TEST_F(Pc98Bios, QueuedPressesArriveOneAtATime) {
  bios().press(HostKeyStroke::text('a'));
  bios().press(HostKeyStroke::text('B'));
  EXPECT_EQ(bios().pc98Read(), 0x1D61);
  // 'B' is already queued with its SHIFT, but that must not show before its turn comes.
  EXPECT_EQ(bios().pc98ShiftStatus(), 0);
  EXPECT_EQ(bios().pc98Read(), 0x2D42);
  EXPECT_EQ(bios().pc98ShiftStatus(), platform::PC98_SHIFT);
}

TEST_F(Pc98Bios, TheIdleCallCountsAndCallsTheHook) {
  // No keys are scripted here, so idling must not count as a test failure.
  keys.setFailOnDry(false);
  // The counter is a running total, so only the difference is checked. The count without input, in
  // contrast, goes back to 0 with the next press.
  const uint64_t before = bios().idleCalls();
  keyboard::peekKey();
  keyboard::peekKey();
  EXPECT_EQ(bios().idleCalls() - before, 2u);
  EXPECT_EQ(bios().idleCallsWithoutInput(), 2u);
  bios().press(HostKeyStroke::text('a'));
  EXPECT_EQ(bios().idleCallsWithoutInput(), 0u);
}

TEST_F(Pc98Bios, KeysWaitForTheDampingPollsOfTheWindows) {
  takeOver();
  keys.key(HostKey::down).key(HostKey::down);
  EXPECT_EQ(nextKey(), 0x5000);
  keyboard::InputEvent e;
  // The second key is already in the script, yet four polls must report nothing before it may
  // arrive.
  for (int i = 0; i < 4; ++i) {
    keyboard::pollKey(e);
    EXPECT_EQ(e.kind, keyboard::EVENT_NONE) << i;
  }
  EXPECT_EQ(nextKey(), 0x5000);
}

TEST_F(Pc98Bios, ARunDryScriptFailsTheTestInsteadOfSpinning) {
  keys.type("a");
  // The macro wants exactly one failure, with "ran dry" in its text. The inner EXPECT_THROW ends
  // the endless loop and would add a second failure if another exception, or none, came out.
  EXPECT_NONFATAL_FAILURE(
      {
        keyboard::InputEvent e;
        EXPECT_THROW(for (;;) keyboard::pollKey(e), zztest::ScriptedKeyboard::RanDry);
      },
      "ran dry");
  EXPECT_TRUE(keys.ranDry());
}

TEST_F(Pc98Bios, AKeyNeverTakenAlsoEndsTheLoop) {
  keys.setFailOnDry(false);
  // The key is not buffered, so it stays pending for as long as nobody looks at the matrix. A
  // guard that watched only for an empty script would never end this loop.
  keys.pc98(Pc98Key{0x62, 0, platform::PC98_GRPH, 0x62, false});  // GRPH+f·1, read only by the matrix
  // Code that never reads the matrix: only the idle call, again and again.
  EXPECT_THROW(for (;;) bios().dosIdle(), zztest::ScriptedKeyboard::RanDry);
}

using IbmBios = kbtest::IbmKeyboardTest;

TEST_F(IbmBios, ReadWaitsThroughTheIdleCall) {
  // Only scripted, not pressed: the buffer is still empty when the read begins.
  keys.type("z");
  EXPECT_EQ(bios().ibmRead(), 0x2C7A);  // the script delivers while the read waits
}

TEST_F(IbmBios, DosInputGivesExtendedKeysAsZeroAndScanCode) {
  bios().press(HostKeyStroke::function(1));
  // F1 has no character, so it takes two calls: a zero byte first, then the scan code 0x3B. A
  // plain character takes one.
  EXPECT_EQ(bios().dosDirectInput(), 0x00);
  EXPECT_EQ(bios().dosDirectInput(), 0x3B);
  bios().reset();
  bios().press(HostKeyStroke::text('m'));
  EXPECT_EQ(bios().dosDirectInput(), 'm');
}

}  // namespace
