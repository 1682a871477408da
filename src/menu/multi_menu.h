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
  uint16_t menuOff = 0;
  std::string linkExtension;  // at most 3 characters
  std::string menuLine;       // from its first non-blank character, line feed included
  TextRange config;
  TextRange autoexec;
};

class ZkvMultiMenu : public ZkvOptionTBLDef {
 public:
  // Reads no file at construction; FLAG_NO_DRIVES leaves out the drives.
  ZkvMultiMenu(uint16_t flags, std::string_view extOption);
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

  const std::string& sourcePath() const { return sourcePath_; }
  void setSourcePath(std::string_view path) { sourcePath_ = path; }
  const std::string& cachePath() const { return cachePath_; }
  void setCachePath(std::string_view path) { cachePath_ = path; }

 private:
  int readFile(std::string_view path, bool cacheAllowed);

  std::string sourcePath_;
  std::string cachePath_;
};

// The restart cycle's menu table; the menu cache works on it.
class MultiBin : public ZkvMultiMenu {
 public:
  using ZkvMultiMenu::ZkvMultiMenu;
  ~MultiBin() override = default;
};

}  // namespace menu
