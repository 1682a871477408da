// The one dialog of the application windows for questions and messages
// (quit, shell, restart, editor, settings saved or not, menu file not
// found). It is the message box with one change: the function keys that
// stand for actions of the windows underneath close it like ESC, so a key
// pressed by habit in a dialog never starts that action.
//
//   windows::ZKV_DialogMSG box(x, y, w, h, style, colour);
//   box.graphicFrame = true;
//   box.addItem(new ui::MenuItem(3, 2, "...", ui::ID_STATIC));
//   box.addYesNo(h - 2, 1);
//   bool yes = box.run() > 0;  // 0 and -1 both mean no
#pragma once
#include <cstdint>

#include "keyboard/key_codes.h"
#include "ui/dialog.h"

namespace windows {

class ZKV_DialogMSG : public ui::DialogMSG {
 public:
  using DialogMSG::DialogMSG;
  ~ZKV_DialogMSG() override;

  // FILTER_CANCEL for PF1, PF2, PF3, PF5, PF6, PF7, PF8 and PF10; 0 for
  // every other event, PF4 and PF9 included.
  int16_t filterEvent(keyboard::InputEvent& event) override;
};

// Whether a key closes a confirmation (and the forms of the settings
// windows, which follow the same rule).
bool closesConfirmation(uint16_t code);

}  // namespace windows
