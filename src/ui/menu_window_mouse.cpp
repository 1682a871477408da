// The list menu and the mouse: clicks on lines, double clicks, the wheel.
#include "ui/menu_window.h"
#include "ui/window_mouse.h"

namespace ui {

// Turns mouse events into keys where it can: mouseAsKey() returns true once the event has been
// rewritten, and false when it stays a mouse event, even if the click moved the cursor.
MenuItem* MenuWindow::visibleLineAt(int16_t screenColumn, int16_t screenRow) const {
  if (!covers(screenColumn, screenRow)) return nullptr;
  const int16_t row = windowRow(screenRow);
  if (row < visibleTop() || row > visibleBottom() || !showsRow(row)) return nullptr;
  return selectableAt(row);
}

bool MenuWindow::mouseAsKey(keyboard::InputEvent& event) {
  if (isWheel(event)) {
    if (!covers(event.x, event.y)) return false;
    becomeKey(event, wheelKey(event));
    return true;
  }
  if (!isClick(event)) return false;
  MenuItem* line = visibleLineAt(event.x, event.y);
  if (line == nullptr) {
    lastClick_ = {};
    return false;
  }
  const bool second =
      lastClick_.row == line->y && currentId == line->y && event.time - lastClick_.time <= DOUBLE_CLICK_MS;
  if (second) {
    lastClick_ = {};
    becomeKey(event, keyboard::KEY_RET);
    return true;
  }
  lastClick_ = {line->y, event.time};
  if (currentId != line->y) {
    currentId = line->y;
    redrawCursor();
  }
  return false;
}

}  // namespace ui
