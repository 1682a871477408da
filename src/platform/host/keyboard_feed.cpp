#include "platform/host/keyboard_feed.h"

#include "platform/console/console_model.h"
#include "platform/host/posix_host.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/text/utf8.h"

namespace platform::host {

void KeyboardFeed::deliver(std::vector<TypedInput> typed, bool mouseReports) {
  KeyboardBios& keyboard = keyboard_;
  for (TypedInput& t : typed) {
    if (t.key) {
      keyboard.press(*t.key);
    } else if (t.mouse) {
      if (!mouseReports) continue;
      if (const std::optional<MouseReport> report = mouseInModel(*t.mouse)) keyboard.pressMouse(*report);
    } else {
      deliverText(t.text);
    }
  }
}

std::optional<MouseReport> KeyboardFeed::mouseInModel(const SgrMouseReport& report) const {
  const std::optional<MouseButton> button = pressedButton(report);
  if (!button || !machine_.hasConsole()) return std::nullopt;
  if (report.column > ConsoleModel::COLUMNS || report.row > machine_.console().rows()) return std::nullopt;
  if (report.column < 1 || report.row < 1) return std::nullopt;
  // The clock wraps at 2^32 ms, which the windows' differences allow for.
  const auto now = static_cast<uint32_t>(static_cast<uint64_t>(monotonicMs()));
  return MouseReport{*button, static_cast<int16_t>(report.column), static_cast<int16_t>(report.row), now};
}

// Text from the host's input method (anything not ASCII) reaches the
// machine as input-method output, in Shift-JIS.
void KeyboardFeed::deliverText(std::string& utf8) {
  if (utf8.empty()) return;
  KeyboardBios& keyboard = keyboard_;
  if (auto sjis = host_.toShiftJis(utf8)) {
    keyboard.typeInputMethodText(*sjis);
  } else {
    // Characters CP932 lacks are dropped, the rest still arrives.
    std::string ok;
    for (size_t i = 0, n; i < utf8.size(); i += n) {
      n = utf8Length(utf8, i);
      if (auto one = host_.toShiftJis(utf8.substr(i, n))) ok += *one;
    }
    if (!ok.empty()) keyboard.typeInputMethodText(ok);
  }
  utf8.clear();
}

}  // namespace platform::host
