// Mouse reports of the terminal binding: asked for only while the screen
// is the program's, and handed to the keyboard, never typed.
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/host/terminal_signals.h"
#include "terminal_display_fixture.h"

namespace {

using platform::KeyboardBios;
using platform::host::TerminalDisplay;
using zztest::has;
using zztest::nowMs;
using zztest::TerminalDisplayTest;

const std::string MOUSE_ON = "\x1b[?1000h\x1b[?1006h";
const std::string MOUSE_OFF = "\x1b[?1006l\x1b[?1000l";

TEST_F(TerminalDisplayTest, MouseReportsAreAskedForOnlyWhileTheScreenIsOurs) {
  display->begin();
  EXPECT_TRUE(has(pty.output(200), MOUSE_ON));
  display->detach();  // a child program
  EXPECT_TRUE(has(pty.output(100), MOUSE_OFF));
  display->reattach();
  EXPECT_TRUE(has(pty.output(100), MOUSE_ON));
  // A crash puts the mode back too.
  EXPECT_EXIT(
      {
        platform::host::terminal_signals::installCrashHandlers();
        raise(SIGSEGV);
      },
      [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }, "");  // the sanitizers exit 1
  EXPECT_TRUE(has(pty.output(200), MOUSE_OFF));
  display->end();
  EXPECT_TRUE(has(pty.output(200), MOUSE_OFF));
}

TEST_F(TerminalDisplayTest, WithoutMouseReportsTheTerminalsMouseModesAreLeftAlone) {
  display->setMouseReports(false);
  display->begin();
  const std::string start = pty.output(200);
  pty.type("\x1b[<0;10;5M\x1b[<0;10;5m");  // not ours: neither a click nor keys
  EXPECT_TRUE(takeKeys().empty());
  EXPECT_FALSE(keyboard->takeMouse());
  display->detach();
  display->reattach();
  display->end();
  const std::string all = start + pty.output(200);
  EXPECT_FALSE(has(all, "?1000")) << all;
  EXPECT_FALSE(has(all, "?1006"));
}

struct TakenInput {
  std::vector<uint16_t> keys;
  std::vector<platform::MouseReport> mouse;
};

// Idle calls, everything that came taken.
TakenInput takeInput(KeyboardBios& keyboard, int idleCalls = 5) {
  TakenInput in;
  for (int i = 0; i < idleCalls; ++i) {
    keyboard.dosIdle();
    for (bool more = true; more;) {
      more = false;
      if (auto m = keyboard.takeMouse()) in.mouse.push_back(*m), more = true;
      if (keyboard.ibmCheck()) in.keys.push_back(keyboard.ibmRead()), more = true;
    }
  }
  return in;
}

bool sameReport(const platform::MouseReport& r, platform::MouseButton button, int x, int y) {
  return r.button == button && r.x == x && r.y == y;
}

TEST_F(TerminalDisplayTest, MouseReportsReachTheKeyboardAndAreNeverTyped) {
  using platform::MouseButton;
  for (const char* type : {"xterm-256color", "screen", "vt100"}) {  // SGR kmous, X10 kmous, none
    SCOPED_TRACE(type);
    TerminalDisplay d(machine, *keyboard, machine.testHost(), platform::AmbiguousWidth::narrow,
                      platform::host::TerminalStreams{pty.terminal(), pty.terminal(), type});
    keyboard->setIdleHook([&] { d.idle(); });
    d.begin();
    pty.output(100);
    const double before = nowMs();
    // Presses and notches come; releases, motion and cells off the model go.
    pty.type("\x1b[<0;10;5M\x1b[<0;10;5mx\x1b[<65;3;4M\x1b[<35;9;9M\x1b[<0;81;5M\x1b[<0;5;26M");
    TakenInput in = takeInput(*keyboard);
    EXPECT_EQ(in.keys, (std::vector<uint16_t>{0x2D78}));
    ASSERT_EQ(in.mouse.size(), 2u);
    EXPECT_TRUE(sameReport(in.mouse[0], MouseButton::left, 10, 5));
    EXPECT_TRUE(sameReport(in.mouse[1], MouseButton::wheelDown, 3, 4));
    // Milliseconds of the monotonic clock, wrapped at 2^32.
    const auto wrapped = [](double ms) { return static_cast<uint32_t>(static_cast<uint64_t>(ms)); };
    EXPECT_LE(in.mouse[0].time - wrapped(before), wrapped(nowMs()) - wrapped(before));
    // Across reads a report is kept until its last byte.
    pty.type("\x1b[<2;2");
    in = takeInput(*keyboard);
    EXPECT_TRUE(in.keys.empty() && in.mouse.empty());
    pty.type("0;7M");
    in = takeInput(*keyboard);
    EXPECT_TRUE(in.keys.empty());
    ASSERT_EQ(in.mouse.size(), 1u);
    EXPECT_TRUE(sameReport(in.mouse[0], MouseButton::right, 20, 7));
    // A report cut short by a key, or broken: the key stays, the rest goes.
    pty.type("\x1b[<0;1");
    takeInput(*keyboard);
    pty.type("\x1b[B\x1b[<0;1;1;1My");
    in = takeInput(*keyboard);
    EXPECT_EQ(in.keys, (std::vector<uint16_t>{0x5000, 0x1579}));
    EXPECT_TRUE(in.mouse.empty());
    d.end();
  }
}

TEST_F(TerminalDisplayTest, MouseReportsWhileTheTerminalIsTooSmallAreDropped) {
  display->begin();
  pty.output(100);
  pty.resize(60, 20);
  raise(SIGWINCH);
  keyboard->dosIdle();
  pty.type("\x1b[<0;10;5M");
  TakenInput in = takeInput(*keyboard);
  EXPECT_TRUE(in.mouse.empty() && in.keys.empty());
  display->end();
}

}  // namespace
