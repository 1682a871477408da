// One listed directory entry of the filer: the DOS find record kept as
// fields, with the texts its line is made of.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"
#include "ui/menu_item.h"

namespace filer {

// The column and width every entry line is made with.
constexpr int16_t ENTRY_COLUMN = 4;
constexpr int16_t ENTRY_WIDTH = 80;

class FileInfo : public ui::MenuItem {
 public:
  // From a find record; the id is the entry's place in reading order. The
  // line text and the colour are set by whoever lists the entry. Names
  // longer than the 8.3 form are cut to it.
  FileInfo(const platform::FindData& entry, int16_t id);

  // The field as text exactly w columns wide (at most 40); w = -1 takes the
  // field's own length. A directory name that runs into the extension field
  // counts whole in nameText.
  std::string nameText(int16_t w) const;
  std::string extensionText(int16_t w) const;
  std::string dateText() const;       // "95-03-15"; the year mod 100, so 2026 is "26"
  std::string timeText() const;       // "13:05.42"
  std::string attributeText() const;  // "RHSLAD", "-" for each clear bit
  // The size column's figure: the size, or 99999999 when it has more
  // digits than the column's eight.
  int64_t shownSize() const;

  // The name field, for a directory with its dot and extension.
  const char* name() const { return fields_.data(); }
  const char* extension() const { return fields_.data() + NAME_FIELD; }
  bool isDirectory() const { return (attributes & platform::ATTR_DIRECTORY) != 0; }
  bool isParentEntry() const;  // the entry ".."
  bool isHidden() const { return (attributes & platform::ATTR_HIDDEN) != 0; }

  // The whole size (the DOS field stops at 4 GiB), so that large files
  // sort where they belong.
  int64_t size = 0;
  int16_t attributes = 0;  // the attribute byte, sign-extended
  uint16_t date = 0;       // bits 9-15 year - 1980, 5-8 month, 0-4 day
  uint16_t time = 0;       // bits 11-15 hour, 5-10 minute, 0-4 second / 2

 private:
  // name (9 bytes) and extension (5 bytes) back to back, as DOS keeps them:
  // a long directory name runs on from one into the other. The last byte
  // always stays zero.
  static constexpr size_t NAME_FIELD = 9;
  static constexpr size_t EXTENSION_FIELD = 5;
  std::array<char, NAME_FIELD + EXTENSION_FIELD> fields_{};
};

}  // namespace filer
