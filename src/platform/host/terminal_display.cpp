#include "platform/host/terminal_display.h"

#include <ncursesw/curses.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/console/console_model.h"
#include "platform/host/posix_host.h"
#include "platform/host/terminal_input.h"
#include "platform/host/terminal_signals.h"
#include "platform/host/terminal_size.h"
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

TerminalDisplay* installed = nullptr;

void failStart(Machine& machine, HostServices& host, const std::string& message) {
  host.writeStderr("zivizuz: " + message + "\n");
  machine.exit(255);
}

// An environment variable while ncurses starts, and as it was after.
class SetForAWhile {
 public:
  SetForAWhile(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~SetForAWhile() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  SetForAWhile(const SetForAWhile&) = delete;
  SetForAWhile& operator=(const SetForAWhile&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

void restoreAtExit() {
  if (installed) installed->restore();
}

}  // namespace

TerminalDisplay::TerminalDisplay(Machine& machine, KeyboardBios& keyboard, HostServices& host,
                                 std::optional<AmbiguousWidth> width, TerminalStreams streams)
    : machine_(machine), keyboard_(keyboard), host_(host), streams_(streams), reader_(streams.input), probe_(width),
      feed_(machine, keyboard, host) {}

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
  const char* term = streams_.type ? streams_.type : std::getenv("TERM");
  const std::string termName = std::string("the terminal type \"") + (term ? term : "") + "\"";
  if (!newScreen()) abandonSetUp("cannot use " + termName);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Keypad mode makes the terminal send its keys as terminfo says; they
  // are read as bytes, never through ncurses.
  keypad_ = newpad(1, 1);
  keypad(keypad_, TRUE);
  meta(keypad_, TRUE);
  reader_.learnKeys();
  caps_ = TerminalCaps::fromTerminfo(term ? term : "");
  if (caps_.cupFormat.empty() || caps_.clear.empty()) abandonSetUp(termName + " cannot place the cursor");
  if (const std::string problem = sizeProblem(streams_.output); !problem.empty()) abandonSetUp(problem);
  // Sends ncurses' own set-up (alternate screen, keypad mode) now.
  refresh();
  // The glyph the probe writes is cleared by the first frame.
  probe_.askOnce(reader_, caps_, [this](const std::string& bytes) { writeOut(bytes); });
  makeScreenModel();
  detached_ = false;
  enterProgramMode();
}

// The glyphs for the width found; the cells after box-drawing glyphs need
// no explicit move, as their width is known (or taken as narrow).
void TerminalDisplay::makeScreenModel() {
  glyphs_.emplace(
      machine_.profile(), probe_.width(), [this](std::string_view sjis) { return host_.fromShiftJis(sjis); }, true);
  screenModel_ = std::make_unique<TerminalScreen>(caps_, *glyphs_);
}

// ncurses sizes its own windows, which nothing draws in, by LINES and
// COLUMNS ahead of the terminal's size: given the model's, so that no size
// costs memory or time.
bool TerminalDisplay::newScreen() {
  use_env(TRUE);
  const SetForAWhile rowCount("LINES", "25"), columnCount("COLUMNS", "80");
  screen_ = newterm(streams_.type, outFile_, inFile_);
  return screen_ != nullptr;
}

// A terminal that cannot serve: everything set up so far undone, then the
// start fails.
void TerminalDisplay::abandonSetUp(const std::string& message) {
  if (screen_) {
    delwin(keypad_);
    keypad_ = nullptr;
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
  delwin(keypad_);
  keypad_ = nullptr;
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

// Mouse reports off first, then what the terminal sent already (a report
// in flight, a key typed ahead) is dropped, before the next reader comes.
void TerminalDisplay::leaveProgramMode() {
  sig::disarmCrashRestore();
  // Only a terminal that speaks ANSI is asked for its status.
  writeOut(restoreBytes() + (caps_.ansiCup ? TerminalReader::STATUS_REQUEST : ""));
  reader_.drain(caps_.ansiCup);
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
  if (const std::optional<TerminalSize> size = terminalSize(streams_.output))
    screenModel_->setSize(size->columns, size->rows);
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
  const bool got = readInput();
  flush();
  KeyboardBios& keyboard = keyboard_;
  if (got || keyboard.hasPendingInput() || keyboard.idleCallsWithoutInput() <= EMPTY_POLLS_BEFORE_WAIT) return;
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

// Reads what the terminal sent; true when bytes came.
bool TerminalDisplay::readInput() {
  std::vector<TypedInput> typed = probe_.takeHeld();
  std::vector<TypedInput> read = reader_.read();
  typed.insert(typed.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  if (probe_.takeLateAnswer(typed)) {
    // The probe's answer came after all: drawn again in its width.
    makeScreenModel();
    querySize();
  }
  // Nothing acts unseen: what comes while the screen cannot be shown is dropped.
  if (!showsTooSmall()) feed_.deliver(std::move(typed), mouse_);
  return reader_.gotBytes();
}

void TerminalDisplay::writeOut(const std::string& bytes) { writeAll(streams_.output, bytes); }

void installTerminal(Machine& machine, PosixHost& host, KeyboardBios& keyboard) {
  static std::unique_ptr<TerminalDisplay> instance;
  // Unset or empty is the default; anything else but the values is refused.
  const std::string ambi = host.environment("ZIVIZUZ_AMBIWIDTH").value_or("");
  const std::optional<AmbiguousWidth> width = ambiguousWidthFrom(ambi);
  if (!ambi.empty() && !width) failStart(machine, host, "ZIVIZUZ_AMBIWIDTH: expected 1 or 2");
  const std::string mouse = host.environment("ZIVIZUZ_MOUSE").value_or("");
  if (!mouse.empty() && mouse != "0" && mouse != "1") failStart(machine, host, "ZIVIZUZ_MOUSE: expected 0 or 1");
  instance = std::make_unique<TerminalDisplay>(machine, keyboard, host, width);
  TerminalDisplay* d = instance.get();
  d->setMouseReports(mouse != "0");
  installed = d;
  setDisplay(d);
  keyboard.setIdleHook([d] { d->idle(); });
  host.setChildHooks([d] { d->beginChild(); }, [d] { d->endChild(); });
  sig::installCrashHandlers();
  static bool atExit = false;
  if (!atExit) std::atexit(restoreAtExit);
  atExit = true;
}

}  // namespace platform::host
