#include "platform/host/terminal_display.h"

#include <ncursesw/curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console/console_model.h"
#include "platform/host/posix_host.h"
#include "platform/host/terminal_input.h"
#include "platform/host/terminal_signals.h"
#include "platform/keyboard/keyboard_bios.h"

namespace platform::host {

namespace sig = terminal_signals;

namespace {

// xterm's modifyOtherKeys: asked for while the screen is ours.
constexpr const char* MODIFY_OTHER_KEYS_ON = "\x1b[>4;1m";
constexpr const char* MODIFY_OTHER_KEYS_OFF = "\x1b[>4m";
// Mouse reports of presses and releases (1000) in the SGR form (1006).
constexpr const char* MOUSE_REPORTS_ON = "\x1b[?1000h\x1b[?1006h";
constexpr const char* MOUSE_REPORTS_OFF = "\x1b[?1006l\x1b[?1000l";
// How long ncurses waits for the rest of an escape sequence.
constexpr int ESCAPE_DELAY_MS = 50;
// Where the width probe writes its glyph (an answer for row 1 would read
// as a shifted function key).
constexpr int PROBE_ROW = 2;

double monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

TerminalDisplay* installed = nullptr;

void failStart(Machine& machine, HostServices& host, const std::string& message) {
  host.writeStderr("zivizuz: " + message + "\n");
  machine.exit(255);
}

void restoreAtExit() {
  if (installed) installed->restore();
}

}  // namespace

TerminalDisplay::TerminalDisplay(Machine& machine, HostServices& host, std::optional<AmbiguousWidth> width,
                                 TerminalStreams streams)
    : machine_(machine), host_(host), setting_(width), mode_(width.value_or(AmbiguousWidth::narrow)),
      streams_(streams) {}

TerminalDisplay::~TerminalDisplay() { restore(); }

void TerminalDisplay::begin() {
  if (depth_++ > 0) return;
  if (!isatty(streams_.input) || !isatty(streams_.output)) {
    depth_ = 0;
    failStart(machine_, host_, "the menu needs a terminal: standard input and standard output must be a terminal");
  }
  setUp();
}

void TerminalDisplay::end() {
  if (depth_ == 0 || --depth_ > 0) return;
  giveBack();
  // A signal that came in after the last poll still ends the process.
  if (int s = sig::takeTermination()) sig::terminateBy(s);
}

void TerminalDisplay::restore() {
  if (depth_ == 0) return;
  depth_ = 0;
  giveBack();
}

void TerminalDisplay::setUp() {
  savedLocale_ = std::setlocale(LC_CTYPE, nullptr);
  useUtf8CharacterType();
  tcgetattr(streams_.input, &shellModes_);
  // Ours before ncurses starts, so that it installs none of its own.
  sig::installMainLoopHandlers();
  std::fflush(stdout);
  openStreams();
  screen_ = newterm(streams_.type, outFile_, inFile_);
  const char* term = streams_.type ? streams_.type : std::getenv("TERM");
  const std::string termName = std::string("the terminal type \"") + (term ? term : "") + "\"";
  if (!screen_) abandonSetUp("cannot use " + termName);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  if (!std::getenv("ESCDELAY")) set_escdelay(ESCAPE_DELAY_MS);
  input_ = newpad(1, 1);
  keypad(input_, TRUE);
  nodelay(input_, TRUE);
  meta(input_, TRUE);
  keys_.registerFallbacks();
  caps_ = TerminalCaps::fromTerminfo();
  if (caps_.cupFormat.empty() || caps_.clear.empty()) abandonSetUp(termName + " cannot place the cursor");
  // Sends ncurses' own set-up (alternate screen, keypad mode) now.
  refresh();
  if (!setting_ && !probed_) probeAmbiguousWidth();
  makeScreenModel();
  detached_ = false;
  enterProgramMode();
}

// The glyphs for the width found; the cells after box-drawing glyphs need
// no explicit move, as their width is known (or taken as narrow).
void TerminalDisplay::makeScreenModel() {
  glyphs_.emplace(
      machine_.profile(), mode_, [this](std::string_view sjis) { return host_.fromShiftJis(sjis); }, true);
  screenModel_ = std::make_unique<TerminalScreen>(caps_, *glyphs_);
}

// Writes a box-drawing glyph on the alternate screen and asks where the
// cursor went; the first frame clears it again. Keys typed meanwhile are
// kept; no answer in time counts as narrow, a later one is still used.
void TerminalDisplay::probeAmbiguousWidth() {
  probed_ = true;
  std::string ask = caps_.hideCursor;
  caps_.appendMove(ask, PROBE_ROW, 1);
  ask += "\xe2\x94\x80\x1b[6n";  // U+2500 in UTF-8, then the request
  writeOut(ask);
  CursorReportReader reader;
  const double deadline = monotonicMs() + PROBE_MILLISECONDS;
  bool answered = false;
  while (!answered) {
    wint_t ch;
    int r;
    while (!answered && (r = wget_wch(input_, &ch)) != ERR) answered = reader.feed({r, static_cast<uint32_t>(ch)});
    const double left = deadline - monotonicMs();
    if (answered || left <= 0) break;
    pollfd p{streams_.input, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left) + 1) < 0 && errno != EINTR) break;
  }
  held_ = reader.takeOthers();
  answerMayFollow_ = !answered;
  if (answered) useWidthAnswer(reader.column());
}

