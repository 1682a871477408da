/*
 * Compares two DOS paths by their spelling: each is split after its last separator, the
 * directories are compared in upper case and the names in their DOS form. Different spellings of
 * one directory therefore count as different.
 */
#include "menu/same_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/dos_names.h"
#include "platform/sjis.h"

namespace menu {

namespace {

std::string upperName(std::string_view s) {
  std::string r(s);
  sjis::upperNameInPlace(r);
  return r;
}

std::string dosName(std::string_view name) {
  // A name without a DOS form is compared in upper case instead.
  std::optional<std::string> n = platform::dosname::fromUserName(name);
  return n ? *n : upperName(name);
}

// A name follows "\", "/" or a drive's ":".
constexpr std::string_view SEPARATORS = "\\/:";

}  // namespace

size_t nameStart(std::string_view path, std::string_view separators) {
  size_t start = 0;
  for (char separator : separators) {
    // The furthest separator wins: "C:\A\X.TXT" gives 5, not 2.
    if (size_t at = sjis::findLast(path, separator); at != std::string_view::npos) start = std::max(start, at + 1);
  }
  return start;
}

bool sameFile(std::string_view a, std::string_view b) {
  size_t i = nameStart(a, SEPARATORS), j = nameStart(b, SEPARATORS);
  return upperName(a.substr(0, i)) == upperName(b.substr(0, j)) && dosName(a.substr(i)) == dosName(b.substr(j));
}

}  // namespace menu
