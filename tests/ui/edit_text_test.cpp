// The editing rules of a field's Shift-JIS text, without a window.
#include "ui/edit_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/text/sjis.h"
#include "ui/edit_window.h"

using ui::CharPart;
using ui::EDIT_DELETE;
using ui::EDIT_INSERT;
using ui::EDIT_OVERWRITE;

namespace {

// Plain literals are Shift-JIS: "あ" is 82h A0h (second byte outside the
// lead-byte set), "亜" is 88h 9Fh (second byte inside it).
const std::string A = "あ";
const std::string KANJI = "亜";

// Every lead byte is followed by a trail byte.
bool wellFormed(const std::string& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (!sjis::isLeadByte(static_cast<unsigned char>(t[i]))) continue;
    if (i + 1 >= t.size() || !sjis::isTrailByte(static_cast<unsigned char>(t[i + 1]))) return false;
    ++i;
  }
  return true;
}

TEST(EditText, TheLiteralsAreTheCharactersTheRulesAreAbout) {
  ASSERT_EQ(A, "\x82\xA0");
  ASSERT_EQ(KANJI, "\x88\x9F");
}

TEST(EditText, CharactersAreReadFromTheStartOfTheText) {
  std::string t = "a" + KANJI + KANJI + "b";  // a 88 9F 88 9F b
  EXPECT_EQ(ui::charPartAt(t, 0), CharPart::single);
  EXPECT_EQ(ui::charPartAt(t, 1), CharPart::firstHalf);
  EXPECT_EQ(ui::charPartAt(t, 2), CharPart::secondHalf);  // 9Fh is a lead byte, but here a second half
  EXPECT_EQ(ui::charPartAt(t, 3), CharPart::firstHalf);
  EXPECT_EQ(ui::charPartAt(t, 4), CharPart::secondHalf);
  EXPECT_EQ(ui::charPartAt(t, 5), CharPart::single);
  EXPECT_EQ(ui::charPartAt(t, 6), CharPart::single);  // past the end
  EXPECT_EQ(ui::charPartAt(t, -1), CharPart::single);
  // A lead byte without a trail byte after it stands alone.
  EXPECT_EQ(ui::charPartAt("\x88 ", 0), CharPart::single);
  EXPECT_EQ(ui::charPartAt("x\x88", 1), CharPart::single);
}

struct Case {
  const char* name;
  std::string text;
  int16_t pos, move, op;
  uint8_t byte;
  std::string expected;
  int16_t expectedMove;
};

