// The terminal's input assembled into keys, on byte strings and key codes
// as ncurses hands them over: ESC with a character, a lone ESC, text of
// the host's input method between keys.
#include "platform/host/terminal_input.h"

#include <gtest/gtest.h>
#include <ncursesw/curses.h>

#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "support/test_machine.h"  // utf8(u8"...")

namespace {

using platform::HostKey;
using platform::HostKeyStroke;
using platform::host::InputUnit;
using platform::host::TerminalInput;
using zztest::utf8;

constexpr int UP_CODE = 1000;       // a code the translation knows
constexpr int UNKNOWN_CODE = 1001;  // and one it does not

std::optional<HostKeyStroke> translate(int code) {
  if (code == UP_CODE) return HostKeyStroke::of(HostKey::up);
  return std::nullopt;
}

// The characters of a byte string, one unit each as wget_wch gives them.
std::vector<InputUnit> chars(std::string_view bytes) {
  std::vector<InputUnit> units;
  for (size_t i = 0; i < bytes.size();) units.push_back({OK, static_cast<uint32_t>(platform::utf8Next(bytes, i))});
  return units;
}
InputUnit code(int c) { return {KEY_CODE_YES, static_cast<uint32_t>(c)}; }

std::string describe(const platform::host::TypedInput& t) {
  if (t.mouse) return "mouse " + std::to_string(t.mouse->x) + "," + std::to_string(t.mouse->y);
  if (!t.key) return "[" + t.text + "]";
  const HostKeyStroke& k = *t.key;
  if (k.key == HostKey::escape) return "ESC";
  if (k.key == HostKey::up) return "Up";
  if (k.key != HostKey::character) return "?";
  std::string alt = (k.modifiers & platform::HOST_ALT) ? "Alt+" : "";
  if (k.character < 0x20 || k.character == 0x7F) return alt + "^" + static_cast<char>(k.character ^ 0x40);
  return alt + static_cast<char>(k.character);
}

std::vector<std::string> assemble(const std::vector<std::vector<InputUnit>>& pieces) {
  TerminalInput input(translate);
  for (const auto& piece : pieces)
    for (const InputUnit& u : piece) input.feed(u);
  std::vector<std::string> out;
  for (const auto& t : input.finish()) out.push_back(describe(t));
  return out;
}

TEST(TerminalInput, BytesAndKeyCodesBecomeKeysAndText) {
  using V = std::vector<std::string>;
  // Source texts are Shift-JIS here; the terminal's are UTF-8.
  const std::string a = utf8(u8"あ"), kanji = utf8(u8"漢");
  struct Case {
    const char* name;
    std::vector<std::vector<InputUnit>> input;
    V typed;
  } cases[] = {
      {"characters", {chars("ab1")}, V{"a", "b", "1"}},
      {"a lone ESC", {chars("\x1b")}, V{"ESC"}},
      {"ESC and a character: Alt", {chars("\x1bx")}, V{"Alt+x"}},
      {"ESC ESC", {chars("\x1b\x1b")}, V{"ESC", "^["}},
      {"ESC last in the read", {chars("ab\x1b")}, V{"a", "b", "ESC"}},
      {"ESC before a control character", {chars("\x1b\r")}, V{"ESC", "^M"}},
      {"ESC before DEL", {chars("\x1b\x7f")}, V{"ESC", "^?"}},
      {"input-method text, one run", {chars(a + kanji)}, V{"[" + a + kanji + "]"}},
      {"text between keys", {chars("x" + a + "y")}, V{"x", "[" + a + "]", "y"}},
      {"ESC before text", {chars("\x1b" + a)}, V{"ESC", "[" + a + "]"}},
      {"text before Alt", {chars(a + "\x1bx")}, V{"[" + a + "]", "Alt+x"}},
      {"ESC before a key code", {chars("\x1b"), {code(UP_CODE)}}, V{"ESC", "Up"}},
      {"an unknown code parts nothing", {chars("\x1b"), {code(UNKNOWN_CODE)}, chars("x")}, V{"Alt+x"}},
      {"key codes around text", {{code(UP_CODE)}, chars(a), {code(UP_CODE)}}, V{"Up", "[" + a + "]", "Up"}},
      {"a NUL is nothing", {chars(std::string_view("a\0b", 3))}, V{"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(assemble(c.input), c.typed) << c.name;
}

TEST(TerminalInput, EachReadEndsOnItsOwn) {
  TerminalInput input(translate);
  for (const InputUnit& u : chars("\x1b")) input.feed(u);
  ASSERT_EQ(input.finish().size(), 1u);  // the ESC key: no character came with it
  for (const InputUnit& u : chars("x")) input.feed(u);
  const auto next = input.finish();
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(describe(next[0]), "x");
  EXPECT_TRUE(input.finish().empty());
}

// A mouse report ends the text before it and parts an ESC from what follows.
TEST(TerminalInput, AMouseReportTakesItsPlaceAmongTheKeys) {
  TerminalInput input(translate);
  const std::string a = utf8(u8"あ");
  for (const InputUnit& u : chars("x" + a)) input.feed(u);
  input.mouse({platform::MouseButton::left, 3, 4, 0});
  for (const InputUnit& u : chars("\x1b")) input.feed(u);
  input.mouse({platform::MouseButton::left, 5, 6, 0});
  for (const InputUnit& u : chars("y")) input.feed(u);
  std::vector<std::string> typed;
  for (const auto& t : input.finish()) typed.push_back(describe(t));
  EXPECT_EQ(typed, (std::vector<std::string>{"x", "[" + a + "]", "mouse 3,4", "ESC", "mouse 5,6", "y"}));
}

}  // namespace
