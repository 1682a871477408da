// The filer's help page: what S, L and the digit keys do.
#pragma once

#include "windows/help_window.h"

namespace filer {

windows::HelpPage filerHelp();
// The list window's helpCallback: shows the page until a key closes it.
void showFilerHelp();

}  // namespace filer
