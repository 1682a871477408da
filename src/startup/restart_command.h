// The restart command line for the boot tool, in its two forms.
//
//   ZKV form:  <name> DIR=<directory> <drive><ext>[,<dos>][ <tool options>] <options>
//              <name> <drive name>[ <tool options>] <options>   (a drive entry)
//   WMT form:  <name> <drive><directory>\<ext> <dos>[ <tool options>] <options>
//              <name> [/F] <dos>[ <tool options>] <options>     (a drive entry)
//
// Every blank the forms name is kept, also before an empty part.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "menu/entry_table.h"
#include "menu/menu_entry.h"
#include "settings/records.h"

namespace startup {

// Where the menu file lies: drive with colon ("A:") and directory without
// a final backslash except the root ("\MENU", "\").
struct MenuLocation {
  std::string drive;
  std::string directory;

  // drive + directory with a final backslash: "A:\MENU\", "A:\".
  std::string folder() const;
};

// The extension the boot tool is told after an extraction.
inline constexpr const char* EXTRACTED_EXTENSION = "&&&";

// The first entry of the table whose extension is extension, letters in
// either case: what a configuration named on the command line restarts with.
const menu::ZkvOptionTBL* entryOfExtension(const menu::ZkvOptionTBLDef& table, std::string_view extension);

// restartType 0 gives the ZKV form, any other value the WMT form; tool is
// the boot-tool record the command is for; extension is the entry's own or
// "&&&" after an extraction.
std::string restartCommand(const uint8_t* tool, uint8_t restartType, const menu::ZkvOptionTBL& entry,
                           std::string_view extension, const MenuLocation& where);

// Printed to standard error when a restart command does not fit the
// loader's command field; the restart is refused.
extern const char* const COMMAND_TOO_LONG_ERROR;

}  // namespace startup
