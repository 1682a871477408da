// The list menu's lines: finding them, drawing them, moving them and the
// marks for hidden lines.
#include <algorithm>
#include <cstdlib>

#include "platform/console/console_model.h"
#include "ui/frame_chars.h"
#include "ui/menu_window.h"

namespace ui {

namespace {

// Unchecked cast: a list menu's items must all be MenuItems or derived from it.
MenuItem* itemOf(base::UI_ELEMENT* e) { return static_cast<MenuItem*>(e); }

constexpr char MARK_HIDDEN_ABOVE[] = "^";
constexpr char MARK_HIDDEN_BELOW[] = "v";

// Rows between row and the range top..bottom; 0 inside it.
int distanceOutside(int row, int top, int bottom) {
  if (row > bottom) return row - bottom;
  if (row < top) return top - row;
  return 0;
}

}  // namespace

// --- look-up ----------------------------------------------------------------

MenuItem* MenuWindow::selectableAt(int16_t row) const {
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    if (isSelectable(*itemOf(e)) && itemOf(e)->y == row) return itemOf(e);
  }
  return nullptr;
}

MenuItem* MenuWindow::topmostSelectable() const {
  MenuItem* best = nullptr;
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    MenuItem* item = itemOf(e);
    if (isSelectable(*item) && (best == nullptr || item->y < best->y)) best = item;
  }
  return best;
}

MenuItem* MenuWindow::bottommostSelectable() const {
  MenuItem* best = nullptr;
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    MenuItem* item = itemOf(e);
    if (isSelectable(*item) && (best == nullptr || item->y >= best->y)) best = item;
  }
  return best;
}

// --- drawing ------------------------------------------------------------------

void MenuWindow::drawItem(MenuItem* item) {
  // -1 stands for no cursor, so a line scrolled to row -1 must not be taken for the cursor line.
  if (isSelectable(*item) && currentId != -1 && item->y == currentId) {
    item->draw(STYLE_REVERSE, COLOUR_WHITE);
  } else {
    item->draw(-1, -1);
  }
}

void MenuWindow::drawItems() {
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    if (isVisible(*itemOf(e))) drawItem(itemOf(e));
  }
  // Also clears a pending whole redraw: redrawCursor then finds both rows equal and draws nothing.
  previousId = currentId;
  drawScrollMarks();
}

void MenuWindow::drawRow(int16_t row) {
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    MenuItem* item = itemOf(e);
    if (item->y == row && isVisible(*item)) drawItem(item);
  }
}

void MenuWindow::drawScrollMarks() {
  MenuItem* first = topmostSelectable();
  if (first == nullptr) return;
  MenuItem* last = bottommostSelectable();
  platform::ConsoleModel& con = display.console();
  const bool doubleByte = con.doubleByte();
  // The graphic corners are written with double-byte mode off; the console's former setting is put
  // back at the end.
  if (graphicFrame) con.setDoubleByte(false);
  const FrameCharacters& f = frameChars();
  const char* topLeft = graphicFrame ? GRAPHIC_TOP_LEFT : f.topLeft;
  const char* bottomLeft = graphicFrame ? GRAPHIC_BOTTOM_LEFT : f.bottomLeft;

  // Each corner is written either way, so a mark disappears once no line is hidden there.
  if (first->y < visibleTop()) display.putText(originX, originY, MARK_HIDDEN_ABOVE, display.style, COLOUR_RED);
  else display.putText(originX, originY, topLeft, display.style, display.colour);
  // With originY 1, height 12 and margins of 1 this is row 12, right below the 11 of
  // visibleBottom.
  const int16_t bottomRow = static_cast<int16_t>(originY + height - topMargin);
  if (last->y > visibleBottom()) display.putText(originX, bottomRow, MARK_HIDDEN_BELOW, display.style, COLOUR_RED);
  else display.putText(originX, bottomRow, bottomLeft, display.style, display.colour);
  con.setDoubleByte(doubleByte);
}

// --- moving lines ----------------------------------------------------------------

void MenuWindow::shiftItems(int16_t n) {
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    if (isSelectable(*itemOf(e))) itemOf(e)->y = static_cast<int16_t>(itemOf(e)->y + n);
  }
}

void MenuWindow::scroll(int16_t n) {
  if (n == 0) return;
  // The lines move before the console does because drawRow looks items up by their new rows. Only
  // two rows are redrawn, so after a move of more than one row the caller sets previousId to -1 to
  // have the rest drawn.
  shiftItems(n);
  scrollInside(n);
  drawRow(previousId);
  drawRow(currentId);
  drawScrollMarks();
}

void MenuWindow::scrollInside(int16_t n) {
  const int left = screenX + leftMargin;
  const int top = screenY + topMargin;
  // The right and bottom edges are the last column and row inside, hence the -1: width 20 with
  // side margins of 1 covers 18 columns.
  const platform::Rect inside{left, top, left + width - leftMargin - rightMargin - 1, top + visibleRows() - 1};
  platform::ConsoleModel& con = display.console();
  // The lines that enter are blank in the window's own colours, not in
  // those of the cursor bar written last.
  con.setAttribute(display.attribute());
  con.scrollRect(inside, std::abs(n), n > 0 ? platform::ScrollDirection::down : platform::ScrollDirection::up);
}

int16_t MenuWindow::pageBackShift(int16_t topRow, int16_t bottomRow) const {
  if (!(topRow < visibleTop() || bottomRow > visibleRows())) return 0;
  // Capped so that the first line stops at the top row: with visible top 2 and ten rows, a first
  // line on -3 moves 5, one on -38 moves 10.
  return std::min(static_cast<int16_t>(visibleTop() - topRow), visibleRows());
}

int16_t MenuWindow::pageForwardShift(int16_t topRow, int16_t bottomRow) const {
  if (!(topRow < visibleTop() || bottomRow > visibleRows())) return 0;
  // Negative because the lines go up. With visible bottom 11 and ten rows, a last line on 14 moves
  // -3 and ends on the bottom row; one on 101 moves -10.
  return static_cast<int16_t>(-std::min(static_cast<int16_t>(bottomRow - visibleBottom()), visibleRows()));
}

void MenuWindow::pageBack() {
  MenuItem* first = topmostSelectable();
  if (first == nullptr) return;
  int16_t n = pageBackShift(first->y, bottommostSelectable()->y);
  if (n == 0) return;
  scroll(n);
  previousId = -1;
}

void MenuWindow::pageForward() {
  MenuItem* last = bottommostSelectable();
  if (last == nullptr) return;
  int16_t n = pageForwardShift(topmostSelectable()->y, last->y);
  if (n == 0) return;
  scroll(n);
  previousId = -1;
}

bool MenuWindow::pageTowards(const MenuItem& item, int16_t top, int16_t bottom) {
  const int before = distanceOutside(item.y, top, bottom);
  if (before == 0) return false;
  if (item.y > bottom) pageForward();
  else pageBack();
  const int after = distanceOutside(item.y, top, bottom);
  // The distance must have shrunk: with limits 2..11 an item on row 45 is 34 outside and after a
  // page of ten 24, which gives true. A page that moves nothing gives false, so a caller's loop
  // stops.
  return after != 0 && after < before;
}

}  // namespace ui
