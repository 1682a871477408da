// Terminal key sequences through the key strings of the terminfo entry
// and our fallbacks, for the terminal types the binding meets most: what
// each sequence becomes.
#include <gtest/gtest.h>
#include <ncursesw/curses.h>

#include <unistd.h>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/host/terminal_input.h"
#include "platform/host/terminal_keys.h"
#include "pseudo_terminal.h"

namespace {

using platform::HostKey;
using platform::HostKeyStroke;
using platform::HOST_ALT;
using platform::HOST_CTRL;
using platform::HOST_SHIFT;
using platform::host::TerminalInput;
using platform::host::TerminalKeys;
using platform::host::TypedInput;

// An ncurses screen on a pseudo-terminal: its terminfo entry loaded, the
// keys read from bytes as the binding reads them.
class KeyScreen {
 public:
  explicit KeyScreen(const char* type) {
    // The streams get duplicates of the descriptor, so that fclose() closes those and not the one
    // pty_ holds.
    in_ = fdopen(dup(pty_.terminal()), "r");
    out_ = fdopen(dup(pty_.terminal()), "w");
    // newterm() returns null for a type it cannot set up, where initscr() would end the whole test
    // program.
    screen_ = newterm(type, out_, in_);
    if (!screen_) return;
    // Only after newterm(), which loads the entry the key strings are read from.
    keys_ = TerminalKeys::fromTerminfo();
  }
  ~KeyScreen() {
    // The screen goes before the streams, because endwin() still writes to out_. When newterm()
    // failed there is only the streams to close.
    if (screen_) {
      endwin();
      delscreen(screen_);
    }
    std::fclose(in_);
    std::fclose(out_);
  }
  // To be asserted before type() is used: without a screen keys_ holds nothing from the entry.
  bool ok() const { return screen_ != nullptr; }

  // The keys the bytes make, in order.
  std::vector<HostKeyStroke> type(const std::string& bytes) {
    // A sequence that is no key, and text, show as '?'.
    const HostKeyStroke unknown = HostKeyStroke::text('?');
    // A new input for each call, so nothing left from one sequence reaches the next.
    TerminalInput input(keys_);
    input.feed(bytes);
    // No further bytes follow, so an unfinished beginning is ended here instead of being waited
    // on.
    if (input.waiting()) input.expire();
    std::vector<HostKeyStroke> keys;
    for (const TypedInput& t : input.finish()) keys.push_back(t.key.value_or(unknown));
    return keys;
  }

