// The real program in tmux at 80x25 on scratch drives: A: a copy of the
// demo drive with a second menu file, B: a floppy with three files of
// known sizes. PF5 options (show-extension off rebuilds the menu), PF2
// menu-file change through the filer, and the filer's sort menu, drive
// menu and digit drive change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace {

using zze2e::Screen;
using zze2e::TmuxSession;

using zze2e::u8s;
using zze2e::DEMO;
constexpr int WAIT_MS = 10000;
constexpr int ROW_STD = 4, BOTTOM_ROW = 11;

// Plain literals are compiled to Shift-JIS: this is a DOS menu file.
constexpr char OTHER_MENU[] =
    "* 二つ目のメニュー\r\n"
    "ONE  @1  別メニューの一番目\r\n"
    "TWO  @2  別メニューの二番目\r\n";

// The bytes of the text shown in reverse white (drawn as a white
// background, or with SGR reverse), runs joined by "|": the cursor bars of
// the lists and the chosen button.
std::string reversedRuns(const std::string& line) {
  std::string out;
  bool reverse = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\x1b') {
      if (reverse) out += line[i];
      continue;
    }
    if (i + 1 >= line.size() || line[i + 1] != '[') continue;
    size_t end = i + 2;
    while (end < line.size() && (line[end] < 0x40 || line[end] > 0x7E)) ++end;  // the final byte
    if (end == line.size()) break;
    if (line[end] == 'm') {
      std::vector<int> params{0};
      for (size_t k = i + 2; k < end; ++k) {
        if (line[k] == ';' || line[k] == ':') params.push_back(0);
        else params.back() = params.back() * 10 + (line[k] - '0');
      }
      for (size_t k = 0; k < params.size(); ++k) {
        const bool was = reverse;
        const int p = params[k];
        if (p == 0 || p == 27 || p == 49 || (p >= 40 && p <= 46) || (p >= 100 && p <= 106)) reverse = false;
        if (p == 7 || p == 47 || p == 107) reverse = true;
        if (params[k] == 38 || params[k] == 48) k += k + 1 < params.size() && params[k + 1] == 5 ? 2 : 4;
        if (was && !reverse) out += '|';
      }
    }
    i = end;
  }
  return out;
}

int rowOf(const Screen& s, const std::string& utf8) {
  for (int y = 1; y <= s.rows(); ++y)
    if (s.row(y).find(utf8) != std::string::npos) return y;
  return 0;
}

class SettingsFilerE2e : public ::testing::Test {
 protected:
  // The drives are made and removed here, not by child programs, so that
  // their exit status does not matter.
  void SetUp() override {
    drives_ = zze2e::copyOfDemoDrive("drives");
    ASSERT_FALSE(drives_.empty());
    std::ofstream(drives_ + "/A/ZOTHER.MEN", std::ios::binary) << OTHER_MENU;
    std::filesystem::create_directory(drives_ + "/B");
    for (const auto& [name, size] : {std::pair{"ALPHA.TXT", 300}, {"BETA.TXT", 10}, {"GAMMA.TXT", 100}})
      std::ofstream(drives_ + "/B/" + name, std::ios::binary) << std::string(size_t(size), 'x');
  }
  void TearDown() override {
    session_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(drives_, ignored);
  }

  void start() {
    std::string s = "drives='" + drives_ + "'\nPATH='" + DEMO + "/bin':\"$PATH\"\n";
    s += R"(export ZIVIZUZ_DRIVES="A=$drives/A;B=$drives/B:2hd" PATH
export ZKV_DEMO_LOG="$1/boot.log" SHELL=/bin/sh LC_ALL=C.UTF-8
unset ZKVEXT COMSPEC ZIVIZUZ_IMAGE_FD ZIVIZUZ_MACHINE EDITOR
cd "$drives/A"
)";
    s += std::string("'") + ZIVIZUZ_BINARY + "'\necho \"zivizuz-exit=$?\"\nexec sleep 600\n";
    session_ = std::make_unique<TmuxSession>(s);
  }
  TmuxSession& tmux() { return *session_; }
  std::string dump() { return tmux().screen().dump(); }

  bool menuShown(const std::string& path) {
    return tmux().waitFor([&](const Screen& s) { return s.text(5, 1, 14) == " Zelkova MENU " && s.contains(path); },
                          WAIT_MS);
  }
  bool shown(const std::string& utf8) { return tmux().waitForText(utf8, WAIT_MS); }
  bool gone(const std::string& utf8) {
    return tmux().waitFor([&](const Screen& s) { return !s.contains(utf8); }, WAIT_MS);
  }

  // The reversed runs of every row, from a capture with attributes.
  std::string reversed() {
    if (socketPath_.empty()) socketPath_ = tmux().format("#{socket_path}");
    const std::string text = zze2e::runProgram({TMUX_PROGRAM, "-S", socketPath_, "capture-pane", "-p", "-e"}).out;
    std::string runs;
    size_t from = 0;
    for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
      runs += reversedRuns(text.substr(from, nl - from)) + "\n";
    return runs;
  }
  // Waits for the cursor bar (or chosen button) to show the text; keys
  // sent right after a cursor move would be swallowed by the damping.
  bool cursorOn(const std::string& utf8) {
    for (int waited = 0; waited <= WAIT_MS; waited += 20, usleep(20000))
      if (reversed().find(utf8) != std::string::npos) return true;
    return false;
  }
  bool cursorMovedFrom(const std::string& before) {
    for (int waited = 0; waited <= WAIT_MS; waited += 20, usleep(20000))
      if (reversed() != before) return true;
    return false;
  }

  // PF10 in the restart menu: the program's exit status (255), which a
  // sanitizer's report at the exit would change.
  int quit() {
    tmux().sendKeys("F10");
    const std::string tag = "zivizuz-exit=";
    if (!tmux().waitForText(tag, WAIT_MS)) return -1;
    const Screen s = tmux().screen();
    const std::string row = s.row(rowOf(s, tag));
    return std::atoi(row.c_str() + row.find(tag) + tag.size());
  }

  // The restart menu, the menu-file change form, the filer on A:.
  void openFiler(const std::string& key) {
    ASSERT_TRUE(menuShown("A:\\ZKV.MEN")) << dump();
    tmux().sendKeys("F2");
    ASSERT_TRUE(shown(u8s(u8"メニューファイルの一時変更"))) << dump();
    tmux().sendKeys(key);
    ASSERT_TRUE(shown(" << A:\\*.* >>")) << dump();
  }

  std::string drives_, socketPath_;
  std::unique_ptr<TmuxSession> session_;
};

