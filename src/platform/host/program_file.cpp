// Host services of the program file, the one file named by a host path:
// reading it, replacing it whole, and where it lies.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/host/beneath.h"
#include "platform/host/file_replacement.h"
#include "platform/host/file_status.h"
#include "platform/host/posix_host.h"

namespace platform::host {

namespace {

std::string parentOf(const std::string& hostPath) {
  return hostPath.substr(0, std::max<size_t>(1, hostPath.rfind('/')));
}

}  // namespace

int PosixHost::openFile(const std::string& path) {
  return regularFileOnly(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

// The file the path finally names is replaced: a link to it stays a link
// instead of turning into a changed copy.
std::unique_ptr<HostReplacement> PosixHost::replaceFile(const std::string& path) {
  std::optional<std::string> target = realPath(path);
  if (!target) return nullptr;
  // The permission bits decide, for root as well: a file its owner made
  // read-only stays as it is.
  std::optional<HostFileInfo> file = fileInfo(*target), folder = fileInfo(parentOf(*target));
  if (!file || !file->writable || !folder || !folder->writable) return nullptr;
  UniqueFd dir(::open(parentOf(*target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return nullptr;
  return replaceEntry(dir.get(), target->substr(target->rfind('/') + 1));
}

// Walks from the file's folder up through ".." to the top of the tree.
bool PosixHost::liesIn(const std::string& path, const HostFileId& folder) {
  std::optional<std::string> target = realPath(path);
  if (!target) return false;
  UniqueFd dir(::open(parentOf(*target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (int depth = 0; dir.valid() && depth < 4096; ++depth) {
    struct stat st, up;
    if (::fstat(dir.get(), &st) != 0) return false;
    if (uint64_t(st.st_dev) == folder.device && uint64_t(st.st_ino) == folder.inode) return true;
    UniqueFd parent(::openat(dir.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid() || ::fstat(parent.get(), &up) != 0) return false;
    if (up.st_dev == st.st_dev && up.st_ino == st.st_ino) return false;  // the top
    dir = std::move(parent);
  }
  return false;
}

std::optional<std::string> PosixHost::realPath(const std::string& path) {
  char* r = ::realpath(path.c_str(), nullptr);
  if (!r) return std::nullopt;
  std::string s(r);
  std::free(r);
  return s;
}

std::string PosixHost::joinPath(std::string_view dir, std::string_view name) {
  std::string path(dir == "/" ? "" : dir);
  path += '/';
  path += name;
  return path;
}

}  // namespace platform::host
