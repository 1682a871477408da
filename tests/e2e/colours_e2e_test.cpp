// The real program in tmux, its terminal output recorded from the first
// byte on (pipe-pane) and replayed into the virtual terminal at every
// window: no cell of the 80x25 screen is left to the terminal's own
// colours, so the screen looks the same on a light theme as on a dark one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "tmux_session.h"
#include "virtual_terminal.h"

namespace {

using zze2e::Screen;
using zze2e::TmuxSession;
using zze2e::u8s;
constexpr int WAIT_MS = 10000;

// One step of a walk through the windows: a key, the text that shows the
// window is there, and what it is (empty: only on the way, not checked).
struct Step {
  const char* key;
  std::u8string_view text;
  const char* window;
};

class ColoursE2e : public ::testing::Test {
 protected:
  void TearDown() override {
    session_.reset();
    if (!drives_.empty()) zze2e::runProgram({"rm", "-rf", drives_});
  }

  // The program starts once the output is piped.
  void start(const std::string& machine) {
    drives_ = zze2e::copyOfDemoDrive("colours");
    ASSERT_FALSE(drives_.empty());
    std::string s = "drives='" + drives_ + "'\nPATH='" + zze2e::DEMO + "/bin':\"$PATH\"\n";
    s += "export ZIVIZUZ_MACHINE=" + machine + "\n";
    s += R"(export ZIVIZUZ_DRIVES="A=$drives/A" PATH SHELL=/bin/sh LC_ALL=C.UTF-8
unset ZKVEXT COMSPEC ZIVIZUZ_IMAGE_FD EDITOR
cd "$drives/A"
while [ ! -e "$1/go" ]; do sleep 0.02; done
)";
    s += std::string("exec '") + ZIVIZUZ_BINARY + "'\n";
    session_ = std::make_unique<TmuxSession>(s);
    tmux().pipeOutput(tmux().path("out"));
    usleep(200000);
    zze2e::runProgram({"touch", tmux().path("go")});
  }
  TmuxSession& tmux() { return *session_; }

  // The key, then the window that shows the text, drawn whole.
  void open(const std::string& key, const std::string& utf8) {
    if (!key.empty()) tmux().sendKeys(key);
    ASSERT_TRUE(tmux().waitForText(utf8, WAIT_MS)) << tmux().screen().dump();
    usleep(300000);  // damped keys; the last frame reaches the pipe
  }

  // Every byte so far, replayed: the cells left in the terminal's colours.
  void expectOwnColours(const std::string& what) {
    zztest::VirtualTerminal vt(80, 25);
    vt.setBackColourErase(false);  // tmux-256color has no bce
    vt.feed(zze2e::readText(tmux().path("out")));
    EXPECT_EQ(vt.cellsInDefaultColours(80, 25), "") << what << "\n" << tmux().screen().dump();
  }

  template <size_t N>
  void walk(const std::string& machine, const Step (&steps)[N]);

  std::string drives_;
  std::unique_ptr<TmuxSession> session_;
};

const Step PC98_WALK[] = {
    {"", u8" Zelkova MENU ", "the restart menu"},
    {"Down", u8" Zelkova MENU ", "the restart menu, cursor moved"},
    {"End", u8"ドライブ名入力モードに切り替えます", "the help page"},
    {"Escape", u8" Zelkova MENU ", ""},
    {"Escape", u8"終了してよろしいですか？", "the quit confirmation"},
    {"Escape", u8" Zelkova MENU ", ""},
    {"F7", u8"の編集を行いますか？", "the editor confirmation"},
    {"Escape", u8" Zelkova MENU ", ""},
    {"F5", u8"オプションの設定", "the settings menu"},
    {"Enter", u8"再起動コマンド名", "the environment form"},
    {"Escape", u8"オプションの設定", ""},
    {"Down", u8"オプションの設定", ""},
    {"Enter", u8"拡張子名表示", "the option window"},
    {"Escape", u8"オプションの設定", ""},
    {"Escape", u8" Zelkova MENU ", ""},
    {"F2", u8"メニューファイルの一時変更", "the menu-file change form"},
    {"F2", u8" << A:\\*.* >>", "the filer"},
    {"s", u8"小さい順", "the filer's sort menu"},
};

template <size_t N>
void ColoursE2e::walk(const std::string& machine, const Step (&steps)[N]) {
  start(machine);
  for (const Step& s : steps) {
    open(s.key, u8s(s.text));
    if (*s.window) expectOwnColours(s.window);
  }
}

const Step IBM_WALK[] = {
    {"", u8" Zelkova MENU ", "the restart menu"},
    {"Escape", u8"終了してよろしいですか？", "the quit confirmation"},
    {"Escape", u8" Zelkova MENU ", ""},
    {"F5", u8"オプションの設定", "the settings menu"},
};

TEST_F(ColoursE2e, EveryWindowOfThePc98ProfileSetsBothColoursOfEveryCell) { walk("pc98", PC98_WALK); }

TEST_F(ColoursE2e, TheIbmProfileWithItsOwnLabelLineSetsBothColoursOfEveryCell) { walk("ibm", IBM_WALK); }

}  // namespace
