// For the confinement tests: a tree of host files described whole, so that
// any change to it (content, mode, time, a new or lost entry, a link's
// target) shows as a difference; and a deadline that ends a test which
// blocks instead of letting it hang.
#pragma once
#include <string>

namespace zztest {

// Every entry under dir (not followed through links), one line each:
// path, type, mode, size, modification time and a hash of the content or
// the link's target.
std::string describeTree(const std::string& dir);

// While it lives, a call that blocks for seconds ends the test program with
// a message naming what blocked (status 124).
class Deadline {
 public:
  Deadline(unsigned seconds, const char* what);
  ~Deadline();
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
};

// Makes a named pipe (host path); throws when it cannot.
void makeFifo(const std::string& hostPath);

}  // namespace zztest
