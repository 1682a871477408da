// The terminal binding as a whole, on a pseudo-terminal: taking the
// terminal over and giving it back, keys into the keyboard BIOS, the idle
// wait, resizes, child programs and the ending signals.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ncursesw/curses.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/host/terminal_signals.h"
#include "terminal_display_fixture.h"
#include "virtual_terminal.h"

namespace {

using platform::host::TerminalDisplay;
using zztest::has;
using zztest::nowMs;
using zztest::TerminalDisplayTest;

TEST_F(TerminalDisplayTest, TakesTheTerminalOverAndGivesItBackAsItWas) {
  const termios before = modes();
  display->begin();
  const std::string start = pty.output(200);
  EXPECT_TRUE(has(start, "\x1b[?1049h"));  // alternate screen
  EXPECT_TRUE(has(start, "\x1b[>4;1m"));   // modifyOtherKeys
  EXPECT_TRUE(has(start, "\x1b[?7l"));     // no automatic wrap
  EXPECT_TRUE(has(start, "HELLO TERMINAL"));
  EXPECT_EQ(modes().c_lflag & (ICANON | ECHO), 0u);

  display->begin();  // a nested window: nothing happens
  display->end();
  EXPECT_TRUE(display->active());
  EXPECT_EQ(pty.output(50), "");

  display->end();
  EXPECT_FALSE(display->active());
  const std::string end = pty.output(200);
  EXPECT_TRUE(has(end, "\x1b[>4m"));
  EXPECT_TRUE(has(end, "\x1b[?7h"));
  EXPECT_TRUE(has(end, "\x1b[?25h"));
  EXPECT_TRUE(has(end, "\x1b[?1049l"));
  const termios after = modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

// INS and its overwrite shape: through Ss where the entry has it, DECSCUSR
// on the families that take it without (rxvt-unicode, whose entry lacks
// it), nothing where it would print (screen, the Linux console, vt100).
TEST_F(TerminalDisplayTest, TheCursorShapeIsSetOnlyWhereTheTerminalTakesIt) {
  const struct {
    const char* type;
    bool shapes;
  } cases[] = {{"xterm-256color", true}, {"rxvt-unicode-256color", true},
               {"tmux-256color", true},  {"screen", false},
               {"linux", false},         {"vt100", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TerminalDisplay d(machine, *keyboard, machine.testHost(), platform::AmbiguousWidth::narrow,
                      platform::host::TerminalStreams{pty.terminal(), pty.terminal(), c.type});
    console->setCursorShape(platform::CURSOR_UNDERLINE);
    d.begin();
    pty.output(100);
    console->setCursorShape(platform::CURSOR_BLOCK);
    d.flush();
    const std::string out = pty.output(100);
    EXPECT_EQ(has(out, "\x1b[2 q"), c.shapes) << testing::PrintToString(out);
    d.end();
    EXPECT_EQ(has(pty.output(100), " q"), c.shapes);  // the terminal's own shape back
  }
}

// vt100 and its kind: one sequence through the entry's sgr, not sgr0 and
// an attribute after another.
TEST(TerminalCapsOfAnEntry, AStyleChangeWithoutAnsiColoursIsOneSequence) {
  zztest::PseudoTerminal pty;
  FILE* in = fdopen(dup(pty.terminal()), "r");
  FILE* out = fdopen(dup(pty.terminal()), "w");
  SCREEN* screen = newterm("vt100", out, in);
  ASSERT_NE(screen, nullptr);
  const auto caps = platform::host::TerminalCaps::fromTerminfo("vt100");
  platform::host::TerminalStyle style;
  style.reverse = style.bold = true;
  std::string bytes;
  caps.appendStyle(bytes, nullptr, style);
  endwin();
  delscreen(screen);
  std::fclose(in);
  std::fclose(out);
  EXPECT_EQ(bytes.substr(0, 8), "\x1b[0;1;7m") << testing::PrintToString(bytes);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x1b'), 1) << testing::PrintToString(bytes);
}

// LINES and COLUMNS, set for one test and as they were after.
struct SizeVariables {
  SizeVariables(const char* lines, const char* columns) {
    for (const char* n : {"LINES", "COLUMNS"})
      if (const char* v = std::getenv(n)) saved.emplace_back(n, v);
    setenv("LINES", lines, 1);
    setenv("COLUMNS", columns, 1);
  }
  ~SizeVariables() {
    unsetenv("LINES");
    unsetenv("COLUMNS");
    for (const auto& [n, v] : saved) setenv(n.c_str(), v.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::string>> saved;
};

// The terminal's own size holds; LINES and COLUMNS only where it reports
// none, and a value there that is no size is refused in its own words.
TEST_F(TerminalDisplayTest, TheSizeComesFromTheTerminalAndLinesAndColumnsOnlyWithoutIt) {
  {
    const SizeVariables huge("20000", "20000");  // the terminal says 80x25
    display->begin();
    EXPECT_TRUE(has(pty.output(200), "HELLO TERMINAL"));
    display->end();
  }
  zztest::PseudoTerminal sizeless(0, 0);
  auto on = [&] {
    return std::make_unique<TerminalDisplay>(
        machine, *keyboard, machine.testHost(), platform::AmbiguousWidth::narrow,
        platform::host::TerminalStreams{sizeless.terminal(), sizeless.terminal(), "xterm-256color"});
  };
  {
    const SizeVariables small("20", "60");
    auto d = on();
    d->begin();
    EXPECT_TRUE(has(sizeless.output(200), "too small"));
    d->end();
  }
  for (const auto& [lines, columns, named] :
       {std::tuple{"abc", "80", "LINES"}, {"25", "0", "COLUMNS"}, {"99999", "80", "LINES"}}) {
    const SizeVariables bad(lines, columns);
    machine.testHost().stderrText.clear();
    auto d = on();
    try {
      d->begin();
      ADD_FAILURE() << "begin returned";
    } catch (const zztest::ExitCalled& e) {
      EXPECT_EQ(e.status, 255);
    }
    EXPECT_TRUE(has(machine.testHost().stderrText, std::string(named) + ": expected a number from 1 to 65535"))
        << machine.testHost().stderrText;
    EXPECT_FALSE(d->active());
  }
  sizeless.output(100);
}

TEST_F(TerminalDisplayTest, WithoutATerminalTheStartEndsWith255AndSaysWhy) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  TerminalDisplay piped(machine, *keyboard, machine.testHost(), platform::AmbiguousWidth::narrow,
                        platform::host::TerminalStreams{fds[0], pty.terminal(), "xterm-256color"});
  try {
    piped.begin();
    ADD_FAILURE() << "begin returned";
  } catch (const zztest::ExitCalled& e) {
    EXPECT_EQ(e.status, 255);
  }
  EXPECT_TRUE(has(machine.testHost().stderrText, "terminal")) << machine.testHost().stderrText;
  EXPECT_FALSE(piped.active());
  close(fds[0]);
  close(fds[1]);
}

TEST_F(TerminalDisplayTest, ATerminalThatCannotPlaceTheCursorIsRefused) {
  const termios before = modes();
  TerminalDisplay dumb(machine, *keyboard, machine.testHost(), platform::AmbiguousWidth::narrow,
                       platform::host::TerminalStreams{pty.terminal(), pty.terminal(), "dumb"});
  try {
    dumb.begin();
    ADD_FAILURE() << "begin returned";
  } catch (const zztest::ExitCalled& e) {
    EXPECT_EQ(e.status, 255);
  }
  EXPECT_TRUE(has(machine.testHost().stderrText, "\"dumb\"")) << machine.testHost().stderrText;
  EXPECT_FALSE(dumb.active());
  EXPECT_EQ(modes().c_lflag, before.c_lflag);
}

// vt100's entry pads cup, clear, sgr0 and more with $<n>: tputs makes
// delays of them, they never reach the screen as text.
TEST_F(TerminalDisplayTest, PaddingOfTheTerminfoEntryIsNeverPrinted) {
  TerminalDisplay vt100(machine, *keyboard, machine.testHost(), platform::AmbiguousWidth::narrow,
                        platform::host::TerminalStreams{pty.terminal(), pty.terminal(), "vt100"});
  vt100.begin();
  console->moveCursor(1, 5);
  console->setAttribute(0x70);
  console->writeText("SECOND LINE");
  vt100.flush();
  const std::string out = pty.output(200);
  EXPECT_FALSE(has(out, "$<")) << out;
  zztest::VirtualTerminal vt(80, 25);
  vt.feed(out);
  EXPECT_EQ(vt.row(1).substr(0, 14), "HELLO TERMINAL");
  EXPECT_EQ(vt.row(5).substr(0, 11), "SECOND LINE");
  vt100.end();
}

TEST_F(TerminalDisplayTest, TerminalKeysBecomeBiosEntries) {
  display->begin();
  pty.output(100);
  pty.type("\x1b[6~\x1bOP\x1b[1;2Ax\x1b[4~");
  EXPECT_EQ(takeKeys(), (std::vector<uint16_t>{0x5100, 0x3B00, 0x4800, 0x2D78, 0x4F00}));
  // Shift+Up kept SHIFT held for its entry.
  pty.type("\x1b[1;2A");
  keyboard->dosIdle();
  ASSERT_TRUE(keyboard->ibmCheck());
  EXPECT_NE(keyboard->ibmShiftFlags() & 0x03, 0);
  keyboard->ibmRead();
  display->end();
}

TEST_F(TerminalDisplayTest, EscapeAloneAndEscapeWithACharacter) {
  display->begin();
  pty.output(100);
  pty.type("\x1b");
  EXPECT_EQ(takeKeys(), (std::vector<uint16_t>{0x011B}));
  pty.type("\x1bx");  // Alt+x on most terminals
  const std::vector<uint16_t> alt = takeKeys();
  ASSERT_EQ(alt.size(), 1u);
  EXPECT_EQ(alt[0] >> 8, 0x2D);
  display->end();
}

TEST_F(TerminalDisplayTest, TypedJapaneseArrivesAsInputMethodText) {
  display->begin();
  pty.output(100);
  pty.type(zztest::utf8(u8"あ漢"));
  // On the IBM profile input-method text comes as entries of scan code 0.
  EXPECT_EQ(takeKeys(), (std::vector<uint16_t>{0x0082, 0x00A0, 0x008A, 0x00BF}));
  display->end();
}

// After a run of empty polls idle waits for a key (or a signal) for as
// long as it takes, without waking up; the polls after a key return at once.
TEST_F(TerminalDisplayTest, IdleWaitsOnlyAfterARunOfEmptyPollsAndThenUntilAKeyComes) {
  display->begin();
  pty.output(100);
  // What the keyboard layer's poll does: the idle call, then a look.
  auto poll = [&] {
    keyboard->dosIdle();
    return keyboard->ibmCheck().has_value();
  };
  double t0 = nowMs();
  for (int i = 0; i < TerminalDisplay::EMPTY_POLLS_BEFORE_WAIT; ++i) poll();
  EXPECT_LT(nowMs() - t0, 20.0);

  std::thread typist([&] {
    usleep(150000);
    pty.type("\x1b[B");
  });
  t0 = nowMs();
  const bool got = poll();  // waits for the key
  const double waited = nowMs() - t0;
  typist.join();
  EXPECT_GE(waited, 120.0);
  ASSERT_TRUE(got);
  EXPECT_EQ(keyboard->ibmRead(), 0x5000);

  // The four damping polls after a cursor key, and more, do not wait.
  t0 = nowMs();
  for (int i = 0; i < 4; ++i) poll();
  EXPECT_LT(nowMs() - t0, 15.0);

  // A signal ends the wait too (a resize here, drawn at once).
  while (keyboard->idleCallsWithoutInput() < TerminalDisplay::EMPTY_POLLS_BEFORE_WAIT) poll();
  std::thread resizer([&] {
    usleep(100000);
    pty.resize(60, 20);
    kill(getpid(), SIGWINCH);
  });
  t0 = nowMs();
  poll();
  resizer.join();
  EXPECT_GE(nowMs() - t0, 80.0);
  EXPECT_LT(nowMs() - t0, 1000.0);
  EXPECT_TRUE(has(pty.output(100), "too small"));
  display->end();
}

TEST_F(TerminalDisplayTest, DrawingReachesTheTerminalAtIdle) {
  display->begin();
  pty.output(100);
  console->moveCursor(1, 3);
  for (int i = 0; i < 20; ++i) console->writeText("X");
  EXPECT_EQ(pty.output(0), "");  // nothing before the idle call
  keyboard->dosIdle();
  zztest::VirtualTerminal vt(80, 25);
  vt.feed(pty.output(100));
  EXPECT_EQ(vt.row(3).substr(0, 21), std::string(20, 'X') + " ");
  display->end();
}

TEST_F(TerminalDisplayTest, ResizingRedrawsOrShowsTheMessage) {
  display->begin();
  pty.output(100);
  pty.resize(60, 20);
  raise(SIGWINCH);
  keyboard->dosIdle();
  EXPECT_TRUE(has(pty.output(100), "too small"));
  pty.resize(100, 30);
  raise(SIGWINCH);
  keyboard->dosIdle();
  const std::string back = pty.output(100);
  EXPECT_TRUE(has(back, "HELLO TERMINAL"));
  display->end();
}

TEST_F(TerminalDisplayTest, KeysTypedWhileTheTerminalIsTooSmallAreDropped) {
  display->begin();
  pty.output(100);
  pty.resize(60, 20);
  raise(SIGWINCH);
  keyboard->dosIdle();
  ASSERT_TRUE(has(pty.output(100), "too small"));
  pty.type("w\x1b[B\r");
  EXPECT_EQ(takeKeys(), std::vector<uint16_t>{});
  pty.resize(80, 25);
  raise(SIGWINCH);
  pty.type("x");
  EXPECT_EQ(takeKeys(), (std::vector<uint16_t>{0x2D78}));
  display->end();
}

// Mouse reports off first, then the terminal asked for its status: a
// report sent before the answer, and one waiting already, are read and
// dropped, so the next reader on the terminal reads nothing of them.
TEST_F(TerminalDisplayTest, AtEveryHandOverNothingTheTerminalSentIsLeftForTheNextReader) {
  for (const bool atTheEnd : {false, true}) {
    SCOPED_TRACE(atTheEnd ? "end" : "child");
    display->begin();
    pty.output(100);
    pty.type("\x1b[<0;20;4M");
    keyboard->dosIdle();
    pty.type("\x1b[<0;20;4m\x1b[1");  // a release and a sequence begun
    std::string handOver;
    std::thread terminal([&] {
      handOver = pty.outputUntil(platform::host::TerminalReader::STATUS_REQUEST, 1000);
      pty.type("\x1b[<0;21;4m\x1b[0n");  // a report in flight, then the answer
    });
    if (atTheEnd) display->end();
    else display->detach();
    terminal.join();
    const size_t off = handOver.find("\x1b[?1000l"), asked = handOver.find("\x1b[5n");
    ASSERT_NE(off, std::string::npos) << handOver;
    EXPECT_LT(off, asked);
    int waiting = -1;
    ioctl(pty.terminal(), FIONREAD, &waiting);
    EXPECT_EQ(waiting, 0);
    if (!atTheEnd) display->reattach(), display->end();
    pty.output(100);
  }
}

TEST_F(TerminalDisplayTest, AChildProgramGetsTheRealTerminalAndTheScreenComesBackWhole) {
  display->begin();
  pty.output(100);
  const termios ours = modes();
  display->detach();
  const std::string detached = pty.output(100);
  EXPECT_TRUE(has(detached, "\x1b[?1049l"));
  EXPECT_TRUE(has(detached, "\x1b[>4m"));
  EXPECT_NE(modes().c_lflag & ICANON, 0u);
  keyboard->dosIdle();  // nothing drawn while the child has the terminal
  EXPECT_EQ(pty.output(50), "");
  display->reattach();
  const std::string back = pty.output(100);
  EXPECT_TRUE(has(back, "\x1b[?1049h"));
  EXPECT_TRUE(has(back, "HELLO TERMINAL"));
  EXPECT_EQ(modes().c_lflag, ours.c_lflag);
  display->end();
}

TEST_F(TerminalDisplayTest, AnEndingSignalGivesTheTerminalBackFirst) {
  display->begin();
  pty.output(100);
  EXPECT_EXIT(
      {
        raise(SIGTERM);  // only noted; acted on at the next poll
        keyboard->dosIdle();
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  const std::string out = pty.output(200);
  EXPECT_TRUE(has(out, "\x1b[?1049l"));
  EXPECT_TRUE(has(out, "\x1b[>4m"));
  display->end();
}

}  // namespace
