// The stack of saved screen rectangles: a window saves what lies under it
// when it opens and puts it back when it closes.
#pragma once
#include <cstdint>
#include <memory>

#include "base/element_list.h"

namespace ui {

// An entry that may name the console window to re-establish when it is on
// top of the stack (windowX -1: none). Screen columns and rows from 1.
class WindowSaver : public base::UI_ELEMENT {
 public:
  ~WindowSaver() override = default;
  int16_t windowX = -1, windowY = 0, windowW = 0, windowH = 0;
};

// A saved rectangle with the cells that lay under it. Destroying it puts
// the cells back (full lines in the graphics-based text mode).
class TextWindowSaver : public WindowSaver {
 public:
  ~TextWindowSaver() override;
  int16_t saveX = 0, saveY = 0, saveW = 0, saveH = 0;
  std::unique_ptr<uint8_t[]> cells;  // null when nothing was saved
  bool fullLines = false;            // columns 1-80 were saved
};

// The program-wide stack; the head is the most recent entry.
base::UI_LIST& regionStack();

}  // namespace ui
