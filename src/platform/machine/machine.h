// The one emulated machine the system runs on. The real main installs a
// machine over the Linux host; tests install one over temporary folders.
#pragma once
#include <memory>

#include "platform/dos/dos.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/host_services.h"
#include "platform/memory/memory.h"
#include "platform/profile/machine_profile.h"

namespace platform {

// The console is owned by whoever builds the machine (host or test) and
// lent to it; the keyboard BIOS, a part above the machine, is not the
// machine's at all: its owner hands it to the keyboard layer.
class ConsoleModel;

class Machine {
 public:
  Machine(HostServices& host, DriveMap drives);
  virtual ~Machine();

  HostServices& host() { return host_; }
  Dos& dos() { return *dos_; }
  MemoryImage& memory() { return memory_; }
  // The drive map the DOS model works on; changes show at once.
  DriveMap& driveMap() { return drives_; }

  const MachineProfile& profile() const { return profile_; }
  void setProfile(const MachineProfile& p) { profile_ = p; }
  ConsoleModel& console() { return *console_; }
  bool hasConsole() const { return console_ != nullptr; }
  // The owner lends its console until it detaches it (null).
  void attachConsole(ConsoleModel* c) { console_ = c; }

  // Ends the process. Tests replace it to observe the status.
  [[noreturn]] virtual void exit(int status);

 private:
  HostServices& host_;
  DriveMap drives_;
  std::unique_ptr<Dos> dos_;
  MemoryImage memory_;
  MachineProfile profile_;
  ConsoleModel* console_ = nullptr;
};

// The installed machine; installing null uninstalls.
Machine& machine();
void installMachine(Machine* m);
bool hasMachine();

}  // namespace platform
