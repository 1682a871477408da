// The DOSBox configuration of one start: the memory settings, every mapped
// drive mounted under its letter with its kind, the DOS version, the boot
// drive made current and its AUTOEXEC.BAT run.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "boot_request.h"
#include "config_sys.h"
#include "platform/dos/drive_map.h"

namespace boottool {

struct DosBoxStart {
  int bootDrive = 0;  // 0 = A:
  DosBoxMemory memory;
  std::optional<DosVersion> version;
  bool runAutoexec = false;  // the boot drive has an AUTOEXEC.BAT
};

struct DosBoxConfiguration {
  std::string text;                   // host bytes
  std::vector<std::string> notTaken;  // what of the drive map DOSBox cannot take, in host bytes
};

DosBoxConfiguration dosboxConfiguration(const platform::DriveMap& drives, const DosBoxStart& start);

}  // namespace boottool
