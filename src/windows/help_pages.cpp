// The application windows' help page frames.
#include "windows/help_pages.h"

#include "ui/screen.h"

namespace windows {

namespace {

// A frame of this height starting on row 2 ends one row above the last: 30 rows give 28, which
// covers rows 2 to 29.
int16_t fullHeight() { return static_cast<int16_t>(ui::windowRows() - 2); }

}  // namespace

ui::HelpPage restartMenuHelpPage() { return ui::helpFrame(2, 2, 78, fullHeight()); }
ui::HelpPage menuFileHelpPage() { return ui::helpFrame(2, 2, 78, fullHeight()); }
ui::HelpPage settingsMenuHelpPage() { return ui::helpFrame(2, 6, 78, 11); }
ui::HelpPage environmentHelpPage() { return ui::helpFrame(2, 2, 78, fullHeight()); }
ui::HelpPage optionsHelpPage() { return ui::helpFrame(30, 7, 48, 16); }
ui::HelpPage editorHelpPage() { return ui::helpFrame(11, 12, 60, 8); }

// Unlike the other pages here, this one comes with its lines in place, so a caller can show it as
// it is. Both rows lie inside the height of 7.
ui::HelpPage optionValueHelpPage(std::string_view first, std::string_view second) {
  ui::HelpPage page = ui::helpFrame(2, 12, 78, 7);
  page.staticLines = true;
  page.line(3, 3, first).line(3, 5, second);
  return page;
}

}  // namespace windows
