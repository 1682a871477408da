// The list-menu window most menu-window tests use: screen column 11, row 3,
// 30 columns, 10 rows, so window rows 2-9 (screen rows 4-11) show eight
// lines, each "Line NN"; and the menu the tests run in it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keyboard/key_codes.h"
#include "ui/menu_window.h"

namespace menutestlayout {

constexpr int16_t WX = 11, WY = 3, WW = 30, WH = 10;
constexpr int16_t WINDOW_STYLE = 0, WINDOW_COLOUR = 2;

inline std::string lineText(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Line %02d", n);
  return buf;
}

// A menu that counts the items it draws, notes the kind of every event
// but the empty polls, and shows the test every key it is about to act on.
class ProbeMenu : public ui::MenuWindow {
 public:
  using MenuWindow::MenuWindow;
  void drawItem(ui::MenuItem* item) override {
    ++drawn;
    MenuWindow::drawItem(item);
  }
  int16_t filterEvent(keyboard::InputEvent& event) override {
    if (event.kind != keyboard::EVENT_NONE) kinds.push_back(event.kind);
    if (event.kind != keyboard::EVENT_KEY || !onKey) return 0;
    return onKey(event);
  }
  int drawn = 0;
  std::vector<uint16_t> kinds;
  std::function<int16_t(keyboard::InputEvent&)> onKey;
};

// Lines 1..n with ids 101.., in the window above (flags MENU_LAYOUT: one
// per row from window row 2).
inline std::unique_ptr<ProbeMenu> probeMenu(int n, uint16_t flags = ui::MENU_LAYOUT, int16_t h = WH) {
  auto m = std::make_unique<ProbeMenu>(WX, WY, WW, h, flags, WINDOW_STYLE, WINDOW_COLOUR);
  for (int i = 1; i <= n; ++i) m->addItem(new ui::MenuItem(0, 0, lineText(i).c_str(), static_cast<int16_t>(100 + i)));
  return m;
}

}  // namespace menutestlayout
