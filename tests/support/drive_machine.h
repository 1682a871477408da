// A machine for the drive and DOS table tests: drive letters over fresh
// folders whose size the test decides (the file system's own size is
// whatever the test host has), the program's critical-error handler
// installed, and the DOS tables built from the drive map or written by the
// test.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/dos/dos_tables.h"
#include "platform/machine/machine.h"
#include "support/test_machine.h"

namespace zztest {

class SpaceHost : public TestHost {
 public:
  std::map<std::string, platform::HostSpace> spaces;  // by host root
  std::optional<platform::HostSpace> spaceOf(const std::string& hostRoot, platform::HostDrive& drive) override;
};

inline platform::MachineProfile pc98() { return {}; }
inline platform::MachineProfile pc98HighResolution() { return {platform::MachineKind::pc98, true, false}; }
inline platform::MachineProfile ibm() { return {platform::MachineKind::ibm, false, false}; }

namespace detail {
struct Folders {
  Folders();
  ~Folders();
  std::string base;
  SpaceHost spaceHostImpl;
};
}  // namespace detail

class DriveMachine : private detail::Folders, public platform::Machine {
 public:
  explicit DriveMachine(platform::MachineProfile profile = pc98(), uint8_t dosMajor = 5);
  ~DriveMachine() override;

  // Maps letter over a new folder, with the kind options of ZIVIZUZ_DRIVES
  // ("2hd", "scsi3,ro", "subst=C:\\DIR"); the folder's size is bytes.
  void map(char letter, const std::string& options = "", uint64_t bytes = 40'000'000);
  void setBytes(char letter, uint64_t bytes);
  void setReady(char letter, bool ready);  // a missing folder is not ready
  std::string root(char letter) const;

  // The tables from the drive map; forgets what the survey kept.
  void build();
  // The tables from a layout of the test's own.
  void write(const platform::DosTableLayout& layout);
  void setDosVersion(uint8_t major, uint8_t minor = 0);

  SpaceHost& spaceHost() { return spaceHostImpl; }
};

}  // namespace zztest
