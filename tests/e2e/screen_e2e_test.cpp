// The real program in tmux at 80x25 on a copy of the demo drive: what a
// person at the keyboard sees after the settings and the forms (colours
// left behind, the text cursor), long paths in the filer and the editor
// confirmation, large files and late dates in the filer, and what the
// program says about a missing drive folder and a UTF-8 menu file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/glyphs.h"
#include "support/terminal_width.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;
using zze2e::Screen;
using zze2e::TmuxSession;
using zze2e::u8s;
using zze2e::DEMO;
constexpr int WAIT_MS = 10000;

// The look of a cell: colours and the styles that change it, as a text.
struct Look {
  std::string fg = "d", bg = "d";
  bool reverse = false, blink = false, bold = false;
  std::string text() const {
    return fg + "/" + bg + (reverse ? " rev" : "") + (blink ? " blink" : "") + (bold ? " bold" : "");
  }
  void apply(const std::vector<int>& p) {
    for (size_t k = 0; k < p.size(); ++k) {
      const int c = p[k];
      if (c == 0) *this = Look{};
      else if (c == 1) bold = true;
      else if (c == 22) bold = false;
      else if (c == 5) blink = true;
      else if (c == 25) blink = false;
      else if (c == 7) reverse = true;
      else if (c == 27) reverse = false;
      else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) fg = std::to_string(c);
      else if (c == 39) fg = "d";
      else if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107)) bg = std::to_string(c);
      else if (c == 49) bg = "d";
      else if (c == 38 || c == 48) {
        std::string v = c == 38 ? "x" : "X";
        const size_t n = k + 1 < p.size() && p[k + 1] == 5 ? 2 : 4;
        for (size_t j = k + 1; j <= k + n && j < p.size(); ++j) v += "." + std::to_string(p[j]);
        (c == 38 ? fg : bg) = v;
        k += n;
      }
    }
  }
};

// The look of each column of one line of capture-pane -e -N, whose
// escapes carry on from the line before (look holds that).
std::vector<std::string> cellLooks(const std::string& line, Look& look) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b') {
      size_t end = i + 1;
      if (end < line.size() && line[end] == '[') {
        ++end;
        while (end < line.size() && (line[end] < 0x40 || line[end] > 0x7E)) ++end;
        if (end < line.size() && line[end] == 'm') {
          std::vector<int> p{0};
          for (size_t k = i + 2; k < end; ++k) {
            if (line[k] == ';' || line[k] == ':') p.push_back(0);
            else p.back() = p.back() * 10 + (line[k] - '0');
          }
          look.apply(p);
        }
      }
      i = end + 1;
      continue;
    }
    size_t n = 1;
    while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
    const int width = zztest::terminalWidth(line.substr(i, n), platform::AmbiguousWidth::narrow);
    for (int w = 0; w < width; ++w) cells.push_back(look.text());
    i += n;
  }
  return cells;
}

