// SGR mouse reports read from whole control sequences: presses, releases,
// wheel notches, motion and modifiers taken; other sequences and reports
// gone wrong nothing (never typed). Then what each report is for the
// machine.
#include "platform/host/terminal_mouse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::MouseButton;
using platform::host::parseSgrMouse;
using platform::host::pressedButton;
using platform::host::SgrMouseReport;

TEST(SgrMouse, EachFormOfSequence) {
  const std::string longest = "\x1b[<0;" + std::string(22, '0') + "10;5M";  // 32 bytes
  struct Case {
    std::string sequence;
    std::optional<SgrMouseReport> report;
  } cases[] = {
      {"\x1b[<0;10;5M", SgrMouseReport{0, 10, 5, true}},
      {"\x1b[<0;10;5m", SgrMouseReport{0, 10, 5, false}},  // a release
      {"\x1b[<2;1;1M", SgrMouseReport{2, 1, 1, true}},
      {"\x1b[<65;80;25M", SgrMouseReport{65, 80, 25, true}},           // a wheel notch
      {"\x1b[<35;300;120M", SgrMouseReport{35, 300, 120, true}},       // motion, beyond the screen
      {"\x1b[<28;7;3M", SgrMouseReport{28, 7, 3, true}},               // SHIFT, META and CTRL
      {"\x1b[<0;0;0M", SgrMouseReport{0, 0, 0, true}},                 // out of range: the machine decides
      {"\x1b[<0;999999999999;3M", SgrMouseReport{0, 99999, 3, true}},  // held, never overflows
      {longest, SgrMouseReport{0, 10, 5, true}},
      // Longer than any report.
      {longest.substr(0, 8) + "0" + longest.substr(8), std::nullopt},
      // Reports gone wrong.
      {"\x1b[<M", std::nullopt},
      {"\x1b[<0;10M", std::nullopt},      // a field missing
      {"\x1b[<0;10;5;7M", std::nullopt},  // one too many
      {"\x1b[<;10;5M", std::nullopt},     // empty fields
      {"\x1b[<0;10;M", std::nullopt},
      {"\x1b[<0;;5M", std::nullopt},
      {"\x1b[<0:1;10;5M", std::nullopt},  // another parameter byte
      {"\x1b[<0;-1;5M", std::nullopt},    // an intermediate byte
      {"\x1b[<0;10;5 M", std::nullopt},
      {"\x1b[<0;10;5~", std::nullopt},   // another final byte
      {"\x1b[<0;10;5Mx", std::nullopt},  // taken whole or not at all
      // Other sequences and keys.
      {"", std::nullopt},
      {"x", std::nullopt},
      {"\x1b[A", std::nullopt},
      {"\x1b[M", std::nullopt},  // the older form
      {"\x1b[0;10;5M", std::nullopt},
      {"\x1b[>0;10;5M", std::nullopt},
      {"\x1bO", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.sequence));
    const std::optional<SgrMouseReport> r = parseSgrMouse(c.sequence);
    EXPECT_EQ(r.has_value(), c.report.has_value());
    if (!r || !c.report) continue;
    EXPECT_EQ(r->button, c.report->button);
    EXPECT_EQ(r->column, c.report->column);
    EXPECT_EQ(r->row, c.report->row);
    EXPECT_EQ(r->pressed, c.report->pressed);
  }
}

TEST(SgrMouse, OnlyPressesOfButtonsAndUpOrDownNotchesReachTheMachine) {
  struct Case {
    int button;
    bool pressed;
    std::optional<MouseButton> reaches;
  } cases[] = {
      {0, true, MouseButton::left},
      {1, true, MouseButton::middle},
      {2, true, MouseButton::right},
      {0 | 4 | 8 | 16, true, MouseButton::left},  // with SHIFT, meta and CTRL
      {64, true, MouseButton::wheelUp},
      {65, true, MouseButton::wheelDown},
      {65 | 16, true, MouseButton::wheelDown},
      {0, false, std::nullopt},  // releases
      {64, false, std::nullopt},
      {3, true, std::nullopt},   // no button
      {32, true, std::nullopt},  // motion with a button held
      {35, true, std::nullopt},  // motion without one
      {66, true, std::nullopt},  // sideways notches
      {67, true, std::nullopt},
      {128, true, std::nullopt},  // buttons 8 to 11
      {129, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + (c.pressed ? "M" : "m"));
    EXPECT_EQ(pressedButton({c.button, 1, 1, c.pressed}), c.reaches);
  }
}

}  // namespace
