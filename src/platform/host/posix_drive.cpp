// HostDrive over a root descriptor: listings, look-ups, opens, creation and
// deletion, each beneath the root, seeing regular files and directories only.
#include "platform/host/posix_drive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/host/beneath.h"
#include "platform/host/file_replacement.h"

namespace platform::host {

namespace {

// A directory's last change must lie this far back before what was read of
// it may be kept: timestamps have a granularity (two seconds on FAT), and a
// change within the same tick would leave them as they were.
constexpr int64_t SETTLED_NS = 2 * NS;

using Root = std::shared_ptr<DriveRoot>;
using Who = std::shared_ptr<const ProcessCredentials>;

// One component that names an entry of its directory.
bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool isRegularOrDirectory(const struct stat& st) { return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode); }

// A directory held open after it was deleted (the root, say) is gone.
bool isDeletedDirectory(const struct stat& st) { return S_ISDIR(st.st_mode) && st.st_nlink == 0; }

// Opens by open(flags); a file that may be written but not read still
// opens for writing (write-only).
template <typename Open>
int openEvenWriteOnly(int flags, Open open) {
  int fd = open(flags);
  if (fd < 0 && (flags & O_RDWR) && errno == EACCES) fd = open((flags & ~O_RDWR) | O_WRONLY);
  return fd;
}

// The entry name of the directory dirFd, which dir names from the root: a
// link as what it leads to beneath the root, read-only.
std::optional<HostFileInfo> entryInfo(DriveRoot& root, int dirFd, std::string_view dir, const char* name,
                                      const ProcessCredentials& who) {
  struct stat st;
  if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  bool link = S_ISLNK(st.st_mode);
  if (link) {
    UniqueFd target(openBeneath(root, joinDrivePath(dir, name), O_PATH));
    if (!target.valid() || fstat(target.get(), &st) != 0) return std::nullopt;
  }
  if (!isRegularOrDirectory(st) || isDeletedDirectory(st)) return std::nullopt;
  HostFileInfo info = infoOf(st, who);
  info.isSymlink = link;
  if (link) info.writable = false;
  return info;
}

// The directory that holds path's last component: the root itself, or one
// opened into holder. -1 when it cannot be opened or the name is no entry.
int openParent(DriveRoot& root, std::string_view path, UniqueFd& holder, std::string_view& dir, std::string& name) {
  auto [parent, last] = splitDrivePath(path);
  if (!isPlainName(last)) return -1;
  dir = parent;
  name = last;
  if (dir.empty()) return root.fd.get();
  holder = UniqueFd(openBeneath(root, dir, O_PATH | O_DIRECTORY));
  return holder.get();
}

class PosixDirectory : public HostDirectory {
 public:
  PosixDirectory(int fd, Root root, std::string path, Who who)
      : fd_(fd), root_(std::move(root)), path_(std::move(path)), who_(std::move(who)) {}

  std::optional<HostFileInfo> fileInfo(const std::string& name) override {
    if (!isPlainName(name)) return std::nullopt;
    return entryInfo(*root_, fd_.get(), path_, name.c_str(), *who_);
  }

 private:
  UniqueFd fd_;
  Root root_;
  std::string path_;
  Who who_;
};

class PosixDrive : public HostDrive {
 public:
  PosixDrive(Root root, Who who) : root_(std::move(root)), who_(std::move(who)) {}

