// The console's escape interpreter: text that reaches the console through
// DOS, with ESC * and the ESC [ sequences (cursor moves, erasing, colours,
// the cursor and label-line switches) acted on and the rest written at the
// cursor. A sequence split across writes waits for its rest.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ConsoleModel;

class EscapeInterpreter {
 public:
  void write(ConsoleModel& console, std::string_view text);
  // The label line took the last row: a saved cursor stays above it.
  void clampSavedRow(int lastRow);

 private:
  size_t interpret(ConsoleModel& console, std::string_view text);
  void applyCsi(ConsoleModel& console, char final, char privateMark, const std::vector<int>& params);
  void applySgr(ConsoleModel& console, const std::vector<int>& params);
  void eraseInDisplay(ConsoleModel& console, int mode);
  void eraseInLine(ConsoleModel& console, int mode);

  int savedX_ = 1, savedY_ = 1;  // "\e[s"
  std::string pending_;          // an escape sequence split across writes
};

}  // namespace platform
