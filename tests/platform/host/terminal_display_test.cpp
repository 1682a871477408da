// The terminal binding as a whole, on a pseudo-terminal: taking the
// terminal over and giving it back, keys into the keyboard BIOS, the idle
// wait, resizes, child programs and the ending signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <ncursesw/curses.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/console/console_model.h"
#include "platform/host/terminal_display.h"
#include "platform/host/terminal_signals.h"
#include "platform/keyboard/keyboard_bios.h"
#include "pseudo_terminal.h"
#include "support/test_machine.h"
#include "virtual_terminal.h"

namespace {

using platform::ConsoleModel;
using platform::KeyboardBios;
using platform::MachineProfile;
using platform::host::TerminalDisplay;

bool has(const std::string& haystack, const std::string& needle) { return haystack.find(needle) != std::string::npos; }

// <chrono> does not build with the Shift-JIS execution charset.
double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A machine of the IBM profile (its BIOS entries are the key codes) whose
// terminal is a pseudo-terminal of an xterm.
struct TerminalDisplayTest : ::testing::Test {
  TerminalDisplayTest() {
    machine.setProfile(*MachineProfile::parse("ibm"));
    console = std::make_shared<ConsoleModel>(machine.profile());
    keyboard = std::make_shared<KeyboardBios>(platform::MachineKind::ibm);
    keyboard->useConsole(console.get());
    machine.attachConsole(console.get());
    display = std::make_unique<TerminalDisplay>(
        machine, *keyboard, machine.testHost(), platform::AmbiguousWidth::narrow,
        platform::host::TerminalStreams{pty.terminal(), pty.terminal(), "xterm-256color"});
    keyboard->setIdleHook([this] { display->idle(); });
    console->moveCursor(1, 1);
    console->writeText("HELLO TERMINAL");
  }
  ~TerminalDisplayTest() override { display.reset(); }

  termios modes() {
    termios t{};
    tcgetattr(pty.terminal(), &t);
    return t;
  }

  // Idle calls until the keyboard has an entry; the entries taken.
  std::vector<uint16_t> takeKeys(int idleCalls = 5) {
    std::vector<uint16_t> keys;
    for (int i = 0; i < idleCalls; ++i) {
      keyboard->dosIdle();
      while (auto k = keyboard->ibmCheck()) keys.push_back(keyboard->ibmRead()), (void)k;
    }
    return keys;
  }

