// A new file beside its target: unnamed (O_TMPFILE) where the file system
// has it, so a kill leaves nothing, else under a name of this process that
// every failure path removes and a later replacement sweeps up after a
// kill. Committing flushes it and renames it over the target in one step.
#include "platform/host/file_replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::host {

namespace {

constexpr char PREFIX[] = ".zivizuz-new-";
constexpr int NAME_TRIES = 100;

ReplaceFault injected = ReplaceFault::none;
bool unnamedAllowed = true;

std::string ownName(int n) { return PREFIX + std::to_string(::getpid()) + "-" + std::to_string(n); }

// A leftover of a process that has ended (killed half way): its pid,
// after the prefix, names no live process.
bool isLeftover(const char* name) {
  if (std::strncmp(name, PREFIX, sizeof PREFIX - 1) != 0) return false;
  char* end = nullptr;
  long pid = std::strtol(name + sizeof PREFIX - 1, &end, 10);
  if (pid <= 0 || end == nullptr || *end != '-') return false;
  return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void sweepLeftovers(int dirFd) {
  int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) ::close(fd);
    return;
  }
  std::vector<std::string> gone;
  while (dirent* e = ::readdir(d)) {
    if (isLeftover(e->d_name)) gone.emplace_back(e->d_name);
  }
  for (const std::string& name : gone) {
    struct stat st;
    if (::fstatat(dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(dirfd(d), name.c_str(), 0);
  }
  ::closedir(d);
}

class Replacement : public HostReplacement {
 public:
  Replacement(int dirFd, std::string target) : dirFd_(dirFd), target_(std::move(target)) {}
  ~Replacement() override {
    if (fd_ >= 0) ::close(fd_);
    if (!named_.empty()) ::unlinkat(dirFd_, named_.c_str(), 0);
    ::close(dirFd_);
  }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  bool open(const struct stat* model) {
    // A new file's permissions are the umask's; a copy's only its owner's
    // until they are set whole below.
    mode_t mode = model ? (model->st_mode & 07777) : 0666;
    mode_t first = model ? (mode & 0700) : mode;
    if (unnamedAllowed && ::access("/proc/self/fd", X_OK) == 0)
      fd_ = ::openat(dirFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, first);
    sweepLeftovers(dirFd_);
    for (int n = 0; fd_ < 0 && n < NAME_TRIES; ++n) {
      std::string name = ownName(n);
      fd_ = ::openat(dirFd_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, first);
      if (fd_ >= 0) named_ = name;
      else if (errno != EEXIST) break;
    }
    if (fd_ < 0) return false;
    if (!model) return true;
    // Root's save of a user's file leaves it the user's.
    if (::geteuid() == 0 && ::fchown(fd_, model->st_uid, model->st_gid) != 0) return false;
    // The umask must not narrow the copy's permissions.
    return ::fchmod(fd_, mode) == 0;
  }

  int fd() const override { return fd_; }

  bool commit() override {
    if (fd_ < 0 || injected == ReplaceFault::afterWrite) return false;
    if (::fsync(fd_) != 0 || injected == ReplaceFault::afterFsync) return false;
    if (named_.empty() && !linkUnnamed()) return false;
    if (injected == ReplaceFault::beforeRename) return false;
    if (::renameat(dirFd_, named_.c_str(), dirFd_, target_.c_str()) != 0) return false;
    named_.clear();
    syncFolder();
    return true;
  }

 private:
  // An unnamed file gets a name of its own first: linkat cannot replace.
  bool linkUnnamed() {
    std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    for (int n = 0; n < NAME_TRIES; ++n) {
      std::string name = ownName(n);
      if (::linkat(AT_FDCWD, proc.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        named_ = name;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  // Best effort: the rename itself reaches the disk.
  void syncFolder() {
    int fd = ::openat(dirFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
  }

  int dirFd_;
  std::string target_;
  int fd_ = -1;
  std::string named_;  // the new file's name while it has one
};

}  // namespace

std::unique_ptr<HostReplacement> replaceEntry(int dirFd, const std::string& name) {
  struct stat st;
  bool exists = ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return nullptr;
  if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return nullptr;
  int own = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return nullptr;
  auto r = std::make_unique<Replacement>(own, name);
  if (!r->open(exists && S_ISREG(st.st_mode) ? &st : nullptr)) return nullptr;
  return r;
}

void setReplaceFault(ReplaceFault fault) { injected = fault; }
void setUnnamedFilesAllowed(bool allowed) { unnamedAllowed = allowed; }

}  // namespace platform::host
