// The menu line grammar:
//   extension {blanks} {"@" item} title
// where an item is "@"key, "@"quoted option"" or "@dos="value.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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

// What of a line the grammar reads otherwise than it looks, at a byte
// position of the line.
enum class LineNote {
  DROPPED_TEXT,       // text before an "@" item, which is left out
  UNCLOSED_QUOTE,     // @" without its closing quote: no option, the rest is title
  DOS_WITHOUT_BLANK,  // @dos= with nothing after its value: no DOS field, the rest is title
  NOT_A_KEY,          // the key character is a blank, a control byte or half a double-byte character
  LONG_KEY_WORD,      // "@" and a word: only its first character is the key, the next is skipped
};
struct LineNoteAt {
  LineNote note;
  size_t position;
};

// Parses one line as read (normally ending in a line feed; a NUL byte ends
// it early). options keeps its start value and only grows; the other four
// are set. True when the line names an extension. notes, when given, gets
// what the line holds that is read otherwise than it looks.
bool parseMenuLine(std::string_view line, std::string& keyChars, std::string& options, std::string& extension,
                   std::string& dosField, std::string& title, std::vector<LineNoteAt>* notes = nullptr);

}  // namespace menu
