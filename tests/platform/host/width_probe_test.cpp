// The ambiguous-width probe at the takeover: the terminal asked how it
// draws an ambiguous glyph, its answer used however late, keys typed
// meanwhile kept.
#include <optional>
#include <string>
#include <thread>

#include "terminal_display_fixture.h"
#include "virtual_terminal.h"

namespace {

using platform::ConsoleModel;
using platform::host::TerminalDisplay;
using zztest::nowMs;
using zztest::TerminalDisplayTest;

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

}  // namespace
