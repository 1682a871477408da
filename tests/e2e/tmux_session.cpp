/*
 * Runs child programs with their output captured and, on top of that, drives a private tmux
 * server. Each session call becomes one short tmux command on the session's own socket: keys and
 * mouse bytes go in through send-keys, and the screen comes back as capture-pane text that is cut
 * into a grid of columns. Waiting means capturing again until a test holds. The session keeps the
 * pane's width, which the grid needs for padding, so a resize has to go through the session.
 */
#include "tmux_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/console/glyphs.h"
#include "support/terminal_width.h"

namespace zze2e {

namespace {

void sleepMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

long long monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Stops at end of file or on a read error. On a non-blocking pipe "nothing there yet" is such an
// error, so the call returns what has arrived so far.
std::string readAll(int fd) {
  std::string s;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<size_t>(n));
  return s;
}

}  // namespace

// Gives status -1 when the pipes cannot be made.
RunResult runProgram(const std::vector<std::string>& argv, const std::string& input, int timeoutMs) {
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // A child that kept its copy of in[1] would never see the end of its own input.
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit, not exit: the forked copy must not run the parent's exit handlers or flush its
    // buffers. 127 is the shell's status for a command not found.
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  ssize_t ignored = write(in[1], input.data(), input.size());
  (void)ignored;
  close(in[1]);
  RunResult r;
  // Reads both streams while waiting; a program that hangs is killed.
  std::string o, e;
  // Non-blocking, so that waiting on one stream cannot stall the child on the other once that pipe
  // is full.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  fcntl(err[0], F_SETFL, O_NONBLOCK);
  // Real elapsed time: once the child has closed its pipes, poll returns
  // at once, so counting turns would kill it after a few milliseconds.
  const long long deadline = monotonicMs() + timeoutMs;
  int ws = 0;
  for (;;) {
    pollfd p[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    if (poll(p, 2, 10) > 0 && ((p[0].revents | p[1].revents) & POLLHUP) && !(p[0].revents & POLLIN) &&
        !(p[1].revents & POLLIN))
      sleepMs(1);  // both streams closed: only the exit is left to wait for
    o += readAll(out[0]);
    e += readAll(err[0]);
    // The exit ends the loop, not the closing of the pipes: a background process that inherited
    // them may hold them open much longer.
    if (waitpid(pid, &ws, WNOHANG) == pid) break;
    if (monotonicMs() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &ws, 0);
      break;
    }
  }
  // Picks up what the child wrote between the last read and its exit.
  o += readAll(out[0]);
  e += readAll(err[0]);
  close(out[0]);
  close(err[0]);
  // A program killed at the deadline gives 128 + 9 = 137.
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  r.out = o;
  r.err = e;
  return r;
}

std::string copyOfDemoDrive(const std::string& what) {
  std::string dir = "/tmp/zze2e-" + what + "-XXXXXX";
  if (!mkdtemp(dir.data())) return "";
  std::error_code failed;
  std::filesystem::copy(DEMO + "/drive", dir + "/A", std::filesystem::copy_options::recursive, failed);
  return failed ? "" : dir;
}

// For "VmRSS:    1234 kB" the number is read from behind the colon: atol skips the blanks and
// stops before "kB", giving 1234.
long statusKb(int pid, const std::string& field) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

