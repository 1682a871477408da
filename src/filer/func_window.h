// The filer's two small menus, the sort order and the drive: list menus
// whose lines are also chosen at once by their letter.
#pragma once
#include <cstdint>

#include "keyboard/key_codes.h"
#include "platform/machine/machine.h"
#include "ui/menu_window.h"

namespace filer {

class FuncWindow : public ui::MenuWindow {
 public:
  FuncWindow(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t menuFlags, int16_t style, int16_t colour,
             ui::HelpCallback helpCallback = nullptr);
  ~FuncWindow() override;
  // A key whose letter (upper case) is a line's tag chooses that line.
  int16_t filterEvent(keyboard::InputEvent& event) override;
};

// The sort menu at the right edge of a list window (x, y: its screen
// position, width its width), the cursor on the current order: the order
// chosen, or -1.
int16_t sortMenu(int16_t x, int16_t y, int16_t width, int16_t currentOrder);

// The drive menu at the right edge of a list window, listing the drives the
// survey recognises, the cursor on the current one: the drive chosen
// (1 = A:), or -1.
int16_t driveMenu(platform::Machine& machine, int16_t x, int16_t y, int16_t width, int16_t currentDrive);

// DOS LASTDRIVE: the number of drive letters, from the list of lists.
int lastDrive(platform::Machine& machine);

}  // namespace filer
