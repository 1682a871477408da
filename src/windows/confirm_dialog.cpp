// The confirmation dialog of the application windows.
#include "windows/confirm_dialog.h"

namespace windows {

bool closesConfirmation(uint16_t code) {
  switch (code) {
    case keyboard::KEY_PF1:
    case keyboard::KEY_PF2:
    case keyboard::KEY_PF3:
    case keyboard::KEY_PF5:
    case keyboard::KEY_PF6:
    case keyboard::KEY_PF7:
    case keyboard::KEY_PF8:
    case keyboard::KEY_PF10:
      return true;
    default:
      return false;  // PF4 and PF9 have no action to guard against
  }
}

ZKV_DialogMSG::~ZKV_DialogMSG() = default;

int16_t ZKV_DialogMSG::filterEvent(keyboard::InputEvent& event) {
  if (event.kind == keyboard::EVENT_KEY && closesConfirmation(event.code)) return ui::FILTER_CANCEL;
  return 0;
}

}  // namespace windows
