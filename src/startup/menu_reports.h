// The reports on standard output for scripts and editors (report_request.h):
//   --list   every entry with its row, key, extension, fields, kind, title and files
//   --check  every problem as FILE:LINE: message
//   --show   the CONFIG.SYS and AUTOEXEC.BAT a configuration gives the boot tool
// They need no terminal and write no file.
#pragma once
#include "startup/report_request.h"
#include "startup/startup_state.h"

namespace platform {
class Machine;
}

namespace startup {

// Exit statuses: --check 0 no problem, 1 problems; --list 0; --show 0, 1
// when a file it would restart with is missing; 255 when the menu cannot
// be read or the request is wrong.
constexpr int REPORT_OK = 0;
constexpr int REPORT_PROBLEMS = 1;
constexpr int REPORT_FAILED = 255;

// Writes the report asked for; its exit status.
int runReport(platform::Machine& machine, const StartupState& state, const ReportRequest& request);

}  // namespace startup
