// The scripted keyboard of the tests.
#include "support/scripted_keyboard.h"

#include <gtest/gtest.h>

#include <utility>

#include "keyboard/keyboard.h"
#include "ui/function_keys.h"

namespace zztest {

// pause_ is declared before waited_, so waited_ starts at the full default pause and the first
// poll already delivers a step.
ScriptedKeyboard::ScriptedKeyboard(platform::Machine& machine, uint64_t dryLimit)
    : machine_(machine), bios_(std::make_shared<platform::KeyboardBios>(machine.profile().kind)), dryLimit_(dryLimit),
      waited_(pause_) {
  // A console attached to the machine later is not passed on here, so build a ScreenHarness first
  // if the BIOS is to have its console.
  if (machine_.hasConsole()) bios_->useConsole(&machine_.console());
  keyboard::attach(*bios_, machine_);
  bios_->setIdleHook([this] { onIdle(); });
  keyboard::resetKeyboard();
  ui::clearLabelStack();
}

ScriptedKeyboard::~ScriptedKeyboard() {
  // The hook captures this, so it goes first.
  bios_->setIdleHook(nullptr);
  keyboard::detach(bios_.get());
  keyboard::resetKeyboard();
  ui::clearLabelStack();
}

ScriptedKeyboard& ScriptedKeyboard::key(platform::HostKey k, uint8_t modifiers) {
  return key(platform::HostKeyStroke::of(k, modifiers));
}

ScriptedKeyboard& ScriptedKeyboard::key(const platform::HostKeyStroke& stroke) {
  script_.emplace_back(stroke);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::function(int n, uint8_t modifiers) {
  return key(platform::HostKeyStroke::function(n, modifiers));
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view ascii, uint8_t modifiers) {
  for (char c : ascii) key(platform::HostKeyStroke::text(c, modifiers));
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::ibm(uint16_t entry, uint8_t shiftFlags) {
  // Packs both into the one uint32_t step: entry 0x1C0D with flags 0x02 is kept as 0x1C0D02, and
  // deliver splits it again.
  script_.emplace_back(static_cast<uint32_t>(entry) << 8 | shiftFlags);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::pc98(const platform::Pc98Key& key) {
  script_.emplace_back(key);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::inputMethodText(std::string_view sjis) {
  script_.emplace_back(std::string(sjis));
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::mouse(const platform::MouseReport& report) {
  script_.emplace_back(report);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::press(platform::MouseButton button, int x, int y, uint32_t after) {
  // The time is fixed when the step is queued. From clock 0, doubleClick stamps its presses 1000
  // and 1150.
  clock_ += after;
  return mouse({button, static_cast<int16_t>(x), static_cast<int16_t>(y), clock_});
}

ScriptedKeyboard& ScriptedKeyboard::click(int x, int y, platform::MouseButton button) {
  return press(button, x, y, MOUSE_GAP_MS);
}

ScriptedKeyboard& ScriptedKeyboard::doubleClick(int x, int y) {
  click(x, y);
  return press(platform::MouseButton::left, x, y, DOUBLE_CLICK_GAP_MS);
}

ScriptedKeyboard& ScriptedKeyboard::clickWhere(std::function<std::pair<int, int>()> where, int times) {
  // Position and clock are worked out when the step runs, unlike in press. where is asked once,
  // and both presses of a double click reach the BIOS in the same poll, 150 ms apart by their
  // stamps.
  return then([this, where = std::move(where), times] {
    const auto [x, y] = where();
    for (int i = 0; i < times; ++i) {
      clock_ += i == 0 ? MOUSE_GAP_MS : DOUBLE_CLICK_GAP_MS;
      bios_->pressMouse({platform::MouseButton::left, static_cast<int16_t>(x), static_cast<int16_t>(y), clock_});
    }
  });
}

ScriptedKeyboard& ScriptedKeyboard::wheel(int x, int y, bool up, int notches) {
  for (int i = 0; i < notches; ++i)
    press(up ? platform::MouseButton::wheelUp : platform::MouseButton::wheelDown, x, y, MOUSE_GAP_MS);
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::then(std::function<void()> probe) {
  script_.emplace_back(std::move(probe));
  return *this;
}

void ScriptedKeyboard::deliver(const Step& step) {
  if (auto* s = std::get_if<platform::HostKeyStroke>(&step)) {
    bios_->press(*s);
  } else if (auto* k = std::get_if<platform::Pc98Key>(&step)) {
    bios_->pressPc98(*k);
  } else if (auto* t = std::get_if<std::string>(&step)) {
    bios_->typeInputMethodText(*t);
  } else if (auto* m = std::get_if<platform::MouseReport>(&step)) {
    bios_->pressMouse(*m);
  } else if (auto* packed = std::get_if<uint32_t>(&step)) {
    bios_->pressIbm(static_cast<uint16_t>(*packed >> 8), static_cast<uint8_t>(*packed));
  } else {
    std::get<std::function<void()>>(step)();
  }
}

// Every poll of the code passes the DOS idle call.
void ScriptedKeyboard::onIdle() {
  // A change in the BIOS's progress count restarts the dry count, so slow but steady taking of
  // keys does not run dry.
  if (bios_->progress() != lastProgress_) {
    lastProgress_ = bios_->progress();
    idleWithoutProgress_ = 0;
  }
  // Input still waiting holds the script back and keeps waited_ at zero, so the pause is counted
  // from the first poll that finds nothing pending. Control goes on to the dry count below.
  if (bios_->hasPendingInput()) {
    waited_ = 0;
  } else if (!script_.empty()) {
    // With a pause of 8, eight polls return here and the ninth delivers; the eight do not add to
    // the dry count.
    if (waited_++ < pause_) return;
    // Off the script before it runs: a probe may queue further steps.
    Step step = std::move(script_.front());
    script_.pop_front();
    waited_ = 0;
    idleWithoutProgress_ = 0;
    deliver(step);
    return;
  }
  // Reached with a key left untaken or the script used up. At the default limit, 9999 such polls
  // return and the 10000th throws.
  if (++idleWithoutProgress_ < dryLimit_) return;
  ranDry_ = true;
  if (failOnDry_) {
    if (bios_->hasPendingInput()) {
      ADD_FAILURE() << "the code polled " << dryLimit_ << " times without taking the waiting key";
    } else {
      ADD_FAILURE() << "the scripted keyboard ran dry: " << dryLimit_ << " polls after the last step";
    }
  }
  // ADD_FAILURE does not stop the test, so the throw is what ends the polling loop.
  throw RanDry{};
}

}  // namespace zztest