class ScreenE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    drives_ = zze2e::copyOfDemoDrive("screen");
    ASSERT_FALSE(drives_.empty());
    fs::create_directory(drives_ + "/B");
  }
  void TearDown() override {
    session_.reset();
    std::error_code ignored;
    fs::remove_all(drives_, ignored);
  }

  // env: more shell lines before the program starts (ZIVIZUZ_DRIVES may be
  // set again there); arguments go to the program.
  void start(const std::string& env = "", const std::string& arguments = "") {
    std::string s = "drives='" + drives_ + "'\nPATH='" + DEMO + "/bin':\"$PATH\"\n";
    s += R"(export ZIVIZUZ_DRIVES="A=$drives/A;B=$drives/B:2hd" PATH
export ZKV_DEMO_LOG="$1/boot.log" SHELL=/bin/sh LC_ALL=C.UTF-8 EDITOR=true
unset ZKVEXT COMSPEC ZIVIZUZ_IMAGE_FD ZIVIZUZ_MACHINE
cd "$drives/A"
)";
    s += env + "\n'" + ZIVIZUZ_BINARY + "' " + arguments + "\necho \"zivizuz-exit=$?\"\nexec sleep 600\n";
    session_ = std::make_unique<TmuxSession>(s);
  }
  TmuxSession& tmux() { return *session_; }
  std::string dump() { return tmux().screen().dump(); }
  bool shown(const std::string& utf8) { return tmux().waitForText(utf8, WAIT_MS); }
  bool gone(const std::string& utf8) {
    return tmux().waitFor([&](const Screen& s) { return !s.contains(utf8); }, WAIT_MS);
  }
  bool menuShown(const std::string& path = "A:\\ZKV.MEN") {
    return tmux().waitFor([&](const Screen& s) { return s.text(5, 1, 14) == " Zelkova MENU " && s.contains(path); },
                          WAIT_MS);
  }
  int rowOf(const std::string& utf8) {
    const Screen s = tmux().screen();
    for (int y = 1; y <= s.rows(); ++y)
      if (s.row(y).find(utf8) != std::string::npos) return y;
    return 0;
  }
  // Cursor keys are damped for a moment, as on the machine: wait until
  // the screen has changed before the next key.
  void keyThenWait(const std::string& key) {
    const std::string before = captured();
    tmux().sendKeys(key);
    for (int waited = 0; waited <= WAIT_MS && captured() == before; waited += 20) usleep(20000);
    usleep(100000);
  }
  std::string captured() {
    if (socketPath_.empty()) socketPath_ = tmux().format("#{socket_path}");
    // -N: blanks at the ends of lines keep their colours.
    return zze2e::runProgram({TMUX_PROGRAM, "-S", socketPath_, "capture-pane", "-p", "-e", "-N"}).out;
  }
  // Every row of the screen as the look of its columns.
  std::vector<std::vector<std::string>> styles() {
    std::vector<std::vector<std::string>> rows;
    std::stringstream s(captured());
    Look look;
    for (std::string line; std::getline(s, line);) {
      rows.push_back(cellLooks(line, look));
      rows.back().resize(80, "d/d");
    }
    rows.resize(25, std::vector<std::string>(80, "d/d"));
    return rows;
  }
  // Column, row and whether the cursor shows (tmux counts from 0).
  std::string cursor() { return tmux().format("#{e|+:#{cursor_x},1} #{e|+:#{cursor_y},1} #{cursor_flag}"); }
  bool cursorAt(int x, int y) {
    const std::string want = std::to_string(x) + " " + std::to_string(y) + " 1";
    for (int waited = 0; waited <= WAIT_MS; waited += 20, usleep(20000))
      if (cursor() == want) return true;
    return false;
  }
  int quit() {
    tmux().sendKeys("F10");
    return tmux().exitStatus(WAIT_MS);
  }
  // From the restart menu: PF2, the menu-file change form, then PF2 there,
  // the filer on A:.
  void openFiler() {
    tmux().sendKeys("F2");
    ASSERT_TRUE(shown(u8s(u8"メニューファイルの一時変更"))) << dump();
    tmux().sendKeys("F2");
    ASSERT_TRUE(shown(" << A:\\*.* >>")) << dump();
  }
  // ESC twice, out of the filer (its title ending in titleEnd) and the
  // form, then PF10.
  void leaveFilerAndQuit(const std::string& titleEnd) {
    tmux().sendKeys("Escape");
    ASSERT_TRUE(gone(titleEnd)) << dump();
    tmux().sendKeys("Escape");
    ASSERT_TRUE(gone(u8s(u8"メニューファイルの一時変更"))) << dump();
    EXPECT_EQ(quit(), 255) << dump();
  }
  // The restart menu, PF5, then the option window's show-extension row
  // (PC-9800 rows) switched to its other value and both windows left.
  void switchShowExtension() {
    tmux().sendKeys("F5");
    ASSERT_TRUE(shown(u8s(u8"オプションの設定"))) << dump();
    keyThenWait("Down");
    tmux().sendKeys("Enter");
    ASSERT_TRUE(shown(u8s(u8"　拡張子名表示      [  す  る  ]"))) << dump();
    for (int i = 0; i < 4; ++i) keyThenWait("Down");  // the PC-9800's fifth row
    tmux().sendKeys("Enter");
    ASSERT_TRUE(shown(u8s(u8" しない "))) << dump();
    keyThenWait("Tab");
    tmux().sendKeys("Enter");
    ASSERT_TRUE(shown(u8s(u8"　拡張子名表示      [  しない  ]"))) << dump();
    tmux().sendKeys("Escape");
    ASSERT_TRUE(gone(u8s(u8"拡張子名表示"))) << dump();
    tmux().sendKeys("Escape");
    ASSERT_TRUE(gone(u8s(u8"オプションの設定"))) << dump();
  }

  std::string drives_, socketPath_;
  std::unique_ptr<TmuxSession> session_;
};

// The rebuilt menu opens on a screen blanked in the console's own colours:
// the rows below it look as they did before, not in the settings' red.
TEST_F(ScreenE2e, AfterARebuildTheRowsBelowTheMenuKeepTheirColours) {
  start();
  ASSERT_TRUE(menuShown()) << dump();
  const auto before = styles();
  switchShowExtension();
  ASSERT_TRUE(tmux().waitFor([](const Screen& s) { return s.text(1, 4, 14) == u8s(u8"│  S │標準構成"); }, WAIT_MS))
      << dump();
  usleep(200000);
  const auto after = styles();
  for (int y = 12; y <= 24; ++y) EXPECT_EQ(after[y - 1], before[y - 1]) << "row " << y << "\n" << captured();
  EXPECT_EQ(quit(), 255) << dump();
}

