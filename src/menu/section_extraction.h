// Writing the configuration of a multi-file entry: the texts of the entry
// and of every entry it extends, base first, into CONFIG.<ext> and
// AUTOEXEC.<ext> (the restart cycle uses "&&&") in a target directory.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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
