// Parsing ZIVIZUZ_DRIVES (grammar in drive_map.h).
#include "platform/dos/drive_map.h"

#include <algorithm>
#include <vector>

#include "platform/dos/dos_names.h"
#include "platform/dos/dos_tables.h"
#include "platform/dos/host_services.h"
#include "platform/text/sjis.h"

namespace platform {

namespace {

// The parts are views into s, so s must outlive them. Empty parts are kept: "a;;b" gives three
// parts and "" gives one, so the caller decides what an empty part means.
std::vector<std::string_view> splitAt(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t p = s.find(sep, start);
    parts.push_back(s.substr(start, p == std::string_view::npos ? p : p - start));
    if (p == std::string_view::npos) return parts;
    start = p + 1;
  }
}

// Joins and trims text without asking the host whether the directory exists: "fd/" under "/srv"
// becomes "/srv/fd". Trimming stops at one character, so "/" stays "/".
std::string normaliseRoot(std::string_view dir, const std::string& defaultRoot) {
  std::string root(dir);
  if (root.empty() || root[0] != '/') {
    root = defaultRoot + (defaultRoot.ends_with('/') ? "" : "/") + root;
  }
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

struct KindWord {
  std::string_view word;
  DriveKind kind;
};
constexpr KindWord SIMPLE_KINDS[] = {
    {"2dd", DriveKind::fd2dd},   {"2hd", DriveKind::fd2hd}, {"ram", DriveKind::ram},
    {"cdrom", DriveKind::cdrom}, {"net", DriveKind::net},   {"nfs", DriveKind::nfs},
};

// DOS keeps a volume label in the 11 bytes of a directory entry.
constexpr size_t LABEL_BYTES = 11;

// The label is measured in what DOS stores of it, Shift-JIS, where a
// full-width character takes two bytes; it is kept in host bytes.
std::string applyLabel(std::string_view label, HostServices& host, DriveMapping& m) {
  std::optional<std::string> stored = host.toShiftJis(label);
  if (!stored) return "a label must be text that Shift-JIS holds";
  // Five full-width characters and one ASCII letter make 11 bytes and fit; six full-width
  // characters make 12 and are refused.
  if (stored->empty() || stored->size() > LABEL_BYTES)
    return "a label has 1 to 11 bytes in Shift-JIS (two for a full-width character)";
  m.label = std::string(label);
  return "";
}

// The directory goes into the drive's current directory structure, which
// holds its path in Shift-JIS with a terminating zero.
std::string applyTarget(std::string_view word, std::string_view dir, HostServices& host, DriveMapping& m) {
  std::optional<std::string> target = host.toShiftJis(dir);
  if (!target) return std::string(word) + " needs a directory that Shift-JIS holds";
  if (!dosname::isAbsolutePath(*target)) return std::string(word) + " needs a DOS directory like C:\\DIR";
  // Equality is refused too, because the terminating zero needs the last of the CDS_PATH_SIZE
  // bytes.
  if (target->size() >= CDS_PATH_SIZE) {
    return std::string(word) + " takes at most " + std::to_string(CDS_PATH_SIZE - 1) + " bytes in Shift-JIS";
  }
  sjis::upperNameInPlace(*target);
  m.target = std::move(*target);
  return "";
}

// One option; returns an error text, empty when it was understood.
std::string applyOption(std::string_view opt, HostServices& host, DriveMapping& m, bool& kindSeen) {
  // A repeated kind is an error even when both words agree, as in "2hd,2hd". "ro" and "label="
  // bypass this check, so they combine with one kind in either order.
  auto setKind = [&](DriveKind k) -> std::string {
    if (kindSeen) return "more than one drive kind";
    kindSeen = true;
    m.kind = k;
    return "";
  };
  if (opt == "ro") {
    m.readOnly = true;
    return "";
  }
  if (opt.starts_with("label=")) return applyLabel(opt.substr(6), host, m);
  for (const KindWord& k : SIMPLE_KINDS) {
    if (opt == k.word) return setKind(k.kind);
  }
  // These words match as prefixes because a unit may follow: "scsi2" gives unit 2 and "scsi" unit
  // 0, while "scsi8" and "scsi12" are errors.
  for (auto [word, kind] :
       {std::pair{std::string_view("sasi"), DriveKind::sasi}, std::pair{std::string_view("scsi"), DriveKind::scsi}}) {
    if (!opt.starts_with(word)) continue;
    std::string_view unit = opt.substr(word.size());
    if (unit.size() > 1 || (unit.size() == 1 && (unit[0] < '0' || unit[0] > '7'))) {
      return "the unit of " + std::string(word) + " is one digit 0-7";
    }
    m.unit = unit.empty() ? 0 : unit[0] - '0';
    return setKind(kind);
  }
  for (auto [word, kind] : {std::pair{std::string_view("subst="), DriveKind::subst},
                            std::pair{std::string_view("join="), DriveKind::join}}) {
    if (!opt.starts_with(word)) continue;
    std::string error = applyTarget(word, opt.substr(word.size()), host, m);
    // The target is already stored in m when setKind refuses a second kind; parse drops the whole
    // mapping on an error, so no half-applied option reaches the map.
    return error.empty() ? setKind(kind) : error;
  }
  return "unknown option \"" + std::string(opt) + "\"";
}

// One "X=dir:options" entry.
std::string parseEntry(std::string_view entry, const std::string& defaultRoot, HostServices& host, int& index,
                       DriveMapping& m) {
  // Fills index and m as it goes, so both may be partly set when an error text comes back; they
  // count only when the result is empty.
  if (entry.size() < 2 || entry[1] != '=') return "expected <letter>=<directory>";
  char letter = sjis::asciiUpper(entry[0]);
  if (letter < 'A' || letter > 'Z') return "the drive letter must be A to Z";
  index = letter - 'A';
  std::string_view rest = entry.substr(2);
  // Only the first colon separates, so in "E=/srv/x:subst=C:\TOOLS" the one after C stays within
  // the option text.
  size_t colon = rest.find(':');
  std::string_view dir = rest.substr(0, colon);
  if (dir.empty()) return "the directory is missing";
  m.hostRoot = normaliseRoot(dir, defaultRoot);
  if (colon == std::string_view::npos) return "";
  bool kindSeen = false;
  // A colon with nothing after it yields one empty option, which applyOption rejects as unknown. A
  // comma always ends an option, so a label cannot contain one.
  for (std::string_view opt : splitAt(rest.substr(colon + 1), ',')) {
    std::string err = applyOption(opt, host, m, kindSeen);
    if (!err.empty()) return err;
  }
  return "";
}

}  // namespace

// Builds the map entry by entry and gives up at the first bad one, so a caller gets the whole map
// or none of it. The message quotes the entry at fault.
std::optional<DriveMap> DriveMap::parse(std::string_view value, const std::string& defaultRoot, HostServices& host,
                                        std::string* error) {
  DriveMap map;
  for (std::string_view entry : splitAt(value, ';')) {
    if (entry.empty()) continue;
    int index = -1;
    DriveMapping m;
    std::string err = parseEntry(entry, defaultRoot, host, index, m);
    // The error is tested first because index is still -1 when the letter could not be read.
    if (err.empty() && map.drives_[index]) err = "drive mapped twice";
    if (!err.empty()) {
      if (error) *error = "\"" + std::string(entry) + "\": " + err;
      return std::nullopt;
    }
    map.drives_[index] = std::move(m);
  }
  // Reached with an empty map when the value held nothing but separators, such as ";;". A relative
  // default root is placed under "/" here.
  if (map.lastDrive() < 0) {
    DriveMapping a;
    a.hostRoot = normaliseRoot(defaultRoot, "/");
    map.drives_[0] = std::move(a);
  }
  return map;
}

// The pointer leads into the map's own array: a later set on that drive changes what it shows, and
// remove leaves it dangling.
const DriveMapping* DriveMap::drive(int index) const {
  if (index < 0 || index >= int(drives_.size()) || !drives_[index]) return nullptr;
  return &*drives_[index];
}

DriveMapping* DriveMap::drive(int index) {
  if (index < 0 || index >= int(drives_.size()) || !drives_[index]) return nullptr;
  return &*drives_[index];
}

// An index outside the 26 letters is ignored without a report.
void DriveMap::set(int index, DriveMapping m) {
  if (index >= 0 && index < int(drives_.size())) drives_[index] = std::move(m);
}

void DriveMap::remove(int index) {
  if (index >= 0 && index < int(drives_.size())) drives_[index].reset();
}

std::optional<std::string_view> pathBelowFolder(std::string_view path, std::string_view folder) {
  // "/" already ends in the separator, so the general test below would miss its children. The min
  // keeps substr within range for an empty path.
  if (folder == "/") return path.substr(std::min<size_t>(1, path.size()));
  if (path == folder) return std::string_view();
  // The separator must follow the folder's name, or "/srv/pc980" would count as lying below
  // "/srv/pc98".
  if (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/') {
    return path.substr(folder.size() + 1);
  }
  return std::nullopt;
}

std::optional<HostPlace> DriveMap::place(HostServices& host, const std::string& hostPath) const {
  std::optional<std::string> real = host.realPath(hostPath);
  if (!real) return std::nullopt;
  HostPlace best;
  size_t bestRootSize = 0;
  for (int d = 0; d <= lastDrive(); ++d) {
    if (!drives_[d]) continue;
    std::optional<std::string> root = host.realPath(drives_[d]->hostRoot);
    // Folders that hold the same path lie inside one another, so the longest root is the deepest:
    // with "/srv" and "/srv/fd", "/srv/fd/a" goes to the second. On a tie the lower letter stays,
    // and a root that does not resolve is passed over.
    if (!root || (best.drive >= 0 && root->size() <= bestRootSize)) continue;
    if (std::optional<std::string_view> below = pathBelowFolder(*real, *root)) {
      best.drive = d;
      best.rest = std::string(*below);
      bestRootSize = root->size();
    }
  }
  if (best.drive < 0) return std::nullopt;
  // Moved only after the loop, since every round compares against real; rest was copied because
  // below is a view into it.
  best.path = std::move(*real);
  return best;
}

// Letters below the result may be unmapped, so a loop up to it must still test each one.
int DriveMap::lastDrive() const {
  for (int i = int(drives_.size()) - 1; i >= 0; --i) {
    if (drives_[i]) return i;
  }
  return -1;
}

}  // namespace platform
