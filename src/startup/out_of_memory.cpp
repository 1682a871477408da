#include "startup/out_of_memory.h"

#include <new>
#include <string>

#include "platform/machine/machine.h"

namespace startup {

namespace {

// Converted for the host once, at installation, so that printing it when
// memory has run out needs no allocation.
std::string outOfMemoryHostText;
// The handler is the process's; so is the machine it ends through.
platform::Machine* outOfMemoryMachine = nullptr;

void onOutOfMemory() {
  outOfMemoryMachine->host().writeStdout(outOfMemoryHostText);
  outOfMemoryMachine->exit(255);
}

}  // namespace

void installOutOfMemoryHandler(platform::Machine& machine) {
  outOfMemoryMachine = &machine;
  outOfMemoryHostText = machine.host().fromShiftJis("メモリが足りません。強制終了します。\n");
  std::set_new_handler(onOutOfMemory);
}

}  // namespace startup