TEST(EditText, TypingAndDeleting) {
  const Case cases[] = {
      {"insert before pos", "abc", 1, 1, EDIT_INSERT, 'X', "aXbc", 1},
      {"insert past the end pads", "ab", 4, 1, EDIT_INSERT, 'X', "ab  X", 1},
      {"overwrite one byte", "abc", 1, 1, EDIT_OVERWRITE, 'X', "aXc", 1},
      {"overwrite the first half", "a" + A + "b", 1, 1, EDIT_OVERWRITE, 'X', "aX b", 1},
      {"overwrite the second half", "a" + A + "b", 2, 1, EDIT_OVERWRITE, 'X', "aX b", 0},
      {"overwrite the second half, last column", "a" + A, 2, 0, EDIT_OVERWRITE, 'X', "aX ", -1},
      {"overwrite past the end pads", "ab", 3, 1, EDIT_OVERWRITE, 'X', "ab X", 1},
      // A lead byte claims two columns, so its trail byte lands on a blank.
      {"lead byte over letters", "abcd", 1, 1, EDIT_OVERWRITE, 0x88, "a\x88 d", 1},
      {"lead byte over a character", "a" + A + "b", 1, 1, EDIT_OVERWRITE, 0x88, "a\x88 b", 1},
      {"lead byte over a letter and a character", "ab" + A, 1, 1, EDIT_OVERWRITE, 0x88, "a\x88  ", 1},
      {"lead byte at the end", "ab", 1, 0, EDIT_OVERWRITE, 0x88, "a\x88", 0},
      {"DEL on a letter", "abc", 1, 0, EDIT_DELETE, 0, "ac", 0},
      {"DEL on the first half", "a" + A + "b", 1, 0, EDIT_DELETE, 0, "ab", 0},
      {"DEL on the second half", "a" + A + "b", 2, 0, EDIT_DELETE, 0, "ab", -1},
      {"DEL past the end", "ab", 2, 0, EDIT_DELETE, 0, "ab", 0},
      {"BS after a letter", "abc", 1, -1, EDIT_DELETE, 0, "ac", -1},
      {"BS after a character", "a" + A + "b", 2, -1, EDIT_DELETE, 0, "ab", -2},
      {"BS on the second half", "a" + A + "b", 1, -1, EDIT_DELETE, 0, "ab", -1},
      // 9Fh, the second byte of 亜, is in the lead-byte set: a rule that
      // looked only at the bytes at pos and pos + 1 would cut both
      // characters in half here.
      {"BS after a kanji before a kanji", KANJI + KANJI, 1, -1, EDIT_DELETE, 0, KANJI, -2},
      {"DEL on a kanji's second half before a letter", KANJI + "A", 1, 0, EDIT_DELETE, 0, "A", -1},
      {"overwrite a kanji's second half before a kanji", KANJI + KANJI, 1, 1, EDIT_OVERWRITE, 'X', "X " + KANJI, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::EditedText r = ui::editText(c.text, c.pos, c.move, c.op, c.byte);
    EXPECT_EQ(r.text, c.expected);
    EXPECT_EQ(r.move, c.expectedMove);
  }
}

TEST(EditText, TypingADoubleByteCharacterByteByByte) {
  for (int16_t op : {EDIT_INSERT, EDIT_OVERWRITE}) {
    SCOPED_TRACE(op);
    std::string t = "xyz" + A;
    ui::EditedText lead = ui::editText(t, 0, 1, op, 0x88);
    ui::EditedText trail = ui::editText(lead.text, 1, 1, op, 0x9F);
    EXPECT_EQ(trail.text, op == EDIT_INSERT ? KANJI + "xyz" + A : KANJI + "z" + A);
    EXPECT_EQ(lead.move + trail.move, 2);
  }
}

TEST(EditText, CursorSteps) {
  std::string t = "a" + A + KANJI + "b";  // columns: a, あ あ, 亜 亜, b
  EXPECT_EQ(ui::stepLeft(t, 0), 0);
  EXPECT_EQ(ui::stepLeft(t, 1), 1);
  EXPECT_EQ(ui::stepLeft(t, 3), 2);  // just after あ
  EXPECT_EQ(ui::stepLeft(t, 2), 1);  // on あ's second half: to its first
  EXPECT_EQ(ui::stepLeft(t, 5), 2);  // just after 亜
  EXPECT_EQ(ui::stepRight(t, 1, 5), 2);
  EXPECT_EQ(ui::stepRight(t, 1, 1), 1);  // only one column left in the field
  EXPECT_EQ(ui::stepRight(t, 2, 5), 1);  // from a second half
  EXPECT_EQ(ui::stepRight(t, 0, 5), 1);
  EXPECT_EQ(ui::stepRight(t, 0, 0), 0);
}

// Deleting at any offset and typing single bytes at character starts keep
// a well-formed text well formed.
TEST(EditText, EditsKeepCharactersWhole) {
  const std::string pieces[] = {"a", "Z", "1", " ", A, KANJI, "\x83\x41" /* ア */, "\xE0\x40"};
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string t;
    int n = static_cast<int>(random() % 8);
    for (int i = 0; i < n; ++i) t += pieces[random() % std::size(pieces)];
    auto pos = static_cast<int16_t>(random() % (t.size() + 2));
    SCOPED_TRACE(testing::Message() << "round " << round << " pos " << pos);
    ASSERT_TRUE(wellFormed(ui::editText(t, pos, 0, EDIT_DELETE, 0).text));
    ASSERT_TRUE(wellFormed(ui::editText(t, pos, -1, EDIT_DELETE, 0).text));
    ASSERT_TRUE(wellFormed(ui::editText(t, pos, 1, EDIT_OVERWRITE, 'q').text));
    if (ui::charPartAt(t, pos) != CharPart::secondHalf) {
      ASSERT_TRUE(wellFormed(ui::editText(t, pos, 1, EDIT_INSERT, 'q').text));
    }
  }
}

}  // namespace
