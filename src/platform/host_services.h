// What the emulation needs of the host operating system. Only
// platform/host/ implements it; the emulation above sees no Linux API.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct HostEntry {
  std::string name;  // host bytes (UTF-8 on Linux)
  bool isDirectory = false;  // symbolic links are followed
  bool isSymlink = false;
};

struct HostFileInfo {
  bool isDirectory = false;
  bool writable = false;  // the user may write it
  uint64_t size = 0;
  int64_t mtimeNanoseconds = 0;  // since the epoch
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
  // As HostServices::fileInfo of the entry (links are followed).
  virtual std::optional<HostFileInfo> fileInfo(const std::string& name) = 0;
};

struct LocalDateTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

struct HostSpace {
  uint64_t blockSize = 0, totalBlocks = 0, freeBlocks = 0;
};

class HostServices {
 public:
  virtual ~HostServices() = default;

  // Files: host paths in host bytes. Descriptors are the host's.
  virtual bool listDirectory(const std::string& path, std::vector<HostEntry>& out) = 0;
  virtual std::optional<HostFileInfo> fileInfo(const std::string& path) = 0;
  // Null when the directory cannot be opened.
  virtual std::unique_ptr<HostDirectory> openDirectory(const std::string& path) = 0;
  // The directory's version, for keeping what was read of it while the
  // version stays the same. nullopt when it is no directory, and while its
  // last change is so recent that a further change could still leave the
  // timestamps as they are (their granularity).
  virtual std::optional<HostDirectoryVersion> directoryVersion(const std::string& path) = 0;
  virtual int openFile(const std::string& path, bool write, bool create, bool truncate) = 0;  // -1 on failure
  virtual int64_t readFile(int fd, void* buffer, size_t count) = 0;
  virtual int64_t writeFile(int fd, const void* buffer, size_t count) = 0;
  virtual int64_t seekFile(int fd, int64_t offset, int whence) = 0;  // whence 0/1/2
  virtual bool closeFile(int fd) = 0;
  virtual std::optional<HostFileInfo> fileInfo(int fd) = 0;
  virtual bool setModificationTime(const std::string& path, int64_t nanoseconds) = 0;
  virtual bool removeFile(const std::string& path) = 0;
  virtual bool renameFile(const std::string& from, const std::string& to) = 0;
  // Creates path as a new file (never an existing one, never through a
  // link) with the permission bits of model; false when it cannot. For
  // replacing the program file whole (Dos::createReplacement).
  virtual bool createFileLike(const std::string& path, const std::string& model) = 0;
  virtual bool makeDirectory(const std::string& path) = 0;
  virtual bool isReadableDirectory(const std::string& path) = 0;
  // The path with every symbolic link, "." and ".." resolved; nullopt when
  // it does not exist.
  virtual std::optional<std::string> realPath(const std::string& path) = 0;
  virtual std::optional<HostSpace> spaceOf(const std::string& path) = 0;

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
  // A program without "/" is looked up on PATH.
  virtual int runProgram(const std::string& program, const std::vector<std::string>& args) = 0;
  // "cls": clears the real terminal.
  virtual void clearTerminal() = 0;

  // The running executable's own absolute path.
  virtual std::string executablePath() = 0;
  virtual std::string workingDirectory() = 0;
};

}  // namespace platform
