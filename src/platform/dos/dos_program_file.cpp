// The program file, named by its host path at the host edge: read, and
// replaced whole by a new copy that takes its place only at the commit, so
// that the file is never left half written.
#include <string>

#include "platform/dos/dos_impl.h"

namespace platform {

// A program file inside a drive mapped write-protected is as protected as
// the drive's other files: the file tells where it lies, not its spelling.
int Dos::Impl::checkWritableHostFile(const std::string& hostPath) {
  for (int d = 0; d <= drives.lastDrive(); ++d) {
    const DriveMapping* m = drives.drive(d);
    if (!m || !m->readOnly) continue;
    std::optional<HostFileInfo> root = host.fileInfo(m->hostRoot);
    if (root && host.liesIn(hostPath, root->id)) return critical(DOS_WRITE_PROTECTED);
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
  if (int e = impl_->checkWritableHostFile(hostPath)) return e;
  std::shared_ptr<HostReplacement> copy = host.replaceFile(hostPath);
  if (!copy) return -DOS_ACCESS_DENIED;
  OpenFile f;
  f.fd = copy->fd();
  f.mode = OpenMode::write;
  f.replacement = std::move(copy);
  return impl_->addFile(std::move(f));
}

int Dos::commitReplacement(int handle) {
  Impl& d = *impl_;
  OpenFile* f = d.file(handle);
  if (!f || !f->replacement) return -DOS_INVALID_HANDLE;
  bool ok = d.closeHostFile(*f, true);
  d.files.erase(handle);
  return ok ? 0 : -DOS_ACCESS_DENIED;
}

}  // namespace platform
