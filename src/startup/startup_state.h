// What start-up hands to the restart cycle.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "loader/shared_block.h"

namespace startup {

struct StartupState {
  std::vector<std::string> arguments;  // Shift-JIS; [0] is the program's host path
  uint16_t flags = 0;                  // FLAG_... (base/flags.h)
  uint16_t argumentIndex = 0;          // last positional argument, 0 for none
  bool versionRequest = false;         // --version was given
  std::string programPath;             // the file the settings go back into (host bytes)
  loader::SharedBlock block;           // the current shared block
  uint8_t* settingsRecord = nullptr;   // live settings record
  uint8_t* bootToolRecord = nullptr;   // live current boot-tool record

  bool underLoader() const { return !block.isBuiltin(); }
};

}  // namespace startup
