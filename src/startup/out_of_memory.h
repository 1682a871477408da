// The out-of-memory handler, installed once at start.
#pragma once

namespace startup {

// Any failed allocation prints the out-of-memory message to standard output
// and ends the process with status 255.
void installOutOfMemoryHandler();

}  // namespace startup
