// The Boot form's configuration path as it arrives from the menu's
// command processor: the host path of a folder on a mapped drive and the
// extension (/srv/pc98/MENU/WIN for A:\MENU\WIN).
#pragma once
#include <optional>
#include <string>

#include "platform/dos/drive_map.h"
#include "platform/dos/host_services.h"

namespace boottool {

// The DOS path (Shift-JIS) of hostPath on the drive whose folder holds it,
// the deepest one when folders nest; the names below the folder are taken
// as DOS names, which the DOS services then look up and confine. nullopt
// with the reason when it lies on no drive.
std::optional<std::string> dosPathOfHostArgument(platform::HostServices& host, const platform::DriveMap& map,
                                                 const std::string& hostPath, std::string& error);

}  // namespace boottool
