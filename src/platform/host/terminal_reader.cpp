#include "platform/host/terminal_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/host/posix_host.h"

namespace platform::host {

namespace {

// Read at once at most this much, so that signals and drawing keep their turn.
constexpr size_t READ_LIMIT = 1 << 16;

int escapeDelayMs() {
  const char* text = std::getenv("ESCDELAY");
  int ms = 0;
  if (!text) return TerminalReader::ESCAPE_DELAY_MS;
  const char* end = text + std::strlen(text);
  const auto [at, error] = std::from_chars(text, end, ms);
  if (error != std::errc() || at != end || ms < 0 || ms > 10000) return TerminalReader::ESCAPE_DELAY_MS;
  return ms;
}

enum class Ready { bytes, none, gone };

Ready readiness(int fd, int waitMs) {
  pollfd p{fd, POLLIN, 0};
  int r;
  while ((r = poll(&p, 1, waitMs)) < 0 && errno == EINTR) {
  }
  if (r > 0 && (p.revents & POLLIN)) return Ready::bytes;
  // A terminal hung up or closed gives nothing more.
  return r < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) ? Ready::gone : Ready::none;
}

bool readable(int fd, int waitMs) { return readiness(fd, waitMs) == Ready::bytes; }

}  // namespace

void TerminalReader::learnKeys() { keys_ = TerminalKeys::fromTerminfo(); }

// Reads what is there now; false when nothing (or the end) came.
bool TerminalReader::readReady(int waitMs) {
  bool any = false;
  char buffer[4096];
  for (size_t total = 0; total < READ_LIMIT && readable(input_, any ? 0 : waitMs);) {
    const ssize_t n = ::read(input_, buffer, sizeof buffer);
    if (n <= 0) break;
    typed_.feed(std::string_view(buffer, static_cast<size_t>(n)));
    total += static_cast<size_t>(n);
    any = true;
  }
  return any;
}

std::vector<TypedInput> TerminalReader::read(int waitMs) {
  gotBytes_ = readReady(waitMs);
  // The rest of a sequence comes at once; a key typed alone does not.
  while (typed_.waiting()) {
    if (!readReady(escapeDelayMs())) typed_.expire();
  }
  return typed_.finish();
}

void TerminalReader::drain(bool statusAsked) {
  const double limit = monotonicMs() + DRAIN_LIMIT_MS;
  bool answered = !statusAsked;
  std::string tail;  // the last bytes read, where an answer may begin
  char buffer[4096];
  while (monotonicMs() < limit) {
    const int left = static_cast<int>(limit - monotonicMs()) + 1;
    const Ready ready = readiness(input_, answered ? DRAIN_QUIET_MS : left);
    if (ready == Ready::gone || (ready == Ready::none && answered)) break;
    if (ready == Ready::none) continue;
    const ssize_t n = ::read(input_, buffer, sizeof buffer);
    if (n <= 0) break;
    tail.append(buffer, static_cast<size_t>(n));
    // Ready (0) or not (3): either answers.
    if (tail.find("\x1b[0n") != std::string::npos || tail.find("\x1b[3n") != std::string::npos) answered = true;
    if (tail.size() > 8) tail.erase(0, tail.size() - 8);
  }
  typed_.reset();
}

}  // namespace platform::host
