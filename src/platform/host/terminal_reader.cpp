#include "platform/host/terminal_reader.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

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

double nowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool readable(int fd, int waitMs) {
  pollfd p{fd, POLLIN, 0};
  int r;
  while ((r = poll(&p, 1, waitMs)) < 0 && errno == EINTR) {
  }
  return r > 0 && (p.revents & POLLIN);
}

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

void TerminalReader::drain() {
  const double limit = nowMs() + DRAIN_LIMIT_MS;
  char buffer[4096];
  while (nowMs() < limit && readable(input_, DRAIN_QUIET_MS)) {
    if (::read(input_, buffer, sizeof buffer) <= 0) break;
  }
  typed_.reset();
}

}  // namespace platform::host
