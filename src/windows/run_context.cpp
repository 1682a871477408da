#include "windows/run_context.h"

#include <utility>

#include "settings/records.h"
#include "windows/settings_menu.h"

namespace windows {

RunContext::RunContext(platform::Machine& machine) : machine_(machine) {}

RunContext::RunContext(platform::Machine& machine, Records live, uint8_t** currentBootTool, LoaderLink* loader)
    : machine_(machine), live_(live), currentBootTool_(currentBootTool), loader_(loader) {}

RunContext::~RunContext() = default;

void RunContext::use(Records live, uint8_t** currentBootTool, LoaderLink* loader) {
  live_ = live;
  currentBootTool_ = currentBootTool;
  loader_ = loader;
}

uint8_t* RunContext::settingsRecord() const {
  return live_.settings ? live_.settings : settings::builtinSettingsRecord();
}
uint8_t* RunContext::zkvRecord() const { return live_.zkv ? live_.zkv : settings::builtinZkvRecord(); }
uint8_t* RunContext::wmtRecord() const { return live_.wmt ? live_.wmt : settings::builtinWmtRecord(); }

void RunContext::keepRecordEditors(std::unique_ptr<RecordEditors> editors) { editors_ = std::move(editors); }

void RunContext::switchBootTool(uint8_t* record) const {
  if (currentBootTool_ != nullptr) *currentBootTool_ = record;
}

}  // namespace windows
