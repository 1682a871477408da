// The terminal's input made keys, on byte strings: every kind of control
// sequence ends where ECMA-48 ends it and only keys come out of it; ESC
// with a character, a lone ESC, text of the host's input method between
// keys; and any split of the bytes gives the same keys.
#include "platform/host/terminal_input.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/test_machine.h"  // utf8(u8"...")

namespace {

using platform::HostKey;
using platform::HostKeyStroke;
using platform::host::TerminalInput;
using platform::host::TerminalKeys;
using platform::host::TypedInput;
using zztest::utf8;
using V = std::vector<std::string>;

// The order of the checks matters: a mouse report or a cursor position comes before the key test,
// and an item without a key is taken for text. The brackets around text are what typed() looks for
// when it joins runs.
std::string describe(const TypedInput& t) {
  // Column then row here, row then column for a position, each in the order its report sends them:
  // ESC [ < 0;12;4 M is "mouse 12,4" and ESC [ 2;3 R is "at 2,3".
  if (t.mouse)
    return (t.mouse->pressed ? "mouse " : "release ") + std::to_string(t.mouse->column) + "," +
           std::to_string(t.mouse->row);
  if (t.position) return "at " + std::to_string(t.position->row) + "," + std::to_string(t.position->column);
  if (!t.key) return "[" + t.text + "]";
  const HostKeyStroke& k = *t.key;
  // Shift is shown for named keys and Alt for characters; other modifiers leave no trace in the
  // name, so a case cannot tell them apart.
  const std::string shift = (k.modifiers & platform::HOST_SHIFT) ? "Shift+" : "";
  if (k.key == HostKey::escape) return "ESC";
  if (k.key == HostKey::up) return shift + "Up";
  if (k.key == HostKey::down) return shift + "Down";
  if (k.key == HostKey::f1) return shift + "F1";
  if (k.key == HostKey::f3) return shift + "F3";
  if (k.key == HostKey::pageUp) return shift + "PgUp";
  // A key not named above becomes "?", which no case expects, so it shows up as a failure.
  if (k.key != HostKey::character) return "?";
  const std::string alt = (k.modifiers & platform::HOST_ALT) ? "Alt+" : "";
  // Control characters in caret form, by flipping bit 0x40: 0x0D becomes 0x4D, "^M", and 0x7F
  // becomes 0x3F, "^?".
  if (k.character < 0x20 || k.character == 0x7F) return alt + "^" + static_cast<char>(k.character ^ 0x40);
  return alt + static_cast<char>(k.character);
}

// A table built without reading any terminfo entry, so the results do not depend on the terminal
// the tests run in. It is static and outlives every TerminalInput that is given it.
const TerminalKeys& keys() {
  static const TerminalKeys fallbacks;
  return fallbacks;
}

// The bytes in the pieces given, then the end of the input: what was typed.
V typed(const std::vector<std::string>& pieces) {
  TerminalInput input(keys());
  V out;
  for (const std::string& piece : pieces) {
    input.feed(piece);
    // Collected after each piece and without expire(), as between two reads: a sequence cut here
    // has to be kept by the input until its next piece comes.
    for (const TypedInput& t : input.finish()) out.push_back(describe(t));
  }
  // No more bytes will come, so a beginning still held, such as a lone ESC, has to be given up as
  // what it is. The second finish() takes what that yields.
  if (input.waiting()) input.expire();
  for (const TypedInput& t : input.finish()) out.push_back(describe(t));
  // Text runs cut by a read are one run.
  V joined;
  for (const std::string& s : out) {
    // Drops the closing bracket of the last run and the opening one of the next: "[あ]" and "[漢]"
    // become "[あ漢]". Without it the result would depend on where the bytes were cut.
    if (!joined.empty() && s.starts_with('[') && joined.back().starts_with('['))
      joined.back() = joined.back().substr(0, joined.back().size() - 1) + s.substr(1);
    else joined.push_back(s);
  }
  return joined;
}

V typed(const std::string& bytes) { return typed(std::vector<std::string>{bytes}); }

// Literals are split where a hex escape meets a character that is itself a hex digit: "\x80" "b"
// would otherwise be read as one escape, 80b. The NUL case gives its length, 3, because a string
// made from a plain literal would stop at the NUL.
TEST(TerminalInput, CharactersKeysAndText) {
  const std::string a = utf8(u8"あ"), kanji = utf8(u8"漢");
  struct Case {
    const char* name;
    std::string bytes;
    V keys;
  } cases[] = {
      {"characters", "ab1", V{"a", "b", "1"}},
      {"a lone ESC", "\x1b", V{"ESC"}},
      {"ESC and a character: Alt", "\x1bx", V{"Alt+x"}},
      {"ESC ESC", "\x1b\x1b", V{"ESC", "ESC"}},
      {"ESC last", "ab\x1b", V{"a", "b", "ESC"}},
      {"ESC before a control character", "\x1b\r", V{"ESC", "^M"}},
      {"ESC before DEL", "\x1b\x7f", V{"ESC", "^?"}},
      {"input-method text, one run", a + kanji, V{"[" + a + kanji + "]"}},
      {"text between keys", "x" + a + "y", V{"x", "[" + a + "]", "y"}},
      {"ESC before text", "\x1b" + a, V{"ESC", "[" + a + "]"}},
      {"text before Alt", a + "\x1bx", V{"[" + a + "]", "Alt+x"}},
      {"keys around text", "\x1b[A" + a + "\x1bOA", V{"Up", "[" + a + "]", "Up"}},
      {"a NUL is nothing", std::string("a\0b", 3), V{"a", "b"}},
      {"bytes that are no UTF-8",
       "a\xff\x80"
       "b\xe3\x81"
       "c",
       V{"a", "b", "c"}},
      {"a C1 CSI in UTF-8",
       "a\xc2\x9b"
       "5;9999~g",
       V{"a", "g"}},
      {"a C1 OSC in UTF-8 to BEL",
       "a\xc2\x9d"
       "0;5\x07g",
       V{"a", "g"}},
      {"a C1 OSC in UTF-8 to the C1 ST",
       "a\xc2\x9d"
       "0;5\xc2\x9cg",
       V{"a", "g"}},
      {"another C1 control in UTF-8", "a\xc2\x85g", V{"a", "g"}},
      {"ESC [ alone, typed: Alt+[", "\x1b[", V{"Alt+["}},
      {"ESC P alone, typed: Alt+P", "\x1bP", V{"Alt+P"}},
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.bytes), c.keys) << c.name;
}

