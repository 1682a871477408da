// The filer's help page: what S, L and the digit keys do.
#pragma once

#include "ui/help_window.h"

namespace filer {

ui::HelpPage filerHelpPage();  // the frame: 2, 2, 78 x 8
ui::HelpPage filerHelp();      // the frame with its lines
// The list window's helpCallback: shows the page until a key closes it.
void showFilerHelp();

}  // namespace filer