// The glyph written at column 1 left the cursor at column 2 or 3.
void TerminalDisplay::useWidthAnswer(int column) {
  mode_ = column == 3 ? AmbiguousWidth::wide : AmbiguousWidth::narrow;
}

// A terminal that cannot serve: everything set up so far undone, then the
// start fails.
void TerminalDisplay::abandonSetUp(const std::string& message) {
  if (screen_) {
    delwin(input_);
    input_ = nullptr;
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
  }
  closeStreams();
  sig::restoreMainLoopHandlers();
  std::setlocale(LC_CTYPE, savedLocale_.c_str());
  depth_ = 0;
  failStart(machine_, host_, message);
}

void TerminalDisplay::giveBack() {
  if (!screen_) return;
  if (!detached_) leaveProgramMode();
  detached_ = false;
  delwin(input_);
  input_ = nullptr;
  delscreen(screen_);
  screen_ = nullptr;
  closeStreams();
  screenModel_.reset();
  sig::restoreMainLoopHandlers();
  std::setlocale(LC_CTYPE, savedLocale_.c_str());
}

void TerminalDisplay::openStreams() {
  const bool standard = streams_.input == STDIN_FILENO && streams_.output == STDOUT_FILENO;
  inFile_ = standard ? stdin : fdopen(dup(streams_.input), "r");
  outFile_ = standard ? stdout : fdopen(dup(streams_.output), "w");
}

void TerminalDisplay::closeStreams() {
  if (inFile_ && inFile_ != stdin) std::fclose(inFile_);
  if (outFile_ && outFile_ != stdout) std::fclose(outFile_);
  inFile_ = outFile_ = nullptr;
}

std::string TerminalDisplay::restoreBytes() const {
  std::string s = caps_.resetStyle;
  s += caps_.wrap;
  s += caps_.showCursor;
  s += caps_.cursorShapeReset;
  s += MODIFY_OTHER_KEYS_OFF;
  if (mouse_) s += MOUSE_REPORTS_OFF;
  return s;
}

void TerminalDisplay::enterProgramMode() {
  std::string s = MODIFY_OTHER_KEYS_ON;
  if (mouse_) s += MOUSE_REPORTS_ON;
  s += caps_.noWrap;
  writeOut(s);
  // What a crash writes: ours, then what endwin would send.
  sig::armCrashRestore(restoreBytes() + caps_.keypadLocal + caps_.exitAltScreen, shellModes_, streams_.input,
                       streams_.output);
  querySize();
  screenModel_->invalidate();
  flush();
}

void TerminalDisplay::leaveProgramMode() {
  sig::disarmCrashRestore();
  writeOut(restoreBytes());
  endwin();
}

void TerminalDisplay::detach() {
  if (depth_ == 0 || detached_) return;
  leaveProgramMode();
  detached_ = true;
  sig::stopWithChildren(true);
}

void TerminalDisplay::beginChild() {
  if (childDepth_++ == 0) detach();
}

