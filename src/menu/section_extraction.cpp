#include "menu/section_extraction.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/dos/dos_handle.h"
#include "platform/machine/machine.h"

namespace menu {

namespace {

using platform::Dos;

// Plain-entry files are copied in blocks of this size.
constexpr uint32_t COPY_BLOCK = 256;

Dos& dos() { return platform::machine().dos(); }

std::string_view firstThree(std::string_view s) { return s.substr(0, 3); }

// Link targets: the first entry from the head for each three-character
// start of an extension, compared with case.
class LinkIndex {
 public:
  explicit LinkIndex(const ZkvOptionTBLDef& table) {
    for (const ZkvOptionTBL* e = table.firstEntry(); e; e = e->nextEntry())
      if (!e->extension().empty()) first_.emplace(std::string(firstThree(e->extension())), e);
  }
  const ZkvOptionTBL* find(std::string_view link) const {
    auto it = first_.find(std::string(firstThree(link)));
    return it == first_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string, const ZkvOptionTBL*> first_;
};

fileParts* partOf(const ZkvOptionTBL& e) {
  auto* p = new fileParts;
  p->fromMenuFile = e.hasTexts() ? 1 : 0;
  p->configOffset = e.config().offset;
  p->configSize = e.config().size;
  p->autoexecOffset = e.autoexec().offset;
  p->autoexecSize = e.autoexec().size;
  std::string_view ext = firstThree(e.extension());
  std::memcpy(p->extension, ext.data(), ext.size());
  return p;
}

// The chain from the entry along its links, the end of the chain first. It
// stops at a missing target, at an entry without a link, and where it comes
// back to texts (or, from a damaged cache, to an entry) already taken.
void buildParts(const ZkvOptionTBLDef& table, const ZkvOptionTBL& entry, base::UI_LIST& parts) {
  LinkIndex links(table);
  std::set<std::pair<uint32_t, uint32_t>> offsetsTaken;
  std::set<const ZkvOptionTBL*> taken;
  const ZkvOptionTBL* cur = &entry;
  for (;;) {
    std::pair<uint32_t, uint32_t> offsets{cur->config().offset, cur->autoexec().offset};
    if (cur->hasTexts() && offsetsTaken.count(offsets)) return;
    if (!taken.insert(cur).second) return;
    offsetsTaken.insert(offsets);
    parts.insertBefore(parts.head(), partOf(*cur));
    const ZkvOptionTBL* next = cur;
    if (!cur->linkExtension().empty()) next = links.find(cur->linkExtension());
    if (!next || next == cur) return;
    cur = next;
  }
}

// Appends count bytes from in's position through block; a short read ends
// it. False when a write failed.
bool appendBytes(int in, int64_t count, int out, std::span<char> block) {
  for (int64_t left = count; left > 0;) {
    int32_t n = dos().read(in, block.data(), uint32_t(std::min<int64_t>(left, int64_t(block.size()))));
    if (n <= 0) return true;
    if (dos().write(out, block.data(), uint32_t(n)) != n) return false;
    left -= n;
  }
  return true;
}

// Appends size bytes of the menu file from offset.
bool copyText(int menu, uint32_t offset, uint32_t size, int out) {
  if (size == 0 || dos().seek(menu, offset, platform::SeekFrom::start) != int64_t(offset)) return true;
  char block[4096];
  return appendBytes(menu, size, out, block);
}

// Appends a whole file, as it stands on the disk (the file being written
// takes its name only once it is whole).
bool copyFile(const std::string& path, int out) {
  platform::DosHandle in(dos(), dos().open(path, platform::OpenMode::read));
  if (!in.isOpen()) return true;
  int64_t size = dos().seek(in.handle(), 0, platform::SeekFrom::end);
  if (size <= 0 || dos().seek(in.handle(), 0, platform::SeekFrom::start) != 0) return true;
  char block[COPY_BLOCK];
  return appendBytes(in.handle(), size, out, block);
}

// The handle whose write failed, or -1 when all was written.
int writeParts(const base::UI_LIST& parts, int menu, std::string_view directory, int config, int autoexec) {
  for (base::UI_ELEMENT* e = parts.head(); e; e = e->next()) {
    const auto& p = *static_cast<const fileParts*>(e);
    if (p.fromMenuFile) {
      if (!copyText(menu, p.configOffset, p.configSize, config)) return config;
      if (!copyText(menu, p.autoexecOffset, p.autoexecSize, autoexec)) return autoexec;
    } else {
      if (!copyFile(std::string(directory) + "CONFIG." + p.extension, config)) return config;
      if (!copyFile(std::string(directory) + "AUTOEXEC." + p.extension, autoexec)) return autoexec;
    }
  }
  return -1;
}

int fail(ExtractionFailure* failure, const std::string& path, ExtractionFailure::Reason reason, int error) {
  if (failure) *failure = ExtractionFailure{path, reason, error};
  return -1;
}

}  // namespace

int extractSections(const ZkvOptionTBLDef& table, const ZkvOptionTBL& entry, std::string_view menuPath,
                    std::string_view targetDirectory, std::string_view extension, ExtractionFailure* failure) {
  using Reason = ExtractionFailure::Reason;
  if (!entry.hasTexts()) return 0;
  std::string configPath = std::string(targetDirectory) + "CONFIG." + std::string(extension);
  std::string autoexecPath = std::string(targetDirectory) + "AUTOEXEC." + std::string(extension);
  // The texts come from the menu file, which is never replaced by them.
  if (dos().sameFile(configPath, menuPath)) return fail(failure, configPath, Reason::isMenuFile, 0);
  if (dos().sameFile(autoexecPath, menuPath)) return fail(failure, autoexecPath, Reason::isMenuFile, 0);
  std::string menuName(menuPath);
  platform::DosHandle menu(dos(), dos().open(menuName, platform::OpenMode::read));
  if (!menu.isOpen()) return fail(failure, menuName, Reason::menuUnreadable, menu.handle());
  platform::DosHandle config(dos(), dos().create(configPath));
  if (!config.isOpen()) return fail(failure, configPath, Reason::notCreated, config.handle());
  platform::DosHandle autoexec(dos(), dos().create(autoexecPath));
  if (!autoexec.isOpen()) return fail(failure, autoexecPath, Reason::notCreated, autoexec.handle());
  base::UI_LIST parts;
  buildParts(table, entry, parts);
  int failed = writeParts(parts, menu.handle(), targetDirectory, config.handle(), autoexec.handle());
  if (failed >= 0) {
    const std::string& path = failed == config.handle() ? configPath : autoexecPath;
    // Neither takes its name: the old pair stays as it was.
    dos().discard(config.release());
    dos().discard(autoexec.release());
    return fail(failure, path, Reason::cutShort, 0);
  }
  int error = config.close();
  if (error < 0) return fail(failure, configPath, Reason::cutShort, error);
  error = autoexec.close();
  if (error < 0) return fail(failure, autoexecPath, Reason::cutShort, error);
  return 1;
}

}  // namespace menu