TEST_F(SettingsFilerE2e, ShowExtensionOffRebuildsTheMenuWithoutTheExtensionColumn) {
  start();
  ASSERT_TRUE(menuShown("A:\\ZKV.MEN")) << dump();
  ASSERT_EQ(tmux().screen().text(1, ROW_STD, 18), u8s(u8"│  S │STD│標準構成")) << dump();
  ASSERT_EQ(tmux().screen().text(1, 2, 10), u8s(u8"│    │A: │"));

  tmux().sendKeys("F5");
  ASSERT_TRUE(shown(u8s(u8"オプションの設定"))) << dump();
  ASSERT_TRUE(cursorOn(u8s(u8"   環境の設定"))) << reversed();
  tmux().sendKeys("Down");
  ASSERT_TRUE(cursorOn(u8s(u8"オプションの設定"))) << reversed();
  tmux().sendKeys("Enter");
  ASSERT_TRUE(shown(u8s(u8"　拡張子名表示      [  す  る  ]"))) << dump();
  // Down to the show-extension row, whichever rows this machine shows.
  for (int i = 0; i < 7 && reversed().find(u8s(u8"　拡張子名表示")) == std::string::npos; ++i) {
    const std::string before = reversed();
    tmux().sendKeys("Down");
    ASSERT_TRUE(cursorMovedFrom(before)) << dump();
  }
  ASSERT_TRUE(cursorOn(u8s(u8"　拡張子名表示"))) << reversed();

  // The value window: the current value's button (す る) is preselected.
  tmux().sendKeys("Enter");
  ASSERT_TRUE(tmux().waitFor(
      [](const Screen& s) {
        for (int y = 1; y <= s.rows(); ++y) {
          const std::string row = s.row(y);
          if (row.find(u8s(u8" す  る ")) != std::string::npos && row.find(u8s(u8" しない ")) != std::string::npos)
            return true;
        }
        return false;
      },
      WAIT_MS))
      << dump();
  ASSERT_TRUE(cursorOn(u8s(u8" す  る "))) << reversed();
  tmux().sendKeys("Right");
  ASSERT_TRUE(cursorOn(u8s(u8" しない "))) << reversed();
  tmux().sendKeys("Enter");
  ASSERT_TRUE(shown(u8s(u8"　拡張子名表示      [  しない  ]"))) << dump();

  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(u8s(u8"拡張子名表示"))) << dump();
  ASSERT_TRUE(shown(u8s(u8"オプションの設定"))) << dump();
  tmux().sendKeys("Escape");
  ASSERT_TRUE(
      tmux().waitFor([](const Screen& s) { return s.text(1, ROW_STD, 14) == u8s(u8"│  S │標準構成"); }, WAIT_MS))
      << dump();
  const Screen s = tmux().screen();
  EXPECT_EQ(s.text(1, 2, 19), u8s(u8"│  A:│ＳＡＳＩ ＃０")) << s.dump();
  EXPECT_EQ(s.text(1, 5, 37), u8s(u8"│  W │Windows 3.1 (EMS なし、DOS 6.2)"));
  EXPECT_FALSE(s.contains(u8s(u8"│STD│")));
  EXPECT_FALSE(s.contains(u8s(u8"オプションの設定")));
  EXPECT_EQ(s.text(1, BOTTOM_ROW, 16), u8s(u8"└─────A:\\ZKV.MEN"));
  EXPECT_EQ(quit(), 255) << dump();
}

