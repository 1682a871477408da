// The one installed machine.
#include "platform/machine/machine.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
Machine* installed = nullptr;
}

// dos_ is built from the members, not from the moved-from parameter drives, so host_ and drives_
// must stay declared before it.
Machine::Machine(HostServices& host, DriveMap drives)
    : host_(host), drives_(std::move(drives)), dos_(std::make_unique<Dos>(host_, drives_)) {}

Machine::~Machine() {
  // Destroying a machine that is not the installed one leaves the installed one in place.
  if (installed == this) installed = nullptr;
}

void Machine::exit(int status) {
  std::fflush(nullptr);
  std::exit(status);
}

Machine& machine() {
  if (!installed) {
    std::fputs("zivizuz: no machine installed\n", stderr);
    std::abort();
  }
  return *installed;
}

void installMachine(Machine* m) { installed = m; }

bool hasMachine() { return installed != nullptr; }

}  // namespace platform
