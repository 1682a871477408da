// Installs the emulated machine over the Linux host for the real program.
#pragma once
#include <string>
#include <vector>

#include "platform/dos/drive_map.h"
#include "platform/host/posix_host.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/memory/memory.h"

namespace platform::host {

// Sets the locale, makes a write past the file-size limit fail instead of
// ending the process, reads ZIVIZUZ_DRIVES (a malformed value ends the process
// with 255 and a message) and ZIVIZUZ_MACHINE, installs a machine that
// lives as long as the process, maps the loader's shared image when
// ZIVIZUZ_IMAGE_FD names one, and gives the arguments in Shift-JIS, except
// argv[0]: the program file's absolute host path in host bytes (the
// executable's own path unless it already is absolute), which no Shift-JIS
// could hold for every folder name. An argument that has no Shift-JIS form
// is passed byte for byte, and a host path becomes its DOS path (one DOS
// cannot reach ends the process with 255 and a message).
std::vector<std::string> installHostMachine(int argc, char** argv);

// The keyboard BIOS installHostMachine made, fed by the terminal, for the
// keyboard layer.
KeyboardBios& hostKeyboard();

// The pieces, testable on their own.
std::vector<std::string> convertArguments(PosixHost& host, int argc, char** argv);
// Maps the image in descriptor fd into memory; false (nothing mapped) when
// it holds no valid image or cannot be mapped for reading and writing.
bool mapSharedImage(int fd, MemoryImage& memory);
// One line for each fixed drive (everything but floppies and CD-ROMs,
// which may well have no medium) whose folder cannot be opened: such a
// drive is never ready, which is most likely a typing error in
// ZIVIZUZ_DRIVES. Written to standard error before the screen opens.
std::vector<std::string> missingDriveFolders(const DriveMap& map);

}  // namespace platform::host