  zztest::TestMachine machine;
  zztest::PseudoTerminal pty;
  std::shared_ptr<ConsoleModel> console;
  std::shared_ptr<KeyboardBios> keyboard;
  std::unique_ptr<TerminalDisplay> display;
};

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

// --- the ambiguous-width probe --------------------------------------------------

constexpr char PROBE_REQUEST[] = "\x1b[6n";
#ifdef __SANITIZE_ADDRESS__
constexpr double SLOWER = 3;  // the sanitizers slow the set-up down
#else
constexpr double SLOWER = 1;
#endif

// A display on the fixture's terminal: ZIVIZUZ_AMBIWIDTH as given, or
// none (the terminal is asked).
std::unique_ptr<TerminalDisplay> displayWith(TerminalDisplayTest& t, std::optional<platform::AmbiguousWidth> width) {
  return std::make_unique<TerminalDisplay>(
      t.machine, *t.keyboard, t.machine.testHost(), width,
      platform::host::TerminalStreams{t.pty.terminal(), t.pty.terminal(), "xterm-256color"});
}

// The first screen: everything written from the start of the takeover.
// answer: what the terminal says to the request (nothing when empty),
// typed with `before` and `after` around it.
struct FirstScreen {
  std::string bytes;
  double milliseconds = 0;
};
FirstScreen firstScreen(TerminalDisplayTest& t, TerminalDisplay& d, const std::string& answer = "",
                        const std::string& before = "", const std::string& after = "") {
  std::string asked;
  // The terminal side reads until the request comes (a display told the
  // width sends none) and answers it.
  std::thread terminal([&] {
    asked = t.pty.outputUntil(PROBE_REQUEST, 300);
    if (asked.find(PROBE_REQUEST) != std::string::npos && !answer.empty()) t.pty.type(before + answer + after);
  });
  const double t0 = nowMs();
  d.begin();
  FirstScreen s;
  s.milliseconds = nowMs() - t0;
  terminal.join();
  s.bytes = asked + t.pty.output(100);
  return s;
}

// Lines of both widths (the IBM profile's), so that the two modes differ.
void drawFrameLines(ConsoleModel& c) {
  c.moveCursor(1, 3);
  c.writeText("\x01\x06\x06\x02 ┏━┓ \x05");
}

std::string withoutProbe(std::string bytes) {
  const size_t request = bytes.find(PROBE_REQUEST);
  if (request == std::string::npos) return bytes;
  // The probe: hide the cursor, row 2 column 1, U+2500, the request.
  const std::string probe = "\x1b[?25l\x1b[2;1H\xe2\x94\x80";
  const size_t start = bytes.rfind(probe, request);
  if (start != std::string::npos) bytes.erase(start, request + 4 - start);
  return bytes;
}

TEST_F(TerminalDisplayTest, ATerminalThatDrawsAmbiguousGlyphsWideIsDrawnAsWithAmbiwidth2) {
  drawFrameLines(*console);
  auto asked = displayWith(*this, std::nullopt);
  const FirstScreen probed = firstScreen(*this, *asked, "\x1b[2;3R");
  EXPECT_EQ(asked->ambiguousWidth(), platform::AmbiguousWidth::wide);
  asked->end();
  pty.output(100);
  auto told = displayWith(*this, platform::AmbiguousWidth::wide);
  const FirstScreen set = firstScreen(*this, *told);
  told->end();
  ASSERT_NE(probed.bytes.find(PROBE_REQUEST), std::string::npos);
  EXPECT_EQ(set.bytes.find(PROBE_REQUEST), std::string::npos);
  EXPECT_EQ(withoutProbe(probed.bytes), set.bytes);
  zztest::VirtualTerminal vt(80, 25, platform::AmbiguousWidth::wide);
  vt.feed(probed.bytes);
  EXPECT_EQ(vt.row(3).substr(0, 13), "+--+ +---+  |");
}

TEST_F(TerminalDisplayTest, ATerminalThatDoesNotAnswerIsDrawnAsWithAmbiwidth1SoonAfter) {
  drawFrameLines(*console);
  auto asked = displayWith(*this, std::nullopt);
  const FirstScreen probed = firstScreen(*this, *asked);
  EXPECT_EQ(asked->ambiguousWidth(), platform::AmbiguousWidth::narrow);
  asked->end();
  pty.output(100);
  auto told = displayWith(*this, platform::AmbiguousWidth::narrow);
  const FirstScreen set = firstScreen(*this, *told);
  told->end();
  EXPECT_EQ(withoutProbe(probed.bytes), set.bytes);
  // The wait is the probe's timeout, not more.
  const double delay = probed.milliseconds - set.milliseconds;
  std::printf("first screen delayed by %.1f ms on a terminal that does not answer\n", delay);
  RecordProperty("probe_delay_ms", std::to_string(delay));
  EXPECT_GE(delay, platform::host::WidthProbe::PROBE_MILLISECONDS * 0.8);
  EXPECT_LT(delay, 55.0 * SLOWER);
}

TEST_F(TerminalDisplayTest, KeysTypedWhileTheProbeWaitsAreKept) {
  auto d = displayWith(*this, std::nullopt);
  keyboard->setIdleHook([&] { d->idle(); });
  firstScreen(*this, *d, "\x1b[2;2R", "x", "\x1b[B");
  EXPECT_EQ(d->ambiguousWidth(), platform::AmbiguousWidth::narrow);
  EXPECT_EQ(takeKeys(), (std::vector<uint16_t>{0x2D78, 0x5000}));
  d->end();
}

TEST_F(TerminalDisplayTest, AnAnswerThatComesLateIsUsedAndNeverTakenForKeys) {
  auto d = displayWith(*this, std::nullopt);
  keyboard->setIdleHook([&] { d->idle(); });
  firstScreen(*this, *d);
  ASSERT_EQ(d->ambiguousWidth(), platform::AmbiguousWidth::narrow);
  pty.type("\x1b[2;3Ry");
  EXPECT_EQ(takeKeys(), (std::vector<uint16_t>{0x1579}));
  EXPECT_EQ(d->ambiguousWidth(), platform::AmbiguousWidth::wide);
  d->end();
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

// --- the mouse -------------------------------------------------------------------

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
