// A host file's status as the emulation sees it.
#include "platform/host/file_status.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace platform::host {

namespace {

// The read-only attribute follows the write permission bits, also for root
// (who could write anyway), so that a chmod a-w file is read-only on DOS.
bool userMayWrite(const struct stat& st, const ProcessCredentials& who) {
  if (who.user == 0) return (st.st_mode & 0222) != 0;
  if (st.st_uid == who.user) return (st.st_mode & S_IWUSR) != 0;
  bool inGroup =
      st.st_gid == who.group || std::find(who.groups.begin(), who.groups.end(), st.st_gid) != who.groups.end();
  if (inGroup) return (st.st_mode & S_IWGRP) != 0;
  return (st.st_mode & S_IWOTH) != 0;
}

}  // namespace

ProcessCredentials readCredentials() {
  ProcessCredentials c;
  c.user = geteuid();
  c.group = getegid();
  int n = getgroups(0, nullptr);
  c.groups.resize(size_t(n > 0 ? n : 0));
  n = c.groups.empty() ? 0 : getgroups(int(c.groups.size()), c.groups.data());
  c.groups.resize(size_t(n > 0 ? n : 0));
  return c;
}

int64_t nanosecondsOf(const timespec& t) { return int64_t(t.tv_sec) * NS + t.tv_nsec; }

HostFileInfo infoOf(const struct stat& st, const ProcessCredentials& who) {
  HostFileInfo info;
  info.isDirectory = S_ISDIR(st.st_mode);
  info.writable = userMayWrite(st, who);
  info.size = uint64_t(st.st_size);
  info.mtimeNanoseconds = nanosecondsOf(st.st_mtim);
  info.ctimeNanoseconds = nanosecondsOf(st.st_ctim);
  info.id = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
  return info;
}

int regularFileOnly(int fd) {
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // Opened with no status flag but O_NONBLOCK, so clearing them all is exact.
  fcntl(fd, F_SETFL, 0);
  return fd;
}

}  // namespace platform::host
