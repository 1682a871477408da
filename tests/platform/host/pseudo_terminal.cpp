/*
 * Opens a connected terminal pair with openpty: the slave descriptor goes to the program under
 * test, while typing, reading and resizing go through the master. Both descriptors belong to the
 * object and close with it.
 */
#include "pseudo_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <stdexcept>

namespace zztest {

PseudoTerminal::PseudoTerminal(int columns, int rows) {
  struct winsize ws {};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty failed");
}

PseudoTerminal::~PseudoTerminal() {
  close(slave_);
  close(master_);
}

void PseudoTerminal::type(std::string_view bytes) {
  ssize_t n = write(master_, bytes.data(), bytes.size());
  (void)n;
}

std::string PseudoTerminal::output(int waitMs) {
  std::string s;
  pollfd p{master_, POLLIN, 0};
  int timeout = waitMs;
  // Only the first wait lasts up to waitMs; with 0 and nothing written yet, the result is empty at
  // once.
  while (poll(&p, 1, timeout) > 0) {
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) break;
    s.append(buf, static_cast<size_t>(n));
    timeout = 20;  // the rest follows at once
  }
  return s;
}

std::string PseudoTerminal::outputUntil(std::string_view marker, int waitMs) {
  std::string s;
  pollfd p{master_, POLLIN, 0};
  // waited grows by 5 on each pass, even when data came at once, so 1000 allows at most 200
  // passes. After that, whatever was read so far is returned.
  for (int waited = 0; s.find(marker) == std::string::npos && waited < waitMs; waited += 5) {
    if (poll(&p, 1, 5) <= 0) continue;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) break;
    s.append(buf, static_cast<size_t>(n));
  }
  return s;
}

void PseudoTerminal::resize(int columns, int rows) {
  struct winsize ws {};
  ws.ws_col = static_cast<unsigned short>(columns);
  ws.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &ws);
}

}  // namespace zztest
