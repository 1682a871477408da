// Installs the emulated machine over the Linux host for the real program.
#pragma once
#include <string>
#include <vector>

#include "platform/host/posix_host.h"
#include "platform/memory.h"

namespace platform::host {

// Sets the locale, reads ZIVIZUZ_DRIVES (a malformed value ends the process
// with 255 and a message) and ZIVIZUZ_MACHINE, installs a machine that
// lives as long as the process, maps the loader's shared image when
// ZIVIZUZ_IMAGE_FD names one, and gives the arguments in Shift-JIS, except
// argv[0]: the program file's absolute host path in host bytes (the
// executable's own path unless it already is absolute), which no Shift-JIS
// could hold for every folder name.
std::vector<std::string> installHostMachine(int argc, char** argv);

// The host installHostMachine made (for the terminal binding's hooks).
PosixHost& hostInstance();

// The pieces, testable on their own.
std::vector<std::string> convertArguments(PosixHost& host, int argc, char** argv);
// Maps the image in descriptor fd into memory; false (nothing mapped) when
// it holds no valid image or cannot be mapped for reading and writing.
bool mapSharedImage(int fd, MemoryImage& memory);

}  // namespace platform::host
