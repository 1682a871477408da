/*
 * Builds the version text, padding the minor number to two digits.
 */
#include "base/version.h"

#include <cstdio>

namespace base {

std::string versionText() {
  char text[32];
  std::snprintf(text, sizeof text, " Ver%d.%02d%s ", VERSION_MAJOR, VERSION_MINOR, VERSION_SUFFIX);
  return text;
}

}  // namespace base
