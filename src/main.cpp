// Installs the machine over the Linux host and starts the system.
#include "keyboard/keyboard.h"
#include "platform/host/host_main.h"
#include "platform/machine/machine.h"
#include "startup/startup.h"

int main(int argc, char** argv) {
  // Arguments come back in Shift-JIS, the program path made absolute.
  std::vector<std::string> args = platform::host::installHostMachine(argc, argv);
  platform::Machine& machine = platform::machine();
  keyboard::attach(platform::host::hostKeyboard(), machine);
  startup::start(machine, args);
}
