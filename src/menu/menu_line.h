// The menu line grammar:
//   extension {blanks} {"@" item} title
// where an item is "@"key, "@"quoted option"" or "@dos="value.
#pragma once
#include <string>
#include <string_view>

namespace menu {

// Parses one line as read (normally ending in a line feed; a NUL byte ends
// it early). options keeps its start value and only grows; the other four
// are set. True when the line names an extension.
bool parseMenuLine(std::string_view line, std::string& keyChars, std::string& options, std::string& extension,
                   std::string& dosField, std::string& title);

}  // namespace menu