void TerminalDisplay::endChild() {
  if (childDepth_ > 0 && --childDepth_ == 0) reattach();
}

void TerminalDisplay::reattach() {
  if (depth_ == 0 || !detached_) return;
  detached_ = false;
  sig::stopWithChildren(false);
  // What was typed at the child was meant for the child; the screen is
  // drawn whole anyway.
  sig::forgetInterrupts();
  sig::takeContinue();
  refresh();  // ncurses takes the terminal back: modes, alternate screen
  enterProgramMode();
}

void TerminalDisplay::flush() {
  if (!screenModel_ || depth_ == 0 || detached_ || !machine_.hasConsole()) return;
  out_.clear();
  if (screenModel_->frame(machine_.console(), out_)) writeOut(out_);
}

void TerminalDisplay::querySize() {
  struct winsize ws {};
  int columns = COLS, rows = LINES;
  if (ioctl(streams_.output, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    columns = ws.ws_col;
    rows = ws.ws_row;
  }
  screenModel_->setSize(columns, rows);
}

bool TerminalDisplay::showsTooSmall() const {
  return screenModel_ && machine_.hasConsole() && screenModel_->tooSmallFor(machine_.console());
}

void TerminalDisplay::handleSignals() {
  if (int s = sig::takeTermination()) {
    restore();
    sig::terminateBy(s);
  }
  if (sig::takeStop()) {
    detach();
    sig::stopNow();
    reattach();
  }
  if (sig::takeContinue()) {
    // Stopped and continued from outside: the terminal may be anything now.
    detach();
    reattach();
  }
  if (sig::takeResize()) querySize();
}

void TerminalDisplay::idle() {
  if (depth_ == 0 || detached_) return;
  handleSignals();
  const int got = readInput();
  flush();
  KeyboardBios& keyboard = machine_.keyboard();
  if (got > 0 || keyboard.hasPendingInput() || keyboard.idleCallsWithoutInput() <= EMPTY_POLLS_BEFORE_WAIT) return;
  // Nothing to do until a key or a signal comes: no timeout, no wake-ups.
  pollfd p[2] = {{streams_.input, POLLIN, 0}, {sig::wakeupDescriptor(), POLLIN, 0}};
  poll(p, p[1].fd >= 0 ? 2 : 1, -1);
  sig::drainWakeups();
  handleSignals();
  // A terminal that is gone (closed, hung up) wakes every poll at once and
  // never gives a key again; its hangup signal may never come (only the
  // session leader gets it, and nohup ignores it): end as it would.
  if (p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    restore();
    sig::terminateBy(SIGHUP);
  }
  if (depth_ == 0 || detached_) return;
  readInput();
  flush();
}

bool TerminalDisplay::nextInput(InputUnit& unit) {
  if (!held_.empty()) {
    unit = held_.front();
    held_.erase(held_.begin());
    return true;
  }
  wint_t ch;
  const int r = wget_wch(input_, &ch);
  unit = {r, static_cast<uint32_t>(ch)};
  return r != ERR;
}

// What wget_wch has (after what the probe kept), a late answer to the
// probe taken out.
std::vector<InputUnit> TerminalDisplay::typedInput() {
  CursorReportReader late;
  std::vector<InputUnit> units;
  for (InputUnit u; nextInput(u);) {
    if (!answerMayFollow_) {
      units.push_back(u);
    } else if (late.feed(u)) {
      // The probe's answer came after all: drawn again in its width.
      answerMayFollow_ = false;
      useWidthAnswer(late.column());
      makeScreenModel();
      querySize();
    }
  }
  std::vector<InputUnit> typed = late.takeOthers();
  typed.insert(typed.end(), units.begin(), units.end());
  return typed;
}

int TerminalDisplay::readInput() {
  TerminalInput input([this](int code) { return keys_.translateKeyCode(code); });
  const std::vector<InputUnit> units = typedInput();
  for (const InputUnit& u : units) {
    if (u.kind == KEY_CODE_YES && u.code == KEY_RESIZE) {
      querySize();
      continue;
    }
    // A report is never typed, whether or not it is taken.
    if (std::optional<MouseReport> report; takeMouseUnit(u, report)) {
      if (report) input.mouse(*report);
      continue;
    }
    // Nothing acts unseen: keys typed while the screen cannot be shown are dropped.
    if (!showsTooSmall()) input.feed(u);
  }
  KeyboardBios& keyboard = machine_.keyboard();
  for (TypedInput& t : input.finish()) {
    if (t.key) keyboard.press(*t.key);
    else if (t.mouse) keyboard.pressMouse(*t.mouse);
    else deliverText(t.text);
  }
  return static_cast<int>(units.size());
}

// The prefix ncurses decoded, then the characters of the report; a report
// begun stays until its last byte, in a later read if need be. report:
// the press it made, if it is one for the machine.
bool TerminalDisplay::takeMouseUnit(const InputUnit& unit, std::optional<MouseReport>& report) {
  if (unit.kind == KEY_CODE_YES && keys_.isMousePrefix(static_cast<int>(unit.code))) {
    mouseBytes_ = SGR_MOUSE_PREFIX;
    return true;
  }
  if (mouseBytes_.empty()) return false;
  if (unit.kind != OK || unit.code >= 0x80) {
    mouseBytes_.clear();  // cut short by a key
    return false;
  }
  mouseBytes_ += static_cast<char>(unit.code);
  const MouseScan scan = scanSgrMouse(mouseBytes_);
  if (scan.status == MouseScan::incomplete) return true;
  // Without mouse reports asked for, one that comes anyway is not ours.
  if (scan.status == MouseScan::complete && mouse_ && !showsTooSmall()) report = mouseInModel(scan.report);
  // A byte that cut the report short is its own.
  const bool taken = scan.status != MouseScan::notReport && scan.length == mouseBytes_.size();
  mouseBytes_.clear();
  return taken;
}

std::optional<MouseReport> TerminalDisplay::mouseInModel(const SgrMouseReport& report) const {
  const std::optional<MouseButton> button = pressedButton(report);
  if (!button || !machine_.hasConsole()) return std::nullopt;
  if (report.column > ConsoleModel::COLUMNS || report.row > machine_.console().rows()) return std::nullopt;
  if (report.column < 1 || report.row < 1) return std::nullopt;
  // The clock wraps at 2^32 ms, which the windows' differences allow for.
  const auto now = static_cast<uint32_t>(static_cast<uint64_t>(monotonicMs()));
  return MouseReport{*button, static_cast<int16_t>(report.column), static_cast<int16_t>(report.row), now};
}

// Text from the host's input method (anything not ASCII) reaches the
// machine as input-method output, in Shift-JIS.
void TerminalDisplay::deliverText(std::string& utf8) {
  if (utf8.empty()) return;
  KeyboardBios& keyboard = machine_.keyboard();
  if (auto sjis = host_.toShiftJis(utf8)) {
    keyboard.typeInputMethodText(*sjis);
  } else {
    // Characters CP932 lacks are dropped, the rest still arrives.
    std::string ok;
    for (size_t i = 0, n; i < utf8.size(); i += n) {
      n = utf8Length(utf8, i);
      if (auto one = host_.toShiftJis(utf8.substr(i, n))) ok += *one;
    }
    if (!ok.empty()) keyboard.typeInputMethodText(ok);
  }
  utf8.clear();
}

void TerminalDisplay::writeOut(const std::string& bytes) { writeAll(streams_.output, bytes); }

void installTerminal(Machine& machine, PosixHost& host) {
  static std::unique_ptr<TerminalDisplay> instance;
  const auto ambi = host.environment("ZIVIZUZ_AMBIWIDTH");
  instance = std::make_unique<TerminalDisplay>(machine, host, ambiguousWidthFrom(ambi ? *ambi : ""));
  TerminalDisplay* d = instance.get();
  const auto mouse = host.environment("ZIVIZUZ_MOUSE");
  d->setMouseReports(!mouse || *mouse != "0");
  installed = d;
  setDisplay(d);
  machine.keyboard().setIdleHook([d] { d->idle(); });
  host.setChildHooks([d] { d->beginChild(); }, [d] { d->endChild(); });
  sig::installCrashHandlers();
  static bool atExit = false;
  if (!atExit) std::atexit(restoreAtExit);
  atExit = true;
}

TerminalDisplay* terminalDisplay() { return installed; }

}  // namespace platform::host