std::string readText(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Splits UTF-8 into glyphs, a lead byte with its 10xxxxxx bytes, and gives each its columns: "aあb"
// becomes the cells "a", "あ", "", "b".
Screen::Screen(const std::vector<std::string>& lines, int columns) {
  for (const std::string& line : lines) {
    std::vector<std::string> row;
    for (size_t i = 0; i < line.size();) {
      size_t n = 1;
      while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
      const std::string glyph = line.substr(i, n);
      i += n;
      const int width = zztest::terminalWidth(glyph, platform::AmbiguousWidth::narrow);
      if (width == 0) {
        // After a wide glyph this is the empty right-half cell; joined text still has the mark in
        // its place.
        if (!row.empty()) row.back() += glyph;  // a combining mark
        continue;
      }
      row.push_back(glyph);
      if (width == 2) row.emplace_back();
    }
    // Captured lines come without their trailing blanks; a longer line keeps its length.
    if (static_cast<int>(row.size()) < columns) row.resize(static_cast<size_t>(columns), " ");
    cells_.push_back(std::move(row));
  }
}

// Columns and rows count from 1; outside the grid the result is "", as for a right half.
const std::string& Screen::cell(int x, int y) const {
  static const std::string outside = "";
  if (y < 1 || y > rows() || x < 1 || x > static_cast<int>(cells_[y - 1].size())) return outside;
  return cells_[y - 1][x - 1];
}

std::string Screen::text(int x, int y, int width) const {
  std::string s;
  for (int c = x; c < x + width; ++c) s += cell(c, y);
  return s;
}

std::string Screen::row(int y) const { return text(1, y, y >= 1 && y <= rows() ? int(cells_[y - 1].size()) : 0); }

// Searches row by row, so text wrapped onto the next row is not found.
bool Screen::contains(const std::string& utf8) const {
  for (int y = 1; y <= rows(); ++y)
    if (row(y).find(utf8) != std::string::npos) return true;
  return false;
}

std::string Screen::dump() const {
  std::string s;
  for (int y = 1; y <= rows(); ++y) s += std::to_string(y) + "|" + row(y) + "|\n";
  return s;
}

TmuxSession::TmuxSession(const std::string& script, int columns, int rows) : columns_(columns) {
  static int counter = 0;
  // Process id and counter keep sessions of parallel and successive tests on separate servers.
  socket_ = "zze2e-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  char tmpl[] = "/tmp/zze2e-XXXXXX";
  dir_ = mkdtemp(tmpl) ? tmpl : "/tmp";
  // remain-on-exit keeps the last screen readable after the script ends; without the status line
  // the program gets all rows.
  std::ofstream(path("tmux.conf")) << "set -g default-terminal tmux-256color\n"
                                      "set -s escape-time 10\n"
                                      "set -s extended-keys on\n"
                                      "set -g status off\n"
                                      "set -g remain-on-exit on\n";
  std::ofstream(path("run.sh")) << script;
  tmux({"-f", path("tmux.conf"), "new-session", "-d", "-x", std::to_string(columns), "-y", std::to_string(rows),
        "sh " + path("run.sh") + " " + dir_});
}

TmuxSession::~TmuxSession() {
  // The server goes first, while the folder its script runs from still exists.
  tmux({"kill-server"});
  // tmux leaves the socket behind.
  const char* tmpdir = std::getenv("TMUX_TMPDIR");
  unlink(((tmpdir && *tmpdir ? std::string(tmpdir) : std::string("/tmp")) + "/tmux-" + std::to_string(getuid()) + "/" +
          socket_)
             .c_str());
  runProgram({"rm", "-rf", dir_});
}

RunResult TmuxSession::tmux(std::vector<std::string> args) {
  args.insert(args.begin(), {TMUX_PROGRAM, "-L", socket_});
  return runProgram(args);
}

Screen TmuxSession::screen() {
  const std::string text = tmux({"capture-pane", "-p"}).out;
  std::vector<std::string> lines;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line)) lines.push_back(line);
  return Screen(lines, columns_);
}

// The limit counts the sleeps, not the captures: 5000 allows up to 251 checks, and 0 still makes
// one.
bool TmuxSession::waitFor(const std::function<bool(const Screen&)>& test, int timeoutMs) {
  for (int waited = 0; waited <= timeoutMs; waited += 20) {
    if (test(screen())) return true;
    sleepMs(20);
  }
  return false;
}

bool TmuxSession::waitForText(const std::string& utf8, int timeoutMs) {
  return waitFor([&](const Screen& s) { return s.contains(utf8); }, timeoutMs);
}

int TmuxSession::exitStatus(int timeoutMs) {
  const std::string tag = "zivizuz-exit=";
  if (!waitForText(tag, timeoutMs)) return -1;
  const Screen s = screen();
  for (int y = 1; y <= s.rows(); ++y) {
    const std::string row = s.row(y);
    if (const size_t at = row.find(tag); at != std::string::npos) return std::atoi(row.c_str() + at + tag.size());
  }
  return -1;
}

void TmuxSession::sendKeys(const std::string& keyName) { tmux({"send-keys", keyName}); }

void TmuxSession::sendKeys(const std::vector<std::string>& keyNames) {
  std::vector<std::string> args{"send-keys"};
  args.insert(args.end(), keyNames.begin(), keyNames.end());
  tmux(args);
}

// With -l "Enter" is typed as five letters, not pressed as a key.
void TmuxSession::sendText(const std::string& literal) { tmux({"send-keys", "-l", literal}); }

void TmuxSession::sendBytes(const std::string& bytes) {
  std::vector<std::string> args{"send-keys", "-H"};
  char hex[3];
  // Unsigned, as a negative char would be widened and print "ff" first for every byte from 0x80
  // up.
  for (unsigned char c : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", c);
    args.emplace_back(hex);
  }
  tmux(args);
}

namespace {

std::string sgrMouse(int button, int x, int y, char final) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(x) + ";" + std::to_string(y) + final;
}

}  // namespace

// Sent in one go, so that two clicks arrive close enough together to count as a double click.
void TmuxSession::click(int x, int y, int times) {
  std::string bytes;
  for (int i = 0; i < times; ++i) bytes += sgrMouse(0, x, y, 'M') + sgrMouse(0, x, y, 'm');
  sendBytes(bytes);
}

// Buttons 64 and 65 are wheel up and down; a notch has no release.
void TmuxSession::wheel(int x, int y, bool up) { sendBytes(sgrMouse(up ? 64 : 65, x, y, 'M')); }

void TmuxSession::resize(int columns, int rows) {
  columns_ = columns;
  tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxSession::pipeOutput(const std::string& file) { tmux({"pipe-pane", "-o", "cat >> '" + file + "'"}); }

// Trailing newlines are cut so that callers can compare the value exactly.
std::string TmuxSession::format(const std::string& fmt) {
  std::string s = tmux({"display-message", "-p", fmt}).out;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

}  // namespace zze2e
