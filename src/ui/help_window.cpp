// Help pages and their window.
#include "ui/help_window.h"

#include "ui/screen.h"
#include "ui/window_mouse.h"

namespace ui {

// Menu flags are 0, so addItem leaves each line at the column and row it came with and run leaves
// the height as given.
HelpWindow::HelpWindow(int16_t x, int16_t y, int16_t w, int16_t h, int16_t style, int16_t colour, HelpCallback help)
    : MenuWindow(x, y, w, h, 0, style, colour, help) {}

HelpWindow::~HelpWindow() = default;

int16_t HelpWindow::run() {
  cursorOff();
  return MenuWindow::run();
}

int16_t HelpWindow::filterEvent(keyboard::InputEvent& event) {
  // A click on the page closes it as a key does; the wheel turns pages
  // as the cursor keys do.
  if (event.kind == keyboard::EVENT_MOUSE) {
    // Returning 1 makes eventLoop drop the event and poll again, so a click elsewhere leaves the
    // page open.
    if (!covers(event.x, event.y)) return 1;
    // With 0 the wheel event goes on to mouseAsKey, which turns it into a cursor key; eventLoop
    // then calls this filter again and the key becomes a ROLL key below.
    return ui::isWheel(event) ? 0 : ui::FILTER_CANCEL;
  }
  if (event.kind != keyboard::EVENT_KEY) return 1;
  switch (event.code) {
    // eventLoop acts on event.code after this returns, so rewriting the code is enough to make
    // actOnKey page instead of moving a cursor.
    case keyboard::KEY_UP:
    case keyboard::KEY_ROLL_DOWN: event.code = keyboard::KEY_ROLL_DOWN; return 0;
    case keyboard::KEY_DOWN:
    case keyboard::KEY_ROLL_UP: event.code = keyboard::KEY_ROLL_UP; return 0;
    default: return FILTER_CANCEL;
  }
}

void HelpWindow::drawItem(MenuItem* item) { item->draw(-1, -1); }

// --- pages ------------------------------------------------------------------

HelpPage& HelpPage::line(int16_t column, int16_t row, std::string_view text) {
  lines.push_back(HelpLine{column, row, std::string(text)});
  return *this;
}

HelpPage& HelpPage::column(int16_t col, int16_t firstRow, std::span<const std::string_view> texts) {
  int16_t row = firstRow;
  // The row advances for an empty text too, so an empty string leaves a blank row in the column.
  for (std::string_view text : texts) line(col, row++, text);
  return *this;
}

HelpPage& HelpPage::rows(int16_t col, std::span<const HelpRow> table) {
  for (const HelpRow& r : table) line(col, r.row, r.text);
  return *this;
}

HelpPage helpFrame(int16_t x, int16_t y, int16_t width, int16_t height) {
  HelpPage page;
  page.x = x;
  page.y = y;
  page.width = width;
  page.height = height;
  return page;
}

std::unique_ptr<HelpWindow> makeHelpWindow(const HelpPage& page) {
  auto window = std::make_unique<HelpWindow>(page.x, page.y, page.width, page.height, HELP_STYLE, HELP_COLOUR);
  window->graphicFrame = true;
  int16_t id = 0;
  for (const HelpLine& l : page.lines) {
    // Only a static page drops empty lines; on other pages an empty line still becomes an item and
    // takes an id.
    if (page.staticLines && l.text.empty()) continue;
    // Width -1 makes the item as wide as its text in bytes, and the item copies the text, so the
    // page need not outlive the window.
    window->addItem(
        new MenuItem(l.x, l.y, l.text.c_str(), page.staticLines ? ID_STATIC : id, -1, STYLE_NORMAL, COLOUR_WHITE));
    ++id;
  }
  return window;
}

void showHelp(const HelpPage& page) { makeHelpWindow(page)->run(); }

}  // namespace ui
