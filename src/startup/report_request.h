// The long options that print what a menu file means instead of showing
// it: --list, --check and --show EXT, with --json and --raw config|autoexec.
// The DOS-form options keep their meaning beside them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace startup {

enum class ReportKind { NONE, LIST, CHECK, SHOW };
enum class RawText { NONE, CONFIG, AUTOEXEC };

struct ReportRequest {
  ReportKind kind = ReportKind::NONE;
  bool json = false;
  RawText raw = RawText::NONE;
  std::string extension;   // --show's configuration
  uint16_t menuIndex = 0;  // the argument naming the menu file, 0 for the settings' menu
  std::string error;       // a request that cannot be run, said why (ASCII)
};

// args as start-up holds them, [0] the program. No report asked for: kind NONE.
ReportRequest reportRequest(const std::vector<std::string>& args);

}  // namespace startup
