// HostDrive over a root descriptor: every path opened beneath it.
#pragma once
#include <memory>
#include <string>

#include "platform/host/file_status.h"

namespace platform::host {

// Null when hostRoot is no directory the user may read. useOpenat2 false
// walks every path a component at a time, as on kernels without openat2.
std::unique_ptr<HostDrive> openPosixDrive(const std::string& hostRoot, std::shared_ptr<const ProcessCredentials> who,
                                          bool useOpenat2);

}  // namespace platform::host
