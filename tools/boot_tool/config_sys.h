// What DOSBox can take from a CONFIG.SYS. DOSBox's own DOS reads none, so
// the memory managers become its settings and every other line is listed
// for the user, not dropped unseen.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace boottool {

struct DosBoxMemory {
  bool xms = false;  // DEVICE=...HIMEM.SYS
  bool ems = false;  // DEVICE=...EMM386... without NOEMS
  bool umb = false;  // EMM386 with RAM or NOEMS, and DOS=UMB
};

struct ConfigReading {
  DosBoxMemory memory;
  std::vector<std::string> notTaken;  // the lines DOSBox cannot honour, as written (Shift-JIS)
};

// Reads the text of a CONFIG.SYS (CR LF or LF lines, a Ctrl-Z ends it).
// Blank lines and REM or ";" comments are neither taken nor listed.
ConfigReading readConfigSys(std::string_view text);

}  // namespace boottool
