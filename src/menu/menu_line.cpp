#include "menu/menu_line.h"

#include "platform/text/sjis.h"

namespace menu {

namespace {

constexpr char BLANK = ' ';  // tabs are ordinary characters here

bool isLead(std::string_view s, size_t i) { return sjis::isLeadByte(static_cast<unsigned char>(s[i])); }

size_t skipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && s[i] == BLANK) ++i;
  return i;
}

using Notes = std::vector<LineNoteAt>*;

void note(Notes notes, LineNote what, size_t at) {
  if (notes) notes->push_back({what, at});
}

bool isDosItem(std::string_view s, size_t at) { return startsWithKeyword(s.substr(at + 1), "DOS="); }

// The text of the line, without its final line feed.
std::string_view body(std::string_view s) {
  if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  return s;
}

// One "@" item at position at; returns the scanning position after it, or
// npos when the items end and the line has no title.
size_t readItem(std::string_view line, size_t at, std::string& keyChars, std::string& options, std::string& dosField,
                Notes notes) {
  std::string_view text = body(line);
  if (at + 1 >= text.size()) return std::string_view::npos;
  char c = line[at + 1];
  if (c == '"') {
    size_t close = line.find('"', at + 2);
    if (close == std::string_view::npos) {
      note(notes, LineNote::UNCLOSED_QUOTE, at);
      return at + 1;
    }
    options += BLANK;
    options.append(line.substr(at + 2, close - at - 2));
    return close + 1;
  }
  if (isDosItem(line, at)) {
    size_t blank = line.find(BLANK, at + 5);
    if (blank == std::string_view::npos) {
      note(notes, LineNote::DOS_WITHOUT_BLANK, at);
      return at + 1;
    }
    dosField.assign(line.substr(at + 5, blank - at - 5));
    return blank + 1;
  }
  keyChars.assign(1, c);
  if (notes) {
    if (static_cast<unsigned char>(c) <= BLANK || isLead(line, at + 1)) note(notes, LineNote::NOT_A_KEY, at);
    else if (at + 2 < text.size() && line[at + 2] != BLANK) note(notes, LineNote::LONG_KEY_WORD, at);
  }
  return at + 3;
}

// The title from position t: the rest of the line, less its line feed and
// less a lead byte cut off from its second byte by the line length limit.
void readTitle(std::string_view line, size_t t, std::string& title) {
  std::string_view text = body(line);
  if (text.empty()) return;
  size_t z = text.size() - 1;
  if (isLead(text, z) && z > 0 && !isLead(text, z - 1)) --z;
  t = skipBlanks(line, t);
  if (t <= z) title.assign(text.substr(t, z - t + 1));
}

}  // namespace

bool parseMenuLine(std::string_view line, std::string& keyChars, std::string& options, std::string& extension,
                   std::string& dosField, std::string& title, Notes notes) {
  keyChars.clear();
  extension.clear();
  dosField.clear();
  title.clear();
  line = line.substr(0, line.find('\0'));

  std::string_view text = body(line);
  size_t s = skipBlanks(line, 0);
  size_t e = line.find(BLANK, s);
  if (e == std::string_view::npos) e = text.size();
  if (s < e) extension.assign(line.substr(s, e - s));
  size_t pos = std::min(e + 1, line.size());

  for (;;) {
    pos = skipBlanks(line, pos);
    size_t at = line.find('@', pos);
    // An "@" after a lead byte is the second byte of a double-byte character.
    if (at == std::string_view::npos || (at > 0 && isLead(line, at - 1))) break;
    if (at > pos) note(notes, LineNote::DROPPED_TEXT, pos);
    pos = readItem(line, at, keyChars, options, dosField, notes);
    if (pos == std::string_view::npos) return !extension.empty();
    pos = std::min(pos, line.size());
  }
  readTitle(line, pos, title);
  return !extension.empty();
}

}  // namespace menu
