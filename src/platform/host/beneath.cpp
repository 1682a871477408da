// Opening paths beneath a drive's root, by openat2 or a component walk.
#include "platform/host/beneath.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/dos/drive_map.h"

namespace platform::host {

namespace {

// As the kernel counts links in one look-up.
constexpr int MAX_LINKS = 40;

long openat2Call(int dirFd, const char* path, int flags, uint64_t resolve) {
  open_how how{};
  how.flags = uint64_t(flags);
  how.resolve = resolve;
  return syscall(SYS_openat2, dirFd, path, &how, sizeof how);
}

void splitInto(std::string_view path, std::deque<std::string>& out, bool atFront) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.emplace_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  if (atFront) {
    out.insert(out.begin(), parts.begin(), parts.end());
  } else {
    out.insert(out.end(), parts.begin(), parts.end());
  }
}

std::optional<std::string> readLink(int dirFd, const std::string& name) {
  std::string target(PATH_MAX, '\0');
  ssize_t n = readlinkat(dirFd, name.c_str(), target.data(), target.size());
  if (n < 0 || size_t(n) >= target.size()) return std::nullopt;
  target.resize(size_t(n));
  return target;
}

const std::string* rootRealPath(DriveRoot& root) {
  if (!root.real) {
    char* r = ::realpath(root.hostRoot.c_str(), nullptr);
    if (!r) return nullptr;
    root.real = r;
    std::free(r);
  }
  return &*root.real;
}

// An absolute link's target as a path from the root, when it lies inside.
std::optional<std::string_view> insideRoot(DriveRoot& root, std::string_view target) {
  const std::string* real = rootRealPath(root);
  if (!real) return std::nullopt;
  return pathBelowFolder(target, *real);
}

int fail(int error) {
  errno = error;
  return -1;
}

// Each kernel call names one component relative to a directory held open;
// ".." pops a held directory and fails at the root, and a link's target is
// walked the same way (an absolute one only when it names the root).
int walkBeneath(DriveRoot& root, std::string_view path, int flags) {
  std::vector<UniqueFd> held;
  auto top = [&] { return held.empty() ? root.fd.get() : held.back().get(); };
  std::deque<std::string> todo;
  splitInto(path, todo, false);
  int links = 0;
  while (!todo.empty()) {
    std::string c = std::move(todo.front());
    todo.pop_front();
    if (c == ".") continue;
    if (c == "..") {
      if (held.empty()) return fail(EXDEV);
      held.pop_back();
      continue;
    }
    bool last = todo.empty();
    struct stat st;
    if (fstatat(top(), c.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (S_ISLNK(st.st_mode)) {
      if (last && (flags & O_NOFOLLOW)) return (flags & O_PATH) ? openat(top(), c.c_str(), flags) : fail(ELOOP);
      if (++links > MAX_LINKS) return fail(ELOOP);
      std::optional<std::string> target = readLink(top(), c);
      if (!target || target->empty()) return fail(ENOENT);
      std::string_view rest = *target;
      if (rest[0] == '/') {
        std::optional<std::string_view> inside = insideRoot(root, rest);
        if (!inside) return fail(EXDEV);
        held.clear();
        rest = *inside;
      }
      splitInto(rest, todo, true);
      continue;
    }
    if (last) return openat(top(), c.c_str(), flags | O_NOFOLLOW);
    if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
    int fd = openat(top(), c.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    held.emplace_back(fd);
  }
  // The path named a directory: the root or where the walk ended.
  return openat(top(), ".", flags & ~O_NOFOLLOW);
}

}  // namespace

void UniqueFd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool kernelHasOpenat2() {
  static const bool has = [] {
    long fd = openat2Call(AT_FDCWD, ".", O_PATH | O_CLOEXEC, 0);
    if (fd >= 0) ::close(int(fd));
    // Some sandboxes answer an unknown call with EPERM instead of ENOSYS.
    return fd >= 0 || (errno != ENOSYS && errno != EPERM);
  }();
  return has;
}

int openBeneath(DriveRoot& root, std::string_view path, int flags) {
  flags |= O_CLOEXEC;
  // openat2 refuses O_PATH with any flag that does not go with it.
  if (!(flags & O_PATH)) flags |= O_NOCTTY;
  if (root.useOpenat2) {
    std::string p = path.empty() ? std::string(".") : std::string(path);
    long fd = openat2Call(root.fd.get(), p.c_str(), flags, RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS);
    if (fd >= 0) return int(fd);
    // EXDEV also stands for an absolute link that may still stay inside;
    // EAGAIN for a rename that raced a "..".
    if (errno != EXDEV && errno != ENOSYS && errno != EAGAIN) return -1;
  }
  return walkBeneath(root, path, flags);
}

}  // namespace platform::host
