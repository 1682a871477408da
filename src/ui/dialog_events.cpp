// The message box's event loop.
#include "keyboard/keyboard.h"
#include "ui/dialog.h"
#include "ui/window_keys.h"

namespace ui {

int16_t DialogMSG::filterEvent(keyboard::InputEvent&) { return 0; }

void DialogMSG::dampKeyRepeat() {
  keyboard::InputEvent discarded;
  for (int i = 0; i < 4; ++i) keyboard::pollKey(discarded);
}

int16_t DialogMSG::eventLoop(keyboard::InputEvent& event) {
  int16_t result = -1;
  while (result == -1) {
    keyboard::pollKey(event);
    int16_t r = filterEvent(event);
    if (r == FILTER_ACCEPT) return 0;
    if (r == FILTER_CANCEL) return -1;
    if (r != 0 || event.kind != keyboard::EVENT_KEY) continue;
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
        if (currentId == ID_STATIC) return -1;
        if (currentId == ID_NO) result = 0;
        else if (currentId == ID_YES) result = 1;
        break;
      case keyboard::KEY_HELP:
        if (helpCallback != nullptr) helpCallback();
        break;
      default: break;
    }
    if (currentId != previousId) {
      drawItems();
      previousId = currentId;
    }
  }
  return result;
}

}  // namespace ui
