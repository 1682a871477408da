// The screen output layer: text in eight colours and four styles, the
// screen geometry and text mode, saved rectangles and the text cursor.
// Everything is drawn through the installed machine's console.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/console/console_model.h"
#include "platform/profile/machine_profile.h"
#include "ui/frame_chars.h"
#include "ui/region_stack.h"

namespace ui {

constexpr int16_t COLOUR_BLACK = 0, COLOUR_RED = 1, COLOUR_GREEN = 2, COLOUR_YELLOW = 3, COLOUR_BLUE = 4,
                  COLOUR_MAGENTA = 5, COLOUR_CYAN = 6, COLOUR_WHITE = 7;
constexpr int16_t STYLE_NORMAL = 0, STYLE_BLINK = 1, STYLE_REVERSE = 2, STYLE_BLINK_REVERSE = 3;

// Colour index 0-7 to the console colour (IBM numbering); others unchanged.
uint16_t consoleColour(int16_t colour);
// Style 0-3 to the style bits 000h-300h; others unchanged.
uint16_t styleBits(int16_t style);
uint16_t consoleAttribute(const platform::MachineProfile& profile, int16_t colour, int16_t style);

// Text mode: -1 takes the default (PC-9800 52h with the high-resolution
// flag, else 50h; IBM the current video mode). Fills the frame set too.
void setTextMode(int16_t mode);
int16_t currentTextMode();  // -1 until setTextMode first runs
int16_t saveRows();         // rows saved for the screen takeover
int16_t windowRows();       // rows available to windows

// Show and hide the text cursor through the console's escapes.
void cursorOn();
void cursorOff();
// Writes to the error stream, where the console interprets escapes.
void writeErrorStream(std::string_view text);

// Program-wide state back to program start: the region stack emptied
// (putting back what it saved), the frame set empty, no text mode.
void resetScreenState();

struct CursorPos {
  int16_t x = 1, y = 1;
};

// The drawing context of a window item: its colour and style, and the
// console it draws on (the installed machine's when it was made).
class ItemDisplay {
 public:
  ItemDisplay();
  ItemDisplay(int16_t colour, int16_t style);  // -1: 7 and 0

  // Aborts when it was made with no console to draw on.
  platform::ConsoleModel& console() const;
  const platform::MachineProfile& profile() const { return console().profile(); }
  // consoleAttribute for the console's profile; -1 takes the display's own
  // colour and style.
  uint16_t attribute(int16_t colour = -1, int16_t style = -1) const;

  // Window-relative position; style and colour -1 take the display's own.
  void putText(int16_t x, int16_t y, std::string_view text, int16_t style = -1, int16_t colour = -1);
  void putTextHere(std::string_view text, int16_t style = -1, int16_t colour = -1);

  // Colour (unless -1) and the blinking or reverse style; setColour sets
  // only the colour.
  void setBlink(int16_t colour = -1);
  void setReverse(int16_t colour = -1);
  void setColour(int16_t colour);

  int16_t colour = COLOUR_WHITE;
  int16_t style = STYLE_NORMAL;

 private:
  void setColourStyle(int16_t colour, int16_t style);

  platform::ConsoleModel* console_;
};

// The drawing context of every window: an item's, and what the window
// saved of the screen and of the cursor.
class CRTdisplay : public ItemDisplay {
 public:
  CRTdisplay() = default;
  CRTdisplay(int16_t colour, int16_t style) : ItemDisplay(colour, style) {}
  virtual ~CRTdisplay();
  CRTdisplay(const CRTdisplay&) = delete;
  CRTdisplay& operator=(const CRTdisplay&) = delete;

  void saveCursor();
  void restoreCursor();
  CursorPos cursorPos() const;
  // Valid until the next call.
  const platform::TextInfo& textInfo() const;
  void clearWindow();

  // Screen coordinates. Saves the rectangle (widened by a column on each
  // side where the screen allows) and makes it the console window.
  void pushRegion(int16_t x, int16_t y, int16_t w, int16_t h);
  // Puts back the most recent rectangle; false on an empty stack.
  bool popRegion(int16_t dx = 0, int16_t dy = 0);
  // popRegion(0, 0), then the console window of the next entry that has
  // one, or columns 1-80 of rows 1 to saveRows().
  void popRegionAndReframe();

  int16_t savedRegions = 0;
  int16_t savedX = 0;  // 0: nothing saved (restoring then moves nowhere)
  int16_t savedY = 0;
};

}  // namespace ui
