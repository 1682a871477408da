// The confirmation dialog of the application windows.
#include "windows/confirm_dialog.h"

#include "ui/fit_text.h"
#include "ui/window_keys.h"

namespace windows {

// Builds question and message boxes on the stack, fills them, runs them and lets them go on
// return. Both kinds use ZKV_DialogMSG, whose filterEvent() passes each event to
// confirmationFilter(), so the same keys cancel a question and a message. Only askQuestion() hands
// the result of run() back.
int16_t confirmationFilter(const keyboard::InputEvent& event) {
  if (event.kind == keyboard::EVENT_KEY && ui::closesConfirmation(event.code)) return ui::FILTER_CANCEL;
  return 0;
}

ZKV_DialogMSG::~ZKV_DialogMSG() = default;

int16_t ZKV_DialogMSG::filterEvent(keyboard::InputEvent& event) { return confirmationFilter(event); }

namespace {

// The graphic frame and the texts, in list order.
void addTexts(ZKV_DialogMSG& box, const std::vector<DialogText>& texts) {
  box.graphicFrame = true;
  for (const DialogText& t : texts) {
    box.addItem(new ui::MenuItem(t.x, t.y, t.text.c_str(), ui::ID_STATIC, -1, ui::STYLE_NORMAL, t.colour));
  }
}

}  // namespace

int16_t askQuestion(int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour, const std::vector<DialogText>& texts,
                    ui::HelpCallback help) {
  ZKV_DialogMSG box(x, y, w, h, ui::STYLE_NORMAL, colour, help);
  addTexts(box, texts);
  // The buttons go in after the texts, on a row counted from the box height: with h 7 they stand
  // on row 5, so texts should leave that row free.
  box.addYesNo(static_cast<int16_t>(h - 2), 1);
  return box.run();
}

void tellMessage(int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour, const std::vector<DialogText>& texts) {
  ZKV_DialogMSG box(x, y, w, h, ui::STYLE_NORMAL, colour);
  addTexts(box, texts);
  box.run();
}

void tellRefusal(const std::string& text) {
  tellMessage(21, 9, 40, 7, ui::COLOUR_YELLOW, {{4, 3, text, ui::COLOUR_RED}, {4, 5, PRESS_RET_TEXT}});
}

void tellProblem(const std::string& subject, const std::string& why) {
  constexpr int16_t X = 10, Y = 8, W = 60, H = 8;
  tellMessage(X, Y, W, H, ui::COLOUR_YELLOW,
              {{3, 2, ui::keepTextEnd(W - 6, subject)}, {3, 3, why, ui::COLOUR_RED}, {3, 5, PRESS_RET_TEXT}});
}

}  // namespace windows
