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

int16_t confirmationFilter(const keyboard::InputEvent& event) {
  if (event.kind == keyboard::EVENT_KEY && closesConfirmation(event.code)) return ui::FILTER_CANCEL;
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
  box.addYesNo(static_cast<int16_t>(h - 2), 1);
  return box.run();
}

void tellMessage(int16_t x, int16_t y, int16_t w, int16_t h, int16_t colour, const std::vector<DialogText>& texts) {
  ZKV_DialogMSG box(x, y, w, h, ui::STYLE_NORMAL, colour);
  addTexts(box, texts);
  box.run();
}

}  // namespace windows
