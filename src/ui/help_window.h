// Help pages: a framed list of fixed text lines that HELP opens, paged
// with the cursor and ROLL keys and closed with any other key. Each window
// builds its page (its frame, lines of its own) and shows it with
// showHelp, directly or from its helpCallback.
//
//   ui::HelpPage page = ui::helpFrame(2, 6, 78, 11);
//   page.line(3, 3, "...").line(3, 5, "...");
//   ui::showHelp(page);
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/key_codes.h"
#include "ui/menu_window.h"

namespace ui {

// The window of every help page.
constexpr int16_t HELP_STYLE = STYLE_NORMAL;
constexpr int16_t HELP_COLOUR = COLOUR_YELLOW;

// A list menu that never highlights a line: up and ROLL DOWN page back,
// down and ROLL UP page forward, any other key closes it; so does a click
// on the page, and the wheel over it pages as up and down do.
class HelpWindow : public MenuWindow {
 public:
  HelpWindow(int16_t x, int16_t y, int16_t w, int16_t h, int16_t style = HELP_STYLE, int16_t colour = HELP_COLOUR,
             HelpCallback helpCallback = nullptr);
  ~HelpWindow() override;
  // Hides the cursor, then runs the list menu.
  int16_t run() override;
  // Turns the cursor keys into paging; FILTER_CANCEL for any other key and
  // a click on the page, 1 (ignored) when no key came or the mouse was
  // elsewhere.
  int16_t filterEvent(keyboard::InputEvent& event) override;
  // Always in the line's own style and colour.
  void drawItem(MenuItem* item) override;
};

struct HelpLine {
  int16_t x = 0, y = 0;  // window column and row
  std::string text;      // Shift-JIS
};

// A line of a page's text table, all at one column.
struct HelpRow {
  int16_t row;
  const char* text;
};

// Where a page's window lies and its lines, in order.
struct HelpPage {
  int16_t x = 2, y = 2, width = 78, height = 8;
  // The option value page: its lines take no cursor, and empty lines are
  // left out.
  bool staticLines = false;
  std::vector<HelpLine> lines;

  HelpPage& line(int16_t column, int16_t row, std::string_view text);
  // Text i at the column, row firstRow + i.
  HelpPage& column(int16_t column, int16_t firstRow, std::span<const std::string_view> texts);
  HelpPage& column(int16_t column, int16_t firstRow, std::initializer_list<std::string_view> texts) {
    return this->column(column, firstRow, std::span(texts.begin(), texts.size()));
  }
  // Every row's text at the column.
  HelpPage& rows(int16_t column, std::span<const HelpRow> rows);
};

// A page with its window's place and size, and no lines yet.
HelpPage helpFrame(int16_t x, int16_t y, int16_t width, int16_t height);

// The page's window with its lines, ready to run.
std::unique_ptr<HelpWindow> makeHelpWindow(const HelpPage& page);
// Builds the page's window, runs it and destroys it: the screen under it
// comes back as it was.
void showHelp(const HelpPage& page);

}  // namespace ui
