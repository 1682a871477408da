#include "menu/section_extraction.h"

#include <cstring>
#include <set>
#include <string>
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

void buildParts(const LinkChain& chain, base::UI_LIST& parts) {
  for (const ZkvOptionTBL* e : chain.entries) parts.insertBefore(parts.head(), partOf(*e));
}

// Appends size bytes of the menu file from offset; a short read ends it.
void appendText(int menu, uint32_t offset, uint32_t size, std::string& out) {
  if (size == 0 || dos().seek(menu, offset, platform::SeekFrom::start) != int64_t(offset)) return;
  const size_t at = out.size();
  out.resize(at + size);
  out.resize(at + dos().readAll(menu, out.data() + at, size));
}

// Appends a whole file; one that cannot be opened adds nothing.
void appendFile(const std::string& path, std::string& out) {
  if (std::optional<std::string> text = fileText(path)) out += *text;
}

ExtractedTexts textsOf(const base::UI_LIST& parts, int menu, std::string_view directory) {
  ExtractedTexts t;
  for (base::UI_ELEMENT* e = parts.head(); e; e = e->next()) {
    const auto& p = *static_cast<const fileParts*>(e);
    if (p.fromMenuFile) {
      appendText(menu, p.configOffset, p.configSize, t.config);
      appendText(menu, p.autoexecOffset, p.autoexecSize, t.autoexec);
    } else {
      appendFile(std::string(directory) + "CONFIG." + p.extension, t.config);
      appendFile(std::string(directory) + "AUTOEXEC." + p.extension, t.autoexec);
    }
  }
  return t;
}

}  // namespace

std::optional<std::string> fileText(std::string_view path) {
  platform::DosHandle in(dos(), dos().open(path, platform::OpenMode::read));
  if (!in.isOpen()) return std::nullopt;
  std::string text;
  char block[COPY_BLOCK];
  for (int32_t n; (n = dos().read(in.handle(), block, COPY_BLOCK)) > 0;) text.append(block, size_t(n));
  return text;
}

// The chain stops at a missing target, at an entry without a link, and
// where it comes back to texts (or, from a damaged cache, to an entry)
// already taken.
LinkIndex::LinkIndex(const ZkvOptionTBLDef& table) {
  for (const ZkvOptionTBL* e = table.firstEntry(); e; e = e->nextEntry())
    if (!e->extension().empty()) first_.emplace(std::string(firstThree(e->extension())), e);
}

const ZkvOptionTBL* LinkIndex::find(std::string_view link) const {
  auto it = first_.find(std::string(firstThree(link)));
  return it == first_.end() ? nullptr : it->second;
}

LinkChain linkChain(const ZkvOptionTBLDef& table, const ZkvOptionTBL& entry) {
  return linkChain(LinkIndex(table), entry);
}

LinkChain linkChain(const LinkIndex& links, const ZkvOptionTBL& entry) {
  LinkChain chain;
  std::set<std::pair<uint32_t, uint32_t>> offsetsTaken;
  std::set<const ZkvOptionTBL*> taken;
  const ZkvOptionTBL* cur = &entry;
  for (;;) {
    std::pair<uint32_t, uint32_t> offsets{cur->config().offset, cur->autoexec().offset};
    if ((cur->hasTexts() && offsetsTaken.count(offsets)) || !taken.insert(cur).second) {
      chain.end = ChainEnd::CYCLE;
      return chain;
    }
    offsetsTaken.insert(offsets);
    chain.entries.push_back(cur);
    if (cur->linkExtension().empty()) return chain;
    const ZkvOptionTBL* next = links.find(cur->linkExtension());
    if (!next) {
      chain.end = ChainEnd::MISSING_TARGET;
      return chain;
    }
    if (next == cur) {
      chain.end = ChainEnd::CYCLE;
      return chain;
    }
    cur = next;
  }
}

std::optional<ExtractedTexts> extractedTexts(const ZkvOptionTBLDef& table, const ZkvOptionTBL& entry,
                                             std::string_view menuPath, std::string_view targetDirectory) {
  if (!entry.hasTexts()) return std::nullopt;
  platform::DosHandle menu(dos(), dos().open(menuPath, platform::OpenMode::read));
  if (!menu.isOpen()) return std::nullopt;
  base::UI_LIST parts;
  buildParts(linkChain(table, entry), parts);
  return textsOf(parts, menu.handle(), targetDirectory);
}

int extractSections(const ZkvOptionTBLDef& table, const ZkvOptionTBL& entry, std::string_view menuPath,
                    std::string_view targetDirectory, std::string_view extension) {
  if (!entry.hasTexts()) return 0;
  std::string configPath = std::string(targetDirectory) + "CONFIG." + std::string(extension);
  std::string autoexecPath = std::string(targetDirectory) + "AUTOEXEC." + std::string(extension);
  // Creating a target truncates it: never when it is the menu file.
  if (dos().sameFile(configPath, menuPath) || dos().sameFile(autoexecPath, menuPath)) return 0;
  // Read whole before a target is created: a target may be a file of the chain.
  std::optional<ExtractedTexts> texts = extractedTexts(table, entry, menuPath, targetDirectory);
  if (!texts) return 0;
  platform::DosHandle config(dos(), dos().create(configPath));
  platform::DosHandle autoexec(dos(), config.isOpen() ? dos().create(autoexecPath) : -1);
  if (!autoexec.isOpen()) return 0;
  dos().writeAll(config.handle(), texts->config.data(), texts->config.size());
  dos().writeAll(autoexec.handle(), texts->autoexec.data(), texts->autoexec.size());
  // Written out in this order: the two may be one file under two names.
  config.close();
  autoexec.close();
  return 1;
}

}  // namespace menu
