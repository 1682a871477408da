#include "startup/menu_path.h"

#include "filer/split_path.h"
#include "platform/dos/dos.h"
#include "platform/text/sjis.h"
#include "settings/records.h"

namespace startup {

namespace {

std::string currentDirectoryOf(platform::Dos& dos, std::string_view drive) {
  std::string dir;
  int number = sjis::asciiUpper(drive.empty() ? '@' : drive[0]) - 'A' + 1;
  if (number < 1 || dos.currentDirectory(number, dir) < 0) dir.clear();
  return dir;
}

void completeDrive(platform::Dos& dos, std::string& drive, const uint8_t* settingsRecord) {
  if (!drive.empty()) return;
  drive = settings::fieldText(settingsRecord, settings::rec::MENU_DRIVE);
  if (drive.empty()) drive = std::string(1, char('A' + dos.currentDrive()));
  drive += ":";
}

// A directory that does not begin at the root lies under the current
// directory of the menu drive: MENU is \MENU at the root, \WORK\MENU
// under \WORK. Its dots are resolved as DOS resolves them, so that the
// boot tool is told the directory the menu was read from (..\X under
// \WORK is \X, and no number of dots climbs above the root).
void completeDirectory(platform::Dos& dos, MenuPathParts& p, const uint8_t* settingsRecord) {
  if (p.directory.empty()) p.directory = settings::fieldText(settingsRecord, settings::rec::MENU_DIRECTORY);
  if (p.directory.empty() || p.directory[0] != '\\') {
    std::string current = currentDirectoryOf(dos, p.drive);
    std::string absolute = "\\" + current;
    if (!p.directory.empty()) {
      if (!current.empty()) absolute += "\\";
      absolute += p.directory;
    }
    p.directory = absolute;
  }
  p.directory = filer::removeDotComponents(p.directory);
  if (p.directory.size() > 1 && filer::endsWithBackslash(p.directory)) p.directory.pop_back();
}

}  // namespace

void MenuPathParts::clear() {
  drive.clear();
  directory.clear();
  name.clear();
  extension.clear();
}

std::string MenuPathParts::path() const {
  std::string p = drive + directory;
  if (!p.empty() && !filer::endsWithBackslash(p)) p += "\\";
  return p + name;
}

MenuPathParts splitGivenPath(platform::Dos& dos, std::string_view given) {
  MenuPathParts p;
  std::string path(given);
  filer::splitPath(dos, filer::SPLIT_AS_GIVEN, path, p.drive, p.directory, p.name, p.extension);
  return p;
}

void completeMenuPath(platform::Dos& dos, MenuPathParts& p, const uint8_t* settingsRecord) {
  completeDrive(dos, p.drive, settingsRecord);
  completeDirectory(dos, p, settingsRecord);
  if (p.name.empty()) p.name = settings::fieldText(settingsRecord, settings::rec::MENU_NAME);
}

}  // namespace startup
