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
//
// askQuestion and tellMessage build, run and destroy such a box in one call.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "keyboard/key_codes.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace windows {

class ZKV_DialogMSG : public ui::DialogMSG {
 public:
  using DialogMSG::DialogMSG;
  ~ZKV_DialogMSG() override;

  // FILTER_CANCEL for PF1, PF2, PF3, PF5, PF6, PF7, PF8 and PF10; 0 for
  // every other event, PF4 and PF9 included.
  int16_t filterEvent(keyboard::InputEvent& event) override;
};

// The filterEvent of a confirmation: FILTER_CANCEL for a key that closes
// it (ui::closesConfirmation), 0 for every other event.
int16_t confirmationFilter(const keyboard::InputEvent& event);

// The last line of a message that RET closes.
constexpr char PRESS_RET_TEXT[] = "ＲＥＴキーを押して下さい";

// A static text of a dialog at a window column and row, in normal style.
struct DialogText {
  int16_t x = 0, y = 0;
  std::string text;
  int16_t colour = ui::COLOUR_WHITE;
};

// Every question of the application windows: the box at its place in
// normal style with the graphic frame, the texts, "は　い" preselected on
// row h - 2. The box's result: greater than 0 means yes.
int16_t askQuestion(int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour, const std::vector<DialogText>& texts,
                    ui::HelpCallback help = nullptr);
// A message: the same box without buttons, closed by RET or ESC.
void tellMessage(int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour, const std::vector<DialogText>& texts);
// A refusal: the yellow message box at 21, 9, 40 x 7 with text in red on
// row 3 and PRESS_RET_TEXT on row 5, both at column 4.
void tellRefusal(const std::string& text);
// What could not be done and why: the yellow box at 10, 8, 60 x 8 with
// subject (a path or a command, keeping its end) on row 2, why in red on
// row 3 and PRESS_RET_TEXT on row 5, all at column 3.
void tellProblem(const std::string& subject, const std::string& why);

}  // namespace windows
