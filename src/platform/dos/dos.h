// The DOS services of the emulated machine, as the system calls them.
//
// Paths are Shift-JIS DOS paths ("A:\MENU\ZKV.MEN", "ZKV.MEN", "..\X"),
// resolved against the current drive and directory, and never leave their
// drive: a symbolic link is followed for reading while it stays inside, and
// nothing is created, written, deleted or stamped through a link (a link is
// read-only). DOS sees regular files and directories only. A path that
// begins with "/" is no DOS path and is refused; only the program file
// calls take a host path. Calls that fail return a negative DOS error code
// (-DOS_FILE_NOT_FOUND and so on).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/memory/memory.h"

namespace platform {

class HostServices;
class DriveMap;

enum DosError : int {
  DOS_INVALID_FUNCTION = 1,
  DOS_FILE_NOT_FOUND = 2,
  DOS_PATH_NOT_FOUND = 3,
  DOS_TOO_MANY_FILES = 4,
  DOS_ACCESS_DENIED = 5,
  DOS_INVALID_HANDLE = 6,
  DOS_INVALID_DRIVE = 15,
  DOS_NO_MORE_FILES = 18,
  DOS_WRITE_PROTECTED = 19,
  DOS_NOT_READY = 21,
};

enum class OpenMode { read = 0, write = 1, readWrite = 2 };
enum class SeekFrom { start = 0, current = 1, end = 2 };

constexpr uint8_t ATTR_READ_ONLY = 0x01;
constexpr uint8_t ATTR_HIDDEN = 0x02;
constexpr uint8_t ATTR_SYSTEM = 0x04;
constexpr uint8_t ATTR_VOLUME = 0x08;
constexpr uint8_t ATTR_DIRECTORY = 0x10;
constexpr uint8_t ATTR_ARCHIVE = 0x20;

// IOCTL 0 device information bits.
constexpr uint16_t DEVINFO_CHARACTER_DEVICE = 0x0080;

// A file's date and time as DOS packs them, plus the host's full-precision
// modification time so that setting a stamp read earlier restores it exactly.
struct FileStamp {
  uint16_t date = 0;  // bits 15-9 year-1980, 8-5 month, 4-0 day
  uint16_t time = 0;  // bits 15-11 hour, 10-5 minute, 4-0 seconds/2
  int64_t hostNanoseconds = 0;
  bool hostValid = false;
  // When the file last changed in any way (content, name, stamp): the host
  // sets it, and no stamp put back can set it back. Read only.
  int64_t hostChangeNanoseconds = 0;
};

// The disk transfer area of a directory search.
struct FindData {
  uint8_t attribute = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint32_t size = 0;      // DOS's 32-bit field: a larger file stops at FFFFFFFFh
  uint64_t hostSize = 0;  // the file's whole size, for a listing that shows it
  std::string name;       // "NAME.EXT" in Shift-JIS, as DOS reports it

  // Search state, owned by the DOS model.
  struct State;
  std::shared_ptr<State> state;
};

// What get disk free space (36h) gives: AX, CX, DX and BX.
struct DiskSpace {
  uint16_t sectorsPerCluster = 0, bytesPerSector = 0, totalClusters = 0, freeClusters = 0;
};

// What runCommand gives for a command that did not run.
constexpr int COMMAND_NOT_STARTED = -1;
constexpr int COMMAND_REFUSED = -2;

class Dos {
 public:
  Dos(HostServices& host, const DriveMap& drives);
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // File handles: >= 5 on success (0-4 are the standard devices). A file
  // that create gives is written whole as a new file and takes the name's
  // place at close (a hard link's other names keep the old body; a
  // symbolic link is refused, never written through). Until then the name keeps its old content, and for good when
  // a write failed or was cut short: then close gives -DOS_ACCESS_DENIED.
  int open(std::string_view path, OpenMode mode);
  int create(std::string_view path, uint8_t attribute = 0);
  int32_t read(int handle, void* buffer, uint32_t count);
  int32_t write(int handle, const void* buffer, uint32_t count);
  // read until count bytes or the end: the bytes read. writeAll: whether
  // every byte was written.
  size_t readAll(int handle, void* buffer, size_t count);
  bool writeAll(int handle, const void* buffer, size_t count);
  int64_t seek(int handle, int64_t offset, SeekFrom from);
  int close(int handle);
  // Closes a file that create gave without letting it take its name's
  // place: the name keeps what it held.
  int discard(int handle);
  int remove(std::string_view path);
  int getFileStamp(int handle, FileStamp& stamp);
  int setFileStamp(int handle, const FileStamp& stamp);

  // Whether two paths name one file (the same host device and inode):
  // false when either does not exist.
  bool sameFile(std::string_view a, std::string_view b);

