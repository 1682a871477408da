// The text fields of the shared block the restart command is handed over in.
#include "loader/shared_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/records.h"

namespace {

TEST(BlockText, TakesAtMost79BytesAndNeverWritesPastTheField) {
  uint8_t block[loader::SHARED_BLOCK_SIZE];
  std::memset(block, 0xAA, sizeof block);
  const settings::Field f = loader::block::COMMAND;
  EXPECT_TRUE(loader::putBlockText(block, f, std::string(79, 'x')));
  EXPECT_EQ(settings::fieldText(block, f), std::string(79, 'x'));
  EXPECT_EQ(block[f.offset + 79], 0);
  EXPECT_EQ(block[f.offset + 80], 0xAA);  // the next field

  EXPECT_TRUE(loader::putBlockText(block, f, "ZKV A: "));
  EXPECT_EQ(settings::fieldText(block, f), "ZKV A: ");
  EXPECT_EQ(block[f.offset + 8], 0);  // the rest is zero again

  EXPECT_FALSE(loader::putBlockText(block, f, std::string(80, 'y')));
  EXPECT_EQ(settings::fieldText(block, f), "ZKV A: ");
  EXPECT_EQ(block[f.offset + 80], 0xAA);
}

}  // namespace
