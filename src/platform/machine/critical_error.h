// The DOS critical-error flag: critical errors (drive not ready,
// write-protected medium) never reach the user; the failing call returns
// an error and the handler installed here sets the flag. The drive survey
// clears it before a drive access and tests it afterwards.
#pragma once
#include <cstdint>

namespace platform {

uint16_t criticalErrorFlag();
void clearCriticalErrorFlag();
class Dos;

// Makes this DOS set the flag on a critical error.
void installCriticalErrorHandler(Dos& dos);

}  // namespace platform
