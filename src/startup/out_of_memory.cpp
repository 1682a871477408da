#include "startup/out_of_memory.h"

#include <new>
#include <string>

#include "platform/machine/machine.h"

namespace startup {

namespace {

// Converted for the host once, at installation, so that printing it when
// memory has run out needs no allocation.
std::string outOfMemoryHostText;

void onOutOfMemory() {
  platform::Machine& m = platform::machine();
  m.host().writeStdout(outOfMemoryHostText);
  m.exit(255);
}

}  // namespace

void installOutOfMemoryHandler() {
  outOfMemoryHostText = platform::machine().host().fromShiftJis("メモリが足りません。強制終了します。\n");
  std::set_new_handler(onOutOfMemory);
}

}  // namespace startup
