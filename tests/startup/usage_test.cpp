/*
 * Checks the fixed texts, namely version, usage and loader error, without running start-up.
 */
#include "startup/usage.h"

#include <gtest/gtest.h>

#include "base/version.h"
#include "startup/expected_usage.h"
#include "support/test_machine.h"

namespace {

TEST(Version, TextIsFormattedFromThreeZeroAndC) { EXPECT_EQ(base::versionText(), " Ver3.00c "); }

TEST(Usage, ReadsInUtf8ExactlyAsFixedAroundOurOwnNotice) {
  zztest::TestMachine m;
  std::string shown = m.host().fromShiftJis(startup::usageText());
  // The expected text is built around the banner found here, so an empty one has to stop the test
  // before the comparison.
  std::string banner = zztest::bannerOf(shown);
  ASSERT_FALSE(banner.empty()) << shown;
  EXPECT_EQ(shown, zztest::expectedUsageUtf8(banner));
  // Shift-JIS byte for byte: the first option line's text after its blanks.
  EXPECT_NE(startup::usageText().find(" -N            \x83\x68\x83\x89\x83\x43\x83\x75"), std::string::npos);
}

TEST(Usage, LoaderVersionErrorReadsInUtf8) {
  zztest::TestMachine m;
  EXPECT_EQ(m.host().fromShiftJis(startup::LOADER_VERSION_ERROR),
            zztest::utf8(u8" ERROR : ローダー(ZIVIZUZ.COM)のバージョンが違います。\n"));
}

}  // namespace
