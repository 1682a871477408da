/*
 * Finds the terminal's size and says in words why none can be used. Both public functions ask the
 * kernel first; they differ on a malformed variable, which terminalSize passes over and
 * sizeProblem reports.
 */
#include "platform/host/terminal_size.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <sys/ioctl.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace platform::host {

namespace {

std::optional<TerminalSize> reported(int fd) {
  struct winsize ws {};
  // A terminal whose size was never set can answer successfully with 0 by 0, which counts as no
  // report.
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) return TerminalSize{ws.ws_col, ws.ws_row};
  return std::nullopt;
}

// LINES or COLUMNS: a size from 1 to LARGEST_TERMINAL_SIZE, 0 where
// unset, -1 where it is something else.
int sizeVariable(const char* name) {
  const char* text = std::getenv(name);
  if (!text || !*text) return 0;
  const char* end = text + std::strlen(text);
  int n = 0;
  const auto [at, error] = std::from_chars(text, end, n);
  // The whole text must be the number: "80x" stops at the x and gives -1, as does a value
  // overflowing int.
  return error == std::errc() && at == end && n >= 1 && n <= LARGEST_TERMINAL_SIZE ? n : -1;
}

}  // namespace

std::optional<TerminalSize> terminalSize(int fd) {
  if (const std::optional<TerminalSize> size = reported(fd)) return size;
  // (term.h takes the names columns and lines for macros.)
  int width = sizeVariable("COLUMNS"), height = sizeVariable("LINES");
  // Each dimension falls back alone: COLUMNS=100 without LINES gives 100 by the entry's lines.
  if (width <= 0) width = tigetnum("cols");
  if (height <= 0) height = tigetnum("lines");
  if (width <= 0 || height <= 0) return std::nullopt;
  return TerminalSize{width, height};
}

std::string sizeProblem(int fd) {
  if (reported(fd)) return {};
  // Checked before terminalSize, whose terminfo fallback would hide a bad value.
  for (const char* name : {"LINES", "COLUMNS"})
    if (sizeVariable(name) < 0)
      return std::string(name) + ": expected a number from 1 to " + std::to_string(LARGEST_TERMINAL_SIZE) +
             " (the terminal reports no size of its own)";
  if (!terminalSize(fd)) return "the terminal reports no size: set LINES and COLUMNS";
  return {};
}

}  // namespace platform::host
