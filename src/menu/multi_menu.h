// The reader of every menu file the restart cycle uses: plain menu lines
// mixed with sections that carry the CONFIG and AUTOEXEC texts of an entry
// and may extend another entry's configuration.
//
//   SECTION START +STD        opens a section extending the entry STD
//   @MENU [OFF]               next line: the entry's menu line (OFF: hidden)
//   @CONFIG                   next lines: its CONFIG text
//   @AUTOEXEC                 next lines: its AUTOEXEC text
//   SECTION END
//
// A file that begins with the cache magic is read as a menu cache.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/element_list.h"
#include "menu/entry_table.h"

namespace menu {

// A section while it is read.
struct tmpBox : base::UI_ELEMENT {
  uint32_t startLine = 0;     // line of the file (from 1) of its SECTION START
  uint32_t menuLineLine = 0;  // and of its menu line, 0 without one
  uint16_t menuOff = 0;
  std::string linkExtension;  // at most 3 characters
  std::string menuLine;       // from its first non-blank character, line feed included
  TextRange config;
  TextRange autoexec;
};

// What a section line means besides its text.
enum class SectionEvent {
  UNCLOSED,            // at a SECTION START whose section no SECTION END closed
  END_WITHOUT_START,   // a SECTION END with no section open
  NO_MENU_LINE,        // at a SECTION START whose section has no line after @MENU
  IGNORED_LINE,        // a line after SECTION START before @MENU, @CONFIG or @AUTOEXEC
  MENU_LINE_REPLACED,  // a second line after @MENU, which replaces the first
  SECTION_WORD_ALONE,  // SECTION with neither START nor END after it
};

// Told what the reader meets, for a check of the file; line numbers are
// lines of the file from 1 (a line longer than the reader's limit is read
// in pieces under one number).
class ReadObserver {
 public:
  virtual ~ReadObserver() = default;
  // Every piece read, as read (the line feed included when it has one).
  virtual void lineRead(uint32_t line, std::string_view bytes) = 0;
  // A line read by the menu line grammar, and the entry it gave or null.
  virtual void menuLineRead(uint32_t line, std::string_view text, const ZkvOptionTBL* entry) = 0;
  virtual void sectionEvent(uint32_t line, SectionEvent event) = 0;
};

class ZkvMultiMenu : public ZkvOptionTBLDef {
 public:
  // Reads no file at construction; FLAG_NO_DRIVES leaves out the drives.
  ZkvMultiMenu(platform::Machine& machine, uint16_t flags, std::string_view extOption);
  ~ZkvMultiMenu() override = default;

  // A menu cache goes to readCache; anything else is read as menu text.
  // A cache of the current source path that cannot be opened (it vanished
  // after the freshness test) gives the source file's entries instead.
  int readMenuFile(std::string_view path) override;
  // Reads path as menu text only: a cache met here gives no entry, so that
  // a damaged cache naming a cache as its source cannot loop.
  int readSourceFile(std::string_view path);
  // Turns a finished section into an entry; true when it added one.
  bool closeSection(const tmpBox& section);

  // Told of what the next readings meet; null for none (not owned).
  void setObserver(ReadObserver* observer) { observer_ = observer; }
  ReadObserver* observer() const { return observer_; }

  const std::string& sourcePath() const { return sourcePath_; }
  void setSourcePath(std::string_view path) { sourcePath_ = path; }
  const std::string& cachePath() const { return cachePath_; }
  void setCachePath(std::string_view path) { cachePath_ = path; }

 private:
  int readFile(std::string_view path, bool cacheAllowed);

  std::string sourcePath_;
  std::string cachePath_;
  ReadObserver* observer_ = nullptr;
};

// The restart cycle's menu table; the menu cache works on it.
class MultiBin : public ZkvMultiMenu {
 public:
  using ZkvMultiMenu::ZkvMultiMenu;
  ~MultiBin() override = default;
};

}  // namespace menu