// The filer opens from the form by RET on the field or by PF2.
class MenuFileChangeE2e : public SettingsFilerE2e, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuFileChangeE2e, TheFilerPicksAnotherMenuFileAndThatMenuIsShown) {
  start();
  openFiler(GetParam());
  // The new file is the last entry of the name order.
  tmux().sendKeys("S-Down");
  ASSERT_TRUE(cursorOn("ZOTHER  .MEN")) << reversed();
  tmux().sendKeys("Enter");
  ASSERT_TRUE(gone(" << A:\\*.* >>")) << dump();
  ASSERT_TRUE(shown("A:\\ZOTHER.MEN")) << dump();
  EXPECT_NE(rowOf(tmux().screen(), u8s(u8"メニューファイルの一時変更")), 0);

  // RET again: the field names a file, so the form asks at once.
  tmux().sendKeys("Enter");
  ASSERT_TRUE(shown(u8s(u8"この設定でよろしいですか？"))) << dump();
  ASSERT_TRUE(cursorOn(u8s(u8"は　い"))) << reversed();
  tmux().sendKeys("Enter");
  ASSERT_TRUE(menuShown("A:\\ZOTHER.MEN")) << dump();
  ASSERT_TRUE(gone(u8s(u8"メニューファイルの一時変更"))) << dump();
  const Screen s = tmux().screen();
  EXPECT_EQ(s.text(1, 4, 28), u8s(u8"│  1 │ONE│別メニューの一番目")) << s.dump();
  EXPECT_EQ(s.text(1, 5, 28), u8s(u8"│  2 │TWO│別メニューの二番目"));
  EXPECT_EQ(s.text(1, 6, 19), u8s(u8"└─────A:\\ZOTHER.MEN"));
  EXPECT_FALSE(s.contains(u8s(u8"標準構成")));
  EXPECT_EQ(quit(), 255) << dump();
}

INSTANTIATE_TEST_SUITE_P(OpenedBy, MenuFileChangeE2e, ::testing::Values("Enter", "F2"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(SettingsFilerE2e, FilerSortMenuDriveMenuAndDigitDriveChange) {
  start();
  openFiler("Enter");
  EXPECT_TRUE(tmux().screen().contains("ZKV     .MEN")) << dump();

  // 2: drive B: in its current directory, in the name order.
  tmux().sendKeys("2");
  ASSERT_TRUE(shown(" << B:\\*.* >>")) << dump();
  Screen s = tmux().screen();
  const int alpha = rowOf(s, "ALPHA   .TXT"), beta = rowOf(s, "BETA    .TXT"), gamma = rowOf(s, "GAMMA   .TXT");
  EXPECT_TRUE(alpha != 0 && alpha < beta && beta < gamma) << s.dump();
  EXPECT_FALSE(s.contains("ZKV     .MEN"));
  ASSERT_TRUE(cursorOn("ALPHA   .TXT")) << reversed();

  // S, then S (smallest first): re-sorted, the cursor stays on its entry.
  tmux().sendKeys("s");
  ASSERT_TRUE(shown(u8s(u8" S 小さい順"))) << dump();
  EXPECT_TRUE(tmux().screen().contains(u8s(u8" N 新しい順")));
  tmux().sendKeys("s");
  ASSERT_TRUE(gone(u8s(u8" S 小さい順"))) << dump();
  ASSERT_TRUE(tmux().waitFor(
      [](const Screen& sc) {
        const int a = rowOf(sc, "ALPHA   .TXT"), b = rowOf(sc, "BETA    .TXT"), g = rowOf(sc, "GAMMA   .TXT");
        return b != 0 && b < g && g < a;
      },
      WAIT_MS))
      << dump();
  EXPECT_TRUE(cursorOn("ALPHA   .TXT")) << reversed();
  EXPECT_TRUE(tmux().screen().contains(" << B:\\*.* >>"));

  // L: the mapped drives, the floppy between "=", and A chosen by letter.
  tmux().sendKeys("l");
  ASSERT_TRUE(shown(" = B = ")) << dump();
  s = tmux().screen();
  EXPECT_EQ(rowOf(s, " [ A ] ") + 1, rowOf(s, " = B = ")) << s.dump();
  EXPECT_TRUE(cursorOn(" = B = ")) << reversed();
  tmux().sendKeys("a");
  ASSERT_TRUE(shown(" << A:\\*.* >>")) << dump();
  ASSERT_TRUE(gone(" = B = ")) << dump();
  s = tmux().screen();
  EXPECT_TRUE(s.contains("ZKV     .MEN")) << s.dump();
  EXPECT_FALSE(s.contains("ALPHA   .TXT"));

  // ESC leaves the filer, then the form; the menu is as it was.
  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(" << A:\\*.* >>")) << dump();
  ASSERT_TRUE(shown(u8s(u8"メニューファイルの一時変更"))) << dump();
  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(u8s(u8"メニューファイルの一時変更"))) << dump();
  EXPECT_TRUE(menuShown("A:\\ZKV.MEN")) << dump();
  EXPECT_EQ(tmux().screen().text(1, ROW_STD, 18), u8s(u8"│  S │STD│標準構成"));
  EXPECT_EQ(quit(), 255) << dump();
}

}  // namespace
