/*
 * Latches critical errors in one process-wide flag that stays set until cleared.
 */
#include "platform/machine/critical_error.h"

#include "platform/dos/dos.h"

namespace platform {

namespace {

volatile uint16_t criticalError = 0;

}  // namespace

uint16_t criticalErrorFlag() { return criticalError; }
void clearCriticalErrorFlag() { criticalError = 0; }

void installCriticalErrorHandler(Dos& dos) {
  // The lambda captures nothing, so all Dos objects share the flag.
  dos.setCriticalErrorHandler([] { criticalError = 1; });
}

}  // namespace platform
