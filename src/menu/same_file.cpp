#include "menu/same_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/dos_names.h"
#include "platform/sjis.h"

namespace menu {

namespace {

// Position after the last separator ("\", "/" or a drive's ":").
size_t nameStart(std::string_view path) {
  size_t start = 0;
  for (char separator : {'\\', '/', ':'}) {
    if (size_t at = sjis::findLast(path, separator); at != std::string_view::npos) start = std::max(start, at + 1);
  }
  return start;
}

std::string upperName(std::string_view s) {
  std::string r(s);
  sjis::upperNameInPlace(r);
  return r;
}

std::string dosName(std::string_view name) {
  std::optional<std::string> n = platform::dosname::fromUserName(name);
  return n ? *n : upperName(name);
}

}  // namespace

bool sameFile(std::string_view a, std::string_view b) {
  size_t i = nameStart(a), j = nameStart(b);
  return upperName(a.substr(0, i)) == upperName(b.substr(0, j)) && dosName(a.substr(i)) == dosName(b.substr(j));
}

}  // namespace menu