// Form fields are drawn in the colours reverse video shows, never with the
// terminal's reverse (some terminals hide their cursor on such a cell):
// the cell under the cursor has its white background of its own.
TEST_F(ScreenE2e, TheFieldsOfAFormCarryExplicitColoursUnderAShownCursor) {
  start();
  ASSERT_TRUE(menuShown()) << dump();
  const std::string recording = tmux().path("form.out");
  tmux().pipeOutput(recording);
  tmux().sendKeys("F5");
  ASSERT_TRUE(shown(u8s(u8"オプションの設定"))) << dump();
  tmux().sendKeys("Enter");
  ASSERT_TRUE(shown(u8s(u8"ＺＫＶメニュー 環境カスタマイズ"))) << dump();
  usleep(300000);
  int x = 0, y = 0, shows = 0;
  ASSERT_EQ(std::sscanf(cursor().c_str(), "%d %d %d", &x, &y, &shows), 3);
  EXPECT_EQ(shows, 1);
  const std::string look = styles()[y - 1][x - 1];
  EXPECT_TRUE(look.find("/47") != std::string::npos || look.find("/107") != std::string::npos) << look;
  EXPECT_EQ(look.find("rev"), std::string::npos) << look;
  // Nowhere in what the program wrote is reverse video asked for.
  const std::string out = zze2e::readText(recording);
  ASSERT_FALSE(out.empty());
  for (size_t at = out.find("\x1b["); at != std::string::npos; at = out.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
    if (end >= out.size() || out[end] != 'm') continue;
    const std::string params = ";" + out.substr(at + 2, end - at - 2) + ";";
    EXPECT_EQ(params.find(";7;"), std::string::npos) << params;
  }
  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(u8s(u8"環境カスタマイズ"))) << dump();
  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(u8s(u8"オプションの設定"))) << dump();
  EXPECT_EQ(quit(), 255) << dump();
}

// IBM profile: the label line is drawn in its own colours whatever window
// drew before it, under the red environment form and after the options.
TEST_F(ScreenE2e, IbmLabelLineKeepsItsOwnColours) {
  start("export ZIVIZUZ_MACHINE=ibm");
  ASSERT_TRUE(menuShown()) << dump();
  const std::vector<std::string> menuLine = styles()[23];
  ASSERT_NE(menuLine[10], menuLine[9]) << "a label block and the gap before it";

  tmux().sendKeys("F5");
  ASSERT_TRUE(shown(u8s(u8"オプションの設定"))) << dump();
  tmux().sendKeys("Enter");
  ASSERT_TRUE(shown(u8s(u8"ＺＫＶメニュー 環境カスタマイズ"))) << dump();
  ASSERT_TRUE(tmux().waitFor([](const Screen& s) { return s.text(11, 24, 6) == " Filer"; }, WAIT_MS)) << dump();
  usleep(200000);
  const std::vector<std::string> formLine = styles()[23];
  for (int x : {1, 2, 3, 10, 17, 24, 31, 32, 33, 34, 41, 48, 55, 62, 63, 64, 65, 72, 79, 80})
    EXPECT_EQ(formLine[x - 1], menuLine[x - 1]) << "gap column " << x << "\n" << captured();

  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(u8s(u8"環境カスタマイズ"))) << dump();
  keyThenWait("Down");
  tmux().sendKeys("Enter");
  ASSERT_TRUE(shown(u8s(u8"＊メニューの高速化"))) << dump();
  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(u8s(u8"＊メニューの高速化"))) << dump();
  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(u8s(u8"オプションの設定"))) << dump();
  usleep(200000);
  EXPECT_EQ(styles()[23], menuLine) << captured();
  EXPECT_EQ(quit(), 255) << dump();
}

