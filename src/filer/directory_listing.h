// Reading one directory into the filer's ordered list: the parent entry and
// the subdirectories (always all of them), then the files that match the
// pattern, each with its line text and colour.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/element_list.h"
#include "filer/file_info.h"
#include "platform/dos/dos.h"
#include "ui/menu_window.h"

namespace filer {

// The two directory searches.
constexpr uint8_t DIRECTORY_MASK = 0x12;  // directories and hidden entries
constexpr uint8_t FILE_MASK = 0x2F;       // everything but directories

struct Listing {
  std::unique_ptr<base::UI_LIST> entries;  // of FileInfo; null when nothing was found
  int16_t cameFromId = -1;                 // the id of the directory named cameFrom, -1 if not met
  bool leftOut = false;                    // the directory held more than MAX_LISTED entries
};

// The most entries one listing keeps: as many as a list window holds.
constexpr int16_t MAX_LISTED = ui::MAX_MENU_ITEMS;

// directory: "C:\ZKV\" (searched with "*.*"); pattern: "C:\ZKV\*.MEN".
// compare: the order's comparison, null for reading order. Ids count the
// kept entries in reading order, directories first; the search ends after
// MAX_LISTED of them.
Listing loadDirectory(platform::Dos& dos, const std::string& directory, const std::string& pattern,
                      base::ElementCompare compare, const std::string& cameFrom);

// The line text and the colour of an entry, as loadDirectory gives them.
void describeDirectory(FileInfo& entry);
void describeFile(FileInfo& entry);

}  // namespace filer
