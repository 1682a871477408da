// The Shift-JIS scans every layer shares: a trail byte 5Ch is no
// backslash, and a cut never ends inside a double-byte character.
#include "platform/text/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 表 is 95h 5Ch: its trail byte is the backslash byte.
const std::string HYO = "\x95\x5C";

TEST(Sjis, FindLastSkipsTrailBytes) {
  EXPECT_EQ(sjis::findLast("A\\" + HYO, '\\'), 1u);
  EXPECT_EQ(sjis::findLast(HYO + "\\", '\\'), 2u);
  EXPECT_EQ(sjis::findLast(HYO, '\\'), std::string::npos);
  EXPECT_EQ(sjis::findLast("\x95", '\x95'), 0u);  // a lead byte with nothing after it is a byte of its own
  EXPECT_EQ(sjis::findLast("", '\\'), std::string::npos);
}

TEST(Sjis, FittingPrefixNeverSplitsACharacter) {
  const std::string text = "A" + HYO + "B";  // 4 bytes
  for (auto [max, expected] : {std::pair{0u, 0u}, {1u, 1u}, {2u, 1u}, {3u, 3u}, {4u, 4u}, {9u, 4u}})
    EXPECT_EQ(sjis::fittingPrefix(text, max), expected) << max;
  EXPECT_EQ(sjis::fittingPrefix("AB\x95", 3), 3u);  // a dangling lead byte counts as one
}

}  // namespace
