// The DOS tables of the machine: what DOS would build for the drives of
// its drive map, on its profile, for the DOS version it reports.
#pragma once
#include <cstdint>

#include "platform/dos/dos_tables.h"
#include "platform/dos/drive_map.h"
#include "platform/machine/machine.h"
#include "platform/profile/machine_profile.h"

namespace platform {

DosTableLayout dosTableLayout(const DriveMap& drives, const MachineProfile& profile, uint8_t dosMajor);

// The machine's tables from its drive map, profile and reported DOS
// version; call again after changing any of them.
void buildDosTables(Machine& machine);

}  // namespace platform
