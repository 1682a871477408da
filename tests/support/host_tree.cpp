/*
 * Turns a directory tree into comparable text, and ends the process when an alarm set by Deadline
 * goes off.
 */
#include "support/host_tree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zztest {

namespace {

std::string contentOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* deadlineWhat = "";

// Runs as a signal handler, so it keeps to write and _exit and leaves stdio buffers and
// destructors alone.
void onDeadline(int) {
  const char* head = "\nblocked: ";
  ssize_t ignored = write(2, head, std::strlen(head));
  ignored = write(2, deadlineWhat, std::strlen(deadlineWhat));
  ignored = write(2, "\n", 1);
  (void)ignored;
  _exit(124);
}

}  // namespace

std::string describeTree(const std::string& dir) {
  std::set<std::string> lines;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    struct stat st;
    // lstat describes a link itself, not its target; an entry that has vanished is skipped.
    if (lstat(p.c_str(), &st) != 0) continue;
    std::ostringstream line;
    line << p.lexically_relative(dir).string() << " mode=" << std::oct << st.st_mode << std::dec
         << " size=" << st.st_size << " mtime=" << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec;
    // Only regular files are opened: reading a named pipe could block.
    if (S_ISREG(st.st_mode)) line << " content=" << std::hash<std::string>{}(contentOf(p));
    if (S_ISLNK(st.st_mode)) line << " target=" << fs::read_symlink(p, ec).string();
    // The set sorts the lines, as directory order is unspecified.
    lines.insert(line.str());
  }
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Keeps the pointer, not a copy, so the text must outlive the object. A process has one alarm, so
// a second Deadline replaces the first.
Deadline::Deadline(unsigned seconds, const char* what) {
  deadlineWhat = what;
  std::signal(SIGALRM, onDeadline);
  alarm(seconds);
}

Deadline::~Deadline() {
  // Cancelled first, because SIGALRM's default action would end the process.
  alarm(0);
  std::signal(SIGALRM, SIG_DFL);
}

void makeFifo(const std::string& hostPath) {
  if (mkfifo(hostPath.c_str(), 0644) != 0) throw std::runtime_error("cannot make a pipe at " + hostPath);
}

}  // namespace zztest
