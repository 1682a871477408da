// The PC-9800 console's key definitions and its function-key label line.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "console_support.h"

using platform::ConsoleModel;
using zztest::utf8;

namespace {

// Reads and writes key definitions and checks what the keys send and what the label line shows.
// The tests build records with this helper: FEh, a label of exactly five bytes, then up to ten
// bytes to send, with zeros behind. Definitions go in through keys.write(), by key number, and
// come out through read(), sends() and sendsForScan(); a change to a function key shows in its
// label without any further call.
std::array<uint8_t, 16> record(const char* label, const char* sends) {
  std::array<uint8_t, 16> r{};
  r[0] = 0xFE;
  std::memcpy(&r[1], label, 5);
  std::memcpy(&r[6], sends, std::strlen(sends));
  return r;
}

class ConsoleKeys : public ::testing::Test {
 protected:
  zztest::BareConsole b;
  ConsoleModel& con = b.con;
  // Members are set up in the order they are declared, so b and con have to stay above this line.
  platform::KeyDefinitions& keys = con.keys();
  const zztest::ScreenReader& screen = b.screen;
};

// Key 0 stands for the whole block: twenty records of 16 bytes (01h to 14h) and eleven of 6 (15h
// to 1Fh) make 320 + 66 = 386. The cases sit on both sides of each range's ends. An IBM console
// has no definitions and refuses even the block.
TEST_F(ConsoleKeys, SizesByKeyNumber) {
  struct Case {
    int key, size;
  } cases[] = {{0x00, 386}, {0x01, 16}, {0x0A, 16}, {0x0B, 16}, {0x14, 16}, {0x15, 6}, {0x1F, 6},
               {0x20, -1},  {0x29, -1}, {0x2A, 16}, {0x33, 16}, {0x34, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_EQ(keys.size(c.key), c.size) << c.key;
  ConsoleModel ibm(zztest::ibm());
  std::array<uint8_t, 386> block{};
  EXPECT_EQ(ibm.keys().read(0, block), -1);
}

// An editing key's number is 15h plus its EDIT_ value.
TEST_F(ConsoleKeys, DefaultsAreTheDosLineEditingKeys) {
  std::array<uint8_t, 16> f1{};
  ASSERT_EQ(keys.read(0x01, f1), 16);
  EXPECT_EQ(f1[0], 0xFE);
  EXPECT_EQ(std::string(f1.begin() + 1, f1.begin() + 6), " C1  ");
  EXPECT_EQ(keys.sends(0x01), "\x1bS");
  EXPECT_EQ(keys.sends(0x15 + platform::EDIT_UP), "\x0b");
  EXPECT_EQ(keys.sends(0x15 + platform::EDIT_DEL), "\x7f");
  EXPECT_EQ(keys.ctrlKeyMode(), 1);
}

TEST_F(ConsoleKeys, BlockRoundTripAndSingleKeysShareIt) {
  std::vector<uint8_t> block(386);
  ASSERT_EQ(keys.read(0, block), 386);
  // The pattern repeats only after 256 bytes, so a record read from a neighbouring offset would
  // not match.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 1);
  ASSERT_EQ(keys.write(0, block), 386);
  std::vector<uint8_t> back(386);
  ASSERT_EQ(keys.read(0, back), 386);
  EXPECT_EQ(back, block);

  // f·3 is record 2, SHIFT+f·1 record 10, the fourth editing key (DEL) at 320 + 18.
  std::array<uint8_t, 16> one{};
  ASSERT_EQ(keys.read(0x03, one), 16);
  EXPECT_TRUE(std::equal(one.begin(), one.end(), block.begin() + 32));
  ASSERT_EQ(keys.read(0x0B, one), 16);
  EXPECT_TRUE(std::equal(one.begin(), one.end(), block.begin() + 160));
  std::array<uint8_t, 6> edit{};
  ASSERT_EQ(keys.read(0x15 + platform::EDIT_DEL, edit), 6);
  EXPECT_TRUE(std::equal(edit.begin(), edit.end(), block.begin() + 338));

  // The CTRL keys are not part of the block.
  auto ctrl = record("ctrl ", "\xff\x92");
  ASSERT_EQ(keys.write(0x2A, ctrl), 16);
  ASSERT_EQ(keys.read(0, back), 386);
  EXPECT_EQ(back, block);
  EXPECT_EQ(keys.sends(0x2A), "\xff\x92");
}

// One byte short of a record is refused in both directions, and the refused write changes nothing.
TEST_F(ConsoleKeys, ShortBuffersAndUnknownKeysFail) {
  std::array<uint8_t, 15> small{};
  EXPECT_EQ(keys.read(0x01, small), -1);
  EXPECT_EQ(keys.write(0x01, small), -1);
  EXPECT_EQ(keys.read(0x40, small), -1);
  EXPECT_EQ(keys.sends(0x01), "\x1bS");  // unchanged
}

TEST_F(ConsoleKeys, WhatAKeySendsByScanCode) {
  auto f8 = record("Shell", "\xff\x69");
  keys.write(0x08, f8);
  EXPECT_EQ(keys.sendsForScan(0x69), std::string("\xff\x69"));
  EXPECT_EQ(keys.sendsForScan(0x3A), std::string("\x0b"));      // up
  EXPECT_EQ(keys.sendsForScan(0xAE), std::string("\x1e"));      // SHIFT+HOME CLR
  EXPECT_EQ(keys.sendsForScan(0x82), std::string("dir a:\r"));  // SHIFT+f·1
  // A scan code without a definition gives no value at all, which a caller can tell from a key
  // that sends an empty text.
  EXPECT_EQ(keys.sendsForScan(0x1C), std::nullopt);
  // A record without a label sends all of its bytes up to the zero.
  std::array<uint8_t, 16> plain{};
  std::memcpy(plain.data(), "dir /w\r", 7);
  keys.write(0x02, plain);
  EXPECT_EQ(keys.sends(0x02), "dir /w\r");
}

// Columns count from 1. The column just before each block keeps the plain attribute, so no two
// blocks touch, and the line ends at column 77 of 80.
TEST_F(ConsoleKeys, LabelLineShowsTheTenLabelsInTwoGroups) {
  EXPECT_EQ(screen.row(25), "     C1     CU     CA     S1     SU         VOID   NWL    INS    REP     ^Z     ");
  for (int i = 0; i < 10; ++i) {
    int col = platform::labelColumn(i);
    for (int x = col; x < col + platform::LABEL_BLOCK_WIDTH; ++x) EXPECT_EQ(screen.attribute(x, 25), 0x20F) << x;
    EXPECT_EQ(screen.attribute(col - 1, 25), 0x0F) << i;
  }
  EXPECT_EQ(platform::labelColumn(0), 4);
  EXPECT_EQ(platform::labelColumn(5), 44);
  EXPECT_EQ(platform::labelColumn(9) + platform::LABEL_BLOCK_WIDTH - 1, 77);
}

TEST_F(ConsoleKeys, LabelLineFollowsTheDefinitions) {
  auto f1 = record("起動 ", "\xff\x62");
  auto f8 = record("Shell", "\xff\x69");
  keys.write(0x01, f1);
  keys.write(0x08, f8);
  // The label text starts one column into its block: f·1 has its block at column 4 and its text at
  // 5.
  EXPECT_EQ(screen.textAt(5, 25, 5), utf8(u8"起動 "));
  EXPECT_EQ(screen.textAt(platform::labelColumn(7) + 1, 25, 5), "Shell");
  // A cut double-byte character at the end of a label shows as a blank.
  auto cut = record("abcd\x8a", "");
  cut[5] = 0x8A;
  keys.write(0x02, cut);
  EXPECT_EQ(screen.textAt(12, 25, 5), "abcd ");
  // Writing the text area never reaches the label line.
  con.setAutoScroll(true);
  // Two line feeds from the last text row scroll the text area, while row 25 has to stay as it is.
  con.escapes().write("\x1b[24;1H\r\n\r\n");
  EXPECT_EQ(screen.textAt(5, 25, 5), utf8(u8"起動 "));
}

// The label line takes the row below the text area, so on this screen row 30 is still free for
// text.
TEST(ConsoleKeysHires, LabelLineIsRow31) {
  zztest::BareConsole b(zztest::pc98Hires());
  EXPECT_TRUE(b.screen.textAt(1, 31, 80).find("VOID") != std::string::npos);
  EXPECT_EQ(b.screen.textAt(1, 30, 80), std::string(80, ' '));
}

TEST(ConsoleKeysIbm, NoLabelLine) {
  zztest::BareConsole b(zztest::ibm());
  EXPECT_FALSE(b.con.keys().labelLineVisible());
  EXPECT_EQ(b.screen.row(25), std::string(80, ' '));
  // Asking for the line is ignored on this machine, so a caller has to look at labelLineVisible()
  // instead of relying on what it set.
  b.con.keys().setLabelLineVisible(true);
  EXPECT_FALSE(b.con.keys().labelLineVisible());
}

}  // namespace
