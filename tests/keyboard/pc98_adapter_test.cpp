// The PC-9800 adapter end to end: keys pressed on the emulated PC-9800
// keyboard (with the program key set in force) come out as IBM key codes.
#include "keyboard/pc98_adapter.h"

#include <string>

#include "keyboard/key_codes.h"
#include "keyboard_fixture.h"
#include "platform/console/console_model.h"

namespace {

using platform::HostKey;
using platform::HostKeyStroke;
using platform::Pc98Key;
using platform::PC98_CTRL;
using platform::PC98_GRPH;
using platform::PC98_SHIFT;

// Feeds scripted keys and input method text to the emulated PC-9800 and checks the IBM key codes
// that the keyboard layer returns. A key arrives either through the BIOS or as bytes from DOS,
// where FFh and a scan code stand for a special key. SetUp takes the keyboard over first, because
// those FFh sequences come from the program key set. Some tests also look into the adapter's
// state, its byte queue and its count of empty polls.
class Pc98Adapter : public kbtest::KeyboardTest {
 protected:
  void SetUp() override { takeOver(); }
};

struct SpecialKey {
  const char* name;
  HostKeyStroke stroke;
  std::string dosBytes;  // the same key as DOS console input delivers it
  uint16_t expected;
};

TEST_F(Pc98Adapter, SpecialKeysGiveTheirCodesThroughTheBiosAndAsFFhSequences) {
  const SpecialKey cases[] = {
      {"ESC", HostKeyStroke::of(HostKey::escape), "\x1B", 0x011B},
      {"ROLL UP", HostKeyStroke::of(HostKey::pageDown), "\xFF\x36", 0x5100},
      {"ROLL DOWN", HostKeyStroke::of(HostKey::pageUp), "\xFF\x37", 0x4900},
      {"HELP", HostKeyStroke::of(HostKey::end), "\xFF\x3F", 0x4F00},
      {"HOME CLR", HostKeyStroke::of(HostKey::home), "\xFF\x3E", 0x4700},
      {"PF3", HostKeyStroke::function(3), "\xFF\x64", 0x3D00},
      {"INS", HostKeyStroke::of(HostKey::insert), "\xFF\x38", 0x5200},
      {"DEL", HostKeyStroke::of(HostKey::del), "\xFF\x39", 0x5300},
      {"up", HostKeyStroke::of(HostKey::up), "\xFF\x3A", 0x4800},
      {"left", HostKeyStroke::of(HostKey::left), "\xFF\x3B", 0x4B00},
      {"right", HostKeyStroke::of(HostKey::right), "\xFF\x3C", 0x4D00},
      {"down", HostKeyStroke::of(HostKey::down), "\xFF\x3D", 0x5000},
  };
  // Each key is read back before the next is sent, so a failure names both the key and the path it
  // took.
  for (const SpecialKey& c : cases) {
    keys.key(c.stroke);
    EXPECT_EQ(nextKey(), c.expected) << c.name << " through the BIOS";
    keys.inputMethodText(c.dosBytes);
    EXPECT_EQ(nextKey(), c.expected) << c.name << " through DOS";
  }
}

TEST_F(Pc98Adapter, EditingKeysOfTheBufferAndRet) {
  keys.key(HostKey::enter).key(HostKey::backspace).key(HostKey::tab).key(HostKey::tab, platform::HOST_SHIFT);
  keys.key(HostKey::home, platform::HOST_SHIFT);
  // The code holds the scan code above the character: RET is 1Ch with 0Dh. TAB with SHIFT keeps
  // scan code 0Fh but loses its character, and HOME CLR with SHIFT gives the same 0x4700 as
  // without.
  EXPECT_EQ(allKeys(), (std::vector<uint16_t>{0x1C0D, 0x0E08, 0x0F09, 0x0F00, 0x4700}));
}

TEST_F(Pc98Adapter, FunctionKeysWithEachModifier) {
  struct Row {
    uint8_t modifiers;
    uint16_t first;
  };
  for (Row r : {Row{0, 0x3B00}, Row{platform::HOST_SHIFT, 0x5400}, Row{platform::HOST_CTRL, 0x5E00},
                Row{platform::HOST_ALT, 0x6800}}) {
    for (int n = 1; n <= 10; ++n) {
      keys.function(n, r.modifiers);
      // The scan code rises by one per key: PF10 with SHIFT is 0x5400 + 0x0900 = 0x5D00, just
      // below the CTRL row that starts at 0x5E00.
      EXPECT_EQ(nextKey(), r.first + ((n - 1) << 8)) << "modifiers " << int(r.modifiers) << " PF" << n;
    }
  }
}

TEST_F(Pc98Adapter, LettersKeepTheirCharacterAndShiftIsHeldForUpperCase) {
  keys.type("a");
  // The scan code 1Eh stays the same for all three strokes; the low byte alone tells a (61h), A
  // (41h) and CTRL+A (01h) apart.
  EXPECT_EQ(nextKey(), 0x1E61);
  EXPECT_EQ(keyboard::shiftState() & keyboard::SHIFT_EITHER, 0);
  keys.type("A");
  EXPECT_EQ(nextKey(), 0x1E41);
  EXPECT_EQ(keyboard::shiftState() & keyboard::SHIFT_EITHER, keyboard::SHIFT_EITHER);
  keys.key(HostKeyStroke::text('a', platform::HOST_CTRL));
  EXPECT_EQ(nextKey(), 0x1E01);
}

TEST_F(Pc98Adapter, GrphCombinationsSensedInTheKeyMatrix) {
  // GRPH+1-4 reach only the matrix; pressing the same one twice counts twice
  // because the matrix is read again while GRPH is still held.
  keys.type("1").type("4");
  for (char c : {'1', '2', '3', '4', '4'}) keys.key(HostKeyStroke::text(c, platform::HOST_ALT));
  keys.function(1, platform::HOST_ALT).function(1, platform::HOST_ALT).function(7, platform::HOST_ALT);
  keys.key(HostKeyStroke::text('z', platform::HOST_ALT));  // a graphic character
  keys.key(HostKeyStroke::text(' ', platform::HOST_ALT));
  // The plain 1 and 4 keep their characters, while with GRPH the digits become 0x7800 to 0x7B00.
  // The graphic character of GRPH+Z does not come through either: its code has a zero low byte.
  EXPECT_EQ(allKeys(), (std::vector<uint16_t>{0x0231, 0x0534, 0x7800, 0x7900, 0x7A00, 0x7B00, 0x7B00, 0x6800, 0x6800,
                                              0x6E00, 0x2C00, 0x0200}));
}

TEST_F(Pc98Adapter, CtrlHomeClrSensedInTheKeyMatrix) {
  keys.key(HostKey::home, platform::HOST_CTRL).key(HostKey::home, platform::HOST_CTRL | platform::HOST_SHIFT);
  EXPECT_EQ(allKeys(), (std::vector<uint16_t>{0x7700, 0x7500}));
}

TEST_F(Pc98Adapter, DroppedCombinationsGiveNoKeyAndDoNotBlockTheNext) {
  keys.pc98(Pc98Key{0x47, '5', PC98_CTRL}).pc98(Pc98Key{0x47, '5', PC98_GRPH});
  keys.key(HostKey::up, platform::HOST_CTRL).key(HostKey::down, platform::HOST_CTRL).type("x");
  // Five strokes give three codes: the two on key 47h vanish, and the arrows lose their CTRL and
  // come out as the plain ones.
  EXPECT_EQ(allKeys(), (std::vector<uint16_t>{0x4800, 0x5000, 0x2D78}));
}

TEST_F(Pc98Adapter, ByteQueueFFhPrefixAndALoneFFhAtTheEnd) {
  // The text is split into two literals because a hex escape takes every hex digit that follows,
  // and the B would be read as part of \x36.
  keys.inputMethodText(
      "A\xFF\x36"
      "B\xFF");
  // Plain bytes from DOS carry no scan code, so A is 0x0041 and not a full key code. The last FFh
  // has no byte after it and is passed on as a character.
  EXPECT_EQ(allKeys(), (std::vector<uint16_t>{0x0041, 0x5100, 0x0042, 0x00FF}));
}

TEST_F(Pc98Adapter, LongInputMethodOutputArrivesInSeveralFillingsInOrder) {
  std::string text;
  // 50 characters of two bytes make 100 bytes, more than two fillings of 40. None of the bytes is
  // 0 or FFh, so allKeys does not stop early and no byte is taken for a prefix.
  for (int i = 0; i < 50; ++i) text += std::string{'\x82', static_cast<char>(0xA0 + i)};  // hiragana
  keys.inputMethodText(text);
  ASSERT_EQ(nextKey(), 0x0082);
  auto& st = keyboard::pc98::state();
  EXPECT_EQ(st.queueCount, keyboard::pc98::QUEUE_SIZE - 1);  // one filling holds 40 bytes
  EXPECT_TRUE(bios().hasPendingInput());                     // the rest still waits in DOS
  // The first byte was already taken by nextKey above, so the collected text has to start with it.
  std::string got(1, '\x82');
  for (uint16_t code : allKeys()) {
    EXPECT_EQ(code >> 8, 0);
    got.push_back(static_cast<char>(code));
  }
  EXPECT_EQ(got, text);
}

TEST_F(Pc98Adapter, DosIsPolledOnlyOnEveryTenthEmptyPoll) {
  keys.setPause(0);
  const uint64_t before = bios().dosInputPolls();
  for (int i = 0; i < 29; ++i) EXPECT_EQ(keyboard::peekKey(), 0);
  // Polls 10 and 20 reach DOS, and the nine after them are counted in emptyPolls. The next peek is
  // the thirtieth and makes the third DOS poll.
  EXPECT_EQ(bios().dosInputPolls() - before, 2u);
  EXPECT_EQ(keyboard::pc98::state().emptyPolls, 9);
  EXPECT_EQ(keyboard::peekKey(), 0);
  EXPECT_EQ(bios().dosInputPolls() - before, 3u);

  // Text waiting in DOS comes with the tenth empty poll.
  bios().typeInputMethodText("x");
  for (int i = 0; i < 9; ++i) EXPECT_EQ(keyboard::peekKey(), 0) << i;
  EXPECT_EQ(keyboard::peekKey(), 'x');
}

TEST_F(Pc98Adapter, AKeyInTheBufferStartsTheCountOfEmptyPollsAgain) {
  for (int i = 0; i < 7; ++i) keyboard::peekKey();
  EXPECT_EQ(keyboard::pc98::state().emptyPolls, 7);
  bios().pressPc98(Pc98Key{0x1D, 'a'});
  // Taking a key sets the count back to 0, so DOS is not asked again until ten more empty polls
  // have passed.
  EXPECT_EQ(keyboard::readKey(), 0x1E61);
  EXPECT_EQ(keyboard::pc98::state().emptyPolls, 0);
}

TEST_F(Pc98Adapter, PollKeyLeavesTheCodeWhenNothingWaits) {
  // Both fields start with values that pollKey would not give here: the kind must be overwritten
  // and the code must not, so a caller has to look at the kind first.
  keyboard::InputEvent e{99, 0x1234};
  keyboard::pollKey(e);
  EXPECT_EQ(e.kind, keyboard::EVENT_NONE);
  EXPECT_EQ(e.code, 0x1234);
}

TEST_F(Pc98Adapter, ShiftStatusMappedBitByBit) {
  struct Row {
    uint8_t status, expected;
  };
  // The row 0x1F sets all five status bits at once: 03h + 40h + 10h + 08h + 04h = 5Fh.
  for (Row r : {Row{PC98_SHIFT, 0x03}, Row{platform::PC98_CAPS, 0x40}, Row{platform::PC98_KANA, 0x10},
                Row{PC98_GRPH, 0x08}, Row{PC98_CTRL, 0x04}, Row{0x1F, 0x5F}, Row{0, 0}}) {
    bios().reset();
    bios().pressPc98(Pc98Key{0x1D, 'a', r.status});
    EXPECT_EQ(keyboard::shiftState(), r.expected) << int(r.status);
  }
}

// With CTRL held the key comes from the BIOS or through DOS depending on the
// input method and its state. CTRL+f·1 is given a definition of its own
// here, so the two paths give different codes.
struct CtrlCase {
  platform::InputMethod method;
  uint8_t dosMajor;
  bool active;
  // True when the code of the key itself, 0x5E00, is expected; false when the bytes of its
  // definition arrive through DOS.
  bool fromBios;
};

// Does not take the keyboard over in a SetUp, because each case must first set the DOS version and
// install its input method.
class Pc98CtrlKeys : public kbtest::KeyboardTest, public ::testing::WithParamInterface<CtrlCase> {};

TEST_P(Pc98CtrlKeys, CtrlFunctionKeyPath) {
  const CtrlCase& c = GetParam();
  machine.setDosVersion(c.dosMajor, 0);
  bios().installInputMethod(c.method, machine.memory(), machine.dos());
  bios().setInputMethodActive(c.active, &machine.memory());
  takeOver();
  uint8_t record[16] = {'Q'};
  // Written after takeOver, since programKeys puts its own definition on CTRL+f·1 from DOS 3 on
  // and would replace this one.
  screen.console().keys().write(platform::KEYNUM_CTRL_F1, record);
  keys.function(1, platform::HOST_CTRL);
  EXPECT_EQ(nextKey(), c.fromBios ? 0x5E00 : 'Q');
}

// Without an input method the DOS version decides. VJE, ERGO and MTTK use the BIOS path while
// inactive and the DOS path while active; the two ATOK cases use the BIOS path although active.
INSTANTIATE_TEST_SUITE_P(ByInputMethod, Pc98CtrlKeys,
                         ::testing::Values(CtrlCase{platform::InputMethod::none, 5, false, false},
                                           CtrlCase{platform::InputMethod::none, 2, false, true},
                                           CtrlCase{platform::InputMethod::atokDevice, 5, true, true},
                                           CtrlCase{platform::InputMethod::atok7, 5, true, true},
                                           CtrlCase{platform::InputMethod::vje, 5, false, true},
                                           CtrlCase{platform::InputMethod::vje, 5, true, false},
                                           CtrlCase{platform::InputMethod::ergo, 5, false, true},
                                           CtrlCase{platform::InputMethod::ergo, 5, true, false},
                                           CtrlCase{platform::InputMethod::mttk, 5, false, true},
                                           CtrlCase{platform::InputMethod::mttk, 5, true, false}));

TEST_F(Pc98Adapter, WithAnInactiveInputMethodOtherCtrlKeysStillGoThroughDos) {
  bios().installInputMethod(platform::InputMethod::vje, machine.memory(), machine.dos());
  // SetUp took the keyboard over before the input method was installed, so it is done again here.
  takeOver();
  keys.key(HostKeyStroke::text('c', platform::HOST_CTRL));
  const uint64_t before = bios().dosInputPolls();
  EXPECT_EQ(nextKey(), 0x2E03);
  // The code alone would not show which path was used; the growing count of DOS polls does.
  EXPECT_GT(bios().dosInputPolls(), before);
}

}  // namespace
