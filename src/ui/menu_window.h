// The scrolling list menu: a framed window whose items are lines, with a
// highlighted cursor line that moves with the cursor keys, pages with ROLL
// UP and ROLL DOWN, optionally wraps around, marks hidden lines with a red
// "^" / "v" in the left frame corners and returns the id of the line chosen
// with RET.
//
// currentId and previousId hold window rows here, not item ids. Only
// selectable items (id other than ID_STATIC) take the cursor and scroll;
// static items keep their rows.
//
//   ui::MenuWindow menu(6, 2, 18, 5, ui::MENU_LAYOUT, 2, 1, nullptr);
//   menu.addItem(new ui::MenuItem(0, 0, "...", 1));
//   int16_t id = menu.run();  // the chosen line's id, or -1
#pragma once
#include <cstdint>
#include <vector>

#include "keyboard/key_codes.h"
#include "ui/dialog.h"
#include "ui/menu_item.h"

namespace ui {

// menuFlags.
constexpr uint16_t MENU_LAYOUT = 1;  // one line per row from the top, height fitted to the lines
constexpr uint16_t MENU_WRAP = 2;    // wrap around at the first and last line

// The most items a list menu is given: its rows, counts and the distances
// between them then stay well inside 16 bits, so none of them wraps. The
// windows that could be given more show the first ones and say so.
constexpr int16_t MAX_MENU_ITEMS = 32000;

class MenuWindow : public DialogMSG {
 public:
  MenuWindow(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t menuFlags, int16_t style = -1, int16_t colour = -1,
             HelpCallback helpCallback = nullptr);

  // --- Virtual operations (slots 0-9 as in DialogMSG, 10 and 11 new) ---
  ~MenuWindow() override;
  // 3: fits the height (MENU_LAYOUT), puts the cursor on the topmost
  // selectable line if it has no row yet, draws the frame, runs the loop.
  int16_t run() override;
  // 4: copies, laid out with MENU_LAYOUT; a copy keeps its width unless it
  // is wider than the inside of the window.
  void addCopies(const base::UI_LIST& list) override;
  // 5: with MENU_LAYOUT the line goes to the next row at the left margin,
  // exactly as wide as the inside of the window.
  base::UI_LIST& addItem(MenuItem* item) override;
  // 6: every visible item, then the scroll marks.
  void drawItems() override;
  // 9: the chosen line's id (RET or the hook's FILTER_ACCEPT), -1 on ESC,
  // on FILTER_CANCEL or without a selectable line there; a hook result
  // below FILTER_ACCEPT unchanged.
  int16_t eventLoop(keyboard::InputEvent& event) override;
  // 10: the top-left and bottom-left frame corners, or a red "^" / "v"
  // where lines are hidden above / below.
  virtual void drawScrollMarks();
  // 11: the cursor line in reverse white, every other item in its own
  // attributes.
  virtual void drawItem(MenuItem* item);

  // --- Look-up (findById and findByTag as DialogMSG) ---
  MenuItem* selectableAt(int16_t row) const;
  MenuItem* topmostSelectable() const;     // ties: the earliest in the list
  MenuItem* bottommostSelectable() const;  // ties: the latest in the list

  // --- Drawing and moving lines ---
  void drawRow(int16_t row);   // every visible item on the row
  void shiftItems(int16_t n);  // moves every selectable line n rows
  // Moves the lines n rows (down for n > 0) with the console's rectangle
  // scroll and redraws only the previous and the current row and the marks.
  void scroll(int16_t n);
  // At most a window height of earlier / later lines into view; the cursor
  // keeps its row.
  void pageBack();
  void pageForward();
  // One page towards the item when its row lies outside top..bottom. True
  // while it is still outside and the page brought it closer: a loop of
  // these always ends.
  bool pageTowards(const MenuItem& item, int16_t top, int16_t bottom);

  // --- Geometry (window rows) ---
  int16_t visibleTop() const { return static_cast<int16_t>(originY + topMargin); }
  int16_t visibleBottom() const { return static_cast<int16_t>(originY + height - topMargin - bottomMargin); }
  int16_t visibleRows() const { return static_cast<int16_t>(height - topMargin - bottomMargin); }

  // --- Fields ---
  MenuItem* chosenItem = nullptr;  // the line chosen by the last loop
  uint16_t menuFlags = 0;
  int16_t initialId = ID_STATIC;  // the line the cursor starts on; ID_STATIC: none

 protected:
  // The rows the cursor may take during one loop.
  struct CursorLimits {
    int16_t top = 0, bottom = 0;
  };
  // Pages until the item's row lies within the limits (or a page brings it
  // no closer) and puts the cursor on it; nothing is drawn whole.
  void bringIntoView(const MenuItem& item, const CursorLimits& limits);
  // The window shrinks to hold that many lines between its margins; it
  // never grows.
  void fitHeight(int16_t lines);
  // Sets currentId to -1 when there is no selectable line.
  CursorLimits cursorLimits();
  // Pages until the initialId line is visible and puts the cursor on it.
  void startOnInitialId(const CursorLimits& limits);
  // The moves of the pages bringIntoView can take at once (between its
  // first and last page), or none; taking them.
  std::vector<int16_t> middlePages(const MenuItem& target, const CursorLimits& limits) const;
  void takePagesAtOnce(const std::vector<int16_t>& shifts);
  // How far pageBack / pageForward move the lines, from the rows of the
  // topmost and bottommost selectable line; 0 when they would not.
  int16_t pageBackShift(int16_t topRow, int16_t bottomRow) const;
  int16_t pageForwardShift(int16_t topRow, int16_t bottomRow) const;
  // Moves the inside of the window n rows on the console, blanking the rows
  // that enter.
  void scrollInside(int16_t n);
  // What a key does to the cursor and the lines (not ESC or RET): the
  // cursor keys, TAB, HOME CLR, the ROLL keys and HELP. A cursor key that
  // moved nothing in a window without a selectable line is not damped.
  void actOnKey(uint16_t code, const CursorLimits& limits);
  // code: the key that moved, whose repeats the damping drops.
  void lineUp(const CursorLimits& limits, uint16_t code);
  void lineDown(const CursorLimits& limits, uint16_t code);
  void toTopOrPageBack(const CursorLimits& limits);
  void toBottomOrPageForward(const CursorLimits& limits);
  void home(const CursorLimits& limits);
  // Whole redraw after paging or wrapping, else the two rows that changed.
  void redrawCursor();
  // A mouse event the hook left alone (menu_window_mouse.cpp): a click on
  // a visible line puts the cursor there, redrawn as after a cursor key; a
  // second click on the cursor line within DOUBLE_CLICK_MS becomes RET;
  // a notch of the wheel over the window becomes ↑ or ↓. True when it
  // became a key.
  bool mouseAsKey(keyboard::InputEvent& event);
  // MENU_LAYOUT: the next line's place, at the left margin below the last.
  int16_t innerWidth() const { return static_cast<int16_t>(width - leftMargin - rightMargin); }
  int16_t nextLayoutRow() const { return static_cast<int16_t>(topMargin + items.count() + 1); }

 private:
  // The click that may begin a double click.
  struct Click {
    int16_t row = -1;  // -1: none
    uint32_t time = 0;
  };
  Click lastClick_;
  MenuItem* visibleLineAt(int16_t screenColumn, int16_t screenRow) const;
};

}  // namespace ui
