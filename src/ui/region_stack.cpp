// Saving and restoring the screen under windows.
#include "ui/region_stack.h"

#include <new>

#include "platform/machine/machine.h"
#include "ui/screen.h"

namespace ui {

namespace {

// Pushing copies the cells under a window into an entry at the head of one shared stack, and
// popping deletes that entry, whose destructor writes the cells back. Since a pop takes the head
// whichever display pushed it, windows have to close in the reverse order of opening. Each display
// counts its own pushes in savedRegions.
constexpr int FULL_LINE_BYTES = platform::ConsoleModel::COLUMNS * platform::CELL_BYTES;  // 320

bool haveConsole() { return platform::hasMachine() && platform::machine().hasConsole(); }

platform::Rect savedRect(const TextWindowSaver& s) {
  if (s.fullLines) return platform::Rect{1, s.saveY, platform::ConsoleModel::COLUMNS, s.saveY + s.saveH - 1};
  return platform::Rect{s.saveX, s.saveY, s.saveX + s.saveW - 1, s.saveY + s.saveH - 1};
}

// Has to match the area of savedRect(), because the buffer is both read and written with that
// rectangle. Five full lines take 1600 bytes; an empty rectangle takes 0, so no buffer is
// allocated.
size_t savedBytes(const TextWindowSaver& s) {
  if (s.saveW <= 0 || s.saveH <= 0) return 0;
  if (s.fullLines) return static_cast<size_t>(s.saveH) * FULL_LINE_BYTES;
  return static_cast<size_t>(s.saveW) * s.saveH * platform::CELL_BYTES;
}

}  // namespace

base::UI_LIST& regionStack() {
  static base::UI_LIST stack;
  return stack;
}

TextWindowSaver::~TextWindowSaver() {
  if (!cells || !haveConsole()) return;
  platform::ConsoleModel& con = platform::machine().console();
  platform::Rect r = savedRect(*this);
  if (fullLines) {
    // Graphics-based text modes keep no cells of their own: the full lines
    // are cleared before the saved text goes back.
    platform::TextInfo t = con.textInfo();
    // clearWindow() works on the current console window, so the window is set to the saved lines
    // first and then put back.
    con.setWindow(1, r.top, r.right, r.bottom);
    con.clearWindow();
    con.setWindow(t.winLeft, t.winTop, t.winRight, t.winBottom);
  }
  con.writeRect(r, std::span<const uint8_t>(cells.get(), savedBytes(*this)));
}

void CRTdisplay::pushRegion(int16_t x, int16_t y, int16_t w, int16_t h) {
  auto* entry = new TextWindowSaver;
  entry->windowX = entry->saveX = x;
  entry->windowY = entry->saveY = y;
  entry->windowW = entry->saveW = w;
  entry->windowH = entry->saveH = h;
  // One more column on each side where the screen has one, so that a
  // double-byte character cut by the window's edge is saved whole.
  if (x + w - 1 <= 79) ++entry->saveW;
  if (x >= 2) {
    --entry->saveX;
    ++entry->saveW;
  }
  platform::ConsoleModel& con = platform::machine().console();
  con.setWindow(x, y, x + w - 1, y + h - 1);

  // Set before savedBytes() and savedRect() are called, as both depend on it.
  entry->fullLines = platform::machine().profile().graphicTextMode;
  size_t bytes = savedBytes(*entry);
  // If allocation fails, the entry is still pushed without cells, so pushes and pops stay paired.
  if (bytes > 0) entry->cells.reset(new (std::nothrow) uint8_t[bytes]);
  if (entry->cells && !con.readRect(savedRect(*entry), std::span<uint8_t>(entry->cells.get(), bytes))) {
    entry->cells.reset();  // outside the screen: nothing to put back
  }
  regionStack().insertBefore(regionStack().head(), entry);
  ++savedRegions;
}

bool CRTdisplay::popRegion(int16_t dx, int16_t dy) {
  auto* head = static_cast<TextWindowSaver*>(regionStack().head());
  if (head == nullptr) return false;
  // Shifting the entry before deletion makes the destructor write the cells at the new place. With
  // full lines only dy matters.
  head->saveX = static_cast<int16_t>(head->saveX + dx);
  head->saveY = static_cast<int16_t>(head->saveY + dy);
  regionStack().remove(head);
  delete head;
  --savedRegions;
  return true;
}

void CRTdisplay::popRegionAndReframe() {
  popRegion(0, 0);
  platform::ConsoleModel& con = platform::machine().console();
  for (base::UI_ELEMENT* e = regionStack().head(); e != nullptr; e = e->next()) {
    auto* saver = static_cast<WindowSaver*>(e);
    if (saver->windowX == -1) continue;
    con.setWindow(saver->windowX, saver->windowY, saver->windowX + saver->windowW - 1,
                  saver->windowY + saver->windowH - 1);
    return;
  }
  con.setWindow(1, 1, platform::ConsoleModel::COLUMNS, saveRows());
}

}  // namespace ui
