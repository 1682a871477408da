// SGR mouse reports read from bytes: whole reports, reports still coming,
// broken ones (dropped whole, never typed), and what each is for the
// machine.
#include "platform/host/terminal_mouse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::MouseButton;
using platform::host::MouseScan;
using platform::host::pressedButton;
using platform::host::scanSgrMouse;
using platform::host::SgrMouseReport;

TEST(SgrMouseScan, EachFormOfBytes) {
  struct Case {
    std::string bytes;
    MouseScan::Status status;
    size_t length;  // complete and malformed
    SgrMouseReport report{};
  } cases[] = {
      {"\x1b[<0;10;5M", MouseScan::complete, 10, {0, 10, 5, true}},
      {"\x1b[<0;10;5m", MouseScan::complete, 10, {0, 10, 5, false}},
      {"\x1b[<65;80;25Mrest", MouseScan::complete, 12, {65, 80, 25, true}},  // what follows is not its own
      {"\x1b[<2;1;1M\x1b[<0;2;2M", MouseScan::complete, 9, {2, 1, 1, true}},
      {"\x1b[<0;999999999999;3M", MouseScan::complete, 20, {0, 99999, 3, true}},  // held, never overflows
      // Still coming: every cut of a report, at any read boundary.
      {"", MouseScan::incomplete, 0},
      {"\x1b", MouseScan::incomplete, 0},
      {"\x1b[", MouseScan::incomplete, 0},
      {"\x1b[<", MouseScan::incomplete, 0},
      {"\x1b[<0", MouseScan::incomplete, 0},
      {"\x1b[<0;10", MouseScan::incomplete, 0},
      {"\x1b[<0;10;", MouseScan::incomplete, 0},
      {"\x1b[<0;10;5", MouseScan::incomplete, 0},
      // Other sequences and keys.
      {"x", MouseScan::notReport, 0},
      {"\x1b[A", MouseScan::notReport, 0},
      {"\x1b[M !!", MouseScan::notReport, 0},
      {"\x1bO", MouseScan::notReport, 0},
      // Broken: dropped up to their final byte.
      {"\x1b[<0;10M", MouseScan::malformed, 8},       // a field missing
      {"\x1b[<0;10;5;7M", MouseScan::malformed, 12},  // one too many
      {"\x1b[<;10;5M", MouseScan::malformed, 9},      // an empty field
      {"\x1b[<0;10;M", MouseScan::malformed, 9},
      {"\x1b[<0:1;10;5M", MouseScan::malformed, 12},  // another parameter byte
      {"\x1b[<0;10;5~", MouseScan::malformed, 10},    // another final byte
      {"\x1b[<0;10;5 M", MouseScan::malformed, 11},   // an intermediate byte
      // Cut short by a control byte, which is not its own.
      {"\x1b[<0;10\r", MouseScan::malformed, 7},
      {"\x1b[<0;1\x1b[A", MouseScan::malformed, 6},
      {"\x1b[<\x80", MouseScan::malformed, 3},
      // Longer than any report: the first bytes go.
      {"\x1b[<" + std::string(40, '1'), MouseScan::malformed, platform::host::SGR_MOUSE_MAX_BYTES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    const MouseScan s = scanSgrMouse(c.bytes);
    EXPECT_EQ(s.status, c.status);
    if (c.status == MouseScan::complete || c.status == MouseScan::malformed) {
      EXPECT_EQ(s.length, c.length);
    }
    if (c.status != MouseScan::complete) continue;
    EXPECT_EQ(s.report.button, c.report.button);
    EXPECT_EQ(s.report.column, c.report.column);
    EXPECT_EQ(s.report.row, c.report.row);
    EXPECT_EQ(s.report.pressed, c.report.pressed);
  }
}

TEST(SgrMouseScan, OnlyPressesOfButtonsAndUpOrDownNotchesReachTheMachine) {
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
