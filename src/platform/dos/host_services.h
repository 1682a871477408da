// What the emulation needs of the host operating system. Only
// platform/host/ implements it; the emulation above sees no Linux API.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A directory entry as DOS may see it: a regular file or a directory (a
// symbolic link as what it leads to inside its drive).
struct HostEntry {
  std::string name;  // host bytes (UTF-8 on Linux)
  bool isDirectory = false;
};

// Which file a name stands for: two names are one file when these agree.
struct HostFileId {
  uint64_t device = 0, inode = 0;
  bool operator==(const HostFileId&) const = default;
};

struct HostFileInfo {
  bool isDirectory = false;  // else a regular file
  bool isSymlink = false;    // the name is a symbolic link, followed inside the drive
  bool writable = false;     // the user may write it, and the name is no link
  uint64_t size = 0;
  int64_t mtimeNanoseconds = 0;  // since the epoch
  int64_t ctimeNanoseconds = 0;  // the status change, which no program can set back
  HostFileId id;
};

// What changes whenever an entry is added to, removed from or renamed in a
// directory: its identity, size, link count and both timestamps.
struct HostDirectoryVersion {
  uint64_t device = 0, inode = 0, size = 0, links = 0;
  int64_t mtimeNanoseconds = 0, ctimeNanoseconds = 0;
  bool operator==(const HostDirectoryVersion&) const = default;
};

// A directory held open for looking its entries up by name: the look-ups
// stay in the directory that was opened and skip walking the path again.
// Destroying it closes it; it needs nothing of the host that opened it.
class HostDirectory {
 public:
  virtual ~HostDirectory() = default;
  // As HostDrive::fileInfo of the entry.
  virtual std::optional<HostFileInfo> fileInfo(const std::string& name) = 0;
};

// A new file that replaces a target whole: written through fd(), it takes
// the target's place only at commit, after it reached the disk. Destroying
// it uncommitted leaves the target as it was and nothing beside it.
class HostReplacement {
 public:
  virtual ~HostReplacement() = default;
  virtual int fd() const = 0;
  // False, the target untouched, when a step fails (flush, link, rename).
  virtual bool commit() = 0;
};

struct HostSpace {
  uint64_t blockSize = 0, totalBlocks = 0, freeBlocks = 0;
};

// A mapped drive's root folder, held open. Paths are relative to it, in
// host bytes, "/" between components ("MENU/zkv.men", "" the root itself),
// never with "." or "..". The kernel keeps every access beneath the root: a
// symbolic link is followed for reading only while it stays inside, and
// nothing is created, truncated, written or deleted through a link. Only
// regular files and directories exist here: pipes, sockets, devices and
// links that lead outside or nowhere are absent. Destroying it closes it.
class HostDrive {
 public:
  virtual ~HostDrive() = default;
  // hasLink: whether the directory holds a symbolic link, listed or not
  // (a link's target may change without the directory).
  virtual bool listDirectory(const std::string& path, std::vector<HostEntry>& out, bool& hasLink) = 0;
  virtual std::optional<HostFileInfo> fileInfo(const std::string& path) = 0;
  // Null when the directory cannot be opened.
  virtual std::unique_ptr<HostDirectory> openDirectory(const std::string& path) = 0;
  // The directory's version, for keeping what was read of it while the
  // version stays the same. nullopt when it is no directory, and while its
  // last change is so recent that a further change could still leave the
  // timestamps as they are (their granularity).
  virtual std::optional<HostDirectoryVersion> directoryVersion(const std::string& path) = 0;
  // A descriptor of the host (-1 on failure) that never blocks: an
  // existing regular file, for writing only when its name is no link.
  virtual int openFile(const std::string& path, bool write) = 0;
  // The new content of path, which is a regular file or nothing yet; null
  // for anything else (a link is never written through nor replaced).
  virtual std::unique_ptr<HostReplacement> createFile(const std::string& path) = 0;
  // Whether the host holds an entry of that name at all, one DOS sees or
  // not (a link that leads out or nowhere, a pipe).
  virtual bool entryExists(const std::string& path) = 0;
  // Deletes a regular file whose name is no link.
  virtual bool removeFile(const std::string& path) = 0;
  virtual std::optional<HostSpace> space() = 0;
};