// The filer's title keeps a long path's end between the corners, and
// nothing runs on into the next row.
TEST_F(ScreenE2e, TheFilerTitleFitsALongPath) {
  fs::create_directories(drives_ + "/A/DIRECTRY.ONE/DIRECTRY.TWO/DIRECTRY.THR/DIRECTRY.FOU");
  std::ofstream(drives_ + "/A/DIRECTRY.ONE/DIRECTRY.TWO/DIRECTRY.THR/DIRECTRY.FOU/X.MEN") << "X x\r\n";
  start();
  ASSERT_TRUE(menuShown()) << dump();
  openFiler();
  tmux().sendKeys("Enter");  // DIRECTRY.ONE, the first entry, then one level down each time
  for (const char* level : {"ONE", "TWO", "THR"}) {
    ASSERT_TRUE(shown(std::string("DIRECTRY.") + level + "\\*.* >>")) << dump();
    keyThenWait("Down");
    tmux().sendKeys("Enter");
  }
  ASSERT_TRUE(shown("DIRECTRY.FOU\\*.* >>")) << dump();
  const int y = rowOf("DIRECTRY.FOU\\*.* >>");
  const Screen s = tmux().screen();
  EXPECT_EQ(s.text(13, y, 54), u8s(u8"┌─") + " << ...IRECTRY.TWO\\DIRECTRY.THR\\DIRECTRY.FOU\\*.* >>" + u8s(u8"┐"))
      << s.dump();
  EXPECT_EQ(s.text(13, y + 1, 1), u8s(u8"│")) << s.dump();
  EXPECT_EQ(s.text(66, y + 1, 1), u8s(u8"│")) << s.dump();
  leaveFilerAndQuit("*.* >>");
}

// The editor confirmation for a menu path too long for the screen stays on
// it and shows the path's end.
TEST_F(ScreenE2e, TheEditorConfirmationKeepsALongPathOnTheScreen) {
  const std::string dirs = "DIRECTRY.ONE/DIRECTRY.TWO/DIRECTRY.THR/DIRECTRY.FOU/DIRECTRY.FIV";
  fs::create_directories(drives_ + "/A/" + dirs);
  fs::copy_file(drives_ + "/A/ZKV.MEN", drives_ + "/A/" + dirs + "/ZKV.MEN");
  const std::string path = "A:\\DIRECTRY.ONE\\DIRECTRY.TWO\\DIRECTRY.THR\\DIRECTRY.FOU\\DIRECTRY.FIV\\ZKV.MEN";
  start("", "'" + path + "'");
  ASSERT_TRUE(tmux().waitForText(" Zelkova MENU ", WAIT_MS)) << dump();
  tmux().sendKeys("F6");
  ASSERT_TRUE(shown(u8s(u8"の修正を行いますか？"))) << dump();
  const int y = rowOf("...");
  ASSERT_NE(y, 0) << dump();
  const Screen s = tmux().screen();
  const std::string shownPath = "..." + path.substr(path.size() - 63);
  EXPECT_EQ(s.text(7, y, 67), shownPath + " ") << s.dump();
  EXPECT_EQ(s.text(80, y, 1), u8s(u8"│")) << s.dump();
  EXPECT_EQ(s.text(1, y + 1, 80), u8s(u8"│") + std::string(78, ' ') + u8s(u8"│")) << s.dump();
  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(u8s(u8"の修正を行いますか？"))) << dump();
  EXPECT_EQ(quit(), 255) << dump();
}

// In the menu-file change form the text cursor shows again after HELP,
// and after a pick with the filer it stands after the picked path.
TEST_F(ScreenE2e, TheFormsCursorAfterHelpAndAfterAFilerPick) {
  start();
  ASSERT_TRUE(menuShown()) << dump();
  tmux().sendKeys("F2");
  ASSERT_TRUE(shown(u8s(u8"メニューファイルの一時変更"))) << dump();
  const int fieldRow = rowOf(u8s(u8"メニューファイルの一時変更")) + 2;
  ASSERT_TRUE(cursorAt(21 + 3, fieldRow)) << cursor() << "\n" << dump();  // after "A:\"
  tmux().sendKeys("End");                                                 // HELP
  ASSERT_TRUE(shown(u8s(u8"表示するメニュー・ファイルを一時的に変更します。"))) << dump();
  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(u8s(u8"表示するメニュー・ファイルを一時的に変更します。"))) << dump();
  EXPECT_TRUE(cursorAt(21 + 3, fieldRow)) << cursor();

  tmux().sendKeys("F2");
  ASSERT_TRUE(shown(" << A:\\*.* >>")) << dump();
  keyThenWait("S-Down");  // the last entry of the name order
  tmux().sendKeys("Enter");
  ASSERT_TRUE(gone(" << A:\\*.* >>")) << dump();
  ASSERT_TRUE(shown("A:\\ZKV.MEN")) << dump();
  EXPECT_TRUE(cursorAt(21 + 10, fieldRow)) << cursor() << "\n" << dump();
  tmux().sendKeys("Escape");
  ASSERT_TRUE(gone(u8s(u8"メニューファイルの一時変更"))) << dump();
  EXPECT_EQ(quit(), 255) << dump();
}

