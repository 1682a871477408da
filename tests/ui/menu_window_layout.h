// The list-menu window most menu-window tests use: screen column 11, row 3,
// 30 columns, 10 rows, so window rows 2-9 (screen rows 4-11) show eight
// lines, each "Line NN".
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace menutestlayout {

constexpr int16_t WX = 11, WY = 3, WW = 30, WH = 10;
constexpr int16_t WINDOW_STYLE = 0, WINDOW_COLOUR = 2;

inline std::string lineText(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Line %02d", n);
  return buf;
}

}  // namespace menutestlayout
