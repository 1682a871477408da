// The screen takeover: the first window to open takes the screen, the
// keyboard's key definitions and the terminal over; the last to close gives
// everything back as it found it.
#include <string_view>

#include "keyboard/keyboard.h"
#include "platform/console/console_model.h"
#include "platform/console/terminal_hooks.h"
#include "platform/machine/machine.h"
#include "ui/dialog.h"
#include "ui/function_keys.h"

namespace ui {

namespace {

int16_t openCount = 0;
int16_t textModeFound = -1;
platform::Rect windowFound;  // the console window the takeover found

platform::ConsoleModel& console() { return platform::machine().console(); }

// While the screen is ours, whatever the program writes to its standard
// streams lands on the console, which interprets the escapes.
void redirectOutputToConsole() {
  platform::machine().dos().setOutputRedirect(
      [](int, std::string_view text) { platform::machine().console().escapes().write(text); });
}

}  // namespace

int16_t openWindows() { return openCount; }
int16_t savedTextMode() { return textModeFound; }

void resetWindowState() {
  openCount = 0;
  textModeFound = -1;
  clearLabelStack();
}

void DialogMSG::beginTakeover() {
  platform::beginDisplay();
  redirectOutputToConsole();
  cursorOff();
  const platform::TextInfo& found = display.textInfo();
  windowFound = platform::Rect{found.winLeft, found.winTop, found.winRight, found.winBottom};
  display.saveCursor();
  keyboard::prepareKeyboard();
  keyboard::programKeys();
  textModeFound = static_cast<int16_t>(display.textInfo().textMode);
  // The default mode first, so that the rows saved are the rows the
  // windows can reach (the high-resolution screen has more than the
  // unset mode counts).
  setTextMode(-1);
  display.pushRegion(1, 1, platform::ConsoleModel::COLUMNS, saveRows());
  console().setAutoScroll(false);
  console().setWindow(1, 1, platform::ConsoleModel::COLUMNS, windowRows());
  // Blank in the console's own colours: the attribute last set belongs to
  // whatever window drew last, perhaps in an earlier takeover.
  console().setAttribute(console().defaultAttribute());
  display.clearWindow();
}

void DialogMSG::endTakeover() {
  setTextMode(textModeFound);
  console().setAutoScroll(true);
  display.popRegionAndReframe();  // the whole screen saved at the start
  keyboard::restoreKeys();
  console().setWindow(windowFound.left, windowFound.top, windowFound.right, windowFound.bottom);
  display.restoreCursor();
  cursorOn();
  platform::machine().dos().setOutputRedirect(nullptr);
  platform::endDisplay();
}

DialogMSG::DialogMSG(int16_t x, int16_t y, int16_t w, int16_t h, int16_t style, int16_t colour, HelpCallback help)
    : display(colour, style), titleStyle(style), titleColour(colour), helpCallback(help) {
  if (openCount == 0) beginTakeover();
  ++openCount;
  if (windowRows() < y + h) h = static_cast<int16_t>(windowRows() - y + 1);
  display.pushRegion(x, y, w, h);
  screenX = x;
  screenY = y;
  width = w;
  height = h;
  originX = originY = 1;
}

DialogMSG::~DialogMSG() {
  items.clear();
  display.popRegionAndReframe();
  --openCount;
  if (openCount <= 0) {
    openCount = 0;
    endTakeover();
  }
}

}  // namespace ui
