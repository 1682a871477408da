// Directory search (find first / find next) with attribute masks and
// wildcards matched in the 11-byte FCB form, as DOS matches them.
#include <algorithm>
#include <cstdint>

#include "platform/dos/dos_impl.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_time.h"
#include "platform/text/sjis.h"

namespace platform {

namespace {

constexpr uint8_t SPECIAL_BITS = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_VOLUME | ATTR_DIRECTORY;

std::optional<HostFileInfo> infoOf(HostDrive* drive, const FindData::State& s, const FindData::State::Candidate& c) {
  if (c.inDirectory) {
    if (std::shared_ptr<HostDirectory> dir = s.directory.lock()) return dir->fileInfo(c.path);
  }
  if (!drive) return std::nullopt;
  return drive->fileInfo(c.inDirectory ? joinDrivePath(s.dir, c.path) : c.path);
}

// Normal files always match; hidden, system, directory and volume entries
// only when the mask asks for each of their bits.
bool maskAccepts(uint8_t mask, uint8_t attribute) { return (attribute & SPECIAL_BITS & ~mask) == 0; }

// The label as DOS reports it: 11 characters, a dot after the eighth.
std::optional<std::string> labelName(HostServices& host, const std::string& label) {
  std::optional<std::string> sj = host.toShiftJis(label);
  if (!sj || sj->empty() || sj->size() > 11) return std::nullopt;
  sjis::upperNameInPlace(*sj);
  return sj->size() > 8 ? sj->substr(0, 8) + "." + sj->substr(8) : *sj;
}

std::string labelFcb(const std::string& reported) {
  std::string s;
  for (char c : reported) {
    if (c != '.') s += c;
  }
  s.resize(11, ' ');
  return s;
}

}  // namespace

int Dos::findFirst(std::string_view pattern, uint8_t attributes, FindData& found) {
  Impl& d = *impl_;
  found.state.reset();
  // The last component is a pattern: "A:\DOS\.." names the entry ".." of
  // A:\DOS, not A:\ itself.
  ParsedPath p = d.parse(pattern, true);
  if (p.isHostPath) return -DOS_PATH_NOT_FOUND;
  if (int e = d.checkDrive(p.drive)) return e;
  std::string dir;
  if (int e = d.walk(p.drive, p.dirs, dir)) return e;
  std::optional<std::string> fcb = dosname::toFcb(p.last, true);
  if (!fcb) return -DOS_FILE_NOT_FOUND;

  auto state = std::make_shared<FindData::State>();
  bool atRoot = p.dirs.empty();
  bool volumeOnly = attributes == ATTR_VOLUME && d.major >= 3;
  if (atRoot && (attributes & ATTR_VOLUME)) {
    if (std::optional<std::string> label = labelName(d.host, d.drives.drive(p.drive)->label)) {
      if (dosname::fcbMatches(*fcb, labelFcb(*label))) state->candidates.push_back({*label, dir, ATTR_VOLUME});
    }
  }
  if (!volumeOnly) {
    if (!atRoot && maskAccepts(attributes, ATTR_DIRECTORY)) {
      for (const char* dot : {".", ".."}) {
        if (dosname::fcbMatches(*fcb, *dosname::toFcb(dot, false))) {
          std::string_view path = std::string_view(dot) == "." ? std::string_view(dir) : splitDrivePath(dir).first;
          state->candidates.push_back({dot, std::string(path), ATTR_DIRECTORY});
        }
      }
    }
    std::shared_ptr<const VisibleListing> entries = d.listVisible(p.drive, dir);
    if (!entries) return -DOS_PATH_NOT_FOUND;
    for (const VisibleEntry& e : *entries) {
      uint8_t attr = e.isDirectory ? ATTR_DIRECTORY : 0;
      if (!maskAccepts(attributes, attr)) continue;
      std::optional<std::string> name = dosname::toFcb(e.dosName, false);
      if (name && dosname::fcbMatches(*fcb, *name)) state->candidates.push_back({e.dosName, e.hostName, attr, true});
    }
    // Held open while the search runs: the entries are then looked up
    // without walking the whole path for each.
    if (!state->candidates.empty() && state->candidates.back().inDirectory) {
      d.searchDirectory = d.openDrives[size_t(p.drive)]->openDirectory(dir);
      state->directory = d.searchDirectory;
    }
  }
  state->drive = p.drive;
  state->dir = dir;
  found.state = std::move(state);
  return findNext(found);
}

int Dos::findNext(FindData& found) {
  Impl& d = *impl_;
  if (!found.state) return -DOS_NO_MORE_FILES;
  FindData::State& s = *found.state;
  while (s.next < s.candidates.size()) {
    const FindData::State::Candidate& c = s.candidates[s.next++];
    std::optional<HostFileInfo> info = infoOf(d.hostDrive(s.drive), s, c);
    if (!info) continue;  // gone since the search began
    DosDateTime stamp = packHostTime(d.host, info->mtimeNanoseconds);
    found.attribute = c.attribute;
    if (c.attribute == 0) found.attribute = ATTR_ARCHIVE | (info->writable ? 0 : ATTR_READ_ONLY);
    found.date = stamp.date;
    found.time = stamp.time;
    found.hostSize = (c.attribute & (ATTR_DIRECTORY | ATTR_VOLUME)) ? 0 : info->size;
    found.size = uint32_t(std::min<uint64_t>(found.hostSize, UINT32_MAX));  // never wrapped
    found.name = c.dosName;
    return 0;
  }
  // Done: the directory need not stay open.
  if (std::shared_ptr<HostDirectory> dir = s.directory.lock(); dir && dir == d.searchDirectory) {
    d.searchDirectory.reset();
  }
  return -DOS_NO_MORE_FILES;
}

}  // namespace platform