// Nearly every case ends with a plain g, which checks the end of the sequence from both sides:
// ended too early, its last bytes come out as keys before the g; ended too late, the g is
// swallowed.
TEST(TerminalInput, EverySequenceEndsWhereItEndsAndOnlyKeysComeOutOfIt) {
  // Lengths meant to overrun fixed buffers and number fields: 10,000 digits in one parameter,
  // 3,000 parameters in 6,000 bytes, and 30 digits that make a mouse report of 38 bytes, past the
  // 32 that parseSgrMouse takes.
  const std::string digits30(30, '7'), huge(10000, '9'), many = [] {
    std::string s;
    for (int i = 0; i < 3000; ++i) s += "1;";
    return s;
  }();
  struct Case {
    const char* name;
    std::string bytes;
    V keys;
  } cases[] = {
      {"a key", "\x1b[5~g", V{"PgUp", "g"}},
      {"a modified key", "\x1b[1;2Ag", V{"Shift+Up", "g"}},
      {"an unknown CSI final", "\x1b[5;9999~g", V{"g"}},
      {"CSI with intermediates", "\x1b[1 qg", V{"g"}},
      {"CSI with private parameters", "\x1b[?1;2cg", V{"g"}},
      {"CSI with a huge parameter", "\x1b[" + huge + "Ag", V{"g"}},
      {"CSI with many parameters", "\x1b[" + many + "ug", V{"g"}},
      {"a mouse report past the limit", "\x1b[<0;" + digits30 + ";5Mg", V{"g"}},
      {"a mouse report", "\x1b[<0;12;4Mg", V{"mouse 12,4", "g"}},
      {"a mouse release", "\x1b[<0;12;4mg", V{"release 12,4", "g"}},
      {"a cursor position", "\x1b[2;3Rg", V{"at 2,3", "g"}},
      {"Shift+F3, not a position", "\x1b[1;2Rg", V{"Shift+F3", "g"}},
      {"OSC to ST", "\x1b]11;rgb:1e1e/1e1e/1e1e\x1b\\g", V{"g"}},
      {"OSC to BEL", "\x1b]0;a 5 title\x07g", V{"g"}},
      {"a 10,000-byte OSC", "\x1b]52;c;" + huge + "\x07g", V{"g"}},
      {"DCS", "\x1bP1$r5 q\x1b\\g", V{"g"}},
      {"DCS with text in it", "\x1bP" + utf8(u8"漢") + "5\x1b\\g", V{"g"}},
      {"APC", "\x1b_Gi=1;OK\x1b\\g", V{"g"}},
      {"PM and SOS", "\x1b^5\x1b\\\x1bX5\x1b\\g", V{"g"}},
      {"SS3 key", "\x1bOPg", V{"F1", "g"}},
      {"SS3 with a parameter", "\x1bO2Pg", V{"g"}},
      {"SS3 unknown", "\x1bOzg", V{"g"}},
      {"SS2", "\x1bNqg", V{"g"}},
      {"an escape with intermediates", "\x1b#8g", V{"g"}},
      {"CAN cancels a sequence", "\x1b[12\x18g", V{"g"}},
      {"ESC begins another sequence", "\x1b[12\x1b[Ag", V{"Up", "g"}},
      {"an ESC in a string that is no ST ends it", "\x1b]0;x\x1bxg", V{"Alt+x", "g"}},
      {"controls inside a CSI are none of the keys",
       "\x1b[1\r2\x7f"
       "5~g",
       V{"g"}},
  };
  for (const Case& c : cases) EXPECT_EQ(typed(c.bytes), c.keys) << c.name;
}

