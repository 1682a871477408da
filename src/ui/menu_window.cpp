// The list menu: building, running and the key loop.
#include "ui/menu_window.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "keyboard/keyboard.h"
#include "ui/window_keys.h"

namespace ui {

MenuWindow::MenuWindow(int16_t x, int16_t y, int16_t w, int16_t h, uint16_t flags, int16_t style, int16_t colour,
                       HelpCallback help)
    : DialogMSG(x, y, w, h, style, colour, help), menuFlags(flags) {
  // currentId -1 is a cursor without a row yet, which run fills in; previousId -2 differs from the
  // -1 that asks redrawCursor for a whole redraw.
  currentId = -1;
  previousId = -2;
}

MenuWindow::~MenuWindow() = default;

base::UI_LIST& MenuWindow::addItem(MenuItem* item) {
  if (menuFlags & MENU_LAYOUT) {
    // The row is worked out before the item joins the list, so the first line gets topMargin + 1.
    // Passing text() back in also turns a maker's text into the item's own copy.
    item->setText(item->text(), static_cast<int16_t>(originX + leftMargin), nextLayoutRow(), innerWidth());
  }
  items.add(item);
  return items;
}

void MenuWindow::addCopies(const base::UI_LIST& list) {
  // Counted once: each copy adds one item (nextLayoutRow would count them all again).
  int16_t count = items.count();
  for (base::UI_ELEMENT* e = list.head(); e != nullptr; e = e->next(), ++count) {
    const auto* source = static_cast<const MenuItem*>(e);
    auto* copy = new MenuItem(0, 0, nullptr, 0);
    copy->copyFrom(*source);
    if (menuFlags & MENU_LAYOUT) {
      // -1 keeps the copied width: with 20 columns inside the window a 30-column line is cut to
      // 20, while a 12-column line stays 12 and is not padded.
      int16_t w = copy->width > innerWidth() ? innerWidth() : static_cast<int16_t>(-1);
      copy->setText(source->text(), static_cast<int16_t>(originX + leftMargin),
                    static_cast<int16_t>(topMargin + count + 1), w);
    }
    items.add(copy);
  }
}

int16_t MenuWindow::run() {
  if (menuFlags & MENU_LAYOUT) fitHeight(items.count());
  if (currentId == -1) {
    MenuItem* first = topmostSelectable();
    currentId = first != nullptr ? first->y : static_cast<int16_t>(-1);
  }
  drawFrame(-1, -1);
  // Cleared here because the loop's early returns leave chosenItem alone; after ESC it is
  // therefore null and not the line of an earlier run.
  chosenItem = nullptr;
  keyboard::InputEvent event;
  return eventLoop(event);
}

void MenuWindow::fitHeight(int16_t lines) {
  const auto fitted = static_cast<int16_t>(lines + topMargin + bottomMargin);
  // A height of -1 accepts whatever fits. Three lines with margins of 1 need 5 rows: a window of
  // 10 shrinks to 5, one of 4 stays and scrolls.
  if (height == -1 || fitted < height) height = fitted;
}

MenuWindow::CursorLimits MenuWindow::cursorLimits() {
  CursorLimits limits{visibleTop(), visibleBottom()};
  MenuItem* first = topmostSelectable();
  if (first == nullptr) {
    currentId = -1;
    return limits;
  }
  // A list shorter than the window narrows the range to its own rows: with rows 2..11 visible and
  // lines on 2..5 the cursor stays within 2..5.
  limits.top = std::max(limits.top, first->y);
  limits.bottom = std::min(limits.bottom, bottommostSelectable()->y);
  return limits;
}

void MenuWindow::startOnInitialId(const CursorLimits& limits) {
  if (initialId == ID_STATIC) return;
  if (MenuItem* p = findById(initialId)) bringIntoView(*p, limits);
}

void MenuWindow::bringIntoView(const MenuItem& item, const CursorLimits& limits) {
  const std::vector<int16_t> middle = middlePages(item, limits);
  bool more = true;
  for (int page = 0; more; ++page) {
    // The first page is turned the normal way and leaves previousId at -1, the state middlePages
    // reckons with; the middle pages then go in one move and the loop turns the last one itself.
    if (page == 1 && !middle.empty()) takePagesAtOnce(middle);
    currentId = item.y;
    more = pageTowards(item, limits.top, limits.bottom);
  }
  currentId = item.y;
}

// The selectable lines all move together, so the pages bringIntoView
// will turn follow from the rows of the topmost and bottommost line alone.
// Pages between the first and the last can then be taken in one move when
// they draw nothing that stays: both rows they would redraw lie outside
// the window, and the pages all go one way, so the scroll marks change at
// most once and the last page leaves them as the loop would.
std::vector<int16_t> MenuWindow::middlePages(const MenuItem& target, const CursorLimits& limits) const {
  MenuItem* first = topmostSelectable();
  if (first == nullptr) return {};
  // Reckoned on copies of the rows; nothing moves yet. With rows 2..11 visible, lines on 2..101
  // and the target on 45, the pages are four times -10 (45, 35, 25, 15, then 5) and the middle two
  // are returned.
  int top = first->y, bottom = bottommostSelectable()->y, row = target.y;
  std::vector<int16_t> shifts, rows;
  constexpr size_t MAX_PAGES = 1 << 16;  // no end in sight: leave it to the loop
  while (shifts.size() < MAX_PAGES) {
    int16_t n = 0;
    if (row > limits.bottom) n = pageForwardShift(int16_t(top), int16_t(bottom));
    else if (row < limits.top) n = pageBackShift(int16_t(top), int16_t(bottom));
    if (n == 0) break;
    if (top + n < INT16_MIN || bottom + n > INT16_MAX) return {};  // a line would wrap
    shifts.push_back(n);
    rows.push_back(int16_t(row));
    top += n;
    bottom += n;
    row += n;
  }
  // Fewer than three pages have no middle. Row -1 matters because previousId is -1 after the first
  // page, and scroll would redraw that row on the later ones.
  if (shifts.size() < 3 || shifts.size() == MAX_PAGES || showsRow(-1)) return {};
  for (size_t i = 0; i < shifts.size(); ++i) {
    if ((shifts[i] > 0) != (shifts[0] > 0)) return {};
    if (i > 0 && i + 1 < shifts.size() && showsRow(rows[i])) return {};
  }
  return std::vector<int16_t>(shifts.begin() + 1, shifts.end() - 1);
}

void MenuWindow::takePagesAtOnce(const std::vector<int16_t>& shifts) {
  int total = 0;
  for (int16_t n : shifts) total += n;
  shiftItems(static_cast<int16_t>(total));
  for (int16_t n : shifts) scrollInside(n);
  previousId = -1;
}

int16_t MenuWindow::eventLoop(keyboard::InputEvent& event) {
  int16_t result = -1;
  // Taken once for the whole loop, before any line moves to reach initialId; paging shifts the
  // lines under these limits, not the limits.
  const CursorLimits limits = cursorLimits();
  startOnInitialId(limits);
  drawItems();
  while (result == -1) {
    keyboard::pollKey(event);
    int16_t r = filterEvent(event);
    if (r == 0 && mouseAsKey(event)) r = filterEvent(event);
    if (r == FILTER_ACCEPT) {
      result = currentId;  // stays -1 without a selectable line
      continue;
    }
    if (r == FILTER_CANCEL) return -1;
    if (r < FILTER_ACCEPT) return r;
    if (r > 0 || event.kind != keyboard::EVENT_KEY) continue;
    if (isCarriageReturn(event.code)) event.code = keyboard::KEY_RET;
    if (event.code == keyboard::KEY_ESC) return -1;
    // Without a selectable line currentId is -1, so RET leaves result at -1 and the loop goes on.
    if (event.code == keyboard::KEY_RET) result = currentId;
    else actOnKey(event.code, limits);
    redrawCursor();
  }
  chosenItem = selectableAt(result);
  return chosenItem != nullptr ? chosenItem->id : static_cast<int16_t>(-1);
}

void MenuWindow::actOnKey(uint16_t code, const CursorLimits& limits) {
  const bool shift = shiftHeld();
  switch (code) {
    case keyboard::KEY_UP:
      if (shift) toTopOrPageBack(limits);
      else lineUp(limits, code);
      break;
    case keyboard::KEY_DOWN:
    case keyboard::KEY_TAB:
      if (shift) toBottomOrPageForward(limits);
      else lineDown(limits, code);
      break;
    case keyboard::KEY_ROLL_DOWN: pageBack(); break;
    case keyboard::KEY_ROLL_UP: pageForward(); break;
    case keyboard::KEY_HOME_CLR: home(limits); break;
    case keyboard::KEY_HELP:
      if (helpCallback != nullptr) helpCallback();
      break;
    default: break;
  }
}

void MenuWindow::lineUp(const CursorLimits& limits, uint16_t code) {
  MenuItem* first = topmostSelectable();
  if (first != nullptr) {
    if (currentId > limits.top) {
      // Rows without a selectable line are skipped.
      do {
        --currentId;
      } while (currentId > first->y && selectableAt(currentId) == nullptr);
    } else if (first->y < limits.top) {
      // With the cursor on row 2, previousId becomes 3: scroll moves the old line there and
      // redraws it plain, and the line entering on row 2 gets the bar. previousId = 2 then leaves
      // redrawCursor nothing to do.
      currentId = limits.top;
      ++previousId;  // the old cursor line is about to move down a row
      scroll(1);
      previousId = currentId;
    } else if (menuFlags & MENU_WRAP) {
      // With the last line on row 30 and a limit of 11, d is 19 and the lines move up 19, putting
      // the last one under the cursor. If the whole list fits, d is 0 and redrawing two rows is
      // enough.
      int16_t d = static_cast<int16_t>(bottommostSelectable()->y - limits.bottom);
      if (d != 0) {
        shiftItems(static_cast<int16_t>(-d));
        previousId = -1;
      }
      currentId = limits.bottom;
    }
    dampKeyRepeat(code);
  }
}

void MenuWindow::lineDown(const CursorLimits& limits, uint16_t code) {
  MenuItem* first = topmostSelectable();
  if (first != nullptr) {
    MenuItem* last = bottommostSelectable();
    if (currentId < limits.bottom) {
      do {
        ++currentId;
      } while (currentId < last->y && selectableAt(currentId) == nullptr);
    } else if (last->y > limits.bottom) {
      currentId = limits.bottom;
      --previousId;  // the old cursor line is about to move up a row
      scroll(-1);
      previousId = currentId;
    } else if (menuFlags & MENU_WRAP) {
      int16_t d = static_cast<int16_t>(limits.top - first->y);
      if (d != 0) {
        shiftItems(d);
        previousId = -1;
      }
      currentId = limits.top;
    }
    dampKeyRepeat(code);
  }
}

void MenuWindow::toTopOrPageBack(const CursorLimits& limits) {
  if (topmostSelectable() == nullptr) return;
  if (currentId != limits.top) currentId = limits.top;
  else pageBack();
}

void MenuWindow::toBottomOrPageForward(const CursorLimits& limits) {
  if (topmostSelectable() == nullptr) return;
  if (currentId != limits.bottom) currentId = limits.bottom;
  else pageForward();
}

void MenuWindow::home(const CursorLimits& limits) {
  MenuItem* first = topmostSelectable();
  if (first == nullptr) return;
  int16_t d = static_cast<int16_t>(limits.top - first->y);
  shiftItems(d);
  // shiftItems draws nothing, so a real move needs the whole redraw; with d = 0 only the cursor
  // rows change.
  if (d != 0) previousId = -1;
  currentId = limits.top;
}

void MenuWindow::redrawCursor() {
  if (previousId == -1) {
    drawItems();
  } else if (previousId != currentId) {
    // drawItem compares with currentId, which has already moved on, so the old row comes out plain
    // and the new one highlighted.
    drawRow(previousId);
    drawRow(currentId);
  }
  previousId = currentId;
}

}  // namespace ui
