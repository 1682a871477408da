// Drawing a window: frame, title and items.
#include <string>

#include "platform/console/console_model.h"
#include "ui/dialog.h"
#include "ui/frame_chars.h"

namespace ui {

namespace {

struct FrameSet {
  const char* topLeft;
  const char* hLine;
  const char* topRight;
  const char* vLine;
  const char* bottomLeft;
  const char* bottomRight;
};

// The set only borrows its strings: from the graphic constants, or from what frameChars() returns
// at the time of the call.
FrameSet frameSet(bool graphic) {
  if (graphic) {
    return {GRAPHIC_TOP_LEFT, GRAPHIC_HLINE,       GRAPHIC_TOP_RIGHT,
            GRAPHIC_VLINE,    GRAPHIC_BOTTOM_LEFT, GRAPHIC_BOTTOM_RIGHT};
  }
  const FrameCharacters& f = frameChars();
  return {f.topLeft, f.hLine, f.topRight, f.vLine, f.bottomLeft, f.bottomRight};
}

}  // namespace

void DialogMSG::drawFrame(int16_t style, int16_t colour) {
  platform::ConsoleModel& con = display.console();
  bool doubleByte = con.doubleByte();
  if (!display.profile().isPc98()) graphicFrame = false;

  con.setWindow(screenX, screenY, screenX + width - 1, screenY + height - 1);
  // Blanks in the window's own attribute, not in whatever was written last.
  con.setAttribute(display.attribute());
  display.clearWindow();

  if (graphicFrame) con.setDoubleByte(false);
  FrameSet f = frameSet(graphicFrame);
  int inner = width - leftMargin - rightMargin;
  display.putText(originX, originY, frameLine(f.topLeft, f.hLine, f.topRight, inner), style, colour);
  for (int i = topMargin; i < height - 1; ++i) {
    int16_t row = static_cast<int16_t>(originY + i);
    display.putText(originX, row, f.vLine, style, colour);
    display.putText(static_cast<int16_t>(originX + width - rightMargin), row, f.vLine, style, colour);
  }
  display.putText(originX, static_cast<int16_t>(originY + height - topMargin),
                  frameLine(f.bottomLeft, f.hLine, f.bottomRight, inner), style, colour);
  con.setDoubleByte(doubleByte);
  drawTitle();
}

void DialogMSG::drawTitle() {
  if (!title) return;
  // The length in bytes serves as the width in columns, a double-byte character taking two of
  // each.
  int16_t length = static_cast<int16_t>(title->size());
  int16_t row = (titleFlags & TITLE_BOTTOM) ? static_cast<int16_t>(originY + height - topMargin) : originY;
  int16_t column;
  // TITLE_LEFT wins when both side flags are set. For width 40, margins of 1 and a title of 10
  // bytes, the column is 2 on the left, 29 on the right and 17 when centred.
  if (titleFlags & TITLE_LEFT) {
    column = static_cast<int16_t>(originX + leftMargin);
  } else if (titleFlags & TITLE_RIGHT) {
    column = static_cast<int16_t>(originX + width - length - leftMargin - 1);
  } else {
    // setTitle cuts the text to width bytes, so the difference is not negative when it is cast to
    // unsigned, provided width has not shrunk since.
    column = static_cast<int16_t>(originX + static_cast<uint16_t>(width - length) / 2 + leftMargin);
  }
  display.putText(column, row, *title, titleStyle, titleColour);
}

void DialogMSG::drawItems() {
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next()) {
    auto* item = static_cast<MenuItem*>(e);
    if (!isVisible(*item)) continue;
    // The current item is matched by id, not by position, so selectable items sharing that id are
    // all highlighted.
    if (!isSelectable(*item) || currentId == -1 || currentId != item->id) {
      item->draw(-1, -1);
    } else {
      item->draw(STYLE_REVERSE, COLOUR_WHITE);
    }
  }
}

}  // namespace ui
