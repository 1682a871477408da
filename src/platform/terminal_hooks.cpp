/*
 * Forwards display calls to the one installed Display; while none is set, begin, end and flush do
 * nothing.
 */
#include "platform/terminal_hooks.h"

namespace platform {

namespace {
Display* installed = nullptr;
}

void setDisplay(Display* d) { installed = d; }
Display* display() { return installed; }

void beginDisplay() {
  if (installed) installed->begin();
}

void endDisplay() {
  if (installed) installed->end();
}

void flushDisplay() {
  if (installed) installed->flush();
}

}  // namespace platform
