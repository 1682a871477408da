#include "platform/host/width_probe.h"

#include "platform/host/posix_host.h"

namespace platform::host {

namespace {

// Where the glyph is written (an answer for row 1 would read as a shifted
// function key).
constexpr int PROBE_ROW = 2;

// The glyph written at column 1 left the cursor at column 2 or 3.
AmbiguousWidth widthOf(const CursorPosition& p) {
  return p.column == 3 ? AmbiguousWidth::wide : AmbiguousWidth::narrow;
}

}  // namespace

void WidthProbe::askOnce(TerminalReader& reader, const TerminalCaps& caps,
                         const std::function<void(const std::string&)>& write) {
  if (setting_ || asked_) return;
  asked_ = true;
  std::string question = caps.hideCursor;
  caps.appendMove(question, PROBE_ROW, 1);
  question += "\xe2\x94\x80\x1b[6n";  // U+2500 in UTF-8, then the request
  write(question);
  const double deadline = monotonicMs() + PROBE_MILLISECONDS;
  answerMayFollow_ = true;
  while (monotonicMs() < deadline) {
    std::vector<TypedInput> typed = reader.read(static_cast<int>(deadline - monotonicMs()) + 1);
    const std::optional<AmbiguousWidth> width = answerIn(typed);
    held_.insert(held_.end(), typed.begin(), typed.end());
    if (width) {
      width_ = *width;
      return;
    }
  }
}

std::vector<TypedInput> WidthProbe::takeHeld() {
  std::vector<TypedInput> held;
  held.swap(held_);
  return held;
}

bool WidthProbe::takeLateAnswer(std::vector<TypedInput>& typed) {
  const std::optional<AmbiguousWidth> width = answerIn(typed);
  if (!width) return false;
  width_ = *width;
  return true;
}

// Takes cursor positions out of what came; the width of the first answer
// while one may follow.
std::optional<AmbiguousWidth> WidthProbe::answerIn(std::vector<TypedInput>& typed) {
  std::optional<AmbiguousWidth> width;
  std::erase_if(typed, [&](const TypedInput& t) {
    if (!t.position) return false;
    if (answerMayFollow_) width = widthOf(*t.position);
    answerMayFollow_ = false;
    return true;
  });
  return width;
}

}  // namespace platform::host
