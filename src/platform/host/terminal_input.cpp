/*
 * Sorts each unit into a finished stroke or one of two pending states, a run of text or a lone
 * ESC. At most one is pending at a time, because starting either closes the other, and this keeps
 * the output in typed order.
 */
#include "platform/host/terminal_input.h"

#include <ncursesw/curses.h>

#include "platform/text/utf8.h"

namespace platform::host {

void TerminalInput::feed(const InputUnit& unit) {
  const uint32_t c = unit.code;
  if (unit.kind == KEY_CODE_YES) {
    if (std::optional<HostKeyStroke> k = keyCodes_(static_cast<int>(c))) press(*k);
    return;
  }
  if (c >= 0x80) {
    endEscape();
    text_ += utf8Encode(static_cast<char32_t>(c));
    return;
  }
  if (c == 0x1B && !escape_) {
    endText();
    escape_ = true;
    return;
  }
  if (escape_ && c >= 0x20 && c < 0x7F) {
    // Cleared before press, whose endEscape would otherwise add an ESC key ahead of the Alt
    // stroke.
    escape_ = false;
    press(HostKeyStroke::text(static_cast<char>(c), HOST_ALT));
    return;
  }
  // NUL is dropped; a second ESC lands here and first releases the pending one.
  if (c > 0) press(HostKeyStroke::text(static_cast<char>(c)));
}

std::vector<TypedInput> TerminalInput::finish() {
  endText();
  endEscape();
  std::vector<TypedInput> typed;
  typed.swap(typed_);
  return typed;
}

void TerminalInput::mouse(const MouseReport& report) {
  endText();
  endEscape();
  typed_.push_back({std::nullopt, report, {}});
}

void TerminalInput::press(const HostKeyStroke& key) {
  endText();
  endEscape();
  typed_.push_back({key, std::nullopt, {}});
}

void TerminalInput::endText() {
  if (!text_.empty()) typed_.push_back({std::nullopt, std::nullopt, std::move(text_)});
  text_.clear();
}

void TerminalInput::endEscape() {
  if (escape_) typed_.push_back({HostKeyStroke::of(HostKey::escape), std::nullopt, {}});
  escape_ = false;
}

}  // namespace platform::host
