// The frames of the application windows' help pages, without lines (the
// windows they belong to add them). windowRows() is read when the function
// is called, so call them while the screen is taken over (the
// high-resolution screen has its 30 rows only then).
//
//   ui::showHelp(windows::settingsMenuHelpPage().rows(3, HELP_LINES));
#pragma once
#include <string_view>

#include "ui/help_window.h"

namespace windows {

ui::HelpPage restartMenuHelpPage();   // 2, 2, 78 x windowRows() - 2; line i at column 3, row i + 2
ui::HelpPage menuFileHelpPage();      // 2, 2, 78 x windowRows() - 2
ui::HelpPage settingsMenuHelpPage();  // 2, 6, 78 x 11
ui::HelpPage environmentHelpPage();   // 2, 2, 78 x windowRows() - 2
ui::HelpPage optionsHelpPage();       // 30, 7, 48 x 16
ui::HelpPage editorHelpPage();        // 11, 12, 60 x 8; line i at column 4, row i + 3
// An option's two explanation lines at column 3, rows 3 and 5 of a
// 2, 12, 78 x 7 window.
ui::HelpPage optionValueHelpPage(std::string_view first, std::string_view second);

}  // namespace windows
