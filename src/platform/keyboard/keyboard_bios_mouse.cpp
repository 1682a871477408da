// Mouse reports beside the keys: in order with them, never in their way.
#include "platform/keyboard/keyboard_bios.h"

namespace platform {

void KeyboardBios::pressMouse(const MouseReport& report) {
  // A flood nobody reads keeps its newest reports.
  if (mouse_.size() >= MOUSE_QUEUE_LIMIT) mouse_.pop_front();
  mouse_.push_back({report, nextOrder_++});
  idleSinceInput_ = 0;
}

bool KeyboardBios::mouseWaits(bool keyInHand) const {
  if (mouse_.empty()) return false;
  const uint64_t order = mouse_.front().order;
  if (!pending_.empty() && pending_.front().order < order) return false;
  if (!current_ || current_->order > order) return true;
  // The current input came first: the report waits while it does.
  return !keyInHand && !currentWaiting();
}

std::optional<MouseReport> KeyboardBios::takeMouse(bool keyInHand) {
  if (!mouseWaits(keyInHand)) return std::nullopt;
  const MouseReport report = mouse_.front().report;
  mouse_.pop_front();
  consumed();
  return report;
}

}  // namespace platform
