// The menu as the reports on standard output see it: the path built as the
// restart cycle builds it, the entries read by the same reader, the rows
// the restart menu would give them, and the files each restarts with.
// Reads only: no cache, no extracted file.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "menu/multi_menu.h"
#include "startup/menu_path.h"
#include "startup/startup_state.h"

namespace platform {
class Dos;
class Machine;
}  // namespace platform

namespace startup {

enum class MenuReadStatus { READ, NOT_FOUND, IS_CACHE };

struct ReportMenu {
  platform::Dos* dos = nullptr;  // the DOS it was read through
  MenuPathParts parts;
  std::string path;      // the menu file's DOS path
  std::string hostPath;  // its host path, host bytes
  MenuReadStatus status = MenuReadStatus::NOT_FOUND;
  std::unique_ptr<menu::MultiBin> table;
  std::unique_ptr<menu::ZkvOptionTBLDef> drives;       // drive rows of the same window, or null
  std::unique_ptr<menu::ZkvOptionTBL> driveMenuEntry;  // the boot-drive menu's row, or null

  std::string folder() const;  // the menu file's folder with a final backslash
};

// Remembers the line of the file each entry came from.
class EntryLines : public menu::ReadObserver {
 public:
  void lineRead(uint32_t, std::string_view) override {}
  void menuLineRead(uint32_t line, std::string_view text, const menu::ZkvOptionTBL* entry) override;
  void sectionEvent(uint32_t, menu::SectionEvent) override {}
  uint32_t lineOf(const menu::ZkvOptionTBL* entry) const;  // 0 when none

 private:
  std::unordered_map<const menu::ZkvOptionTBL*, uint32_t> lines_;
};

// menuIndex: the argument naming the menu file (a bare name is a file
// name here), 0 for the menu of the settings. The observer, when given, is
// told what the reader meets.
ReportMenu readReportMenu(platform::Machine& machine, const StartupState& state, uint16_t menuIndex,
                          menu::ReadObserver* observer = nullptr);

// One entry in menu order: the drive rows (or the boot-drive menu's row)
// first, then the menu file's entries, hidden ones included.
struct ListedEntry {
  const menu::ZkvOptionTBL* entry;
  int row;  // the screen row from 0 (the restart's status), -1 for none
};
// rowsLeftOut is set when more entries would show than the menu has rows.
std::vector<ListedEntry> listedEntries(const ReportMenu& menu, bool* rowsLeftOut = nullptr);

// A file an entry restarts with.
struct EntryFile {
  const char* role;  // "config" or "autoexec"
  std::string dosPath;
  std::string hostPath;  // host bytes
  bool exists = false;
  bool extracted = false;  // written from the menu file at the restart
};
std::vector<EntryFile> entryFiles(const ReportMenu& menu, const menu::ZkvOptionTBL& entry);

// The host path of a DOS path, host bytes (the DOS path converted when it
// has none).
std::string hostPathOf(platform::Dos& dos, const std::string& dosPath);
// Whether a DOS path names a file that opens for reading.
bool fileExists(platform::Dos& dos, const std::string& dosPath);

}  // namespace startup
