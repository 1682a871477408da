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

// Text written to the console through DOS (the error stream while the
// screen is taken over) goes through write(): the escape vocabulary is
// interpreted, the rest written at the cursor over the whole text area,
// scrolling as needed.
class EscapeInterpreter {
 public:
  explicit EscapeInterpreter(ConsoleModel& console) : console_(console) {}
  EscapeInterpreter(const EscapeInterpreter&) = delete;
  EscapeInterpreter& operator=(const EscapeInterpreter&) = delete;

  void write(std::string_view text);
  // The label line took the last row: a saved cursor stays above it.
  void clampSavedRow(int lastRow);

 private:
  size_t interpret(std::string_view text);
  void applyCsi(char final, char privateMark, const std::vector<int>& params);
  void applySgr(const std::vector<int>& params);
  void eraseInDisplay(int mode);
  void eraseInLine(int mode);

  ConsoleModel& console_;
  int savedX_ = 1, savedY_ = 1;  // "\e[s"
  std::string pending_;          // an escape sequence split across writes
};

}  // namespace platform
