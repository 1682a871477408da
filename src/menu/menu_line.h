// The menu line grammar:
//   extension {blanks} {"@" item} title
// where an item is "@"key, "@"quoted option"" or "@dos="value.
#pragma once
#include <string>
#include <string_view>

#include "platform/text/sjis.h"

namespace menu {

// Whether s begins with word (upper case), letters of s in either case:
// how the menu file's keywords and items are recognised.
inline bool startsWithKeyword(std::string_view s, std::string_view word) {
  if (s.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (sjis::asciiUpper(s[i]) != word[i]) return false;
  return true;
}

// Parses one line as read (normally ending in a line feed; a NUL byte ends
// it early). options keeps its start value and only grows; the other four
// are set. True when the line names an extension.
bool parseMenuLine(std::string_view line, std::string& keyChars, std::string& options, std::string& extension,
                   std::string& dosField, std::string& title);

}  // namespace menu
