// A menu file that begins with the cache header and names a host file as
// its menu file: the fallback read finds nothing there, whatever the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "menu/cache_layout.h"
#include "menu_fixture.h"

namespace {

class HostSource : public menutest::MenuTest, public testing::WithParamInterface<bool> {};

TEST_P(HostSource, GivesNoEntries) {
  std::string source = "/etc/passwd";
  if (!GetParam()) {
    source = (std::filesystem::path(m.root('A')).parent_path() / "EVIL.MEN").string();
    std::ofstream(source, std::ios::binary) << "EVIL @dos=6.2 -x Evil\r\nSTD Standard\r\n";
  }
  menu::CacheHeader header;
  header.sourcePath = source;
  std::string bytes(menu::CACHE_HEADER_SIZE + menu::CACHE_RECORD_SIZE, '\0');
  menu::encodeHeader(header, reinterpret_cast<uint8_t*>(bytes.data()));
  writeMenu(bytes);
  EXPECT_EQ(table->readMenuFile(menutest::MENU_PATH), 0);
  EXPECT_EQ(table->firstEntry(), nullptr);
  EXPECT_EQ(menuBytes(), bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, HostSource, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "etc_passwd" : "outside"; });

}  // namespace
