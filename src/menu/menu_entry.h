// One menu entry: a boot configuration named by a menu line, a drive, or
// the row that opens the boot-drive menu; multi-file entries also know
// where their CONFIG and AUTOEXEC texts lie in the menu file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/element_list.h"

namespace menu {

// Type word bits, tested one at a time.
constexpr uint16_t ENTRY_DRIVE = 1;       // restart from a drive's own CONFIG.SYS
constexpr uint16_t ENTRY_MENU = 2;        // from a menu file line
constexpr uint16_t ENTRY_DRIVE_MENU = 4;  // opens the boot-drive menu
constexpr uint16_t ENTRY_HIDDEN = 8;      // kept in the table, never shown

// Where one text of a multi-file entry lies in its menu file. 32 bits
// each, so that no text of a long menu file is cut or loses its line; the
// cache record holds only 16 bits of the line and the size (recordCanHold).
struct TextRange {
  uint32_t firstLine = 0;  // line number from 1; 0: no text
  uint32_t offset = 0;     // byte offset of that line
  uint32_t size = 0;       // byte length; 0: no text
};

// Every text is an owned copy; an empty text stands for none.
class ZkvOptionTBL : public ui::UI_ELEMENT {
 public:
  ZkvOptionTBL(uint16_t type, std::string_view keyChars, std::string_view options, std::string_view extension,
               std::string_view dosField, std::string_view title);
  ~ZkvOptionTBL() override;

  // Entries come and go by the thousand on every pass of a large menu: they
  // are kept on a free list instead of going back to the heap each time,
  // and the heap buffers of their long texts are kept for the next ones.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  bool hasTexts() const { return config.size != 0 || autoexec.size != 0; }
  ZkvOptionTBL* nextEntry() const { return static_cast<ZkvOptionTBL*>(next()); }

  uint16_t type;
  std::string keyChars;
  std::string options;
  std::string extension;
  std::string dosField;
  std::string title;
  std::string linkExtension;
  TextRange config;
  TextRange autoexec;
};

// Fills the multi-file fields (sections and the cache). Inline: a load
// from the cache calls it for every entry.
inline void setSections(ZkvOptionTBL& entry, std::string_view linkExtension, const TextRange& config,
                        const TextRange& autoexec) {
  // Most entries have no link: their empty text needs no copy.
  if (!linkExtension.empty() || !entry.linkExtension.empty()) entry.linkExtension = linkExtension;
  entry.config = config;
  entry.autoexec = autoexec;
}

}  // namespace menu
