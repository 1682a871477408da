// What is wrong in a menu file, found while the menu's own reader reads
// it: lines the grammar reads otherwise than they look, entries that
// cannot be reached or restart into nothing, sections that do not close
// or extend nothing, bytes that are no Shift-JIS, what the screen or the
// cache cannot hold.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "startup/report_menu.h"

namespace startup {

struct MenuProblem {
  uint32_t line;        // line of the menu file, from 1
  const char* code;     // a stable name for scripts ("duplicate-key")
  std::string message;  // Shift-JIS
};

struct MenuCheck {
  ReportMenu menu;
  std::vector<MenuProblem> problems;  // in the order of the file
};

MenuCheck checkMenu(platform::Machine& machine, const StartupState& state, uint16_t menuIndex);

}  // namespace startup
