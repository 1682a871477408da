// The Linux terminal under the emulated console, its life cycle: set up
// when the first window takes the screen over, given back when the last
// one closes, given up for child programs and while the process is
// stopped (its input drained each time, so nothing of it reaches the next
// reader). At idle it acts on the signals the handlers noted, hands what
// TerminalReader read to the keyboard (KeyboardFeed) and draws the console
// model, in the width WidthProbe found.
#pragma once
#include <termios.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/glyphs.h"
#include "platform/console/terminal_hooks.h"
#include "platform/host/keyboard_feed.h"
#include "platform/host/terminal_caps.h"
#include "platform/host/terminal_reader.h"
#include "platform/host/terminal_screen.h"
#include "platform/host/width_probe.h"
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
  TerminalDisplay(Machine& machine, KeyboardBios& keyboard, HostServices& host, std::optional<AmbiguousWidth> width,
                  TerminalStreams streams = {});
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void begin() override;
  void end() override;
  bool active() const override { return depth_ > 0; }
  // Brings the terminal up to date with the console model now (idle does
  // it on its own).
  void flush();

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

  // The width ambiguous glyphs are drawn in.
  AmbiguousWidth ambiguousWidth() const { return probe_.width(); }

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
  void makeScreenModel();
  bool readInput();
  bool newScreen();
  void querySize();
  bool showsTooSmall() const;
  void writeOut(const std::string& bytes);
  std::string restoreBytes() const;

  Machine& machine_;
  KeyboardBios& keyboard_;
  HostServices& host_;
  bool mouse_ = true;
  TerminalStreams streams_;
  TerminalReader reader_;
  WidthProbe probe_;
  KeyboardFeed feed_;
  FILE* inFile_ = nullptr;  // what ncurses reads and writes
  FILE* outFile_ = nullptr;
  int depth_ = 0;
  int childDepth_ = 0;
  bool detached_ = false;
  struct screen* screen_ = nullptr;
  struct _win_st* keypad_ = nullptr;  // a pad in keypad mode: the terminal sends keys as terminfo says
  struct termios shellModes_ {};
  std::string savedLocale_;
  TerminalCaps caps_;
  std::optional<GlyphTable> glyphs_;
  std::unique_ptr<TerminalScreen> screenModel_;
  std::string out_;
};

// Installs the terminal binding: the display, the keyboard's idle hook,
// the child-program hooks and the crash handlers. The machine's console
// must be attached; the terminal feeds keyboard.
void installTerminal(Machine& machine, PosixHost& host, KeyboardBios& keyboard);

}  // namespace platform::host
