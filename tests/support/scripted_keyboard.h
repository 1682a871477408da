// A scripted keyboard for tests, on either profile: the test queues keys
// (with shift state), input-method text, mouse reports and probes (looks
// at the screen);
// they reach the machine's keyboard BIOS one at a time as the code polls,
// each after a short pause of polls (so the key-repeat damping of the
// windows does not eat them). When the code keeps polling without anything
// to take, or leaves a key untaken for that long, the test fails and
// ScriptedKeyboard::RanDry is thrown to end the loop instead of spinning
// forever.
//
//   zztest::TestMachine m;
//   zztest::ScreenHarness screen(m, profile);
//   zztest::ScriptedKeyboard keys(m);       // attaches the keyboard BIOS
//   keys.key(platform::HostKey::down)
//       .then([&] { EXPECT_TRUE(screen.contains(u8"...")); })  // the window after the move
//       .function(1).type("W")
//       .click(10, 5).doubleClick(10, 6).wheel(10, 6, false);
#pragma once
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/keyboard/keyboard_bios.h"
#include "platform/machine/machine.h"

namespace zztest {

class ScriptedKeyboard {
 public:
  struct RanDry : std::exception {
    const char* what() const noexcept override { return "the scripted keyboard ran dry"; }
  };

  static constexpr uint64_t DEFAULT_DRY_LIMIT = 10000;
  static constexpr int DEFAULT_PAUSE = 8;

  // Attaches a new keyboard BIOS of the machine's profile to the keyboard
  // layer (with the machine's console, if it has one yet) and resets the keyboard layer (adapter state, label stack) on
  // both ends.
  explicit ScriptedKeyboard(platform::Machine& machine, uint64_t dryLimit = DEFAULT_DRY_LIMIT);
  ~ScriptedKeyboard();
  ScriptedKeyboard(const ScriptedKeyboard&) = delete;
  ScriptedKeyboard& operator=(const ScriptedKeyboard&) = delete;

  platform::KeyboardBios& bios() { return *bios_; }

  // Host keys, through the one mapping the terminal uses.
  ScriptedKeyboard& key(platform::HostKey k, uint8_t modifiers = 0);
  ScriptedKeyboard& key(const platform::HostKeyStroke& stroke);
  ScriptedKeyboard& function(int n, uint8_t modifiers = 0);               // PF1-PF10
  ScriptedKeyboard& type(std::string_view ascii, uint8_t modifiers = 0);  // one key per byte
  // Keys in the machine's own terms.
  ScriptedKeyboard& ibm(uint16_t entry, uint8_t shiftFlags = 0);
  ScriptedKeyboard& pc98(const platform::Pc98Key& key);
  // Converted text from the input method (Shift-JIS).
  ScriptedKeyboard& inputMethodText(std::string_view sjis);
  // The mouse at a screen cell, on the script's clock: each step is
  // MOUSE_GAP_MS after the last (so two clicks are no double click),
  // the second press of doubleClick DOUBLE_CLICK_GAP_MS after the first.
  ScriptedKeyboard& click(int x, int y, platform::MouseButton button = platform::MouseButton::left);
  ScriptedKeyboard& doubleClick(int x, int y);
  ScriptedKeyboard& wheel(int x, int y, bool up, int notches = 1);
  // A click where `where` says when the step comes (a button the step
  // before opened), once or twice (a double click).
  ScriptedKeyboard& clickWhere(std::function<std::pair<int, int>()> where, int times = 1);
  // A report as it is (its own time).
  ScriptedKeyboard& mouse(const platform::MouseReport& report);
  static constexpr uint32_t MOUSE_GAP_MS = 1000;
  static constexpr uint32_t DOUBLE_CLICK_GAP_MS = 150;
  // The script's clock: the time of the last mouse step.
  uint32_t mouseTime() const { return clock_; }
  // A probe, taking the place of an input: it runs at the poll where the
  // next input would arrive (the step before it delivered and taken, the
  // pause over), so it sees the code waiting for the input after it. It
  // counts as progress: the run-dry count starts again.
  ScriptedKeyboard& then(std::function<void()> probe);

  // Polls between one input being taken and the next arriving (0: at once).
  void setPause(int polls) { pause_ = polls; }
  // The first step waits the pause too (otherwise it comes at the first
  // poll); before the code polls.
  void pauseBeforeFirst() { waited_ = 0; }

  size_t remaining() const { return script_.size(); }
  bool ranDry() const { return ranDry_; }
  // False: running dry only throws (for tests of running dry itself).
  void setFailOnDry(bool fail) { failOnDry_ = fail; }

 private:
  using Step = std::variant<platform::HostKeyStroke, platform::Pc98Key, std::string, uint32_t, std::function<void()>,
                            platform::MouseReport>;
  ScriptedKeyboard& press(platform::MouseButton button, int x, int y, uint32_t after);
  void onIdle();
  void deliver(const Step& step);

  platform::Machine& machine_;
  std::shared_ptr<platform::KeyboardBios> bios_;
  std::deque<Step> script_;
  uint64_t dryLimit_;
  uint64_t idleWithoutProgress_ = 0;
  uint64_t lastProgress_ = 0;
  int pause_ = DEFAULT_PAUSE;
  int waited_ = 0;
  uint32_t clock_ = 0;
  bool ranDry_ = false;
  bool failOnDry_ = true;
};

}  // namespace zztest
