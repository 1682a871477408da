// CONFIG.<ext> and AUTOEXEC.<ext> of a directory become CONFIG.SYS and
// AUTOEXEC.BAT at the root of its drive, through the machine's DOS
// services: beneath the drive's root, never written through a link, and
// both or neither.
#pragma once
#include <optional>
#include <string>

#include "boot_request.h"
#include "platform/dos/dos.h"

namespace boottool {

enum class PlaceResult { placed, missing, notWritten };

// A whole DOS file, nullopt when it cannot be read.
std::optional<std::string> readDosFile(platform::Dos& dos, const std::string& path);

// The DOS path of a file in the request's directory ("A:\MENU\CONFIG.WIN").
std::string configurationPath(const BootRequest& request, const std::string& stem);

// message says what failed, naming the file (Shift-JIS).
PlaceResult placeConfiguration(platform::Dos& dos, const BootRequest& request, std::string& message);

}  // namespace boottool
