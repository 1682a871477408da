// The option settings window: the on/off options of the settings record,
// each with its current value between "[ " and " ]", changed one at a time
// in a small window with a button for each value. It edits a working copy
// of the settings record, never the live record.
//
//   windows::optionWindow(machine.profile(), settingsCopy);  // always 0
#pragma once
#include <cstdint>

namespace platform {
struct MachineProfile;
}

namespace windows {

// Machine masks of the option rows.
constexpr uint16_t MACHINE_IBM = 1;
constexpr uint16_t MACHINE_PC98 = 2;
constexpr uint16_t MACHINE_BOTH = 3;

// Shows the rows of the profile's machine. Opening resets the options the machine does not show (PC-9800: the
// restart type; IBM: logical drives and drive detail). Returns 0.
int16_t optionWindow(const platform::MachineProfile& profile, uint8_t* settingsCopy);

// The option window's help page (its HELP key).
void optionsHelp();

}  // namespace windows
