// Items whose text a shared maker writes are drawn from it, fitted to
// their width, and get a text of their own whenever a caller takes,
// copies or replaces their text; items from the pool keep their texts
// while others come and go.
#include "ui/item_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ui/fit_text.h"
#include "ui/menu_item.h"
#include "window_rig.h"

namespace {

using zztest::WindowRig;

// Shows the text userData points to, as the restart menu's rows show
// their entry's.
class PointedText final : public ui::ItemText {
 public:
  std::string_view textOf(const ui::MenuItem& item, std::string& scratch) const override {
    scratch.clear();
    ui::appendFitted(scratch, item.width, *static_cast<const std::string*>(item.userData));
    return scratch;
  }
};

const PointedText POINTED;

TEST(MadeText, IsDrawnFromTheMakerAsItIsAtThatMoment) {
  WindowRig rig("pc98");
  std::string source = "FIRST";
  ui::MenuItem item(3, 2, POINTED, 1, 8);
  item.userData = &source;
  item.draw();
  EXPECT_EQ(rig.screen.row(2).substr(2, 9), "FIRST    ");
  source = "SECOND IS LONGER";
  item.draw();
  EXPECT_EQ(rig.screen.row(2).substr(2, 9), "SECOND I ");
  EXPECT_EQ(item.trimmedText(), "SECOND I");
  EXPECT_EQ(std::strlen(item.text()), 8u);
  EXPECT_TRUE(item.hasText());

  const ui::FixedItemText colon(":");
  ui::MenuItem fixed(1, 3, colon, 2, 3);
  fixed.draw();
  EXPECT_EQ(rig.screen.row(3).substr(0, 4), ":   ");
}

TEST(MadeText, BecomesTheItemsOwnWhenTakenCopiedOrReplaced) {
  WindowRig rig("pc98");
  std::string source = "ABC";
  ui::MenuItem taken(1, 1, POINTED, 1, 5);
  taken.userData = &source;
  ui::MenuItem copy(1, 1, nullptr, 0);
  copy.copyFrom(taken);
  ui::MenuItem replaced(1, 1, POINTED, 2, 4);
  replaced.userData = &source;
  EXPECT_STREQ(taken.text(), "ABC  ");
  replaced.setText("NEW");
  source = "XYZ";
  EXPECT_STREQ(taken.text(), "ABC  ");
  EXPECT_STREQ(copy.text(), "ABC  ");
  EXPECT_STREQ(replaced.text(), "NEW ");
  replaced.setText(replaced.text(), -1, -1, 2);  // its own text, refitted
  EXPECT_STREQ(replaced.text(), "NE");
  replaced.setText(nullptr);
  EXPECT_FALSE(replaced.hasText());
  replaced.draw();  // nothing to draw
}

TEST(MenuItemPool, ItemsKeepTheirTextsWhileOthersComeAndGo) {
  WindowRig rig("pc98");
  std::vector<std::unique_ptr<ui::MenuItem>> items;
  auto textOf = [](size_t i) { return "ITEM " + std::to_string(i); };
  for (size_t i = 0; i < 700; ++i) items.emplace_back(new ui::MenuItem(1, 1, textOf(i).c_str(), int16_t(i)));
  for (size_t i = 0; i < items.size(); i += 2) items[i].reset();
  for (size_t i = 0; i < items.size(); i += 2) items[i].reset(new ui::MenuItem(1, 1, textOf(i).c_str(), int16_t(i)));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->trimmedText(), textOf(i));
    EXPECT_EQ(items[i]->id, int16_t(i));
  }
}

}  // namespace
