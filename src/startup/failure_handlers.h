// The two process-wide failure handlers, installed once at start.
#pragma once
#include <cstdint>

namespace startup {

// DOS critical errors (drive not ready, write-protected medium) never reach
// the user: the failing call returns an error and this flag becomes 1. The
// drive survey clears it before a drive access and tests it afterwards.
uint16_t criticalErrorFlag();
void clearCriticalErrorFlag();
void installCriticalErrorHandler();

// Any failed allocation prints the out-of-memory message to standard output
// and ends the process with status 255.
void installOutOfMemoryHandler();

}  // namespace startup
