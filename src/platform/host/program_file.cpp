// Host services of the program file, the one file named by a host path:
// reading it and replacing it whole with a copy renamed over it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/host/file_status.h"
#include "platform/host/posix_host.h"

namespace platform::host {

int PosixHost::openFile(const std::string& path) {
  return regularFileOnly(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

int PosixHost::createFileLike(const std::string& path, const std::string& model) {
  struct stat st;
  if (::stat(model.c_str(), &st) != 0) return -1;
  mode_t mode = st.st_mode & 07777;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0700);
  if (fd < 0) return -1;
  // The umask must not narrow the copy's permissions.
  if (::fchmod(fd, mode) != 0) {
    ::close(fd);
    ::unlink(path.c_str());
    return -1;
  }
  return fd;
}

bool PosixHost::removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool PosixHost::renameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<std::string> PosixHost::realPath(const std::string& path) {
  char* r = ::realpath(path.c_str(), nullptr);
  if (!r) return std::nullopt;
  std::string s(r);
  std::free(r);
  return s;
}

}  // namespace platform::host
