// The list menu starting on a line far from the first: the pages between
// the first and the last are taken at once, and the window must end
// exactly as if every page had been turned.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ui/menu_window.h"
#include "ui/menu_window_layout.h"
#include "ui/window_rig.h"

using zztest::WindowRig;

namespace {

using namespace menutestlayout;

// Starts on the initial line as the loop did turning every page itself:
// the reference for the pages taken at once.
class PagingMenu : public ui::MenuWindow {
 public:
  using MenuWindow::MenuWindow;
  bool pageByPage = false;
  int16_t eventLoop(keyboard::InputEvent&) override {
    const CursorLimits limits = cursorLimits();
    if (pageByPage) turnEveryPage(limits);
    else startOnInitialId(limits);
    drawItems();
    return -1;
  }

 private:
  void turnEveryPage(const CursorLimits& limits) {
    ui::MenuItem* p = findById(initialId);
    if (initialId == ui::ID_STATIC || p == nullptr) return;
    for (;;) {
      currentId = p->y;
      int16_t before = p->y;
      if (currentId > limits.bottom) pageForward();
      else if (currentId < limits.top) pageBack();
      else break;
      if (p->y == before) break;
    }
  }
};

TEST(MenuWindowPaging, InitialIdFarAwayEndsExactlyAsPagingPageByPage) {
  struct Case {
    const char* what;
    int lines = 300;
    std::vector<int> initialLines;  // one run each, on the same window
    int16_t topMargin = 1;
    bool staticHeader = false;
    // Placed by hand, every third line as wide as the inside and the others
    // narrow, so that what was drawn in the rest of a row stays there.
    bool narrowLines = false;
    int16_t previousRow = -2;  // the row the cursor was last drawn on
  } cases[] = {
      {.what = "many pages down", .initialLines = {150}},
      {.what = "the last line", .initialLines = {300}},
      {.what = "a line on the last page", .lines = 301, .initialLines = {296}},
      {.what = "down, then far back up", .initialLines = {250, 7}},
      {.what = "down, then on the same line again", .initialLines = {120, 120}},
      {.what = "a wider top margin", .initialLines = {200}, .topMargin = 2},
      {.what = "a static line at the top", .initialLines = {222}, .staticHeader = true},
      {.what = "narrow lines, the cursor last drawn in view",
       .lines = 301,
       .initialLines = {297, 40},
       .narrowLines = true,
       .previousRow = 8},
  };
  for (const char* profile : {"pc98", "ibm"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(profile) + ": " + c.what);
      struct Result {
        std::vector<platform::Cell> cells;
        std::vector<int16_t> rows;
        int16_t currentId, previousId;
      };
      auto runs = [&](bool pageByPage) {
        WindowRig r(profile);
        r.fillPattern();
        PagingMenu m(WX, WY, WW, WH, c.narrowLines ? 0 : ui::MENU_LAYOUT, WINDOW_STYLE, WINDOW_COLOUR);
        m.pageByPage = pageByPage;
        m.topMargin = c.topMargin;
        m.previousId = c.previousRow;
        if (c.staticHeader) m.addItem(new ui::MenuItem(0, 0, "header", ui::ID_STATIC));
        for (int i = 1; i <= c.lines; ++i) {
          int16_t width = i % 3 ? 7 : WW - 2;
          m.addItem(c.narrowLines ? new ui::MenuItem(2, int16_t(i + 1), lineText(i).c_str(), int16_t(100 + i), width)
                                  : new ui::MenuItem(0, 0, lineText(i).c_str(), int16_t(100 + i)));
        }
        std::vector<Result> results;
        for (int line : c.initialLines) {
          m.initialId = int16_t(100 + line);
          m.run();
          Result res{r.cells(), {}, m.currentId, m.previousId};
          for (base::UI_ELEMENT* e = m.items.head(); e != nullptr; e = e->next())
            res.rows.push_back(static_cast<ui::MenuItem*>(e)->y);
          results.push_back(std::move(res));
        }
        return results;
      };
      std::vector<Result> atOnce = runs(false), byPage = runs(true);
      for (size_t i = 0; i < byPage.size(); ++i) {
        EXPECT_EQ(atOnce[i].currentId, byPage[i].currentId) << "run " << i;
        EXPECT_EQ(atOnce[i].previousId, byPage[i].previousId) << "run " << i;
        EXPECT_EQ(atOnce[i].rows, byPage[i].rows) << "run " << i;
        EXPECT_TRUE(atOnce[i].cells == byPage[i].cells) << "run " << i;
      }
    }
  }
}

// Counts the pages turned: each one redraws the scroll marks.
class CountingMenu : public ui::MenuWindow {
 public:
  using MenuWindow::MenuWindow;
  void drawScrollMarks() override {
    ++marks;
    MenuWindow::drawScrollMarks();
  }
  int marks = 0;
};

// A window with no room for a line pages the lines away from the view:
// looking for the initial line ends at once instead of paging until the
// 16-bit rows wrap around.
TEST(MenuWindowPaging, PagingThatBringsTheLineNoCloserEnds) {
  WindowRig r("pc98");
  CountingMenu m(WX, WY, WW, 1, 0, WINDOW_STYLE, WINDOW_COLOUR);
  for (int i = 1; i <= 40; ++i) m.addItem(new ui::MenuItem(2, int16_t(i + 1), lineText(i).c_str(), int16_t(100 + i)));
  m.initialId = 130;
  r.keys.key(platform::HostKey::escape);
  EXPECT_EQ(m.run(), -1);
  EXPECT_LT(m.marks, 10);
}

}  // namespace
