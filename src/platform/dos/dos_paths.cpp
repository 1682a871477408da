// DOS paths over the drive map: parsing (".." stops at the root), the
// drive roots the host keeps every access beneath, case-insensitive look-up
// of the visible (8.3, CP932) host names.
#include <algorithm>
#include <memory>

#include "platform/dos/dos_impl.h"
#include "platform/dos/dos_names.h"
#include "platform/text/sjis.h"

namespace platform {

// Turns a DOS path into a place on the host, in stages. Parsing works on text alone: it picks the
// drive, puts the current directory in front of a relative path and applies the dots. Resolving
// opens the drive's root afresh, walks the directories one by one through sorted listings of the
// visible entries, and looks up the last component the same way. A name that is not found gets a
// host spelling under which it could be created. The look-ups share a small cache of listings,
// each checked against its directory's version before it is used again.
std::string joinDos(const std::string& dir, std::string_view name) {
  return dir.empty() ? std::string(name) : dir + "\\" + std::string(name);
}

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Splits at backslashes (and slashes), never inside a double-byte character.
// Empty components are dropped; the last one is kept even when empty.
std::vector<std::string> splitComponents(std::string_view s, std::string& last) {
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 0, n; i < s.size(); i += n) {
    n = sjis::charLength(s, i);
    if (n == 1 && isSeparator(s[i])) {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += s.substr(i, n);
    }
  }
  // "A\B" gives the part A and leaves B as last; "A\B\" gives A and B and an empty last.
  last = std::move(cur);
  return parts;
}

bool isDots(std::string_view c) { return !c.empty() && c.find_first_not_of('.') == std::string_view::npos; }

// "." stays, ".." climbs, but never above the root. Like the system's own
// path splitting, any run of two or more dots climbs one level.
void applyComponent(std::vector<std::string>& dirs, std::string c) {
  if (c == ".") return;
  if (isDots(c)) {
    if (!dirs.empty()) dirs.pop_back();
    return;
  }
  dirs.push_back(std::move(c));
}

}  // namespace

int Dos::Impl::critical(int error) {
  // The handler runs before the caller sees the error. The code comes in positive and goes back
  // negated, so callers can return the result directly.
  if (criticalHandler) criticalHandler();
  return -error;
}

int Dos::Impl::checkDrive(int drive) {
  const DriveMapping* m = drives.drive(drive);
  // This test has to precede the indexing below: parse gives drive -1 for a prefix such as "1:",
  // which must not become an array index.
  if (!m) return -DOS_INVALID_DRIVE;
  // Replacing the held root destroys the old HostDrive, so a pointer obtained from hostDrive
  // earlier must not be used after this call.
  openDrives[size_t(drive)] = host.openDrive(m->hostRoot);
  if (!openDrives[size_t(drive)]) return critical(DOS_NOT_READY);
  return 0;
}

HostDrive* Dos::Impl::hostDrive(int drive) {
  const DriveMapping* m = drives.drive(drive);
  if (!m) return nullptr;
  std::unique_ptr<HostDrive>& held = openDrives[size_t(drive)];
  // Reuses the root checkDrive opened. A failed open leaves the slot null, so the next call tries
  // again; the critical handler is not called here.
  if (!held) held = host.openDrive(m->hostRoot);
  return held.get();
}

std::string Dos::Impl::hostPathOf(int drive, const std::string& drivePath) const {
  // The mapping is dereferenced without a test, so the drive must be a mapped one.
  const std::string& root = drives.drive(drive)->hostRoot;
  return drivePath.empty() ? root : host.joinPath(root, drivePath);
}

int Dos::Impl::checkWritable(int drive) {
  const DriveMapping* m = drives.drive(drive);
  // An unmapped drive gives 0 here. Open, create and remove resolve the path first, and checkDrive
  // turns such a drive away there.
  if (m && m->readOnly) return critical(DOS_WRITE_PROTECTED);
  return 0;
}

