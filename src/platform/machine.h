// The one emulated machine the system runs on. The real main installs a
// machine over the Linux host; tests install one over temporary folders.
#pragma once
#include <memory>

#include "platform/dos.h"
#include "platform/drive_map.h"
#include "platform/host_services.h"
#include "platform/memory.h"

namespace platform {

class Machine {
 public:
  Machine(HostServices& host, DriveMap drives);
  virtual ~Machine();

  HostServices& host() { return host_; }
  Dos& dos() { return *dos_; }
  MemoryImage& memory() { return memory_; }

  // Ends the process. Tests replace it to observe the status.
  [[noreturn]] virtual void exit(int status);

 private:
  HostServices& host_;
  DriveMap drives_;
  std::unique_ptr<Dos> dos_;
  MemoryImage memory_;
};

// The installed machine; installing null uninstalls.
Machine& machine();
void installMachine(Machine* m);
bool hasMachine();

}  // namespace platform
