/*
 * Keeps one process-wide context; the live-record getters consult it on each call and use the
 * built-in record where its pointer is null, so a pointer fetched earlier does not follow a later
 * set or reset.
 */
#include "windows/run_context.h"

#include "settings/records.h"

namespace windows {

namespace {

RunContext current;

}  // namespace

void setRunContext(const RunContext& context) { current = context; }
const RunContext& runContext() { return current; }
void resetRunContext() { current = RunContext{}; }

uint8_t* liveSettingsRecord() { return current.settings ? current.settings : settings::builtinSettingsRecord(); }
uint8_t* liveZkvRecord() { return current.zkv ? current.zkv : settings::builtinZkvRecord(); }
uint8_t* liveWmtRecord() { return current.wmt ? current.wmt : settings::builtinWmtRecord(); }
bool underLoader() { return current.loader != nullptr; }

}  // namespace windows
