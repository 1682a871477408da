// One menu entry: a boot configuration named by a menu line, a drive, or
// the row that opens the boot-drive menu; multi-file entries also know
// where their CONFIG and AUTOEXEC texts lie in the menu file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/element_list.h"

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

  bool operator==(const TextRange&) const = default;
};

// The entry owns a copy of every text, all of them in one block of the
// text store (menu/text_store.h); an empty text stands for none. A large
// menu has thousands of entries: the object is kept to a few words.
class ZkvOptionTBL : public base::UI_ELEMENT {
 public:
  ZkvOptionTBL(uint16_t type, std::string_view keyChars, std::string_view options, std::string_view extension,
               std::string_view dosField, std::string_view title);
  ~ZkvOptionTBL() override;
  ZkvOptionTBL(const ZkvOptionTBL&) = delete;
  ZkvOptionTBL& operator=(const ZkvOptionTBL&) = delete;

  // Entries come and go by the thousand on every pass of a large menu:
  // they come from a pool (base/block_pool.h).
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

  std::string_view keyChars() const { return text(KEY_CHARS); }
  std::string_view options() const { return text(OPTIONS); }
  std::string_view extension() const { return text(EXTENSION); }
  std::string_view dosField() const { return text(DOS_FIELD); }
  std::string_view title() const { return text(TITLE); }
  // The multi-file fields (setSections); empty and zero for other entries.
  std::string_view linkExtension() const;
  TextRange config() const;
  TextRange autoexec() const;

  bool hasTexts() const;  // a CONFIG or an AUTOEXEC text
  ZkvOptionTBL* nextEntry() const { return static_cast<ZkvOptionTBL*>(next()); }

  uint16_t type;

 private:
  friend void setSections(ZkvOptionTBL& entry, std::string_view linkExtension, const TextRange& config,
                          const TextRange& autoexec);
  void storeSections(std::string_view linkExtension, const TextRange& config, const TextRange& autoexec);
  enum Field { KEY_CHARS, OPTIONS, EXTENSION, DOS_FIELD, TITLE, FIELDS };
  struct Sections;

  std::string_view text(Field field) const;
  size_t textSize(Field field) const;
  size_t textsEnd() const;  // where the multi-file fields begin in the block
  size_t blockSize() const;
  Sections sections() const;

  // The sizes of the five texts; LONG_SIZES in each when one of them is too
  // long for a byte, and then the block begins with the sizes.
  uint8_t sizes_[FIELDS] = {};
  bool hasSections_ = false;  // the multi-file fields follow the texts
  char* block_ = nullptr;     // null while every text is empty
};

// Fills the multi-file fields (sections and the cache), copying the link
// extension. Inline: a load from the cache calls it for every entry, and
// most have no sections to store.
inline void setSections(ZkvOptionTBL& entry, std::string_view linkExtension, const TextRange& config,
                        const TextRange& autoexec) {
  if (linkExtension.empty() && config == TextRange{} && autoexec == TextRange{} && !entry.hasSections_) return;
  entry.storeSections(linkExtension, config, autoexec);
}

}  // namespace menu
