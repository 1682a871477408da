// Host services that replacing the program file needs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/posix_host.h"

namespace platform::host {

bool PosixHost::createFileLike(const std::string& path, const std::string& model) {
  struct stat st;
  if (::stat(model.c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0700);
  if (fd < 0) return false;
  // The umask must not narrow the copy's permissions.
  bool ok = ::fchmod(fd, mode) == 0;
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

}  // namespace platform::host
