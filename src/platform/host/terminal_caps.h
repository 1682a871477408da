// The control strings the terminal understands, read from terminfo once
// ncurses has set the terminal up, every one passed through tputs (so
// padding such as vt100's $<5> becomes what the terminal wants, never
// text). ansi() stands in where no terminfo entry is loaded (benchmarks,
// tests of the drawing).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console/console_model.h"

namespace platform::host {

// How a cell is shown: colours in the terminal's ANSI numbering (-1 none:
// a terminal without colours), and the attributes.
struct TerminalStyle {
  int foreground = -1, background = -1;
  bool blink = false, reverse = false, bold = false;
  bool operator==(const TerminalStyle&) const = default;
};

struct TerminalCaps {
  std::string clear;       // clear: blank screen, cursor home
  std::string resetStyle;  // sgr0
  std::string sgrFormat;   // sgr: every attribute in one sequence (may be empty)
  std::string bold, blink, reverse;
  std::string hideCursor, showCursor;  // civis, cnorm
  std::string noWrap, wrap;            // rmam, smam (often missing)
  std::string cursorShape;             // Ss with a DECSCUSR number (may be empty)
  std::string cursorShapeReset;        // Se
  std::string exitAltScreen;           // rmcup
  std::string keypadLocal;             // rmkx
  std::string carriageReturn;          // cr
  // Formats (tiparm), empty where the terminal lacks them.
  std::string cupFormat;                             // cup
  std::string columnFormat;                          // hpa
  std::string rightFormat;                           // cuf
  std::string scrollRegionFormat;                    // csr
  std::string scrollUp, scrollDown;                  // ind (at the region's bottom), ri (at its top)
  std::string scrollUpFormat, scrollDownFormat;      // indn, rin
  std::string deleteLine, insertLine;                // dl1, il1
  std::string deleteLinesFormat, insertLinesFormat;  // dl, il
  std::string eraseFormat;                           // ech
  std::string repeatFormat;                          // rep
  bool ansiCup = true;                               // cup, hpa and cuf are the ANSI sequences
  bool ansiSgr = true;                               // colours and attributes are ANSI SGR numbers
  bool autoMargin = true;                            // am
  bool eatNewlineGlitch = true;                      // xenl: the last column leaves the cursor there
  bool backColourErase = true;                       // bce: erasing paints the current background
  int colours = 8;
  // setaf / setab for the ANSI colour numbers 0-15.
  std::array<std::string, 16> foreground, background;

  // term: the terminfo name, for what the entry leaves out.
  static TerminalCaps fromTerminfo(std::string_view term);
  static TerminalCaps ansi();

  // Whether erased cells show the background just set (bce), or the only
  // one there is (no colours); else the terminal's own.
  bool erasesInSetBackground() const { return backColourErase || colours < 8; }

  // The style a cell's look takes on this terminal: the DOS palette with
  // both colours set, bright colours bold where only eight exist.
  TerminalStyle styleOf(const CellAppearance& a) const;
  // What switches the terminal from `from` (null: unknown) to `to`.
  void appendStyle(std::string& out, const TerminalStyle* from, const TerminalStyle& to) const;

  // Moves the cursor to a 1-based row and column.
  void appendMove(std::string& out, int row, int column) const;
  // Moves along the current row (hpa, else cup).
  void appendColumn(std::string& out, int row, int column) const;
  // Moves right by n columns; false without cuf.
  bool appendRight(std::string& out, int n) const;
  // The console's cursor type as a DECSCUSR shape; nothing without Ss.
  void appendCursorShape(std::string& out, int consoleShape) const;
  // Scroll region from row to row (1-based); false without csr.
  bool appendScrollRegion(std::string& out, int top, int bottom) const;
  // n blanks from the cursor in the current colours, the cursor staying.
  bool appendErase(std::string& out, int n) const;
  // The ASCII character ch n times; false without rep.
  bool appendRepeat(std::string& out, char ch, int n) const;
  // A parameterised capability with one or two numbers, through tputs.
  static void appendFormat(std::string& out, const std::string& format, int a, int b = 0);
};

// Whether terminals of this type take DECSCUSR (CSI n SP q) for the cursor
// shape though their entry has no Ss: xterm and the terminals that call
// themselves so, kitty, alacritty, foot, mlterm, rxvt-unicode and tmux.
// Others (screen, the Linux console, vt100) would print it or worse.
bool takesCursorShapes(std::string_view term);

// A string capability of the loaded terminfo entry, as it stands; empty
// where the entry lacks it.
std::string terminfoString(const char* name);

// The console's IBM colour numbers as the terminal's ANSI numbers.
int ansiColour(int ibmColour);

}  // namespace platform::host
