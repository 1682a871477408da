/*
 * Builds the CONFIG and AUTOEXEC texts of an entry from its chain of links and writes them as a
 * pair of files. linkChain walks from the entry to its base, buildParts turns that order round,
 * and textsOf joins the pieces, taken from the menu file by offset or from the separate files of
 * plain entries. extractSections collects both texts in memory before it creates either target.
 */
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

std::string_view firstThree(std::string_view s) { return s.substr(0, 3); }

// The copy takes at most three of the four zeroed bytes, so extension keeps its terminating zero
// and can be joined to a file name as a C string.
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

// Each entry goes in front of the ones before it: a chain of A, B, BASE becomes BASE, B, A, so the
// base's lines come first in the output.
void buildParts(const LinkChain& chain, base::UI_LIST& parts) {
  for (const ZkvOptionTBL* e : chain.entries) parts.insertBefore(parts.head(), partOf(*e));
}

// Appends size bytes of the menu file from offset; a short read ends it.
void appendText(Dos& dos, int menu, uint32_t offset, uint32_t size, std::string& out) {
  if (size == 0 || dos.seek(menu, offset, platform::SeekFrom::start) != int64_t(offset)) return;
  // Room is made for the whole piece, then cut to what was read: with 100 bytes held, 50 asked for
  // and 30 read, 130 remain.
  const size_t at = out.size();
  out.resize(at + size);
  out.resize(at + dos.readAll(menu, out.data() + at, size));
}

// Appends a whole file; one that cannot be opened adds nothing.
void appendFile(Dos& dos, const std::string& path, std::string& out) {
  if (std::optional<std::string> text = fileText(dos, path)) out += *text;
}

ExtractedTexts textsOf(Dos& dos, const base::UI_LIST& parts, int menu, std::string_view directory) {
  ExtractedTexts t;
  for (base::UI_ELEMENT* e = parts.head(); e; e = e->next()) {
    const auto& p = *static_cast<const fileParts*>(e);
    if (p.fromMenuFile) {
      appendText(dos, menu, p.configOffset, p.configSize, t.config);
      appendText(dos, menu, p.autoexecOffset, p.autoexecSize, t.autoexec);
    } else {
      // An entry with extension STD is read from CONFIG.STD and AUTOEXEC.STD in the target
      // directory, not beside the menu file.
      appendFile(dos, std::string(directory) + "CONFIG." + p.extension, t.config);
      appendFile(dos, std::string(directory) + "AUTOEXEC." + p.extension, t.autoexec);
    }
  }
  return t;
}

}  // namespace

std::optional<std::string> fileText(Dos& dos, std::string_view path) {
  platform::DosHandle in(dos, dos.open(path, platform::OpenMode::read));
  if (!in.isOpen()) return std::nullopt;
  std::string text;
  char block[COPY_BLOCK];
  // A result of 0 or less ends the loop and the text so far is returned; an empty file gives an
  // empty string, not nullopt.
  for (int32_t n; (n = dos.read(in.handle(), block, COPY_BLOCK)) > 0;) text.append(block, size_t(n));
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

// If A links to B and B back to A, the chain holds A and B and ends as CYCLE.
LinkChain linkChain(const LinkIndex& links, const ZkvOptionTBL& entry) {
  LinkChain chain;
  std::set<std::pair<uint32_t, uint32_t>> offsetsTaken;
  std::set<const ZkvOptionTBL*> taken;
  const ZkvOptionTBL* cur = &entry;
  for (;;) {
    std::pair<uint32_t, uint32_t> offsets{cur->config().offset, cur->autoexec().offset};
    // Equal offsets count only for entries with texts; other entries are recognised by their
    // address alone.
    if ((cur->hasTexts() && offsetsTaken.count(offsets)) || !taken.insert(cur).second) {
      chain.end = ChainEnd::CYCLE;
      return chain;
    }
    offsetsTaken.insert(offsets);
    chain.entries.push_back(cur);
    // end still has its initial value BASE here.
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
  // Only the entry itself must have texts; those it extends may be plain.
  if (!entry.hasTexts()) return std::nullopt;
  Dos& dos = table.dos();
  platform::DosHandle menu(dos, dos.open(menuPath, platform::OpenMode::read));
  if (!menu.isOpen()) return std::nullopt;
  base::UI_LIST parts;
  buildParts(linkChain(table, entry), parts);
  return textsOf(dos, parts, menu.handle(), targetDirectory);
}

namespace {

// Returns -1 so that a caller can report and leave in one statement; failure may be null.
int fail(ExtractionFailure* failure, const std::string& path, ExtractionFailure::Reason reason, int error) {
  if (failure) *failure = ExtractionFailure{path, reason, error};
  return -1;
}

}  // namespace

int extractSections(const ZkvOptionTBLDef& table, const ZkvOptionTBL& entry, std::string_view menuPath,
                    std::string_view targetDirectory, std::string_view extension, ExtractionFailure* failure) {
  using Reason = ExtractionFailure::Reason;
  if (!entry.hasTexts()) return 0;
  Dos& dos = table.dos();
  std::string configPath = std::string(targetDirectory) + "CONFIG." + std::string(extension);
  std::string autoexecPath = std::string(targetDirectory) + "AUTOEXEC." + std::string(extension);
  // The texts come from the menu file, which is never replaced by them.
  if (dos.sameFile(configPath, menuPath)) return fail(failure, configPath, Reason::isMenuFile, 0);
  if (dos.sameFile(autoexecPath, menuPath)) return fail(failure, autoexecPath, Reason::isMenuFile, 0);
  // Read whole before a target is created: a target may be a file of the chain.
  std::optional<ExtractedTexts> texts = extractedTexts(table, entry, menuPath, targetDirectory);
  // Entries without texts have left above, so nullopt here can only mean that the menu file did
  // not open.
  if (!texts) return fail(failure, std::string(menuPath), Reason::menuUnreadable, 0);
  platform::DosHandle config(dos, dos.create(configPath));
  if (!config.isOpen()) return fail(failure, configPath, Reason::notCreated, config.handle());
  platform::DosHandle autoexec(dos, dos.create(autoexecPath));
  if (!autoexec.isOpen()) return fail(failure, autoexecPath, Reason::notCreated, autoexec.handle());
  const char* cut = nullptr;
  // The second text is tried only after the first was written whole, so cut names the one that
  // failed.
  if (!dos.writeAll(config.handle(), texts->config.data(), texts->config.size())) cut = configPath.c_str();
  else if (!dos.writeAll(autoexec.handle(), texts->autoexec.data(), texts->autoexec.size())) cut = autoexecPath.c_str();
  if (cut) {
    // Neither takes its name: the old pair stays as it was.
    dos.discard(config.release());
    dos.discard(autoexec.release());
    return fail(failure, cut, Reason::cutShort, 0);
  }
  // Closed explicitly because a close can still fail, and 1 may be returned only after both have
  // succeeded.
  int error = config.close();
  if (error < 0) return fail(failure, configPath, Reason::cutShort, error);
  error = autoexec.close();
  if (error < 0) return fail(failure, autoexecPath, Reason::cutShort, error);
  return 1;
}

}  // namespace menu