TEST(TerminalInput, AReportCutAtEveryByteGivesTheSameKeys) {
  const std::string reports[] = {"\x1b[<0;20;4mx\x1b[<64;3;9My", "\x1b]11;rgb:1e1e/1e1e/1e1e\x1b\\x\x1b[1;2Ay",
                                 "\x1bP+q544e\x1b\\x\x1bOPy" + utf8(u8"漢")};
  for (const std::string& r : reports) {
    // The uncut reading is only the reference here; whether it is right is the matter of the tests
    // above.
    const V whole = typed(r);
    // From 1 to size - 1, so neither piece is empty. The cuts fall between ESC and its next byte,
    // inside the ST and, in the last report, inside the three bytes of a UTF-8 character.
    for (size_t cut = 1; cut < r.size(); ++cut)
      EXPECT_EQ(typed(std::vector<std::string>{r.substr(0, cut), r.substr(cut)}), whole) << "cut at " << cut;
  }
}

// Random sequences a terminal or a paste may bring, between random keys,
// in random pieces: exactly the keys come out.
TEST(TerminalInput, HostileSequencesAmongKeysLeaveExactlyTheKeys) {
  // A fixed seed, so that a round that fails comes again on the next run.
  std::mt19937 random(20);
  // From 0 to n - 1; n must be above 0.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // Both ends of the range can come: high - low + 1 values.
  auto bytesFrom = [&](int low, int high, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += static_cast<char>(low + pick(high - low + 1));
    return s;
  };
  auto hostile = [&]() -> std::string {
    // One in four is 2,000 bytes long, the rest 0 to 39.
    const int length = pick(4) == 0 ? 2000 : pick(40);
    // Each form is whole and must make no press, position or key, or the expected list would be
    // wrong. The string bodies stay within 0x20 to 0x7E, so no BEL or ESC ends them before their
    // terminator.
    switch (pick(6)) {
      case 0: return "\x1b[" + bytesFrom(0x30, 0x3F, length) + bytesFrom(0x20, 0x2F, pick(3)) + "y";
      case 1: return "\x1b]" + bytesFrom(0x20, 0x7E, length) + (pick(2) ? "\x07" : "\x1b\\");
      case 2: return std::string("\x1b") + "PX^_"[pick(4)] + bytesFrom(0x20, 0x7E, length) + "\x1b\\";
      // Random digits and semicolons can happen to form a valid report. With the final m that is a
      // release, which the test removes below; M is not used because it could give a press.
      case 3: return "\x1b[<" + bytesFrom(0x30, 0x3B, length) + (pick(2) ? "m" : "q");
      case 4: return "\x1b[9" + bytesFrom(0x30, 0x39, length) + ";" + bytesFrom(0x30, 0x39, 3) + "~";
      default: return "\x1b" + bytesFrom(0x20, 0x2F, 1 + pick(2)) + bytesFrom(0x30, 0x7E, 1);
    }
  };
  // The bytes of a key and the name describe() gives it. The pick(6) below must match the number
  // of entries.
  const std::pair<std::string, std::string> keyBytes[] = {
      {"g", "g"}, {"5", "5"}, {"\r", "^M"}, {"\x1b[A", "Up"}, {"\x1bOB", "Down"}, {"\x1b[1;2A", "Shift+Up"}};
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    V expected;
    for (int i = 0, n = 1 + pick(8); i < n; ++i) {
      // About half of the keys have a sequence in front of them. A key always comes last, so a
      // sequence that runs on too far loses it.
      if (pick(2)) bytes += hostile();
      const auto& [b, name] = keyBytes[pick(6)];
      bytes += b;
      expected.push_back(name);
    }
    std::vector<std::string> pieces;
    for (size_t at = 0; at < bytes.size();) {
      // Two pieces in three are 1 to 5 bytes, which cuts sequences often; the others, up to 300,
      // can hold several whole ones. substr() shortens the last piece to what is left.
      const size_t n = 1 + static_cast<size_t>(pick(pick(3) ? 5 : 300));
      pieces.push_back(bytes.substr(at, n));
      at += n;
    }
    V keys = typed(pieces);
    std::erase_if(keys, [](const std::string& k) { return k.starts_with("release"); });
    ASSERT_EQ(keys, expected) << "round " << round << ": " << testing::PrintToString(bytes);
  }
}

TEST(TerminalInput, ABeginningLeftByTheTerminalIsForgottenOnReset) {
  TerminalInput input(keys());
  // An OSC without its terminator: if reset() did not drop it, the g would be one more byte of the
  // string and finish() would give nothing.
  input.feed("\x1b]11;rgb:1e1e");
  input.reset();
  input.feed("g");
  ASSERT_EQ(input.finish().size(), 1u);
}

}  // namespace
