// The renderer against random drawing: texts, colours and rectangle
// scrolls of the console model, frames at random moments, on terminals
// with a scroll region, with only line insertion and deletion, with
// neither, without back-colour erase, and larger than the model. After
// every frame the virtual terminal shows exactly the model.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "drawing.h"

namespace {

using platform::AmbiguousWidth;
using platform::host::TerminalCaps;
using zztest::Drawing;

struct Terminal {
  const char* name;
  TerminalCaps caps;
  int columns, rows;
};

TerminalCaps withoutRegion() {
  TerminalCaps c = TerminalCaps::ansi();
  c.scrollRegionFormat.clear();
  return c;
}

TerminalCaps withoutScrolling() {
  TerminalCaps c = withoutRegion();
  c.deleteLine.clear();
  c.deleteLinesFormat.clear();
  c.insertLine.clear();
  c.insertLinesFormat.clear();
  return c;
}

// tmux's entry: no back-colour erase, no erase or repeat of characters.
TerminalCaps likeTmux() {
  TerminalCaps c = TerminalCaps::ansi();
  c.backColourErase = false;
  c.eraseFormat.clear();
  c.repeatFormat.clear();
  return c;
}

TerminalCaps oneLineAtATime() {
  TerminalCaps c = TerminalCaps::ansi();
  c.scrollUpFormat.clear();
  c.scrollDownFormat.clear();
  c.deleteLinesFormat.clear();
  c.insertLinesFormat.clear();
  return c;
}

std::vector<Terminal> terminals() {
  return {{"scroll region", TerminalCaps::ansi(), 80, 25},  {"lines only", withoutRegion(), 80, 25},
          {"no scrolling", withoutScrolling(), 80, 25},     {"like tmux", likeTmux(), 80, 25},
          {"one line at a time", oneLineAtATime(), 80, 25}, {"larger", TerminalCaps::ansi(), 100, 30},
          {"larger, lines only", withoutRegion(), 100, 30}};
}

const char* const TEXTS[] = {
    "ENTRY",  "  ", "メニュー",         "\x86\x45", "\x86\xA4", "\x86\xA2\x86\xA2", "漢字A", "x",
    "      ", "│",  "WIN  Windows 3.1", "▲",        "ｷｰ",       "--------",
};
const uint16_t PC98_ATTRIBUTES[] = {0x0F, 0x20F, 0x0E, 0x20E, 0x0C, 0x10F, 0x00, 0x0A};
const uint16_t IBM_ATTRIBUTES[] = {0x07, 0x70, 0x1F, 0x0E, 0x4F, 0x00, 0x87, 0x2E};

// One random step: mostly writes, often scrolls of whole-width or inner
// rectangles (as the list windows scroll their insides), sometimes a frame.
void randomStep(Drawing& d, std::mt19937& rng, const uint16_t* attributes, int textRows) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int what = pick(0, 9);
  if (what < 6) {
    d.write(pick(1, 80), pick(1, textRows), TEXTS[pick(0, std::size(TEXTS) - 1)], attributes[pick(0, 7)]);
  } else if (what < 9) {
    const bool wide = pick(0, 1) == 0;
    const int left = wide ? 1 : pick(1, 10), right = wide ? 80 : pick(60, 80);
    const int top = pick(1, textRows - 2), bottom = pick(top + 1, textRows);
    d.console.setAttribute(attributes[pick(0, 7)]);
    d.console.scrollRect({left, top, right, bottom}, pick(1, 3),
                         pick(0, 1) ? platform::ScrollDirection::up : platform::ScrollDirection::down);
  } else {
    d.frame();
  }
}

TEST(TerminalScroll, RandomDrawingAndScrollingAlwaysShowsTheModel) {
  for (const Terminal& t : terminals()) {
    for (const auto& profile : {zztest::PC98_PROFILE, zztest::IBM_PROFILE}) {
      for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(std::string(t.name) + (profile.isPc98() ? " pc98" : " ibm") + " seed " + std::to_string(seed));
        Drawing d(profile, AmbiguousWidth::narrow, t.caps, t.columns, t.rows);
        d.console.setCursorVisible(false);
        std::mt19937 rng(seed);
        const uint16_t* attributes = profile.isPc98() ? PC98_ATTRIBUTES : IBM_ATTRIBUTES;
        for (int step = 0; step < 400; ++step) {
          randomStep(d, rng, attributes, d.console.textRows());
          if (step % 40 != 39) continue;
          d.frame();
          std::string why;
          ASSERT_TRUE(d.looksLikeModel(&why)) << why << " after step " << step;
          ASSERT_EQ(d.vt.cellsInDefaultColours(80, d.console.rows()), "");
        }
        d.frame();
        std::string why;
        ASSERT_TRUE(d.looksLikeModel(&why)) << why;
        EXPECT_EQ(d.vt.scrolls(), 0);
        EXPECT_EQ(d.vt.wraps(), 0);
      }
    }
  }
}

// A list scrolled by one line inside its frame, as the list windows do:
// the terminal moves its lines and only the entering line is written.
TEST(TerminalScroll, AOneLineScrollOfAListWritesOnlyTheEnteringLine) {
  for (const Terminal& t : terminals()) {
    SCOPED_TRACE(t.name);
    Drawing d(zztest::PC98_PROFILE, AmbiguousWidth::narrow, t.caps, t.columns, t.rows);
    d.console.setCursorVisible(false);
    auto entry = [&](int n, int y, uint16_t a) {
      d.write(1, y, "\x86\xA4");
      d.write(3, y, " " + std::to_string(n) + "  TITLE NUMBER " + std::to_string(n * 7919) + " OF THE MENU", a);
      d.write(79, y, "\x86\xA4");
    };
    for (int y = 2; y <= 23; ++y) entry(y, y, 0x0F);
    d.frame();
    d.vt.takeRowsWritten();
    d.console.setAttribute(0x0F);
    d.console.scrollRect({3, 2, 78, 23}, 1, platform::ScrollDirection::up);
    entry(24, 23, 0x0F);
    const std::string bytes = d.frame();
    std::string why;
    EXPECT_TRUE(d.looksLikeModel(&why)) << why;
    if (t.caps.scrollRegionFormat.empty() && t.caps.deleteLine.empty()) {
      EXPECT_EQ(d.vt.takeRowsWritten().size(), 22u);  // every row, where it differs
      continue;
    }
    EXPECT_EQ(d.vt.takeRowsWritten(), (std::set<int>{23}));
    EXPECT_LT(bytes.size(), 150u) << bytes.size();
  }
}

}  // namespace