ParsedPath Dos::Impl::parse(std::string_view path, bool dotsAsName) const {
  ParsedPath p;
  if (!path.empty() && path[0] == '/') {
    p.isHostPath = true;
    return p;
  }
  bool hasDrive = path.size() >= 2 && path[1] == ':';
  p.drive = currentDrive;
  if (hasDrive) {
    char letter = sjis::asciiUpper(path[0]);
    p.drive = (letter >= 'A' && letter <= 'Z') ? letter - 'A' : -1;
    path.remove_prefix(2);
  }
  bool absolute = !path.empty() && isSeparator(path[0]);
  std::vector<std::string> given = splitComponents(path, p.last);
  // True for "CON", false for "A:CON", "\CON" and "SUB\CON". resolveUnlessDevice relies on it to
  // open a bare device name without touching the drive.
  p.bareName = !hasDrive && given.empty() && !absolute;
  // A relative path starts in the current directory of the drive it names, so "B:X" uses the entry
  // of B: even while A: is current.
  if (!absolute && p.drive >= 0) {
    std::string ignored;
    // The added backslash closes the final component, so "MENU\SUB" yields both MENU and SUB as
    // parts instead of leaving SUB in ignored. At the root it yields nothing.
    std::vector<std::string> base = splitComponents(currentDirs[p.drive] + "\\", ignored);
    for (std::string& c : base) applyComponent(p.dirs, std::move(c));
  }
  // With MENU\SUB current, "..\X\Y" climbs to MENU and then adds X, giving MENU and X with Y as
  // the last component.
  for (std::string& c : given) applyComponent(p.dirs, std::move(c));
  // Trailing dots name a directory, so they are applied like the others and last becomes empty;
  // resolve then answers with the directory itself. As a search pattern they stay a name, and
  // "..." shrinks to "..".
  if (isDots(p.last)) {
    if (dotsAsName) {
      if (p.last.size() > 2) p.last = "..";
    } else {
      applyComponent(p.dirs, std::move(p.last));
      p.last.clear();
    }
  }
  return p;
}

namespace {

constexpr size_t KEPT_LISTINGS = 8;

// The directory as DOS sees it; hasLink tells whether a link was followed.
std::shared_ptr<VisibleListing> readVisible(HostServices& host, HostDrive& drive, const std::string& dir,
                                            bool& hasLink) {
  std::vector<HostEntry> entries;
  if (!drive.listDirectory(dir, entries, hasLink)) return nullptr;
  auto out = std::make_shared<VisibleListing>();
  for (HostEntry& e : entries) {
    std::optional<std::string> sj = host.toShiftJis(e.name);
    if (!sj) continue;
    std::optional<std::string> dn = dosname::fromHostName(*sj);
    if (!dn) continue;
    out->push_back({std::move(*dn), std::move(e.name), e.isDirectory});
  }
  // Deterministic order; of two host names with one DOS name the first wins.
  std::sort(out->begin(), out->end(), [](const VisibleEntry& a, const VisibleEntry& b) {
    // Plain byte order, which the binary search in lookup depends on. The tie-break on the host
    // name makes the winner independent of the order the host lists entries in: of "README" and
    // "readme", "README" stays.
    int byDos = a.dosName.compare(b.dosName);
    return byDos != 0 ? byDos < 0 : a.hostName < b.hostName;
  });
  out->erase(std::unique(out->begin(), out->end(),
                         [](const VisibleEntry& a, const VisibleEntry& b) { return a.dosName == b.dosName; }),
             out->end());
  return out;
}

}  // namespace

std::shared_ptr<const VisibleListing> Dos::Impl::listVisible(int drive, const std::string& dir) {
  HostDrive* hd = hostDrive(drive);
  if (!hd) return nullptr;
  // The version is taken before reading, so that a change made while the
  // directory is read shows as a new version the next time.
  std::optional<HostDirectoryVersion> version = hd->directoryVersion(dir);
  auto kept = std::find_if(keptListings.begin(), keptListings.end(),
                           [&](const KeptListing& k) { return k.drive == drive && k.dir == dir; });
  if (kept != keptListings.end()) {
    // Without a version there is no telling whether the listing is still current, so it is dropped
    // and read again.
    if (version && kept->version == *version) {
      // Moves the hit to the back, which keeps the least recently used listing at the front, where
      // the eviction below takes it.
      std::rotate(kept, kept + 1, keptListings.end());
      return keptListings.back().entries;
    }
    keptListings.erase(kept);
  }
  bool hasLink = false;
  std::shared_ptr<const VisibleListing> entries = readVisible(host, *hd, dir, hasLink);
  if (entries && version && !hasLink) {
    if (keptListings.size() >= KEPT_LISTINGS) keptListings.erase(keptListings.begin());
    keptListings.push_back({drive, dir, *version, entries});
  }
  return entries;
}

std::optional<VisibleEntry> Dos::Impl::lookup(int drive, const std::string& dir, std::string_view dosName) {
  std::shared_ptr<const VisibleListing> entries = listVisible(drive, dir);
  if (!entries) return std::nullopt;
  // The comparison is exact, so dosName must already be in canonical upper-case form; walk and
  // resolve pass what fromUserName gave.
  auto it = std::lower_bound(entries->begin(), entries->end(), dosName,
                             [](const VisibleEntry& e, std::string_view name) { return e.dosName < name; });
  if (it == entries->end() || it->dosName != dosName) return std::nullopt;
  return *it;
}

