// A host file's status as the emulation sees it: the DOS read-only
// attribute follows what this process may write.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <vector>

#include "platform/dos/host_services.h"

namespace platform::host {

// Read once: the process never changes its user or groups.
struct ProcessCredentials {
  uid_t user = 0;
  gid_t group = 0;
  std::vector<gid_t> groups;
};

ProcessCredentials readCredentials();
HostFileInfo infoOf(const struct stat& st, const ProcessCredentials& who);
int64_t nanosecondsOf(const timespec& t);

// fd, opened without blocking, when it is a regular file (from now on
// blocking as usual); else it is closed and the answer is -1.
int regularFileOnly(int fd);

}  // namespace platform::host
