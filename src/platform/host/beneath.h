// Opening paths beneath a drive's root: the kernel, not string checks,
// keeps every access inside. openat2 with RESOLVE_BENEATH where the kernel
// has it; else, and for absolute links (which RESOLVE_BENEATH refuses even
// when they stay inside), a walk of one component at a time from held
// directories that never hands the kernel a "..", a "/" or a link.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::host {

// A descriptor closed with its owner.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset();

 private:
  int fd_ = -1;
};

// A drive's root folder held open.
struct DriveRoot {
  UniqueFd fd;
  std::string hostRoot;             // as mapped
  std::optional<std::string> real;  // its real path, found when an absolute link needs it
  bool useOpenat2 = true;
};

// Whether the kernel offers openat2 (asked once).
bool kernelHasOpenat2();

// Opens path (relative to the root, "" the root) with open flags; with
// O_NOFOLLOW a last component that is a link fails (or, with O_PATH, opens
// the link itself). -1 with errno set on failure; EXDEV for a path that
// would leave the root.
int openBeneath(DriveRoot& root, std::string_view path, int flags);

}  // namespace platform::host
