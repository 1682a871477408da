/*
 * Checks the built-in records byte for byte, then the helpers that write, read and compare record
 * fields. The expected bytes are built from literal offsets, so a wrong field constant cannot hide
 * by being used on both sides; a separate test reads the same records through the named fields.
 * The field and comparison tests work on small local buffers and leave the built-in records alone.
 */
#include "settings/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/builtin_records_guard.h"

namespace {

using settings::Field;

// The expected record, written field by field from the layout tables.
struct Expected {
  std::string bytes;
  // Starts all zero, so a byte no call sets is expected to be zero in the record too.
  explicit Expected(size_t size) : bytes(size, '\0') {}
  Expected& text(uint16_t offset, const std::string& t) {
    // Keeps the size only while the text fits; a text running past the end would lengthen the
    // string and fail the comparison.
    bytes.replace(offset, t.size(), t);
    return *this;
  }
  Expected& byte(uint16_t offset, char v) {
    bytes[offset] = v;
    return *this;
  }
};

// The explicit length keeps zero bytes, where a conversion from a C string would stop at the first
// one.
std::string asString(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

TEST(BuiltinRecords, SettingsRecordIsExactlyAsTabulated) {
  Expected e(117);
  e.text(0, zztest::tagText("OptData", " Customize Area"))
      .text(27, "\\")
      .text(48, "ZKV.MEN")
      .text(69, "VZ")
      .text(90, " -")
      .byte(102, 1)
      .byte(104, 1);
  EXPECT_EQ(asString(settings::builtinSettingsRecord(), 117), e.bytes);
}

TEST(BuiltinRecords, BootToolRecordsAreExactlyAsTabulated) {
  Expected zkv(109);
  zkv.text(0, zztest::tagText("ZIVIZUZ", " Customize Area")).text(25, "ZKV").text(46, "ZKVEXT").text(67, "C&");
  EXPECT_EQ(asString(settings::builtinZkvRecord(), 109), zkv.bytes);

  Expected wmt(109);
  wmt.text(0, zztest::tagText("VAVUDOD", " Customize Area")).text(25, "Boot");
  EXPECT_EQ(asString(settings::builtinWmtRecord(), 109), wmt.bytes);
}

TEST(BuiltinRecords, NamedFieldsReadTheTabulatedValues) {
  const uint8_t* s = settings::builtinSettingsRecord();
  EXPECT_EQ(settings::fieldText(s, settings::rec::MENU_DIRECTORY), "\\");
  EXPECT_EQ(settings::fieldText(s, settings::rec::MENU_NAME), "ZKV.MEN");
  EXPECT_EQ(settings::fieldText(s, settings::rec::EDITOR_LINE_OPTION), " -");
  EXPECT_EQ(s[settings::rec::SHOW_DRIVES], 1);
  EXPECT_EQ(s[settings::rec::SHOW_EXTENSION], 1);
  EXPECT_EQ(settings::fieldText(settings::builtinZkvRecord(), settings::tool::EXT_VARIABLE), "ZKVEXT");
  EXPECT_EQ(settings::tagOf(settings::builtinWmtRecord(), 109), zztest::tagText("VAVUDOD", " Customize Area"));
}

struct SetTextCase {
  std::string text;
  std::string stored;
};

class SetFieldText : public testing::TestWithParam<SetTextCase> {};

TEST_P(SetFieldText, CutsToTheFieldWithoutSplittingACharacterAndZeroFills) {
  uint8_t record[20];
  // With no zeros beforehand, those found later must come from setFieldText, and the 'x' on either
  // side shows a write outside the field.
  std::memset(record, 'x', sizeof record);
  const Field f{4, 6};  // room for five bytes and the terminator
  settings::setFieldText(record, f, GetParam().text);
  EXPECT_EQ(settings::fieldText(record, f), GetParam().stored);
  // The field covers bytes 4 to 9: after "VZ" bytes 6 to 9 must be zero, after "ABCDE" only byte
  // 9.
  for (size_t i = 4 + GetParam().stored.size(); i < 10; ++i) EXPECT_EQ(record[i], 0) << i;
  EXPECT_EQ(record[3], 'x');
  EXPECT_EQ(record[10], 'x');
}

// "ABC" with a double-byte character is exactly five bytes and stays whole.
INSTANTIATE_TEST_SUITE_P(Cases, SetFieldText,
                         testing::Values(SetTextCase{"VZ", "VZ"}, SetTextCase{"", ""}, SetTextCase{"ABCDEFG", "ABCDE"},
                                         // "ABCD" then a double-byte character: it would not fit.
                                         SetTextCase{"ABCD\x83\x41", "ABCD"}, SetTextCase{"AB\x83\x41Z", "AB\x83\x41Z"},
                                         SetTextCase{"ABC\x83\x41", "ABC\x83\x41"}));

TEST(CompareRecord, IgnoresTheCaseOfAsciiLettersOnly) {
  uint8_t a[8] = {'m', 'i', 'f', 'e', 's', 0, 1, 0};
  uint8_t b[8] = {'M', 'I', 'F', 'E', 'S', 0, 1, 0};
  EXPECT_EQ(settings::compareRecord(a, b, 8), 0);
  // The names still differ in case, but only byte 6 may decide: 1 against 0 gives a positive
  // result, and a negative one when swapped.
  b[6] = 0;  // an option byte differs
  EXPECT_GT(settings::compareRecord(a, b, 8), 0);
  EXPECT_LT(settings::compareRecord(b, a, 8), 0);
  // 81h and A1h are not letters: no case folding across them.
  uint8_t c[1] = {0x81}, d[1] = {0xA1};
  // The two differ by 20h, just like 'A' and 'a', so folding by that bit alone would make them
  // equal.
  EXPECT_NE(settings::compareRecord(c, d, 1), 0);
  // '[' (5Bh) against '{' (7Bh) must not be folded like a letter.
  uint8_t e1[1] = {'['}, e2[1] = {'{'};
  // These come right after 'Z' and 'z', so they catch a letter range that reaches one too far.
  EXPECT_NE(settings::compareRecord(e1, e2, 1), 0);
}

}  // namespace