// Files from the year 2000 on and of 2 GiB and more, on drive B:.
TEST_F(ScreenE2e, TheFilerShowsLateDatesAndLargeSizes) {
  for (auto [name, size] :
       {std::pair{"THREE.DAT", 3000000000ull}, {"FIVE.DAT", 5000000000ull}, {"SMALL.DAT", 12345ull}}) {
    const std::string file = drives_ + "/B/" + name;
    std::ofstream{file};
    fs::resize_file(file, size);  // sparse
    ASSERT_EQ(zze2e::runProgram({"touch", "-d", "2026-12-20 09:30:00", file}).status, 0);
  }
  start();
  ASSERT_TRUE(menuShown()) << dump();
  openFiler();
  tmux().sendKeys("2");
  ASSERT_TRUE(shown(" << B:\\*.* >>")) << dump();
  tmux().sendKeys("s");
  ASSERT_TRUE(shown(u8s(u8" L 大きい順"))) << dump();
  tmux().sendKeys("l");
  ASSERT_TRUE(gone(u8s(u8" L 大きい順"))) << dump();
  const int five = rowOf("FIVE    .DAT"), three = rowOf("THREE   .DAT"), small = rowOf("SMALL   .DAT");
  EXPECT_TRUE(five != 0 && five < three && three < small) << dump();
  const Screen s = tmux().screen();
  EXPECT_NE(s.row(five).find("FIVE    .DAT  99999999   26-12-20 09:30.00"), std::string::npos) << s.dump();
  EXPECT_NE(s.row(three).find("THREE   .DAT  99999999   26-12-20 09:30.00"), std::string::npos);
  EXPECT_NE(s.row(small).find("SMALL   .DAT     12345   26-12-20 09:30.00"), std::string::npos);
  EXPECT_FALSE(s.contains("-1294967296"));
  leaveFilerAndQuit(" << B:\\*.* >>");
}

// A hard-disk folder that is missing is reported before the screen opens
// (the line stays on the terminal); a floppy without one is not.
TEST_F(ScreenE2e, AMissingHardDiskFolderIsReportedOnStandardError) {
  start(R"(export ZIVIZUZ_DRIVES="A=$drives/A;B=$drives/nofd:2hd;C=$drives/nohdd")");
  ASSERT_TRUE(menuShown()) << dump();
  EXPECT_EQ(quit(), 255) << dump();
  const Screen s = tmux().screen();
  // (The line is longer than the terminal: its start.)
  EXPECT_TRUE(s.contains("zivizuz: ZIVIZUZ_DRIVES: C: " + drives_ + "/nohdd: No such")) << s.dump();
  EXPECT_FALSE(s.contains("nofd")) << s.dump();
}

// A menu file saved as UTF-8 with a byte-order mark: the mark makes no
// entry, and the menu says what is wrong after its path.
TEST_F(ScreenE2e, AUtf8MenuFileIsNamedAsSuch) {
  std::ofstream(drives_ + "/A/UTF8.MEN", std::ios::binary)
      << "\xEF\xBB\xBF* " << u8s(u8"コメント") << "\r\nSTD @S " << u8s(u8"標準構成") << "\r\n";
  start("", "A:\\\\UTF8.MEN");
  ASSERT_TRUE(menuShown("A:\\UTF8.MEN")) << dump();
  const Screen s = tmux().screen();
  EXPECT_TRUE(s.contains(u8s(u8"A:\\UTF8.MENはUTF-8です。Shift-JISに変換して下さい"))) << s.dump();
  EXPECT_FALSE(s.contains(u8s(u8"ｿ"))) << s.dump();
  EXPECT_EQ(rowOf(u8s(u8"└─")), rowOf(u8s(u8"│STD│")) + 1) << s.dump();  // the comment made no entry
  EXPECT_EQ(quit(), 255) << dump();
}

// ./demo.sh says what it does before the build's own progress and the
// program (here the usage text, with no screen).
TEST(DemoScript, SaysThatItBuilds) {
  const std::string build = fs::path(ZIVIZUZ_BINARY).parent_path().parent_path().string();
  zze2e::RunResult r = zze2e::runProgram(
      {"env", "ZIVIZUZ_BUILD=" + build, "bash", std::string(ZIVIZUZ_SOURCE_DIR) + "/demo.sh", "-?"}, "", 120000);
  EXPECT_NE(r.out.find("demo.sh: building zivizuz in " + build), std::string::npos) << r.out << r.err;
  EXPECT_NE((r.out + r.err).find("ZIVIZUZ"), std::string::npos) << r.out << r.err;
}

}  // namespace
