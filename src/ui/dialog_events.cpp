// The message box's event loop.
#include "keyboard/keyboard.h"
#include "ui/dialog.h"
#include "ui/window_keys.h"
#include "ui/window_mouse.h"

namespace ui {

int16_t DialogMSG::filterEvent(keyboard::InputEvent&) { return 0; }

void DialogMSG::dampKeyRepeat(uint16_t code) {
  for (int i = 0; i < 4 && keyboard::discardRepeat(code); ++i) {
  }
}

bool DialogMSG::itemCovers(const MenuItem& item, int16_t column, int16_t row) const {
  // Item columns count from originX, so they are shifted to screen columns first: screenX 21 and
  // item x 3 give 23, and a width of 4 then covers columns 23 to 26.
  const int left = screenX + item.x - originX;
  return windowRow(row) == item.y && column >= left && column < left + item.width;
}

bool DialogMSG::answerByMouse(keyboard::InputEvent& event) {
  if (!isClick(event) || !covers(event.x, event.y)) return false;
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    const auto* item = static_cast<MenuItem*>(e);
    if ((item->id != ID_YES && item->id != ID_NO) || !isVisible(*item) || !itemCovers(*item, event.x, event.y))
      continue;
    // The RET case of eventLoop answers from currentId, so the clicked button has to be current
    // before the event turns into RET.
    currentId = item->id;
    becomeKey(event, keyboard::KEY_RET);
    return true;
  }
  return false;
}

int16_t DialogMSG::eventLoop(keyboard::InputEvent& event) {
  int16_t result = -1;
  while (result == -1) {
    keyboard::pollKey(event);
    int16_t r = filterEvent(event);
    // A click turned into RET goes through the hook a second time, so the hook can handle it just
    // like a typed RET.
    if (r == 0 && answerByMouse(event)) r = filterEvent(event);
    if (r == FILTER_ACCEPT) return 0;
    if (r == FILTER_CANCEL) return -1;
    // Events the hook handled and polls without a key skip the redraw below as well; a hook that
    // changes currentId itself gets no redraw from that pass.
    if (r != 0 || event.kind != keyboard::EVENT_KEY) continue;
    // This comes after the hook, which therefore still sees the key code as it was polled.
    if (isCarriageReturn(event.code)) event.code = keyboard::KEY_RET;
    switch (event.code) {
      case keyboard::KEY_ESC: return -1;
      case keyboard::KEY_TAB:
      case keyboard::KEY_LEFT:
      case keyboard::KEY_RIGHT:
        if (currentId == ID_YES) currentId = ID_NO;
        else if (currentId == ID_NO) currentId = ID_YES;
        break;
      case keyboard::KEY_RET:
        // Nothing selectable is current, so there is no answer to give. An id other than yes or no
        // leaves result at -1 and the loop goes on.
        if (currentId == ID_STATIC) return -1;
        if (currentId == ID_NO) result = 0;
        else if (currentId == ID_YES) result = 1;
        break;
      case keyboard::KEY_HELP:
        if (helpCallback != nullptr) helpCallback();
        break;
      default: break;
    }
    // Compares with the id at the last redraw, so keys that leave the focus alone cost no drawing.
    if (currentId != previousId) {
      drawItems();
      previousId = currentId;
    }
  }
  return result;
}

}  // namespace ui
