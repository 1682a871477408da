// A table of menu entries: the drive entries from the drive survey and the
// entries of a menu file, in the order they were added.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/element_list.h"
#include "menu/menu_encoding.h"
#include "menu/menu_entry.h"
#include "platform/machine/machine.h"

namespace menu {

// Menu lines are read in pieces of at most this many bytes.
constexpr size_t MENU_LINE_LIMIT = 255;

// Table states: set on a failure, never reset.
constexpr int16_t TABLE_NO_FILE = -1;     // the menu file could not be opened
constexpr int16_t TABLE_NO_ENTRIES = -2;  // the menu file gave no entry

class ZkvOptionTBLDef {
 public:
  // flags: the start-up flag word (FLAG_EXT_OPTION, FLAG_DRIVE_QUICK,
  // FLAG_LOGICAL_DRIVES, FLAG_NO_DRIVES, FLAG_NO_FILE are read). An empty
  // path reads nothing; so does FLAG_NO_FILE. machine: whose drives are
  // surveyed for the drive rows and whose DOS the table keeps for reading.
  ZkvOptionTBLDef(platform::Machine& machine, std::string_view path, uint16_t flags, std::string_view extOption);
  virtual ~ZkvOptionTBLDef();
  ZkvOptionTBLDef(const ZkvOptionTBLDef&) = delete;
  ZkvOptionTBLDef& operator=(const ZkvOptionTBLDef&) = delete;

  // Adds the entries of a plain menu file; returns how many it added.
  virtual int readMenuFile(std::string_view path);
  // Parses a line and appends an entry of that type when it names an
  // extension; the options start with the extension option under
  // FLAG_EXT_OPTION.
  bool addMenuLine(uint16_t type, std::string_view line);

  base::UI_LIST& entries() { return entries_; }
  const base::UI_LIST& entries() const { return entries_; }
  ZkvOptionTBL* firstEntry() const { return static_cast<ZkvOptionTBL*>(entries_.head()); }
  ZkvOptionTBL* lastEntry() const { return static_cast<ZkvOptionTBL*>(entries_.tail()); }

  int16_t state() const { return state_; }
  // The DOS the table's readers, the cache and the extraction work through.
  platform::Dos& dos() const { return dos_; }
  const std::string& extOption() const { return extOption_; }
  // Whether the menu file read was UTF-8 text rather than Shift-JIS.
  bool utf8Text() const { return encoding_.isUtf8(); }
  // Each line read from a menu file (after a byte-order mark), for that.
  void noteTextLine(std::string_view line) { encoding_.add(line); }

 protected:
  void setState(int16_t state) { state_ = state; }

 private:
  void addDriveEntries(platform::Machine& machine);

  platform::Dos& dos_;
  std::string extOption_;
  uint16_t flags_;
  int16_t state_ = 0;
  Utf8Detector encoding_;
  base::UI_LIST entries_;
  // Reused by addMenuLine so that a long file allocates per entry only.
  std::string keyChars_, options_, extension_, dosField_, title_;
};

}  // namespace menu
