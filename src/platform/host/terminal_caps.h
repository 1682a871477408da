// The control strings the terminal understands, read from terminfo once
// ncurses has set the terminal up. ansi() stands in where no terminfo entry
// is loaded (benchmarks, tests of the drawing).
#pragma once
#include <array>
#include <string>

#include "platform/console_model.h"

namespace platform::host {

struct TerminalCaps {
  std::string clear;       // clear: blank screen, cursor home
  std::string resetStyle;  // sgr0
  std::string bold, blink, reverse;
  std::string hideCursor, showCursor;   // civis, cnorm
  std::string noWrap, wrap;             // rmam, smam (often missing)
  std::string cursorShape;              // Ss with a DECSCUSR number (may be empty)
  std::string cursorShapeReset;         // Se
  std::string exitAltScreen;            // rmcup
  std::string keypadLocal;              // rmkx
  std::string cupFormat;                // cup as terminfo gives it
  bool ansiCup = true;                  // cup is ESC [ row ; col H
  bool autoMargin = true;               // am
  bool eatNewlineGlitch = true;         // xenl: the last column leaves the cursor there
  int colours = 8;
  // setaf / setab for the IBM colour numbers 0-15.
  std::array<std::string, 16> foreground, background;

  static TerminalCaps fromTerminfo();
  static TerminalCaps ansi();

  // Moves the cursor to a 1-based row and column.
  void appendMove(std::string& out, int row, int column) const;
  // The console's cursor type as a DECSCUSR shape; nothing without Ss.
  void appendCursorShape(std::string& out, int consoleShape) const;
  // Everything that sets a cell's colours and styles, from plain.
  std::string styleFor(const CellAppearance& a) const;
};

// The console's IBM colour numbers as the terminal's ANSI numbers.
int ansiColour(int ibmColour);

}  // namespace platform::host
