// The inside of the DOS model, shared by its source files (not an interface).
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/host_services.h"

namespace platform {

// The current directory structure holds 67 bytes: "X:\", the directory, a zero.
constexpr size_t MAX_DIRECTORY = 63;

// A DOS directory ("MENU\SUB", empty at the root) with one more component.
std::string joinDos(const std::string& dir, std::string_view name);

// One directory entry as DOS sees it: a visible host entry.
struct VisibleEntry {
  std::string dosName;   // "NAME.EXT", upper case, Shift-JIS
  std::string hostName;  // the host's own bytes
  bool isDirectory = false;
};

// The visible entries of one host directory, sorted by DOS name, each DOS
// name once.
using VisibleListing = std::vector<VisibleEntry>;

// A listing kept with the version of the directory it was read at.
struct KeptListing {
  int drive = -1;
  std::string dir;
  HostDirectoryVersion version;
  std::shared_ptr<const VisibleListing> entries;
};

// A DOS path taken apart: the drive, the directory walked from the root
// and the last component (not yet looked up).
struct ParsedPath {
  bool isHostPath = false;        // began with "/": a host path, which no DOS call takes
  int drive = -1;                 // 0 = A:
  std::vector<std::string> dirs;  // components before the last, "." and ".." applied
  std::string last;               // the last component as given; empty after a "\"
  bool bareName = false;          // no drive and no directory given
};

// A path resolved on the host, in paths of its drive (HostDrive).
struct ResolvedPath {
  int drive = -1;
  std::string dir;                   // the directory that holds the target
  std::vector<std::string> dosDirs;  // canonical names of that directory from the root
  std::string dosName;               // canonical last component, empty when none
  // The target: an existing entry's own name, else a new one; none when
  // the host cannot spell the name.
  std::optional<std::string> path;
  std::optional<HostFileInfo> info;  // set when the target exists
};

struct OpenFile {
  int fd = -1;           // -1 for a character device
  int drive = -1;        // -1 for a device and the program file
  bool viaLink = false;  // opened through a symbolic link: its stamp stays
  OpenMode mode = OpenMode::read;
  uint16_t deviceInfo = 0;  // nonzero for a character device
  int stream = 0;           // 1 or 2: the device writes to stdout or stderr
  bool written = false;
  // Read-ahead for readLine: when valid the host offset is start + length.
  std::vector<char> buffer;
  int64_t bufferStart = 0;
  size_t bufferPos = 0, bufferLength = 0;
  bool bufferValid = false;
  std::optional<int64_t> stampSet;  // the modification time a program set
  bool writtenAfterStamp = false;
  // The new file a created handle writes: it replaces its target at
  // close (a file created through DOS) or at commitReplacement (the
  // program file's copy), and is dropped on a failed write or when closed
  // uncommitted.
  std::shared_ptr<HostReplacement> replacement;
  bool commitAtClose = false;
  bool failed = false;  // a write was refused or cut short
};

struct FindData::State {
  struct Candidate {
    std::string dosName;
    std::string path;          // an entry's own name in dir; a drive path for ".", ".." and the label
    uint8_t attribute = 0;     // directory or volume; the rest is read when reported
    bool inDirectory = false;  // path is a name in dir
  };
  std::vector<Candidate> candidates;
  size_t next = 0;
  int drive = -1;
  std::string dir;
  // dir as opened when the search began; gone once a newer search opened
  // its own (then the entries are looked up by path).
  std::weak_ptr<HostDirectory> directory;
};

struct Dos::Impl {
  Impl(HostServices& h, const DriveMap& d) : host(h), drives(d) {}

  HostServices& host;
  const DriveMap& drives;
  uint8_t major = 5, minor = 0;
  int currentDrive = 0;
  std::array<std::string, 26> currentDirs;  // "MENU\SUB", empty at the root
  std::map<int, OpenFile> files;
  std::vector<std::string> devices{"NUL", "CON", "AUX", "PRN"};
  std::function<void()> criticalHandler;
  std::function<void(int, std::string_view)> outputRedirect;
  // Each drive's root as opened by the latest call that met the drive.
  std::array<std::unique_ptr<HostDrive>, 26> openDrives;
  std::vector<KeptListing> keptListings;           // most recently used last
  std::shared_ptr<HostDirectory> searchDirectory;  // of the newest search

  // A drive as the DOS calls number it (0 the current drive, 1 A:, ...) as
  // a drive index (0 A:).
  int driveIndex(int drive) const { return drive == 0 ? currentDrive : drive - 1; }

  // dos_paths.cpp
  int critical(int error);
  // 0, -DOS_INVALID_DRIVE or (critical) -DOS_NOT_READY; opens the drive's
  // root afresh (its folder may have gone or come back).
  int checkDrive(int drive);
  // The drive's root as last opened, else opened now; null when not ready.
  HostDrive* hostDrive(int drive);
  std::string hostPathOf(int drive, const std::string& drivePath) const;
  int checkWritable(int drive);                            // 0 or (critical) -DOS_WRITE_PROTECTED
  int checkWritableHostFile(const std::string& hostPath);  // the same for the program file
  // dotsAsName keeps a last "." or ".." as a name (a search pattern).
  ParsedPath parse(std::string_view path, bool dotsAsName = false) const;
  // The drive path of dirs from the root.
  int walk(int drive, const std::vector<std::string>& dirs, std::string& dir,
           std::vector<std::string>* dosDirs = nullptr);
  int resolve(std::string_view path, ResolvedPath& out);
  std::optional<std::string> newHostName(std::string_view dosName);
  std::optional<std::string> deviceName(const ParsedPath& p) const;
  void startInWorkingDirectory();
  // Null when the directory cannot be read. A listing is kept while the
  // directory's version stays the same, unless it holds a link (whose
  // target may change without the directory).
  std::shared_ptr<const VisibleListing> listVisible(int drive, const std::string& dir);
  std::optional<VisibleEntry> lookup(int drive, const std::string& dir, std::string_view dosName);

  // dos_files.cpp
  OpenFile* file(int handle);
  int addFile(OpenFile f);
  // Closes the host file with the stamp a program set; a replacement
  // commits when commit is set. False on a failure (then a replacement
  // left its target as it was).
  bool closeHostFile(OpenFile& f, bool commit);
  int openDevice(const std::string& name, OpenMode mode);
  // Resolves path into r for open or create, unless it names a device: a
  // bare device name opens even on a drive that is not ready, one in a
  // directory once the directory is found. Then the device's handle, or
  // the error, is the answer; nullopt to go on with r.
  std::optional<int> resolveUnlessDevice(std::string_view path, OpenMode mode, ResolvedPath& r);

  void output(int stream, std::string_view text);

  // dos_command.cpp
  std::optional<std::string> hostPathOfArgument(std::string_view word, bool& leadsOut);
  std::optional<std::string> hostPathOfProgram(const std::string& word);
};

}  // namespace platform
