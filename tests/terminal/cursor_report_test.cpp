// The cursor-position report picked out of the terminal's input.
#include <gtest/gtest.h>
#include <ncursesw/curses.h>

#include <string>

#include "platform/host/cursor_report.h"

namespace {

using platform::host::CursorReportReader;
using platform::host::InputUnit;

// Feeds the text one character a unit; true if its last unit ends a report.
bool feedText(CursorReportReader& reader, const std::string& text) {
  bool done = false;
  for (char c : text) done = reader.feed(InputUnit{OK, static_cast<unsigned char>(c)});
  return done;
}

std::string others(CursorReportReader& reader) {
  std::string s;
  for (const InputUnit& u : reader.takeOthers()) s += static_cast<char>(u.code);
  return s;
}

TEST(CursorReport, ReadsTheReportAndKeepsTheKeysAround) {
  CursorReportReader reader;
  EXPECT_TRUE(feedText(reader, "a\x1b[12;34R"));
  EXPECT_EQ(reader.row(), 12);
  EXPECT_EQ(reader.column(), 34);
  EXPECT_EQ(others(reader), "a");
}

// What is no report goes to the keyboard as typed.
TEST(CursorReport, WhatIsNoReportIsGivenBack) {
  for (const std::string text : {"\x1b[;5R", "\x1b[5;R", "\x1b[5R", "\x1b[99999999999;1R", "\x1b[1;99999999999R"}) {
    CursorReportReader reader;
    EXPECT_FALSE(feedText(reader, text)) << text.substr(1);
    EXPECT_EQ(others(reader), text) << text.substr(1);
  }
}

}  // namespace