 private:
  // Declared first, so it is open before the constructor's body duplicates its descriptor.
  zztest::PseudoTerminal pty_;
  FILE* in_;
  FILE* out_;
  SCREEN* screen_ = nullptr;
  TerminalKeys keys_;
};

// All three fields count: a right key with a wrong modifier is a failure.
bool same(const HostKeyStroke& a, const HostKeyStroke& b) {
  return a.key == b.key && a.character == b.character && a.modifiers == b.modifiers;
}

std::string describe(const HostKeyStroke& k) {
  return "key " + std::to_string(static_cast<int>(k.key)) + " char " + std::to_string(k.character) + " mods " +
         std::to_string(k.modifiers);
}

struct Case {
  const char* bytes;
  HostKeyStroke key;
};

// Stands before CASES, which copies it: objects of one file are initialised in the order they are
// written.
const HostKeyStroke SHIFT_ENTER = HostKeyStroke::of(HostKey::enter, HOST_SHIFT);

// Expected of every terminal type below, whatever its own entry lists. The modifier parameter is 1
// plus a sum of Shift 1, Alt 2 and Ctrl 4: in ESC [ 1;5 D, 5 - 1 = 4 is Ctrl, so Ctrl+Left.
// Shift+Enter comes in two forms with the character code 13 in different places, 27;2;13~ and
// 13;2u. A plain carriage return stays a character and does not become HostKey::enter.
const Case CASES[] = {
    {"\x1bOP", HostKeyStroke::function(1)},
    {"\x1b[21~", HostKeyStroke::function(10)},
    {"\x1b[6~", HostKeyStroke::of(HostKey::pageDown)},
    {"\x1b[5~", HostKeyStroke::of(HostKey::pageUp)},
    {"\x1b[1~", HostKeyStroke::of(HostKey::home)},
    {"\x1b[4~", HostKeyStroke::of(HostKey::end)},
    {"\x1b[H", HostKeyStroke::of(HostKey::home)},
    {"\x1b[F", HostKeyStroke::of(HostKey::end)},
    {"\x1bOH", HostKeyStroke::of(HostKey::home)},
    {"\x1b[2~", HostKeyStroke::of(HostKey::insert)},
    {"\x1b[3~", HostKeyStroke::of(HostKey::del)},
    {"\x1b[A", HostKeyStroke::of(HostKey::up)},
    {"\x1bOB", HostKeyStroke::of(HostKey::down)},
    {"\x1b[1;2A", HostKeyStroke::of(HostKey::up, HOST_SHIFT)},
    {"\x1b[1;2B", HostKeyStroke::of(HostKey::down, HOST_SHIFT)},
    {"\x1b[1;2C", HostKeyStroke::of(HostKey::right, HOST_SHIFT)},
    {"\x1b[1;2D", HostKeyStroke::of(HostKey::left, HOST_SHIFT)},
    {"\x1b[1;5D", HostKeyStroke::of(HostKey::left, HOST_CTRL)},
    {"\x1b[1;3A", HostKeyStroke::of(HostKey::up, HOST_ALT)},
    {"\x1b[1;2H", HostKeyStroke::of(HostKey::home, HOST_SHIFT)},
    {"\x1b[Z", HostKeyStroke::of(HostKey::tab, HOST_SHIFT)},
    {"\x1b[1;2P", HostKeyStroke::function(1, HOST_SHIFT)},
    {"\x1b[1;2S", HostKeyStroke::function(4, HOST_SHIFT)},
    {"\x1b[15;2~", HostKeyStroke::function(5, HOST_SHIFT)},
    {"\x1b[21;2~", HostKeyStroke::function(10, HOST_SHIFT)},
    {"\x1b[6;2~", HostKeyStroke::of(HostKey::pageDown, HOST_SHIFT)},
    {"\x1b[27;2;13~", SHIFT_ENTER},
    {"\x1b[13;2u", SHIFT_ENTER},
    {"\x1b[9;2u", HostKeyStroke::of(HostKey::tab, HOST_SHIFT)},
    {"\r", HostKeyStroke::text('\r')},
    {"a", HostKeyStroke::text('a')},
};

class TerminalKeysIn : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalKeysIn, EverySequenceBecomesItsKey) {
  KeyScreen screen(GetParam());
  ASSERT_TRUE(screen.ok()) << "no terminfo entry " << GetParam();
  for (const Case& c : CASES) {
    const std::vector<HostKeyStroke> keys = screen.type(c.bytes);
    // An assertion, not an expectation, since keys[0] is read next. More than one key means the
    // sequence was broken up and part of it typed.
    ASSERT_EQ(keys.size(), 1u) << GetParam() << ": " << testing::PrintToString(std::string(c.bytes));
    EXPECT_TRUE(same(keys[0], c.key)) << GetParam() << ": " << testing::PrintToString(std::string(c.bytes)) << " gave "
                                      << describe(keys[0]) << ", expected " << describe(c.key);
  }
}

TEST_P(TerminalKeysIn, KeysTypedTogetherStayApart) {
  KeyScreen screen(GetParam());
  ASSERT_TRUE(screen.ok());
  // No gap between the four, so each must end at its own final byte: A, then the plain x, then ~
  // and u.
  const std::vector<HostKeyStroke> keys = screen.type("\x1b[1;2Ax\x1b[4~\x1b[13;2u");
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_TRUE(same(keys[0], HostKeyStroke::of(HostKey::up, HOST_SHIFT)));
  EXPECT_TRUE(same(keys[1], HostKeyStroke::text('x')));
  EXPECT_TRUE(same(keys[2], HostKeyStroke::of(HostKey::end)));
  EXPECT_TRUE(same(keys[3], SHIFT_ENTER));
}

// Key strings of the entry that the rules of ECMA-48 would end early.
TEST(TerminalKeys, TheLinuxConsolesFunctionKeysAreFollowedToTheirEnd) {
  KeyScreen screen("linux");
  ASSERT_TRUE(screen.ok());
  // By the general rule the second [ is already a final byte, which would end the sequence and
  // leave A and E typed as letters. The entry's longer strings have to win, giving F1 and F5.
  const std::vector<HostKeyStroke> keys = screen.type("\x1b[[A\x1b[[Ex\x1b[[");
  // ESC [ [ alone is a sequence that is no key.
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_TRUE(same(keys[0], HostKeyStroke::function(1)));
  EXPECT_TRUE(same(keys[1], HostKeyStroke::function(5)));
  EXPECT_TRUE(same(keys[2], HostKeyStroke::text('x')));
}

// Each type runs both TEST_P tests, and its terminfo entry must be installed, or the test fails at
// ok().
INSTANTIATE_TEST_SUITE_P(Terminals, TerminalKeysIn,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen", "linux", "vt100"));

}  // namespace
