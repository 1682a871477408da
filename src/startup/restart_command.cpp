/*
 * Builds the command line that hands a chosen entry to the boot tool, and finds an entry by its
 * extension. restartCommand lets zkvForm or wmtForm write the part that differs, then adds the
 * tool's options and the entry's. The length is not looked at here; under the loader
 * RestartCycle::deliver refuses a command that does not fit.
 */
#include "startup/restart_command.h"

#include "platform/text/sjis.h"

namespace startup {

// The extern declaration in the header gives this constant external linkage; without it a const
// here would be private to this file.
const char* const COMMAND_TOO_LONG_ERROR = " ERROR : 再起動コマンドが長すぎます。79 文字までです。\n";

namespace {

bool sameExtension(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (sjis::asciiUpper(a[i]) != sjis::asciiUpper(b[i])) return false;
  return true;
}

bool isDriveEntry(const menu::ZkvOptionTBL& entry) { return (entry.type & menu::ENTRY_DRIVE) != 0; }

// The ZKV boot tool reads the directory and the drive separately.
std::string zkvForm(const uint8_t* tool, const menu::ZkvOptionTBL& entry, std::string_view ext,
                    const MenuLocation& where) {
  std::string c = settings::fieldText(tool, settings::tool::COMMAND_NAME) + " ";
  // Directory \MENU on A: with extension GAME gives "DIR=\MENU A:GAME"; a drive entry adds only
  // its name.
  if (!isDriveEntry(entry)) c += "DIR=" + where.directory + " " + where.drive;
  c += ext;
  if (!entry.dosField().empty()) {
    c += ",";
    c += entry.dosField();
  }
  return c;
}

// The WMT boot tool takes the configuration as one path; for a drive it
// only needs to know whether that is a floppy drive.
std::string wmtForm(const uint8_t* tool, const menu::ZkvOptionTBL& entry, std::string_view ext,
                    const MenuLocation& where) {
  std::string c = settings::fieldText(tool, settings::tool::COMMAND_NAME) + " ";
  if (!isDriveEntry(entry)) {
    c += where.folder();
    c += ext;
  } else if (!ext.empty() && (ext[0] == 'A' || ext[0] == 'B')) {
    // Drives A and B count as floppies; for other drives the tool gets no switch.
    c += "/F";
  }
  c += " ";
  c += entry.dosField();
  return c;
}

}  // namespace

std::string MenuLocation::folder() const {
  std::string f = drive + directory;
  // The root is a backslash already: "A:" and "\" give "A:\".
  if (directory != "\\") f += "\\";
  return f;
}

std::string restartCommand(const uint8_t* tool, uint8_t restartType, const menu::ZkvOptionTBL& entry,
                           std::string_view extension, const MenuLocation& where) {
  std::string c = restartType == 0 ? zkvForm(tool, entry, extension, where) : wmtForm(tool, entry, extension, where);
  std::string toolOptions = settings::fieldText(tool, settings::tool::COMMAND_OPTIONS);
  if (!toolOptions.empty()) c += " " + toolOptions;
  c += " ";
  c += entry.options();
  return c;
}

const menu::ZkvOptionTBL* entryOfExtension(const menu::ZkvOptionTBLDef& table, std::string_view extension) {
  // Entries without an extension are skipped, so an empty search finds nothing.
  for (const menu::ZkvOptionTBL* e = table.firstEntry(); e; e = e->nextEntry())
    if (!e->extension().empty() && sameExtension(e->extension(), extension)) return e;
  return nullptr;
}

}  // namespace startup
