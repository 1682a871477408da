// The terminal's answer to a cursor-position request (ESC [ row ; column R)
// picked out of the input as ncurses hands it over, one wget_wch result at
// a time; everything else that came (keys typed meanwhile) is kept, in
// order, for the keyboard.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::host {

// One wget_wch result: its return value (OK or KEY_CODE_YES) and code.
struct InputUnit {
  int kind;
  uint32_t code;
};

class CursorReportReader {
 public:
  // True when this unit completes a report.
  bool feed(const InputUnit& unit);
  int row() const { return row_; }
  int column() const { return column_; }
  // What is not part of a report; a report begun but not finished is
  // given back too, as it was typed.
  std::vector<InputUnit> takeOthers();

 private:
  void giveBack();

  std::vector<InputUnit> others_;
  std::vector<InputUnit> started_;  // ESC [ digits ; digits so far
  std::string numbers_;
  int row_ = 0, column_ = 0;
};

}  // namespace platform::host
