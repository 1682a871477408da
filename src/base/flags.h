// The start-up flag word: built once at start from the settings and the
// command line, read by the restart cycle and the menu entry tables.
#pragma once
#include <cstdint>

namespace base {

constexpr uint16_t FLAG_EXT_OPTION = 0x0001;      // add the boot tool's extension option
constexpr uint16_t FLAG_DRIVE_DETAIL = 0x0002;    // survey drives with capacity
constexpr uint16_t FLAG_DRIVE_QUICK = 0x0004;     // survey drive kinds only
constexpr uint16_t FLAG_SHOW_DRIVES = 0x0008;     // list the attached drives
constexpr uint16_t FLAG_LOGICAL_DRIVES = 0x0010;  // include JOIN, SUBST, network drives
constexpr uint16_t FLAG_NO_DRIVES = 0x0020;       // an entry table without drive entries
constexpr uint16_t FLAG_NO_FILE = 0x0040;         // an entry table that reads no menu file
constexpr uint16_t FLAG_BAD_LOADER = 0x2000;      // the loader's version does not fit
constexpr uint16_t FLAG_DIRECT = 0x4000;          // restart with the command line's extension
constexpr uint16_t FLAG_USAGE = 0x8000;           // print the usage text and end

}  // namespace base
