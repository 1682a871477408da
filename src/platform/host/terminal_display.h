// The Linux terminal under the emulated console: set up when the first
// window takes the screen over, given back when the last one closes, given
// up for child programs and while the process is stopped. Draws the
// console model at idle, feeds terminal keys into the keyboard BIOS, and
// acts on the signals the handlers noted.
#pragma once
#include <termios.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/glyphs.h"
#include "platform/console/terminal_hooks.h"
#include "platform/host/cursor_report.h"
#include "platform/host/terminal_caps.h"
#include "platform/host/terminal_keys.h"
#include "platform/host/terminal_mouse.h"
#include "platform/host/terminal_screen.h"
#include "platform/machine/machine.h"

struct screen;
struct _win_st;

namespace platform::host {

class PosixHost;

// Where the terminal is: the standard streams and $TERM, unless a test
// hands in a pseudo-terminal.
struct TerminalStreams {
  int input = 0;
  int output = 1;
  const char* type = nullptr;  // terminfo name; null takes $TERM
};

class TerminalDisplay final : public Display {
 public:
  // width: ZIVIZUZ_AMBIWIDTH; without it the terminal is asked at the
  // first takeover how wide it draws an ambiguous glyph.
  TerminalDisplay(Machine& machine, HostServices& host, std::optional<AmbiguousWidth> width,
                  TerminalStreams streams = {});
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void begin() override;
  void end() override;
  bool active() const override { return depth_ > 0; }
  void flush() override;

  // A child program runs on the real terminal between these (nested: the
  // restart menu's own session encloses the command processor's).
  void beginChild() override;
  void endChild() override;
  void detach();
  void reattach();

  // The DOS idle call: signals, terminal input, drawing; after a run of
  // empty polls it waits for input or a signal, without a timeout (the
  // program has nothing that needs time).
  void idle();

  // At exit: gives the terminal back if it is still ours.
  void restore();

  // More empty idle calls than this in a row, and idle waits for input.
  static constexpr int EMPTY_POLLS_BEFORE_WAIT = 50;
  // How long the width probe waits for the terminal's answer.
  static constexpr int PROBE_MILLISECONDS = 40;

  AmbiguousWidth ambiguousWidth() const { return mode_; }

  // Whether the terminal is asked for mouse reports while the screen is
  // ours (ZIVIZUZ_MOUSE=0 leaves the mouse to the terminal); before begin.
  void setMouseReports(bool on) { mouse_ = on; }

 private:
  void setUp();
  void abandonSetUp(const std::string& message);
  void giveBack();
  void openStreams();
  void closeStreams();
  void enterProgramMode();
  void leaveProgramMode();
  void handleSignals();
  void probeAmbiguousWidth();
  void useWidthAnswer(int column);
  void makeScreenModel();
  bool nextInput(InputUnit& unit);
  std::vector<InputUnit> typedInput();
  int readInput();
  void deliverText(std::string& utf8);
  bool takeMouseUnit(const InputUnit& unit, std::optional<MouseReport>& report);
  std::optional<MouseReport> mouseInModel(const SgrMouseReport& report) const;
  void querySize();
  bool showsTooSmall() const;
  void writeOut(const std::string& bytes);
  std::string restoreBytes() const;

  Machine& machine_;
  HostServices& host_;
  std::optional<AmbiguousWidth> setting_;
  AmbiguousWidth mode_ = AmbiguousWidth::narrow;
  bool probed_ = false;
  bool answerMayFollow_ = false;  // the probe timed out; a late answer is swallowed
  std::vector<InputUnit> held_;   // typed while the probe waited
  bool mouse_ = true;
  std::string mouseBytes_;  // a mouse report begun, until its last byte
  TerminalStreams streams_;
  FILE* inFile_ = nullptr;  // what ncurses reads and writes
  FILE* outFile_ = nullptr;
  int depth_ = 0;
  int childDepth_ = 0;
  bool detached_ = false;
  struct screen* screen_ = nullptr;
  struct _win_st* input_ = nullptr;  // a pad: reading it never redraws
  struct termios shellModes_ {};
  std::string savedLocale_;
  TerminalCaps caps_;
  TerminalKeys keys_;
  std::optional<GlyphTable> glyphs_;
  std::unique_ptr<TerminalScreen> screenModel_;
  std::string out_;
};

// Installs the terminal binding: the display, the keyboard's idle hook,
// the child-program hooks and the crash handlers. The machine's console and
// keyboard must be attached.
void installTerminal(Machine& machine, PosixHost& host);
TerminalDisplay* terminalDisplay();

}  // namespace platform::host
