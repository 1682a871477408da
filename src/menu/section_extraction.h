// Writing the configuration of a multi-file entry: the texts of the entry
// and of every entry it extends, base first, into CONFIG.<ext> and
// AUTOEXEC.<ext> (the restart cycle uses "&&&") in a target directory.
#pragma once
#include <cstdint>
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

// targetDirectory ends in a backslash. 1 when both files were written; 0
// for an entry without texts, or when the menu file cannot be opened or a
// target file cannot be created (or would be the menu file itself).
int extractSections(const ZkvOptionTBLDef& table, const ZkvOptionTBL& entry, std::string_view menuPath,
                    std::string_view targetDirectory, std::string_view extension);

}  // namespace menu
