// The program file, named by its host path at the host edge: read, and
// replaced whole by a new copy beside it renamed over it at the end, so
// that the file is never left half written.
#include <string>

#include "platform/dos/dos_impl.h"

namespace platform {

namespace {

constexpr int REPLACEMENT_TRIES = 100;

// The file a path finally names. Replacing that one keeps a link to it a
// link, instead of turning the link into a changed copy.
std::string finalTarget(HostServices& host, const std::string& hostPath) {
  std::optional<std::string> real = host.realPath(hostPath);
  return real ? *real : hostPath;
}

}  // namespace

// A program file inside a drive mapped write-protected is as protected as
// the drive's other files.
int Dos::Impl::checkWritableHostFile(const std::string& realPath) {
  for (int d = 0; d <= drives.lastDrive(); ++d) {
    const DriveMapping* m = drives.drive(d);
    if (!m || !m->readOnly) continue;
    std::optional<std::string> root = host.realPath(m->hostRoot);
    if (root && pathBelowFolder(realPath, *root)) return critical(DOS_WRITE_PROTECTED);
  }
  return 0;
}

int Dos::openProgramFile(const std::string& hostPath) {
  int fd = impl_->host.openFile(hostPath);
  if (fd < 0) return -DOS_FILE_NOT_FOUND;
  OpenFile f;
  f.fd = fd;
  return impl_->addFile(std::move(f));
}

int Dos::createReplacement(const std::string& hostPath) {
  HostServices& host = impl_->host;
  std::optional<HostFileInfo> info = host.fileInfo(hostPath);
  if (!info || info->isDirectory) return -DOS_FILE_NOT_FOUND;
  std::string target = finalTarget(host, hostPath);
  if (int e = impl_->checkWritableHostFile(target)) return e;
  std::string dir = hostParent(target);
  std::optional<HostFileInfo> dirInfo = host.fileInfo(dir);
  if (!info->writable || !dirInfo || !dirInfo->writable) return -DOS_ACCESS_DENIED;
  // A name left behind by an earlier failure is never reused.
  for (int n = 0; n < REPLACEMENT_TRIES; ++n) {
    std::string candidate = joinHost(dir, ".zivizuz-new-" + std::to_string(n));
    int fd = host.createFileLike(candidate, target);
    if (fd < 0) continue;
    OpenFile f;
    f.fd = fd;
    f.mode = OpenMode::write;
    f.replacement = Replacement{candidate, target};
    return impl_->addFile(std::move(f));
  }
  return -DOS_ACCESS_DENIED;
}

int Dos::commitReplacement(int handle) {
  Impl& d = *impl_;
  OpenFile* f = d.file(handle);
  if (!f || !f->replacement) return -DOS_INVALID_HANDLE;
  Replacement r = *f->replacement;
  // A copy the host could not finish writing (close reports it) is no copy.
  bool ok = d.closeHostFile(*f);
  d.files.erase(handle);
  if (ok && d.host.renameFile(r.path, r.target)) return 0;
  d.host.removeFile(r.path);
  return -DOS_ACCESS_DENIED;
}

}  // namespace platform
