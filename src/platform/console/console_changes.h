// What changed in the console since the host binding last drew it: a
// version per row and for the cursor, a request to draw everything, and
// the rectangle scrolls the terminal may repeat with its own lines.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

enum class ScrollDirection { up, down };

// One rectangle scroll, as the host binding may repeat it with the
// terminal's own lines.
struct ScrollRecord {
  int top = 1, bottom = 1;  // screen rows, inclusive
  int lines = 1;            // at most the height
  ScrollDirection direction = ScrollDirection::up;
  bool operator==(const ScrollRecord&) const = default;
};

class ConsoleModel;

// The host binding reads and takes; only the console model records.
class ConsoleChanges {
 public:
  explicit ConsoleChanges(int rows) : rowVersion_(static_cast<size_t>(rows), 0) {}

  uint64_t rowVersion(int screenRow) const { return rowVersion_[static_cast<size_t>(screenRow - 1)]; }
  uint64_t cursorVersion() const { return cursorVersion_; }  // position, visibility, shape
  uint64_t version() const { return version_; }              // any change at all

  bool takeFullRedraw();  // true once: the first frame is drawn whole

  // The rectangle scrolls since the last take, oldest first (the first
  // MAX_SCROLL_RECORDS only: the rest is plain damage).
  static constexpr size_t MAX_SCROLL_RECORDS = 16;
  std::vector<ScrollRecord> takeScrolls();

 private:
  friend class ConsoleModel;
  void touchRow(int screenRow) { rowVersion_[static_cast<size_t>(screenRow - 1)] = ++version_; }
  void touchCursor() { cursorVersion_ = ++version_; }
  // Puts the cursor version back (a change that left the cursor as it was).
  void restoreCursorVersion(uint64_t v) { cursorVersion_ = v; }
  void noteScroll(const ScrollRecord& scroll);

  std::vector<uint64_t> rowVersion_;
  uint64_t cursorVersion_ = 0;
  uint64_t version_ = 0;
  bool fullRedraw_ = true;
  std::vector<ScrollRecord> scrolls_;
};

}  // namespace platform
