// How wide the terminal draws a glyph of East Asian ambiguous width: a
// box-drawing glyph is written and the cursor position asked for. What is
// typed while the answer is awaited is kept; without an answer in time the
// glyph counts as narrow, and an answer that comes later is still used and
// never taken for keys.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/glyphs.h"
#include "platform/host/terminal_caps.h"
#include "platform/host/terminal_reader.h"

namespace platform::host {

class WidthProbe {
 public:
  // setting: ZIVIZUZ_AMBIWIDTH, which the terminal is then never asked.
  explicit WidthProbe(std::optional<AmbiguousWidth> setting)
      : setting_(setting), width_(setting.value_or(AmbiguousWidth::narrow)) {}

  // The width to draw in: the setting's, the answer's, else narrow.
  AmbiguousWidth width() const { return width_; }

  // Without a setting, the first time: writes the question and waits up
  // to PROBE_MILLISECONDS for the answer.
  void askOnce(TerminalReader& reader, const TerminalCaps& caps, const std::function<void(const std::string&)>& write);
  // What came meanwhile, for the keyboard (once).
  std::vector<TypedInput> takeHeld();
  // Takes cursor positions out of what came; true when one was the answer,
  // come late: its width is the one to draw in now.
  bool takeLateAnswer(std::vector<TypedInput>& typed);

  static constexpr int PROBE_MILLISECONDS = 40;

 private:
  std::optional<AmbiguousWidth> answerIn(std::vector<TypedInput>& typed);

  std::optional<AmbiguousWidth> setting_;
  AmbiguousWidth width_;
  bool asked_ = false;
  std::vector<TypedInput> held_;
  bool answerMayFollow_ = false;
};

}  // namespace platform::host
