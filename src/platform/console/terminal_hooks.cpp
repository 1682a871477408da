/*
 * Passes screen calls on to the one installed display, doing nothing without one, and counts open
 * child sessions; a begin counts only while the display is active, and an end at zero is ignored.
 */
#include "platform/console/terminal_hooks.h"

namespace platform {

namespace {
Display* installed = nullptr;
int childSessions = 0;
}  // namespace

void setDisplay(Display* d) { installed = d; }

void beginDisplay() {
  if (installed) installed->begin();
}

void endDisplay() {
  if (installed) installed->end();
}

void beginChildSession() {
  if (!installed || !installed->active()) return;
  ++childSessions;
  installed->beginChild();
}

void endChildSession() {
  if (childSessions == 0) return;
  --childSessions;
  if (installed) installed->endChild();
}

bool childSessionActive() { return childSessions > 0; }

}  // namespace platform
