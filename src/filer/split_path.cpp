#include "filer/split_path.h"

#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/dos_names.h"
#include "platform/text/sjis.h"

namespace filer {
namespace {

constexpr char BACKSLASH = '\\';
constexpr size_t NAME_BYTES = 8;
constexpr size_t EXTENSION_BYTES = 3;
constexpr uint8_t ANY_ENTRY = 0x3F;

using sjis::charLength;

size_t lastOf(std::string_view s, char c) { return sjis::findLast(s, c); }

std::string_view cutBytes(std::string_view s, size_t max) { return s.substr(0, sjis::fittingPrefix(s, max)); }

using platform::dosname::hasDriveLetter;
using platform::dosname::hasWildcard;

// 0 an entry that is no directory, 1 a directory, -1 nothing found.
int probe(platform::Dos& dos, const std::string& path) {
  platform::FindData found;
  if (dos.findFirst(path, ANY_ENTRY, found) < 0) return -1;
  return (found.attribute & platform::ATTR_DIRECTORY) ? 1 : 0;
}

std::vector<std::string_view> components(std::string_view body) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i = 0; i < body.size(); i += charLength(body, i)) {
    if (body[i] != BACKSLASH) continue;
    parts.push_back(body.substr(start, i - start));
    start = i + 1;
  }
  if (start < body.size()) parts.push_back(body.substr(start));
  return parts;
}

bool isDots(std::string_view component) {
  return !component.empty() && component.find_first_not_of('.') == std::string_view::npos;
}

// DOS reads a path up to its zero byte (no trail byte is zero).
void endAtZeroByte(std::string& path) {
  if (size_t zero = path.find('\0'); zero != std::string::npos) path.resize(zero);
}

// A colon belongs only after a leading drive letter: DOS takes it as part
// of no name, so a path with one anywhere else names nothing, not even a
// directory.
bool hasStrayColon(std::string_view path) {
  for (size_t i = hasDriveLetter(path) ? 2 : 0; i < path.size(); i += charLength(path, i))
    if (path[i] == ':') return true;
  return false;
}

struct Parts {
  std::string drive, directory, name, extension;
};

// By the DOS file-name convention: drive letter and colon, directory
// through the last backslash, name up to the last dot, extension.
Parts split(std::string_view path) {
  Parts p;
  if (hasDriveLetter(path)) {
    p.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  size_t slash = lastOf(path, BACKSLASH);
  if (slash != std::string_view::npos) {
    p.directory = path.substr(0, slash + 1);
    path.remove_prefix(slash + 1);
  }
  size_t dot = lastOf(path, '.');
  if (dot == std::string_view::npos) {
    p.name = cutBytes(path, NAME_BYTES);
  } else {
    p.name = cutBytes(path.substr(0, dot), NAME_BYTES);
    p.extension = cutBytes(path.substr(dot), 1 + EXTENSION_BYTES);
  }
  return p;
}

// A relative or empty directory becomes absolute from the drive's current
// directory. False when DOS cannot give that directory (no such drive).
bool completeDirectory(platform::Dos& dos, Parts& p) {
  std::string current;
  int driveNumber = p.drive[0] - 'A' + 1;
  if (dos.currentDirectory(driveNumber, current) < 0) {
    p.directory = "\\" + p.directory;
    return false;
  }
  std::string completed = "\\" + current;
  if (!p.directory.empty()) {
    if (!current.empty()) completed += BACKSLASH;
    completed += p.directory;
  }
  // May exceed the 80 bytes a DOS path holds; it is kept whole, so nothing
  // is lost and a too-long path simply is not found.
  p.directory = completed;
  return true;
}

}  // namespace

bool endsWithBackslash(std::string_view path) { return !path.empty() && lastOf(path, BACKSLASH) == path.size() - 1; }

// A relative directory given as is may begin with ".." that has nothing
// before it: those stay, for DOS to resolve against the current directory.
std::string removeDotComponents(std::string_view directory) {
  bool absolute = !directory.empty() && directory[0] == BACKSLASH;
  std::vector<std::string_view> kept;
  size_t unresolved = 0;  // leading ".." of a relative directory
  for (std::string_view c : components(absolute ? directory.substr(1) : directory)) {
    if (c == ".") continue;
    if (!isDots(c)) {
      kept.push_back(c);
    } else if (kept.size() > unresolved) {
      kept.pop_back();
    } else if (!absolute) {
      kept.push_back(c);
      ++unresolved;
    }
  }
  // A relative directory that cancels out is the current one; "" would
  // read as no directory at all.
  if (!absolute && kept.empty() && !directory.empty()) return ".\\";
  std::string result = absolute ? "\\" : "";
  // One whose first component reads as a drive ("C:" once the ".\" before
  // it went) keeps a ".\": the rebuilt path would name that drive.
  if (!absolute && !kept.empty() && hasDriveLetter(kept.front())) result = ".\\";
  for (std::string_view c : kept) {
    result += c;
    result += BACKSLASH;
  }
  return result;
}

int16_t splitPath(platform::Dos& dos, int16_t mode, std::string& path, std::string& drive, std::string& directory,
                  std::string& name, std::string& extension) {
  endAtZeroByte(path);
  // Trail bytes are not letters: upper-casing them would name another file.
  sjis::upperNameInPlace(path);
  // A path with a stray colon is not even asked about: DOS, which takes "/"
  // for a backslash too, would find a directory in "DOS\X:/..", while the
  // split keeps "X:/.." as it stands.
  if (!hasWildcard(path) && !hasStrayColon(path) && probe(dos, path) == 1) path += BACKSLASH;

  Parts p = split(path);
  bool driveKnown = true;
  if (mode == SPLIT_COMPLETE) {
    if (p.drive.empty()) {
      p.drive = std::string(1, static_cast<char>('A' + dos.currentDrive()));
      p.drive += ':';
    }
    if (p.directory.empty() || p.directory[0] != BACKSLASH) driveKnown = completeDirectory(dos, p);
  }
  p.directory = removeDotComponents(p.directory);
  if (!p.name.empty() && p.name[0] == ' ') p.name.clear();

  drive = p.drive;
  directory = p.directory;
  name = p.name;
  extension = p.extension;
  path = p.drive + p.directory;
  if (!p.name.empty()) path += p.name + p.extension;

  // A colon the 8.3 cut took away counts for nothing, as for DOS.
  if (!driveKnown || hasStrayColon(path)) return PATH_NOT_FOUND;
  if (endsWithBackslash(path)) return PATH_DIRECTORY;
  if (hasWildcard(path)) return PATH_PATTERN;
  switch (probe(dos, path)) {
    case -1: return PATH_NOT_FOUND;
    case 1:
      // A directory the first look missed ("\ZKV\...\DOS", or a name of
      // dots that the cut made into one): the parts follow the path, as
      // when the first look found it, with its dot components removed too.
      directory = removeDotComponents(directory + name + extension + BACKSLASH);
      name.clear();
      extension.clear();
      path = drive + directory;
      return PATH_DIRECTORY;
    default: return PATH_FILE;
  }
}

}  // namespace filer
