// The test machine other tests stand on: installation, clean-up, the
// test host's own environment and exit().
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_machine.h"

TEST(TestMachine, InstallsItselfAndCleansUpEverything) {
  std::string base;
  {
    zztest::TestMachine m("ABC");
    EXPECT_EQ(&platform::machine(), &m);
    base = std::filesystem::path(m.root('A')).parent_path();
    m.writeFile('B', "DEEP/RO.TXT", "x");
    m.setReadOnly('B', "DEEP/RO.TXT");
    m.setReadOnly('B', "DEEP");
    m.setDriveReady('C', false);
    int h = m.dos().open("B:\\DEEP\\RO.TXT", platform::OpenMode::read);
    EXPECT_GE(h, 0);  // left open on purpose
    EXPECT_THROW(m.exit(3), zztest::ExitCalled);
    try {
      m.exit(250);
    } catch (const zztest::ExitCalled& e) {
      EXPECT_EQ(e.status, 250);
    }
  }
  EXPECT_FALSE(platform::hasMachine());
  EXPECT_FALSE(std::filesystem::exists(base));
}

TEST(TestMachine, EnvironmentIsTheTestsOwn) {
  zztest::TestMachine m;
  EXPECT_FALSE(m.dos().environment("PATH"));  // never the real environment
  m.testHost().env["ZKVEXT"] = "WIN";
  m.testHost().env["COMSPEC"] = zztest::utf8(u8"/bin/日本");
  m.testHost().env["ODD"] = zztest::utf8(u8"\U0001F600");
  EXPECT_EQ(m.dos().environment("ZKVEXT"), std::optional<std::string>("WIN"));
  EXPECT_EQ(m.dos().environment("COMSPEC"), std::optional<std::string>("/bin/日本"));
  EXPECT_EQ(m.dos().environment("ODD"), std::optional<std::string>(""));  // set, but CP932 cannot hold it
  EXPECT_EQ(m.dos().version(), 0x0005);
  m.setDosVersion(3, 30);
  EXPECT_EQ(m.dos().version(), 30 << 8 | 3);
}