  // The program file (dos_program_file.cpp), named by its host path in
  // host bytes (no Shift-JIS conversion). Linux will not open a running
  // program for writing, so it is replaced whole: createReplacement gives a
  // handle, open for writing, of a new empty file beside it with its
  // permissions, owner and group (refused, access denied, when it or its
  // directory may not be written); commitReplacement closes that handle
  // and renames the copy over the program file (a link to it stays a
  // link). Closed any other way, after a failed write, or when the commit
  // fails, the copy is gone and the file as it was.
  int openProgramFile(const std::string& hostPath);
  int createReplacement(const std::string& hostPath);
  int commitReplacement(int handle);

  // Text reading like a C text stream: reads at most limit bytes, stopping
  // after a line feed (kept in line); CR LF is read as LF and a Ctrl-Z
  // (1Ah) ends the text. Returns the number of bytes placed in line, 0 at
  // end of file, or a negative error. seek(h, 0, current) gives the
  // position of the next line's first byte.
  int readLine(int handle, std::string& line, size_t limit);

  // Directory search with an attribute mask and * / ? in the 8.3 form.
  int findFirst(std::string_view pattern, uint8_t attributes, FindData& found);
  int findNext(FindData& found);

  // Drives: 0 = A:, 1 = B:, ...
  int currentDrive() const;
  int setCurrentDrive(int drive);  // returns the number of drive letters (LASTDRIVE)
  // drive: 0 = the current drive, 1 = A:, ...; dir without drive and
  // leading backslash, empty at the root.
  int currentDirectory(int drive, std::string& dir) const;
  int changeDirectory(std::string_view path);

  int deviceInfo(int handle, uint16_t& info);             // IOCTL 0
  int deviceInfo(std::string_view name, uint16_t& info);  // open + IOCTL 0 + close
  // Character devices besides NUL, CON, AUX and PRN (a driver that is
  // "installed", such as an input method's); names are 8 bytes at most.
  void addDeviceName(std::string_view name);
  uint16_t version() const;  // major in the low byte, minor in the high byte
  void setVersion(uint8_t major, uint8_t minor);

  std::optional<std::string> environment(std::string_view name) const;

  // The DOS tables (dos_tables.cpp, dos_tables.h): get list of lists (52h,
  // ES:BX) and the OEM number of get version (30h, BH). diskFreeSpace is
  // 36h (drive 0 = current, 1 = A:), from the host's file system; a drive
  // that is not ready raises the critical error.
  FarPointer listOfLists() const;
  uint8_t oemNumber() const;
  int diskFreeSpace(int drive, DiskSpace& out);

  void writeStdout(std::string_view text);  // Shift-JIS, converted at the host edge
  void writeStderr(std::string_view text);
  // Reports for scripts: host bytes to standard output as they are (no
  // conversion, no redirect); Shift-JIS text in the host's charset, "?"
  // for what it lacks; whether text converts there and back unchanged.
  void writeStdoutBytes(std::string_view hostBytes);
  std::string hostText(std::string_view text) const;
  bool convertsExactly(std::string_view text) const;
  // The host path (host bytes) an absolute DOS path on a mapped drive
  // stands for, as a command's argument gets it; nullopt for any other
  // and for one that leads out of its drive through a link.
  std::optional<std::string> hostPath(std::string_view dosPath);
  // While set, both streams go here (stream 1 or 2, Shift-JIS) instead of
  // the host: the console takes them while it owns the screen.
  void setOutputRedirect(std::function<void(int stream, std::string_view text)> redirect);

  // Runs a command line through the command processor; its exit status,
  // COMMAND_NOT_STARTED when the program cannot be run, COMMAND_REFUSED
  // (run nothing) when a word's path leads out of its drive. Never a shell: the line is split at
  // blanks; the first word is the program (a DOS path when it has a drive
  // or a backslash, trying .COM, .EXE, .BAT; a host path when it begins
  // with "/"; else looked up on PATH, also in lower case); arguments that
  // are absolute DOS paths on a mapped drive become host paths, all others
  // pass unchanged. "cls" is built in.
  int runCommand(std::string_view commandLine);
  // Whether an absolute DOS path stays inside its drive on the host, a link
  // counting where it leads: an entry DOS sees, or a name the host holds
  // nothing under. A word of a command that fails this is never handed to
  // a program (runCommand gives COMMAND_REFUSED).
  bool staysInside(std::string_view dosPath);
  // The shell's command line: COMSPEC when set, else SHELL, else /bin/sh.
  std::string shellCommand() const;

  // The critical-error hook: called whenever a call meets a drive that is
  // not ready or a write-protected medium; the call then fails.
  void setCriticalErrorHandler(std::function<void()> handler);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
