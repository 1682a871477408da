/*
 * Gives each test machine its own temporary folder, with one subfolder per mapped drive letter.
 * The path from root() ties the parts together: map() creates that folder, setBytes() files a size
 * under it, spaceOf() looks the size up by it, and setReady() renames it away and back.
 */
#include "support/drive_machine.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/machine/critical_error.h"
#include "platform/machine/dos_table_layout.h"

namespace fs = std::filesystem;

namespace zztest {

std::optional<platform::HostSpace> SpaceHost::spaceOf(const std::string& hostRoot, platform::HostDrive&) {
  auto it = spaces.find(hostRoot);
  if (it == spaces.end()) return std::nullopt;
  return it->second;
}

namespace detail {

Folders::Folders() {
  const char* tmp = std::getenv("TMPDIR");
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/zzdrives-XXXXXX";
  // mkdtemp replaces the X's in templ itself, so base must be taken from it afterwards.
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  base = templ;
  spaceHostImpl.workingDirectoryText = base;
}

Folders::~Folders() {
  std::error_code ec;
  fs::remove_all(base, ec);
}

}  // namespace detail

// Folders is the first base, so spaceHostImpl exists before Machine receives it and outlives
// Machine on destruction.
DriveMachine::DriveMachine(platform::MachineProfile profile, uint8_t dosMajor)
    : platform::Machine(spaceHostImpl, platform::DriveMap{}) {
  setProfile(profile);
  dos().setVersion(dosMajor, 0);
  platform::installMachine(this);
  platform::installCriticalErrorHandler(dos());
  platform::clearCriticalErrorFlag();
}

DriveMachine::~DriveMachine() {
  // A machine installed later stays in place.
  if (platform::hasMachine() && &platform::machine() == this) platform::installMachine(nullptr);
}

std::string DriveMachine::root(char letter) const { return base + "/" + letter; }

void DriveMachine::map(char letter, const std::string& options, uint64_t bytes) {
  std::string entry = std::string(1, letter) + "=" + root(letter) + (options.empty() ? "" : ":" + options);
  std::string error;
  std::optional<platform::DriveMap> parsed = platform::DriveMap::parse(entry, base, host(), &error);
  if (!parsed) throw std::runtime_error(error);
  fs::create_directory(root(letter));
  // The index counts from 'A', so letter must be upper case: 'C' gives 2.
  driveMap().set(letter - 'A', *parsed->drive(letter - 'A'));
  setBytes(letter, bytes);
}

void DriveMachine::setBytes(char letter, uint64_t bytes) {
  // Divisions round down: 40,000,000 bytes give 9765 and 4882.
  spaceHostImpl.spaces[root(letter)] = platform::HostSpace{4096, bytes / 4096, bytes / 8192};
}

void DriveMachine::setReady(char letter, bool ready) {
  std::string hidden = root(letter) + ".away";
  // Rename errors are dropped, so repeating a state changes nothing.
  std::error_code ec;
  if (ready) {
    fs::rename(hidden, root(letter), ec);
  } else {
    fs::rename(root(letter), hidden, ec);
  }
}

void DriveMachine::build() { platform::buildDosTables(*this); }

void DriveMachine::write(const platform::DosTableLayout& layout) { platform::writeDosTables(memory(), layout); }

void DriveMachine::setDosVersion(uint8_t major, uint8_t minor) { dos().setVersion(major, minor); }

}  // namespace zztest
