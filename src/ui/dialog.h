// The base window of the system and its message box. A DialogMSG is a
// framed rectangle of the screen that owns its items, draws them and runs a
// modal event loop until it has a result. Building it saves the screen
// under it; destroying it puts the screen back, so windows nest strictly.
//
// The first window to open takes the screen over (saves the whole screen
// and the cursor, hides the cursor, programs the function keys, sets the
// default text mode, sets the terminal up); the last to close gives all of
// it back.
//
//   ui::DialogMSG box(21, 8, 40, 7, 0, 3, nullptr);
//   box.graphicFrame = true;
//   box.addItem(new ui::MenuItem(3, 3, "...", ui::ID_STATIC));
//   box.addYesNo(5, 1);
//   int16_t answer = box.run();  // 1 yes, 0 no, -1 cancelled
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "base/element_list.h"
#include "keyboard/key_codes.h"
#include "ui/menu_item.h"
#include "ui/screen.h"

namespace ui {

// titleFlags: none of them centres the title on the top line.
constexpr uint16_t TITLE_LEFT = 1;
constexpr uint16_t TITLE_RIGHT = 2;
constexpr uint16_t TITLE_BOTTOM = 4;

// What filterEvent may answer besides 0 (not handled): any other nonzero
// value means handled.
constexpr int16_t FILTER_CANCEL = -1;  // the loop ends with -1
constexpr int16_t FILTER_ACCEPT = -2;  // the loop ends with 0 (a menu: the current line)

using HelpCallback = void (*)();

class DialogMSG {
 public:
  // Screen position and size; style and colour -1 take 0 and 7. Takes the
  // screen over if this is the first window, shortens the window to end on
  // the last window row, saves the rectangle under it and makes it the
  // console window.
  DialogMSG(int16_t x, int16_t y, int16_t w, int16_t h, int16_t style = -1, int16_t colour = -1,
            HelpCallback helpCallback = nullptr);
  DialogMSG(const DialogMSG&) = delete;
  DialogMSG& operator=(const DialogMSG&) = delete;

  // --- Virtual operations, in slot order ---
  // 0: deletes the items, puts the screen under the window back; the last
  // window gives the screen takeover back.
  virtual ~DialogMSG();
  // 1: drawFrame, picks the current item if none is, drawItems.
  virtual void show(int16_t style, int16_t colour);
  // 2: clears the window, draws the frame and the title.
  virtual void drawFrame(int16_t style, int16_t colour);
  // 3: show(-1, -1), then eventLoop with an event of its own.
  virtual int16_t run();
  // 4: a MenuItem copy of every item of the list, head first.
  virtual void addCopies(const base::UI_LIST& list);
  // 5: the window owns the item from then on.
  virtual base::UI_LIST& addItem(MenuItem* item);
  // 6: every item on a row strictly between the frame lines; the current
  // one in reverse white.
  virtual void drawItems();
  // 7: the title, if any, where titleFlags put it.
  virtual void drawTitle();
  // 8: the application's hook, called for every poll (with or without a
  // key) before the loop acts on it. 0: not handled; FILTER_CANCEL,
  // FILTER_ACCEPT; any other value: handled.
  virtual int16_t filterEvent(keyboard::InputEvent& event);
  // 9: the message box: 1 yes, 0 no (or the hook accepted), -1 cancelled.
  virtual int16_t eventLoop(keyboard::InputEvent& event);

  // --- Other operations ---
  // Null text: no title. Otherwise style, colour and flags unless -1, and
  // the text cut to at most width bytes (never inside a character).
  void setTitle(const char* text, int16_t style = -1, int16_t colour = -1, int16_t flags = -1);
  // The two answer buttons, centred; row -1 is the row above the blank row
  // over the bottom frame line. Null texts give "は　い" and "いいえ".
  // Adds nothing when the window is too narrow or the row is outside it.
  void addYesNo(int16_t row = -1, int16_t yesIsDefault = 1, const char* yesText = nullptr,
                const char* noText = nullptr);
  // The item at that 0-based list position, or null.
  MenuItem* itemAt(int16_t index) const;
  // The first item in list order with that id / tag, or null.
  MenuItem* findById(int16_t id) const;
  MenuItem* findByTag(int16_t tag) const;

  // Whether items on a window row are drawn: strictly between the top
  // frame line and the bottom margin.
  bool showsRow(int row) const { return originY < row && row < originY + height - bottomMargin; }
  bool isVisible(const MenuItem& item) const { return showsRow(item.y); }
  // Screen cells (from 1): whether one lies inside the window, and the
  // window row of a screen row.
  bool covers(int16_t column, int16_t row) const {
    return column >= screenX && column < screenX + width && row >= screenY && row < screenY + height;
  }
  int16_t windowRow(int16_t row) const { return static_cast<int16_t>(row - screenY + originY); }
  // Whether an item's text covers the screen cell.
  bool itemCovers(const MenuItem& item, int16_t column, int16_t row) const;
  // Only these take the cursor or the focus.
  static bool isSelectable(const MenuItem& item) { return item.id != ID_STATIC; }

  // --- Fields ---
  int16_t topMargin = 1;
  int16_t bottomMargin = 1;
  int16_t leftMargin = 1;
  int16_t rightMargin = 1;
  int16_t previousId = -1;           // current id at the last redraw
  int16_t currentId = -1;            // -1 until show() picks one
  int16_t screenX = 0, screenY = 0;  // top-left cell on the screen, from 1
  int16_t originX = 1, originY = 1;  // the same in the window's own coordinates
  int16_t width = 0, height = 0;
  CRTdisplay display;  // the window's colour and style; saved what lies under it
  std::optional<std::string> title;
  uint16_t titleFlags = 0;
  int16_t titleStyle = -1, titleColour = -1;
  HelpCallback helpCallback = nullptr;
  base::UI_LIST items;  // of MenuItem, owned, unordered
  // The PC-9800 single-byte graphic frame; drawFrame clears it on any
  // other machine.
  bool graphicFrame = false;

 protected:
  // Drops repeats of the key `code` queued by auto-repeat after a move of
  // the cursor line or the focus; another key, a mouse report, and what
  // follows them stay.
  void dampKeyRepeat(uint16_t code);
  // A mouse event the hook left alone, as the key it stands for: a click
  // on an answer button makes it current and becomes RET. False when it
  // is no key.
  bool answerByMouse(keyboard::InputEvent& event);

 private:
  void beginTakeover();
  void endTakeover();
};

// Windows constructed and not yet destroyed.
int16_t openWindows();
// The console text mode found when the takeover began.
int16_t savedTextMode();
// Back to program start (tests): no window open, no label set stacked.
void resetWindowState();

}  // namespace ui
