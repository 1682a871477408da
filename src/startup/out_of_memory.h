// The out-of-memory handler, installed once at start.
#pragma once

namespace platform {
class Machine;
}

namespace startup {

// Any failed allocation prints the out-of-memory message to standard output
// and ends the process with status 255.
void installOutOfMemoryHandler(platform::Machine& machine);

}  // namespace startup
