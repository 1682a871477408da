// The short Japanese description of a drive shown in the drive rows of the
// restart menu and the boot-drive menu.
#pragma once
#include <string>

#include "platform/machine/machine.h"

namespace drives {

// drive: 1 = A:; detail: with capacity and readiness (touches the drive);
// flags: SURVEY_PHYSICAL / SURVEY_LOGICAL (drive_survey.h). Returns the text
// in a buffer shared by all calls (the next call overwrites it: copy at
// once), or nullptr when the drive is not to be listed.
const std::string* describeDrive(platform::Machine& machine, int drive, bool detail, int flags);

}  // namespace drives
