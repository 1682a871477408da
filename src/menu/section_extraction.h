// Writing the configuration of a multi-file entry: the texts of the entry
// and of every entry it extends, base first, into CONFIG.<ext> and
// AUTOEXEC.<ext> (the restart cycle uses "&&&") in a target directory.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/element_list.h"
#include "menu/entry_table.h"

namespace menu {

// One link of the chain being written.
struct fileParts : base::UI_ELEMENT {
  uint16_t fromMenuFile = 0;  // 1: texts in the menu file; 0: CONFIG.<ext> and AUTOEXEC.<ext>
  uint32_t configOffset = 0;
  uint32_t configSize = 0;
  uint32_t autoexecOffset = 0;
  uint32_t autoexecSize = 0;
  char extension[4] = {};  // the first three characters of the entry's extension
};

// How the chain of an entry's links ends.
enum class ChainEnd {
  BASE,            // at an entry that extends nothing
  MISSING_TARGET,  // at a link no entry's extension answers
  CYCLE,           // where it comes back to an entry (or texts) already taken
};

// The entries an extraction takes: the entry first, then what it extends,
// the base last; each at most once.
struct LinkChain {
  std::vector<const ZkvOptionTBL*> entries;
  ChainEnd end = ChainEnd::BASE;
};

// Link targets: links are followed by the first three characters of the
// link extension, with case, to the first entry from the head whose
// extension starts so. Valid while the table's entries stay.
class LinkIndex {
 public:
  explicit LinkIndex(const ZkvOptionTBLDef& table);
  const ZkvOptionTBL* find(std::string_view link) const;

 private:
  std::unordered_map<std::string, const ZkvOptionTBL*> first_;
};

LinkChain linkChain(const ZkvOptionTBLDef& table, const ZkvOptionTBL& entry);
// The same for many entries of one table.
LinkChain linkChain(const LinkIndex& links, const ZkvOptionTBL& entry);

// The texts an extraction writes, byte for byte.
struct ExtractedTexts {
  std::string config;
  std::string autoexec;
};

// The whole content of a file; nullopt when it cannot be opened.
std::optional<std::string> fileText(platform::Dos& dos, std::string_view path);

// targetDirectory (ending in a backslash) holds the files of plain entries
// in the chain. nullopt for an entry without texts or when the menu file
// cannot be opened. Reads only.
std::optional<ExtractedTexts> extractedTexts(const ZkvOptionTBLDef& table, const ZkvOptionTBL& entry,
                                             std::string_view menuPath, std::string_view targetDirectory);

// Why the files could not be written, and which one.
struct ExtractionFailure {
  enum class Reason { isMenuFile, menuUnreadable, notCreated, cutShort };
  std::string path;  // the DOS path of the file
  Reason reason = Reason::cutShort;
  int error = 0;  // the DOS error, negative, when one was given
};

// targetDirectory ends in a backslash. 1 when both files were written
// whole; 0 for an entry without texts; -1, with failure filled and both
// files as they were (a full disk, a write-protected drive, a target that
// is the menu file itself or cannot be created, an unreadable menu file).
int extractSections(const ZkvOptionTBLDef& table, const ZkvOptionTBL& entry, std::string_view menuPath,
                    std::string_view targetDirectory, std::string_view extension, ExtractionFailure* failure = nullptr);

}  // namespace menu
