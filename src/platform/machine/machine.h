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

// The screen and keyboard halves are attached by whoever builds the machine
// (host or test), so that the DOS half does not depend on them.
class ConsoleModel;
class KeyboardBios;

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
  KeyboardBios& keyboard() { return *keyboard_; }
  bool hasConsole() const { return console_ != nullptr; }
  void attachConsole(std::shared_ptr<ConsoleModel> c) { console_ = std::move(c); }
  void attachKeyboard(std::shared_ptr<KeyboardBios> k) { keyboard_ = std::move(k); }

  // Ends the process. Tests replace it to observe the status.
  [[noreturn]] virtual void exit(int status);

 private:
  HostServices& host_;
  DriveMap drives_;
  std::unique_ptr<Dos> dos_;
  MemoryImage memory_;
  MachineProfile profile_;
  std::shared_ptr<ConsoleModel> console_;
  std::shared_ptr<KeyboardBios> keyboard_;
};

// The installed machine; installing null uninstalls.
Machine& machine();
void installMachine(Machine* m);
bool hasMachine();

}  // namespace platform
