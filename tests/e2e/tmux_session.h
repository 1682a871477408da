// A program in a real terminal for the end-to-end tests: a tmux server of
// its own (socket -L), never attached, with a short escape-time and
// extended keys on. The screen is read by polling capture-pane; captured
// lines are split into terminal columns (a wide glyph is captured once
// and fills two) and padded to the pane's width.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zze2e {

// Runs a program (no shell) and gives its exit status and standard output.
struct RunResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};
RunResult runProgram(const std::vector<std::string>& argv, const std::string& input = "", int timeoutMs = 10000);

// The screen as columns: cell(x, y) is the glyph starting at column x of
// row y, "" for the right half of a wide glyph.
class Screen {
 public:
  Screen(const std::vector<std::string>& lines, int columns);
  const std::string& cell(int x, int y) const;
  // Columns x to x + width - 1 of row y.
  std::string text(int x, int y, int width) const;
  std::string row(int y) const;
  bool contains(const std::string& utf8) const;
  std::string dump() const;
  int rows() const { return static_cast<int>(cells_.size()); }

 private:
  std::vector<std::vector<std::string>> cells_;
};

class TmuxSession {
 public:
  // Starts `script` (a shell script text) in a new session of that size;
  // the script gets the session's temporary folder as $1.
  TmuxSession(const std::string& script, int columns = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  Screen screen();
  // Polls until the screen satisfies the test or the time is up.
  bool waitFor(const std::function<bool(const Screen&)>& test, int timeoutMs = 5000);
  bool waitForText(const std::string& utf8, int timeoutMs = 5000);
  // The status the test script echoes as "zivizuz-exit=N" once the program
  // ended; -1 when it does not show in time.
  int exitStatus(int timeoutMs = 5000);

  void sendKeys(const std::string& keyName);  // a tmux key name (F1, NPage, S-Up ...)
  // Several key names at once, which the program reads as one.
  void sendKeys(const std::vector<std::string>& keyNames);
  void sendText(const std::string& literal);  // typed as text
  void sendBytes(const std::string& bytes);   // written to the program as they are
  // SGR mouse reports (press and release) at a cell: a click, or two at
  // once (a double click), or a notch of the wheel.
  void click(int x, int y, int times = 1);
  void wheel(int x, int y, bool up);
  void resize(int columns, int rows);
  std::string format(const std::string& fmt);  // display-message -p
  // Appends everything the program writes to its terminal to the file.
  void pipeOutput(const std::string& file);
  // A file in the session's own temporary folder.
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  RunResult tmux(std::vector<std::string> args);

  std::string socket_;
  std::string dir_;
  int columns_;
};

// The text of a file, "" when it cannot be read.
std::string readText(const std::string& path);
// A field of /proc/PID/status in kB, -1 without it.
long statusKb(int pid, const std::string& field);

// Screen text from a u8"" literal (plain literals are Shift-JIS).
inline std::string u8s(std::u8string_view s) { return std::string(s.begin(), s.end()); }

#ifdef ZIVIZUZ_SOURCE_DIR
// The demo drive the end-to-end tests copy.
inline const std::string DEMO = std::string(ZIVIZUZ_SOURCE_DIR) + "/examples/demo";

// A new folder /tmp/zze2e-<what>-XXXXXX holding a copy of the demo drive
// as A/; "" when it cannot be made.
std::string copyOfDemoDrive(const std::string& what);
#endif

}  // namespace zze2e
