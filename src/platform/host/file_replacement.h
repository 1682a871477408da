// The one way a file is written: whole, as a new file in the target's
// folder, flushed and renamed over the target. A kill or a failure at any
// step leaves the target as it was; a target that is a link is replaced,
// and the file it shared a body with is never touched.
#pragma once
#include <memory>
#include <string>

#include "platform/dos/host_services.h"

namespace platform::host {

// Replaces the entry name of the folder dirFd (which the call borrows):
// a regular file, a symbolic link or no entry yet; anything else is
// refused (null). An existing regular file gives its permissions and,
// when running as root, its owner and group to the new one.
std::unique_ptr<HostReplacement> replaceEntry(int dirFd, const std::string& name);

// Tests: a failure at one step of commit, and the fallback of a named new
// file instead of an unnamed one.
enum class ReplaceFault { none, afterWrite, afterFsync, beforeRename };
void setReplaceFault(ReplaceFault fault);
void setUnnamedFilesAllowed(bool allowed);

}  // namespace platform::host
