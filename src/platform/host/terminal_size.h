// The size of the terminal: what it reports (TIOCGWINSZ); LINES and
// COLUMNS only where it reports none, then the terminfo entry's.
#pragma once
#include <optional>
#include <string>

namespace platform::host {

struct TerminalSize {
  int columns = 0, rows = 0;
};

// The largest size a terminal reports (TIOCGWINSZ counts in 16 bits).
constexpr int LARGEST_TERMINAL_SIZE = 65535;

// Of the terminal on fd (a terminfo entry loaded); none where nothing says.
std::optional<TerminalSize> terminalSize(int fd);
// What is wrong with the size, in words; empty when it can be used.
std::string sizeProblem(int fd);

}  // namespace platform::host
