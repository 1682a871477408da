/*
 * Hands recorded changes to the host binding; each take also resets its record, so nothing is
 * reported twice and recording starts afresh.
 */
#include "platform/console/console_changes.h"

namespace platform {

bool ConsoleChanges::takeFullRedraw() {
  bool r = fullRedraw_;
  fullRedraw_ = false;
  return r;
}

void ConsoleChanges::noteScroll(const ScrollRecord& scroll) {
  if (scrolls_.size() < MAX_SCROLL_RECORDS) scrolls_.push_back(scroll);
}

std::vector<ScrollRecord> ConsoleChanges::takeScrolls() {
  std::vector<ScrollRecord> r;
  r.swap(scrolls_);
  return r;
}

}  // namespace platform
