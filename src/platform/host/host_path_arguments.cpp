// Host paths on the command line, taken to the DOS paths DOS sees.
#include "platform/host/host_path_arguments.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/dos_names.h"
#include "platform/text/sjis.h"

namespace platform::host {

namespace {

constexpr uint8_t ANY_ENTRY = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY;

// "?...", "C-..." and "A:..." mean something to the program as they are.
bool isDosPositional(std::string_view a) {
  bool dropsExtOption = a.size() >= 2 && sjis::asciiUpper(a[0]) == 'C' && a[1] == '-';
  return a[0] == '?' || dropsExtOption || dosname::hasDriveLetter(a);
}

// Every other host name in folder that DOS would list under dosName;
// empty when there is none.
std::string namesake(HostServices& host, const std::string& folder, const std::string& hostName,
                     const std::string& dosName) {
  std::vector<HostEntry> entries;
  bool hasLink = false;
  if (std::unique_ptr<HostDrive> dir = host.openDrive(folder)) dir->listDirectory("", entries, hasLink);
  for (const HostEntry& e : entries) {
    if (e.name == hostName) continue;
    std::optional<std::string> sj = host.toShiftJis(e.name);
    if (sj && dosname::fromHostName(*sj) == dosName) return e.name;
  }
  return "";
}

// The DOS form of a host name (8.3 in Shift-JIS), or nullopt with the reason.
std::optional<std::string> dosNameOf(HostServices& host, const std::string& hostName, std::string& error) {
  std::optional<std::string> sj = host.toShiftJis(hostName);
  std::optional<std::string> dosName = sj ? dosname::fromHostName(*sj) : std::nullopt;
  if (!dosName) error = "DOS cannot see \"" + hostName + "\" (" + (sj ? "not an 8.3 name" : "no Shift-JIS form") + ")";
  return dosName;
}

// The name DOS lists for hostName in folder, or nullopt with the reason.
std::optional<std::string> visibleName(HostServices& host, const std::string& folder, const std::string& hostName,
                                       std::string& error) {
  std::optional<std::string> dosName = dosNameOf(host, hostName, error);
  if (!dosName) return std::nullopt;
  // Two host names that differ only in case are one DOS name: refused
  // rather than guessing which of the two DOS would open.
  std::string other = namesake(host, folder, hostName, *dosName);
  if (!other.empty()) {
    error =
        "DOS cannot tell \"" + hostName + "\" from \"" + other + "\" (both are " + host.fromShiftJis(*dosName) + ")";
    return std::nullopt;
  }
  return dosName;
}

// The DOS model has the last word: the entry must be listed as what the
// host has, and a file must not be taken for a device (CON.MEN is CON).
bool isDevice(Dos& dos, const std::string& dosPath, std::string_view name, std::string& error) {
  uint16_t info = 0;
  if (dos.deviceInfo(dosPath, info) != 0 || !(info & DEVINFO_CHARACTER_DEVICE)) return false;
  error = "DOS takes " + std::string(name) + " for a device";
  return true;
}

bool dosSeesIt(Dos& dos, const std::string& dosPath, std::string_view name, bool isDirectory, std::string& error) {
  FindData found;
  bool listed = dos.findFirst(dosPath, ANY_ENTRY, found) == 0 && found.name == name &&
                ((found.attribute & ATTR_DIRECTORY) != 0) == isDirectory;
  dos.findNext(found);  // ends the search
  if (!listed) error = "DOS cannot see it";
  return listed && (isDirectory || !isDevice(dos, dosPath, name, error));
}

// A name that no entry has, in a folder that exists: on DOS A:\MENU\WIN
// names the configuration WIN of A:\MENU whether or not a file WIN is
// there, so the folder's DOS path and the name's DOS form. A dangling link
// is an entry, and stays refused.
std::optional<std::string> dosPathOfMissingName(Machine& m, const std::string& path, std::string& error) {
  error = "no such file or folder";
  size_t slash = path.rfind('/');
  std::string folder = path.substr(0, std::max<size_t>(1, slash)), name = path.substr(slash + 1);
  struct stat st;
  if (name.empty() || ::lstat(path.c_str(), &st) == 0 || errno != ENOENT || ::stat(folder.c_str(), &st) != 0 ||
      !S_ISDIR(st.st_mode))
    return std::nullopt;
  std::optional<std::string> dosPath = dosPathOfHostPath(m, folder, error);
  std::optional<std::string> dosName = dosPath ? dosNameOf(m.host(), name, error) : std::nullopt;
  if (!dosName) return std::nullopt;
  if (!dosPath->ends_with('\\')) *dosPath += '\\';
  *dosPath += *dosName;
  if (isDevice(m.dos(), *dosPath, *dosName, error)) return std::nullopt;
  return dosPath;
}

}  // namespace

bool isHostPathArgument(std::string_view a) {
  if (a.empty() || a[0] == '-') return false;
  if (a[0] == '/') {
    size_t second = a.find('/', 1);
    return second != std::string_view::npos && second >= 3;
  }
  return !isDosPositional(a) && a.find('/') != std::string_view::npos;
}

std::optional<std::string> dosPathOfHostPath(Machine& m, const std::string& hostPath, std::string& error) {
  HostServices& host = m.host();
  std::string path = hostPath.starts_with('/') ? hostPath : host.workingDirectory() + "/" + hostPath;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return dosPathOfMissingName(m, path, error);
  // DOS sees files and folders only; a pipe or device is never opened.
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    error = "neither a file nor a folder";
    return std::nullopt;
  }
  std::optional<HostPlace> place = m.driveMap().place(host, path);
  if (!place) {
    error = "outside every drive (ZIVIZUZ_DRIVES)";
    return std::nullopt;
  }
  std::string dosPath = std::string(1, char('A' + place->drive)) + ":\\";
  if (place->rest.empty()) return dosPath;
  // The components are the end of the resolved path: each one's folder is
  // what stands before it.
  const std::string& real = place->path;
  size_t start = real.size() - place->rest.size();
  std::string name;
  while (start < real.size()) {
    size_t end = std::min(real.find('/', start), real.size());
    std::string folder = real.substr(0, std::max<size_t>(1, start - 1));
    std::optional<std::string> visible = visibleName(host, folder, real.substr(start, end - start), error);
    if (!visible) return std::nullopt;
    if (!name.empty()) dosPath += '\\';
    dosPath += name = *visible;
    start = end + 1;
  }
  if (!dosSeesIt(m.dos(), dosPath, name, S_ISDIR(st.st_mode), error)) return std::nullopt;
  return dosPath;
}

bool takeHostPaths(Machine& m, int argc, char** argv, std::vector<std::string>& args, std::string& message) {
  for (int i = 1; i < argc && size_t(i) < args.size(); ++i) {
    if (!argv[i] || !isHostPathArgument(argv[i])) continue;
    std::string error;
    std::optional<std::string> dosPath = dosPathOfHostPath(m, argv[i], error);
    if (!dosPath) {
      message = std::string(argv[i]) + ": " + error;
      return false;
    }
    args[i] = *dosPath;
  }
  return true;
}

}  // namespace platform::host
