// The command line: options, the positional argument, the loader handshake.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/machine/machine.h"
#include "startup/startup_state.h"

namespace startup {

// Decimal or hexadecimal digits up to the first other character; 0 for an
// empty text; wraps in 32 bits; never fails.
int32_t textToNumber(std::string_view text, int base);

// One pass over state.arguments from index 1, starting from flags; returns
// the resulting flags and sets state.argumentIndex. A -ZKV_D argument that
// reaches a usable block makes it current and points the program path at
// the loader's file; one whose records carry a foreign tag loads the
// built-in records from that file instead.
// "--help" and "-h" ask for the usage text as "-?" does; "--version" sets
// state.versionRequest.
uint16_t parseArguments(platform::Machine& machine, uint16_t flags, StartupState& state);

}  // namespace startup
