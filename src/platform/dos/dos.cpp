// The DOS model: drives and directories, version, environment and streams.
#include "platform/dos/dos.h"

#include <algorithm>

#include "platform/console/terminal_hooks.h"
#include "platform/dos/dos_impl.h"
#include "platform/text/sjis.h"

namespace platform {

Dos::Dos(HostServices& host, const DriveMap& drives) : impl_(std::make_unique<Impl>(host, drives)) {
  // The standard handles: input, output, error, auxiliary, printer.
  for (int h = 0; h < 5; ++h) {
    OpenFile f;
    f.mode = h == 0 ? OpenMode::read : OpenMode::readWrite;
    f.deviceInfo = h < 3 ? 0x80D3 : 0x80C0;
    // Only handles 1 and 2 carry a stream number, the same one output() takes; the other three get
    // 0.
    f.stream = (h == 1 || h == 2) ? h : 0;
    impl_->files.emplace(h, std::move(f));
  }
  // The lowest mapped drive becomes the current one: with only C: and D: mapped, the loop stops at
  // index 2.
  for (int d = 0; d <= drives.lastDrive(); ++d) {
    if (drives.drive(d)) {
      impl_->currentDrive = d;
      break;
    }
  }
  impl_->startInWorkingDirectory();
}

Dos::~Dos() {
  // Host files the program left open are closed here; an entry with a negative fd has none to
  // close.
  for (auto& [handle, f] : impl_->files) {
    if (f.fd >= 0) impl_->host.closeFile(f.fd);
  }
}

int Dos::currentDrive() const { return impl_->currentDrive; }

// An unmapped drive leaves the current one as it was, and the result does not tell. The count
// returned is at least 5: a last drive of C: (2) gives 5, not 3, and Z: (25) gives 26.
int Dos::setCurrentDrive(int drive) {
  if (impl_->drives.drive(drive)) impl_->currentDrive = drive;
  return std::max(5, impl_->drives.lastDrive() + 1);
}

int Dos::currentDirectory(int drive, std::string& dir) const {
  int d = impl_->driveIndex(drive);
  if (!impl_->drives.drive(d)) return -DOS_INVALID_DRIVE;
  dir = impl_->currentDirs[d];
  return 0;
}

int Dos::changeDirectory(std::string_view path) {
  Impl& d = *impl_;
  ResolvedPath r;
  if (int e = d.resolve(path, r)) return e;
  if (r.drive < 0 || !r.info || !r.info->isDirectory) return -DOS_PATH_NOT_FOUND;
  std::string dir;
  // The directory is rebuilt from the resolved DOS names, not from the path as typed. It is stored
  // only after the length check, so a failure keeps the old one, and only for the path's own
  // drive: the current drive does not change.
  for (const std::string& c : r.dosDirs) dir = joinDos(dir, c);
  if (!r.dosName.empty()) dir = joinDos(dir, r.dosName);
  if (dir.size() > MAX_DIRECTORY) return -DOS_PATH_NOT_FOUND;
  d.currentDirs[r.drive] = dir;
  return 0;
}

void Dos::addDeviceName(std::string_view name) {
  // Upper-cased as deviceName upper-cases what it looks up.
  std::string n(name.substr(0, 8));
  sjis::upperNameInPlace(n);
  // Names are compared after the cut to 8 bytes and the upper-casing, so adding one twice keeps
  // one entry.
  if (std::find(impl_->devices.begin(), impl_->devices.end(), n) == impl_->devices.end()) {
    impl_->devices.push_back(n);
  }
}

// Version 3.30 gives 1E03h: 3 in the low byte, 30 (1Eh) in the high one.
uint16_t Dos::version() const { return uint16_t(impl_->major | (impl_->minor << 8)); }

void Dos::setVersion(uint8_t major, uint8_t minor) {
  impl_->major = major;
  impl_->minor = minor;
}

std::optional<std::string> Dos::environment(std::string_view name) const {
  Impl& d = *impl_;
  std::optional<std::string> v = d.host.environment(d.host.fromShiftJis(name));
  if (!v) return std::nullopt;
  // A value CP932 cannot hold still shows that the variable is set.
  return d.host.toShiftJis(*v).value_or(std::string());
}

void Dos::Impl::output(int stream, std::string_view text) {
  // A child program's session writes where the child runs: the terminal.
  if (outputRedirect && !childSessionActive()) {
    outputRedirect(stream, text);
    return;
  }
  // Only text bound for the host is converted; the redirect above gets it unconverted.
  std::string hostText = host.fromShiftJis(text);
  if (stream == 2) {
    host.writeStderr(hostText);
  } else {
    host.writeStdout(hostText);
  }
}

void Dos::writeStdout(std::string_view text) { impl_->output(1, text); }
void Dos::writeStderr(std::string_view text) { impl_->output(2, text); }
void Dos::writeStdoutBytes(std::string_view hostBytes) { impl_->host.writeStdout(hostBytes); }

std::string Dos::hostText(std::string_view text) const { return impl_->host.fromShiftJis(text); }

bool Dos::convertsExactly(std::string_view text) const {
  // A failed conversion back yields an empty optional, which equals no string, so the answer is
  // then false, even for empty text.
  return impl_->host.toShiftJis(impl_->host.fromShiftJis(text)) == std::string(text);
}

void Dos::setOutputRedirect(std::function<void(int, std::string_view)> redirect) {
  // An empty function ends the redirect, as output() tests it before each call.
  impl_->outputRedirect = std::move(redirect);
}

void Dos::setCriticalErrorHandler(std::function<void()> handler) { impl_->criticalHandler = std::move(handler); }

}  // namespace platform