int Dos::Impl::walk(int drive, const std::vector<std::string>& dirs, std::string& dir,
                    std::vector<std::string>* dosDirs) {
  // On failure dir holds the part walked so far. dosDirs is only appended to, so it should start
  // empty, as it does in resolve.
  dir.clear();
  for (const std::string& d : dirs) {
    std::optional<std::string> name = dosname::fromUserName(d);
    if (!name) return -DOS_PATH_NOT_FOUND;
    std::optional<VisibleEntry> e = lookup(drive, dir, *name);
    if (!e || !e->isDirectory) return -DOS_PATH_NOT_FOUND;
    // The two results keep different spellings: a host directory "menu" adds "menu" to dir but
    // "MENU" to dosDirs.
    dir = joinDrivePath(dir, e->hostName);
    if (dosDirs) dosDirs->push_back(e->dosName);
  }
  return 0;
}

std::optional<std::string> Dos::Impl::newHostName(std::string_view dosName) {
  // Only a name that comes back unchanged may be created, or the new file
  // would be invisible to DOS afterwards.
  std::string h = host.fromShiftJis(dosName);
  std::optional<std::string> back = host.toShiftJis(h);
  if (!back || *back != dosName) return std::nullopt;
  return h;
}

int Dos::Impl::resolve(std::string_view path, ResolvedPath& out) {
  out = ResolvedPath{};
  ParsedPath p = parse(path);
  if (p.isHostPath) return -DOS_PATH_NOT_FOUND;
  // Must come before walk, whose look-ups use the root held for the drive. Its success also
  // guarantees that the pointer dereferenced below is not null.
  if (int e = checkDrive(p.drive)) return e;
  out.drive = p.drive;
  if (int e = walk(p.drive, p.dirs, out.dir, &out.dosDirs)) return e;
  HostDrive& drive = *openDrives[size_t(p.drive)];
  // The path named a directory, as "A:\" or ".." does. dosName stays empty, which is how create
  // and remove recognise the case.
  if (p.last.empty()) {
    out.path = out.dir;
    out.info = drive.fileInfo(out.dir);
    return 0;
  }
  std::optional<std::string> name = dosname::fromUserName(p.last);
  if (!name) return -DOS_FILE_NOT_FOUND;
  out.dosName = *name;
  // An existing entry is reached by its own host spelling, so "README.TXT" finds "readme.txt"
  // instead of making a second file. A missing target still returns 0: callers must test info, and
  // path too before creating, since a name the host cannot spell leaves it unset.
  if (std::optional<VisibleEntry> e = lookup(p.drive, out.dir, *name)) {
    out.path = joinDrivePath(out.dir, e->hostName);
    out.info = drive.fileInfo(*out.path);
  } else if (std::optional<std::string> h = newHostName(*name)) {
    out.path = joinDrivePath(out.dir, *h);
  }
  return 0;
}

std::optional<std::string> Dos::Impl::deviceName(const ParsedPath& p) const {
  if (p.isHostPath || p.last.empty()) return std::nullopt;
  // A device answers to its name with any extension, in any directory.
  std::string base = p.last.substr(0, p.last.find('.'));
  sjis::upperNameInPlace(base);
  if (std::find(devices.begin(), devices.end(), base) == devices.end()) return std::nullopt;
  return base;
}

void Dos::Impl::startInWorkingDirectory() {
  std::optional<HostPlace> place = drives.place(host, host.workingDirectory());
  if (!place) return;
  int best = place->drive;
  // Set before the descent, so the drive is kept even if no directory below its root is visible.
  currentDrive = best;
  // Follow the working directory down as far as DOS can see it.
  const std::string& rest = place->rest;
  std::string drivePath, dir;
  size_t start = 0;
  while (start < rest.size()) {
    size_t slash = rest.find('/', start);
    std::string comp = rest.substr(start, slash == std::string::npos ? slash : slash - start);
    start = slash == std::string::npos ? rest.size() : slash + 1;
    std::shared_ptr<const VisibleListing> entries = listVisible(best, drivePath);
    if (!entries) break;
    // The working directory is a host path, so components are compared with host names, exactly.
    // One hidden from DOS ends the descent, and the deepest visible parent becomes the current
    // directory.
    auto it = std::find_if(entries->begin(), entries->end(),
                           [&](const VisibleEntry& e) { return e.hostName == comp && e.isDirectory; });
    if (it == entries->end()) break;
    std::string deeper = joinDos(dir, it->dosName);
    // Tested before either path is changed, so dir and drivePath keep naming the same directory.
    if (deeper.size() > MAX_DIRECTORY) break;
    dir = std::move(deeper);
    drivePath = joinDrivePath(drivePath, it->hostName);
  }
  currentDirs[best] = dir;
}

bool Dos::sameFile(std::string_view a, std::string_view b) {
  ResolvedPath first, second;
  if (impl_->resolve(a, first) != 0 || !first.info) return false;
  if (impl_->resolve(b, second) != 0 || !second.info) return false;
  // Compares the host's file ids, not the text, so a relative and an absolute path to one file
  // match. If either file is missing the answer is false.
  return first.info->id == second.info->id;
}

}  // namespace platform