  bool listDirectory(const std::string& path, std::vector<HostEntry>& out, bool& hasLink) override {
    out.clear();
    hasLink = false;
    int fd = openBeneath(*root_, path, O_RDONLY | O_DIRECTORY);
    DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!d) {
      if (fd >= 0) ::close(fd);
      return false;
    }
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      unsigned char type = e->d_type;
      struct stat st;
      if (type == DT_UNKNOWN)
        type = fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? IFTODT(st.st_mode) : 0;
      if (type == DT_REG || type == DT_DIR) {
        out.push_back({e->d_name, type == DT_DIR});
      } else if (type == DT_LNK) {
        hasLink = true;
        std::optional<HostFileInfo> info = entryInfo(*root_, dirfd(d), path, e->d_name, *who_);
        if (info) out.push_back({e->d_name, info->isDirectory});
      }
    }
    closedir(d);
    return true;
  }

  std::optional<HostFileInfo> fileInfo(const std::string& path) override {
    if (path.empty()) {
      struct stat st;
      if (fstat(root_->fd.get(), &st) != 0 || isDeletedDirectory(st)) return std::nullopt;
      return infoOf(st, *who_);
    }
    UniqueFd holder;
    std::string_view dirPath;
    std::string name;
    int dir = openParent(*root_, path, holder, dirPath, name);
    if (dir < 0) return std::nullopt;
    return entryInfo(*root_, dir, dirPath, name.c_str(), *who_);
  }

  std::unique_ptr<HostDirectory> openDirectory(const std::string& path) override {
    int fd = openBeneath(*root_, path, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return nullptr;
    return std::make_unique<PosixDirectory>(fd, root_, path, who_);
  }

  std::optional<HostDirectoryVersion> directoryVersion(const std::string& path) override {
    UniqueFd opened(path.empty() ? -1 : openBeneath(*root_, path, O_PATH | O_DIRECTORY));
    struct stat st;
    if (fstat(path.empty() ? root_->fd.get() : opened.get(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    // Every change sets the modification time to the present, so once that
    // time lies settled in the past the next change will show.
    timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return std::nullopt;
    if (nanosecondsOf(st.st_mtim) > nanosecondsOf(now) - SETTLED_NS) return std::nullopt;
    return HostDirectoryVersion{uint64_t(st.st_dev),   uint64_t(st.st_ino),       uint64_t(st.st_size),
                                uint64_t(st.st_nlink), nanosecondsOf(st.st_mtim), nanosecondsOf(st.st_ctim)};
  }

  int openFile(const std::string& path, bool write) override {
    int flags = (write ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_NONBLOCK;
    return regularFileOnly(openEvenWriteOnly(flags, [&](int f) { return openBeneath(*root_, path, f); }));
  }

  std::unique_ptr<HostReplacement> createFile(const std::string& path) override {
    UniqueFd holder;
    std::string_view dirPath;
    std::string name;
    int dir = openParent(*root_, path, holder, dirPath, name);
    if (dir < 0) return nullptr;
    // Nothing is created through a link, nor over one: a link stays as the
    // host made it.
    struct stat st;
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) return nullptr;
    // The folder's permission bits decide, for root as well: the new file
    // is made in it.
    if (fstat(dir, &st) != 0 || !infoOf(st, *who_).writable) return nullptr;
    return replaceEntry(dir, name);
  }

  bool entryExists(const std::string& path) override {
    Entry e;
    return statEntry(path, e);
  }

  bool removeFile(const std::string& path) override {
    Entry e;
    if (!statEntry(path, e) || !S_ISREG(e.st.st_mode)) return false;
    return unlinkat(e.dir, e.name.c_str(), 0) == 0;
  }

  std::optional<HostSpace> space() override {
    struct statvfs v;
    if (fstatvfs(root_->fd.get(), &v) != 0) return std::nullopt;
    return HostSpace{uint64_t(v.f_frsize ? v.f_frsize : v.f_bsize), uint64_t(v.f_blocks), uint64_t(v.f_bavail)};
  }

 private:
  // An entry's own status (a link as itself) and the folder that holds it.
  struct Entry {
    UniqueFd holder;
    std::string_view dirPath;
    std::string name;
    int dir = -1;
    struct stat st;
  };
  bool statEntry(const std::string& path, Entry& e) {
    e.dir = openParent(*root_, path, e.holder, e.dirPath, e.name);
    return e.dir >= 0 && fstatat(e.dir, e.name.c_str(), &e.st, AT_SYMLINK_NOFOLLOW) == 0;
  }

  Root root_;
  Who who_;
};

}  // namespace

std::unique_ptr<HostDrive> openPosixDrive(const std::string& hostRoot, Who who, bool useOpenat2) {
  // Opening for reading is what tells a folder the user may read.
  int fd = ::open(hostRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  auto root = std::make_shared<DriveRoot>();
  root->fd = UniqueFd(fd);
  root->hostRoot = hostRoot;
  root->useOpenat2 = useOpenat2 && kernelHasOpenat2();
  return std::make_unique<PosixDrive>(std::move(root), std::move(who));
}

}  // namespace platform::host
