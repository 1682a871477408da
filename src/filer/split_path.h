// Splitting and completing the paths the user gives: one operation that
// upper-cases a path, splits it into its four parts, optionally completes
// it from the current drive and directory, removes dot components and
// tells what the path names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace filer {

// Modes.
constexpr int16_t SPLIT_AS_GIVEN = 0;  // use what the path says
constexpr int16_t SPLIT_COMPLETE = 1;  // fill in the drive and make the directory absolute

// Results.
constexpr int16_t PATH_NOT_FOUND = -1;
constexpr int16_t PATH_FILE = 0;
constexpr int16_t PATH_DIRECTORY = 1;  // the rebuilt path ends in a backslash
constexpr int16_t PATH_PATTERN = 2;    // holds * or ?; matches are not tested

// path is read and rewritten (drive + directory [+ name + extension]).
// The parts, all upper case: drive "A:" or empty; directory from the first
// through the last backslash, or empty; name at most 8 bytes; extension the
// dot and at most 3 bytes, or empty. A double-byte character is never cut.
// As DOS reads it, the path ends at a zero byte. A colon anywhere but after
// a leading drive letter is in no name DOS takes: such a path is not looked
// up before the split, and when the rebuilt path still holds the colon (the
// 8.3 cut may take it away) the result is PATH_NOT_FOUND, its parts still
// split and rebuilt.
int16_t splitPath(platform::Dos& dos, int16_t mode, std::string& path, std::string& drive, std::string& directory,
                  std::string& name, std::string& extension);

// Whether path ends in a backslash of its own (a trail byte may be 5Ch).
bool endsWithBackslash(std::string_view path);

// A directory with its dot components taken out as splitPath takes them
// out: "." goes, a run of dots takes the component before it along, and at
// the root of an absolute directory it is simply dropped (never climbs
// above the root). Ends in a backslash unless empty. A relative directory
// that cancels out is ".\", and one that would begin with a drive ("C:")
// keeps ".\" before it.
std::string removeDotComponents(std::string_view directory);

}  // namespace filer
