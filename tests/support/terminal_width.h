// The columns a terminal with East Asian fonts gives a text: what the
// tests hold the drawn rows against.
#pragma once
#include <string_view>

#include "platform/console/glyphs.h"

namespace zztest {

int terminalWidth(std::string_view utf8, platform::AmbiguousWidth mode);

}  // namespace zztest