// A HostDrive path with one more component.
inline std::string joinDrivePath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty()) path += '/';
  path += name;
  return path;
}

// A HostDrive path's directory and its last component ("" and the path
// at the root).
inline std::pair<std::string_view, std::string_view> splitDrivePath(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {std::string_view(), path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

// Nanoseconds in a second: the host's times are counted in them.
constexpr int64_t NS = 1000000000;

struct LocalDateTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class HostServices {
 public:
  virtual ~HostServices() = default;

  // A drive's root folder (a host path in host bytes); null when it is no
  // directory the user may read.
  virtual std::unique_ptr<HostDrive> openDrive(const std::string& hostRoot) = 0;
  virtual bool isReadableDirectory(const std::string& path) = 0;

  // Descriptors are the host's.
  virtual int64_t readFile(int fd, void* buffer, size_t count) = 0;
  virtual int64_t writeFile(int fd, const void* buffer, size_t count) = 0;
  virtual int64_t seekFile(int fd, int64_t offset, int whence) = 0;  // whence 0/1/2
  virtual bool closeFile(int fd) = 0;
  virtual std::optional<HostFileInfo> fileInfo(int fd) = 0;
  virtual bool setModificationTime(int fd, int64_t nanoseconds) = 0;

  // The program file, the one file named by a host path (host bytes), for
  // replacing it whole (Dos::createReplacement). Links are followed here:
  // the program file is the user's own, outside every drive, and a link to
  // it stays a link.
  virtual std::optional<HostFileInfo> fileInfo(const std::string& path) = 0;
  // A regular file for reading; -1 when it is none. Never blocks.
  virtual int openFile(const std::string& path) = 0;
  // The new content of the file path finally names; null when the file or
  // its folder may not be written.
  virtual std::unique_ptr<HostReplacement> replaceFile(const std::string& path) = 0;
  // Whether the file path names lies in the folder that is folder, at any
  // depth: told by device and inode, never by spelling.
  virtual bool liesIn(const std::string& path, const HostFileId& folder) = 0;
  // The path with every symbolic link, "." and ".." resolved; nullopt when
  // it does not exist.
  virtual std::optional<std::string> realPath(const std::string& path) = 0;
  // Host paths: a name inside a folder ("/" included).
  virtual std::string joinPath(std::string_view dir, std::string_view name) = 0;

  // Time: the host's local time zone.
  virtual LocalDateTime toLocal(int64_t seconds) = 0;
  virtual int64_t fromLocal(const LocalDateTime& t) = 0;

  // Charsets: Shift-JIS (CP932) against the host's bytes. toShiftJis fails
  // for text that CP932 cannot represent.
  virtual std::optional<std::string> toShiftJis(std::string_view hostText) = 0;
  virtual std::string fromShiftJis(std::string_view sjisText) = 0;

  // Process environment and streams, in host bytes.
  virtual std::optional<std::string> environment(const std::string& name) = 0;
  virtual void writeStdout(std::string_view hostText) = 0;
  virtual void writeStderr(std::string_view hostText) = 0;

  // Runs a program with arguments (no shell); its exit status, or -1.
  // A program without "/" is looked up on PATH, then among the helper
  // programs installed with this one.
  virtual int runProgram(const std::string& program, const std::vector<std::string>& args) = 0;
  // "cls": clears the real terminal.
  virtual void clearTerminal() = 0;

  // The running executable's own absolute path.
  virtual std::string executablePath() = 0;
  virtual std::string workingDirectory() = 0;
};

}  // namespace platform
