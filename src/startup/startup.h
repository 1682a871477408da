// The program's entry: failure handlers, command line, loader handshake,
// live records and the start-up flag word; then the restart cycle.
#pragma once
#include <string>
#include <vector>

#include "startup/startup_state.h"

namespace platform {
class Machine;
}

namespace startup {

// On the machine the program's main installed. args in Shift-JIS, args[0]
// the program file's host path (host bytes). Never returns: every way out
// ends the process through the machine with an exit status.
[[noreturn]] void start(platform::Machine& machine, const std::vector<std::string>& args);

// The start-up sequence up to the hand-over. Ends the process itself for
// the usage text (255), the version line (0), the loader version error
// (255) and the reports for scripts (menu_reports.h).
StartupState startUp(platform::Machine& machine, const std::vector<std::string>& args);

}  // namespace startup
