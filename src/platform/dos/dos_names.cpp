// DOS 8.3 names and FCB-style wildcard matching.
#include "platform/dos/dos_names.h"

#include "platform/text/sjis.h"

namespace platform::dosname {

namespace {

// Turns file names into 8.3 form and matches them as fixed 11-byte fields. A name is split at its
// one allowed dot, then both halves pass through the same field filter, which checks characters,
// upper-cases ASCII and counts width in bytes. The conversions differ in strictness: a host name
// that is too long is refused, while a name or pattern given by a program is cut. Matching then
// needs no parsing, just a byte-by-byte comparison of two padded forms.
constexpr std::string_view REFUSED = "\"*+,./:;<=>?[\\]| ";

bool allowedSingle(unsigned char c, bool wildcards) {
  if (wildcards && (c == '*' || c == '?')) return true;
  if (c < 0x21 || c == 0x7F) return false;
  if (c < 0x80) return REFUSED.find(char(c)) == std::string_view::npos;
  return c >= 0xA1 && c <= 0xDF;  // half-width katakana
}

// Appends the characters of one field (name or extension) to out, at most
// width bytes, never cutting a double-byte character. With cut false a
// field that does not fit is refused. A "*" (wildcards) fills with "?".
bool field(std::string_view in, size_t width, bool wildcards, bool cut, std::string& out) {
  size_t used = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    if (sjis::isLeadByte(c)) {
      if (i + 1 >= in.size() || !sjis::isTrailByte(static_cast<unsigned char>(in[i + 1]))) return false;
      // With seven of eight bytes used, a double-byte character is dropped whole and the field
      // stays at seven. When cutting, the rest of the field is not looked at, so a refused
      // character beyond the cut does no harm.
      if (used + 2 > width) return cut;
      out += in.substr(i, 2);
      used += 2;
      ++i;
      continue;
    }
    if (!allowedSingle(c, wildcards)) return false;
    if (wildcards && c == '*') {
      // "AB*" in a field of 8 gets six "?". Whatever follows the "*" in that field is ignored.
      out.append(width - used, '?');
      return true;
    }
    if (used + 1 > width) return cut;
    out += sjis::asciiUpper(char(c));
    ++used;
  }
  return true;
}

struct Split {
  std::string_view name, ext;
  bool dot = false;
};

std::optional<Split> splitAtDot(std::string_view s) {
  // The extension starts after the first dot that is not a trail byte;
  // a second dot makes the name invalid.
  Split sp{s, {}, false};
  for (size_t i = 0; i < s.size(); i += sjis::charLength(s, i)) {
    if (s[i] != '.') continue;
    if (sp.dot) return std::nullopt;
    sp.dot = true;
    sp.name = s.substr(0, i);
    sp.ext = s.substr(i + 1);
  }
  return sp;
}

std::string joinFields(const std::string& name, const std::string& ext) {
  return ext.empty() ? name : name + "." + ext;
}

}  // namespace

std::optional<std::string> fromHostName(std::string_view s) {
  std::optional<Split> sp = splitAtDot(s);
  // "ABC." is refused because it would come out as "ABC", a different host name. fromUserName
  // accepts the same text and gives "ABC".
  if (!sp || sp->name.empty() || (sp->dot && sp->ext.empty())) return std::nullopt;
  std::string name, ext;
  if (!field(sp->name, 8, false, false, name) || !field(sp->ext, 3, false, false, ext)) return std::nullopt;
  return joinFields(name, ext);
}

std::optional<std::string> fromUserName(std::string_view s) {
  if (s == "." || s == "..") return std::string(s);
  std::optional<Split> sp = splitAtDot(s);
  if (!sp || sp->name.empty()) return std::nullopt;
  std::string name, ext;
  if (!field(sp->name, 8, false, true, name) || !field(sp->ext, 3, false, true, ext)) return std::nullopt;
  return joinFields(name, ext);
}

std::optional<std::string> toFcb(std::string_view s, bool wildcards) {
  // These must bypass the split: "." would become eleven blanks, and ".." would fail on its second
  // dot.
  if (s == "." || s == "..") return std::string(s) + std::string(11 - s.size(), ' ');
  std::optional<Split> sp = splitAtDot(s);
  if (!sp) return std::nullopt;
  std::string name, ext;
  if (!field(sp->name, 8, wildcards, true, name) || !field(sp->ext, 3, wildcards, true, ext)) return std::nullopt;
  name.resize(8, ' ');
  ext.resize(3, ' ');
  return name + ext;
}

bool fcbMatches(std::string_view pattern, std::string_view name) {
  if (pattern.size() != 11 || name.size() != 11) return false;
  for (size_t i = 0; i < 11; ++i) {
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  }
  return true;
}

bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool hasDriveLetter(std::string_view path) {
  // A path too short for a prefix gives a zero letter, which fails the range test before path[1]
  // is read.
  char letter = path.size() >= 2 ? sjis::asciiUpper(path[0]) : '\0';
  return letter >= 'A' && letter <= 'Z' && path[1] == ':';
}

bool isAbsolutePath(std::string_view path) { return hasDriveLetter(path) && path.size() >= 3 && path[2] == '\\'; }

}  // namespace platform::dosname
