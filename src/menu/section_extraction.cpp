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

// Appends count bytes from in's position through block; a short read or
// write ends it.
void appendBytes(int in, int64_t count, int out, std::span<char> block) {
  for (int64_t left = count; left > 0;) {
    int32_t n = dos().read(in, block.data(), uint32_t(std::min<int64_t>(left, int64_t(block.size()))));
    if (n <= 0 || dos().write(out, block.data(), uint32_t(n)) != n) return;
    left -= n;
  }
}

// Appends size bytes of the menu file from offset.
void copyText(int menu, uint32_t offset, uint32_t size, int out) {
  if (size == 0 || dos().seek(menu, offset, platform::SeekFrom::start) != int64_t(offset)) return;
  char block[4096];
  appendBytes(menu, size, out, block);
}

// Appends a whole file, as long as it was when opened (it may be the file
// being written).
void copyFile(const std::string& path, int out) {
  platform::DosHandle in(dos(), dos().open(path, platform::OpenMode::read));
  if (!in.isOpen()) return;
  int64_t size = dos().seek(in.handle(), 0, platform::SeekFrom::end);
  if (size > 0 && dos().seek(in.handle(), 0, platform::SeekFrom::start) == 0) {
    char block[COPY_BLOCK];
    appendBytes(in.handle(), size, out, block);
  }
}

void writeParts(const base::UI_LIST& parts, int menu, std::string_view directory, int config, int autoexec) {
  for (base::UI_ELEMENT* e = parts.head(); e; e = e->next()) {
    const auto& p = *static_cast<const fileParts*>(e);
    if (p.fromMenuFile) {
      copyText(menu, p.configOffset, p.configSize, config);
      copyText(menu, p.autoexecOffset, p.autoexecSize, autoexec);
    } else {
      copyFile(std::string(directory) + "CONFIG." + p.extension, config);
      copyFile(std::string(directory) + "AUTOEXEC." + p.extension, autoexec);
    }
  }
}

}  // namespace

int extractSections(const ZkvOptionTBLDef& table, const ZkvOptionTBL& entry, std::string_view menuPath,
                    std::string_view targetDirectory, std::string_view extension) {
  if (!entry.hasTexts()) return 0;
  std::string configPath = std::string(targetDirectory) + "CONFIG." + std::string(extension);
  std::string autoexecPath = std::string(targetDirectory) + "AUTOEXEC." + std::string(extension);
  // Creating a target truncates it: never when it is the menu file.
  if (dos().sameFile(configPath, menuPath) || dos().sameFile(autoexecPath, menuPath)) return 0;
  platform::DosHandle menu(dos(), dos().open(menuPath, platform::OpenMode::read));
  if (!menu.isOpen()) return 0;
  platform::DosHandle config(dos(), dos().create(configPath));
  platform::DosHandle autoexec(dos(), config.isOpen() ? dos().create(autoexecPath) : -1);
  if (!autoexec.isOpen()) return 0;
  base::UI_LIST parts;
  buildParts(table, entry, parts);
  writeParts(parts, menu.handle(), targetDirectory, config.handle(), autoexec.handle());
  // Written out in this order: the two may be one file under two names.
  config.close();
  autoexec.close();
  return 1;
}

}  // namespace menu
