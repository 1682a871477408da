// A child program on a real terminal: the terminal is handed over before
// "cls", so the clear and the notice reach the screen the child runs on,
// and is taken back only after the child.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/terminal_hooks.h"
#include "ui/dialog.h"
#include "ui/window_rig.h"
#include "windows/child_program.h"

namespace {

class RecordingDisplay : public platform::Display {
 public:
  explicit RecordingDisplay(zztest::TestHost& host) : host_(host) {}
  void begin() override { ++depth; }
  void end() override { --depth; }
  bool active() const override { return depth > 0; }
  void beginChild() override { log.push_back("child+ clears=" + std::to_string(host_.clears)); }
  void endChild() override {
    log.push_back("child- clears=" + std::to_string(host_.clears) + " runs=" + std::to_string(host_.runs.size()));
  }
  int depth = 0;
  std::vector<std::string> log;

 private:
  zztest::TestHost& host_;
};

TEST(ChildSession, TheTerminalGoesToTheChildBeforeTheClearAndComesBackAfterIt) {
  zztest::WindowRig rig("pc98");
  RecordingDisplay terminal(rig.machine.testHost());
  platform::setDisplay(&terminal);
  {
    ui::DialogMSG window(20, 8, 40, 6, ui::STYLE_NORMAL, ui::COLOUR_WHITE);
    window.show(-1, -1);
    rig.machine.testHost().clearOutput();
    windows::runShell(rig.machine.dos(), window);
    // The notice went to the real terminal, where the shell runs, ending
    // its line so that the shell's prompt starts on the next.
    EXPECT_EQ(rig.machine.testHost().stderrSjis(), "EXIT で戻ります\n");
  }
  platform::setDisplay(nullptr);
  EXPECT_EQ(terminal.log, (std::vector<std::string>{"child+ clears=0", "child- clears=1 runs=1"}));
  EXPECT_FALSE(platform::childSessionActive());
}

TEST(ChildSession, WithoutATerminalTheNoticeStaysOnTheConsole) {
  zztest::WindowRig rig("pc98");
  ui::DialogMSG window(20, 8, 40, 6, ui::STYLE_NORMAL, ui::COLOUR_WHITE);
  window.show(-1, -1);
  rig.machine.testHost().clearOutput();
  windows::runShell(rig.machine.dos(), window);
  EXPECT_EQ(rig.machine.testHost().stderrSjis().find("EXIT"), std::string::npos);
  EXPECT_FALSE(platform::childSessionActive());
}

}  // namespace
