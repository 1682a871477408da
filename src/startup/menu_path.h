// The menu file path of one pass of the restart cycle, built from a path
// the user gave (command line, change window, the loader's remembered
// path) and the menu file location of the settings record.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Dos;
}

namespace startup {

struct MenuPathParts {
  std::string drive;      // "A:"; empty until given or completed
  std::string directory;  // "\MENU", the root "\"; as given until completed
  std::string name;       // "ZKV.MEN"
  std::string extension;  // a boot configuration named on the command line ("WIN")

  void clear();
  // drive + directory, a backslash unless that already ends in one, name.
  std::string path() const;
};

// The parts of a path as given (upper-cased, nothing completed): the drive
// with colon, the directory through its last backslash, the name and the
// extension with its dot.
MenuPathParts splitGivenPath(platform::Dos& dos, std::string_view given);

// Fills in what is missing: the drive from the settings or the current
// drive; the directory from the settings, a relative one under the
// current directory of the menu drive, its dot components resolved, with
// no final backslash except at the root; the name from the settings.
void completeMenuPath(platform::Dos& dos, MenuPathParts& parts, const uint8_t* settingsRecord);

}  // namespace startup
