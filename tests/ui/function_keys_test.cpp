// Function-key labels: the IBM label line and its stack, the PC-9800
// labels in the console's key definitions, nesting on both.
#include "ui/function_keys.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "keyboard/key_programming.h"
#include "keyboard/keyboard_fixture.h"
#include "platform/console/console_model.h"
#include "ui/screen.h"

namespace {

using zztest::utf8;

// The restart menu's labels.
void setRestartMenuLabels(ui::PC_PFKey& k) {
  // The null entries leave keys 3, 4 and 9 without a label, and the line shows blanks there. Each
  // text given fills five columns: 起動 takes four and the space after it one.
  k.setLabels("起動 ", "変更 ", nullptr, nullptr, "設定 ", "修正 ", "Edit ", "Shell", nullptr, "終了 ");
}
void setBootDriveLabels(ui::PC_PFKey& k) {
  // Keys 2 and 8 have no text here but do in the restart menu's set, so labels 1 and 7, counted
  // from 0, tell which of two nested sets is on the screen.
  k.setLabels("起動 ", nullptr, nullptr, nullptr, nullptr, nullptr, "Edit ", nullptr, nullptr, nullptr);
}

// Screen columns count from 1. A label takes six columns and a gap one, so 4 + 7 = 11; after the
// fourth and the eighth label the gap is four columns, so 25 + 6 + 4 = 35.
const int COLUMNS[10] = {4, 11, 18, 25, 35, 42, 49, 56, 66, 73};

class IbmLabels : public kbtest::IbmKeyboardTest {
 protected:
  void SetUp() override { ui::setTextMode(-1); }
  // The six columns of label i on the label line.
  std::string label(int i, int row = 24) { return screen.textAt(COLUMNS[i], row, 6); }
};

TEST_F(IbmLabels, LabelColumnsFollowTheirFormula) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ui::labelLineColumn(i), COLUMNS[i]) << i;
}

TEST_F(IbmLabels, LabelLineBelowTheWindowsInReverseVideo) {
  // label() reads row 24 unless told otherwise, which is the row just below 23 window rows; with
  // another height the checks below would look at the wrong row.
  ASSERT_EQ(ui::windowRows(), 23);
  screen.console().moveCursor(5, 5);
  ui::PC_PFKey k;
  setRestartMenuLabels(k);
  const char8_t* expected[10] = {u8" 起動 ", u8" 変更 ", u8"      ", u8"      ", u8" 設定 ",
                                 u8" 修正 ", u8" Edit ", u8" Shell", u8"      ", u8" 終了 "};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(label(i), utf8(expected[i])) << i;
  const uint16_t reverse = ui::consoleAttribute(screen.console().profile(), ui::COLOUR_WHITE, ui::STYLE_REVERSE);
  for (int i = 0; i < 10; ++i) {
    for (int x = COLUMNS[i]; x < COLUMNS[i] + 6; ++x) EXPECT_EQ(screen.attribute(x, 24), reverse) << x;
  }
  EXPECT_NE(screen.attribute(COLUMNS[0] - 1, 24), reverse);  // the gaps are cleared, not reversed
  EXPECT_NE(screen.attribute(COLUMNS[4] - 1, 24), reverse);
  EXPECT_TRUE(screen.row(23).find_first_not_of(' ') == std::string::npos);
  EXPECT_EQ(screen.console().window(), (platform::Rect{1, 1, 80, 25}));  // the console window is put back
  EXPECT_EQ(k.isSet(), 1);
}

// The line is drawn in its own colours whatever the windows drew last,
// both when a set is shown and when the one below comes back.
TEST_F(IbmLabels, TheGapsKeepTheConsolesOwnColours) {
  const uint16_t redReverse = ui::consoleAttribute(screen.console().profile(), ui::COLOUR_RED, ui::STYLE_REVERSE);
  const uint16_t blank = screen.console().defaultAttribute();
  // Checks the 20 columns that no label covers: 80 less ten labels of six.
  auto expectGaps = [&](const char* when) {
    for (int x = 1; x <= 80; ++x) {
      const bool inLabel =
          std::any_of(std::begin(COLUMNS), std::end(COLUMNS), [&](int c) { return x >= c && x < c + 6; });
      if (!inLabel) {
        EXPECT_EQ(screen.attribute(x, 24), blank) << when << " column " << x;
      }
    }
  };
  ui::PC_PFKey outer, inner;
  // Red reverse differs from the default attribute, so a line cleared in whatever attribute is
  // current would fail the gap check.
  screen.console().setAttribute(redReverse);
  setRestartMenuLabels(outer);
  expectGaps("shown");
  screen.console().setAttribute(redReverse);
  setBootDriveLabels(inner);
  expectGaps("nested");
  screen.console().setAttribute(ui::consoleAttribute(screen.console().profile(), ui::COLOUR_WHITE, ui::STYLE_REVERSE));
  inner.restoreLabels();
  expectGaps("put back");
  // The restore draws in the line's own colours, yet the caller's attribute must be in force again
  // afterwards.
  EXPECT_EQ(screen.console().attribute(),
            ui::consoleAttribute(screen.console().profile(), ui::COLOUR_WHITE, ui::STYLE_REVERSE));
}

TEST_F(IbmLabels, NestedSetsComeBackInOrder) {
  ui::PC_PFKey outer, inner;
  setRestartMenuLabels(outer);
  setBootDriveLabels(inner);
  // inner gives key 2 no text, and its blank covers outer's label instead of letting it show
  // through.
  EXPECT_EQ(label(1), "      ");
  EXPECT_EQ(ui::labelStack().count(), 2);

  inner.setLabels(nullptr, "Filer", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(ui::labelStack().count(), 2);  // calling setLabels again replaces its own set
  EXPECT_EQ(label(1), " Filer");

  // On the IBM line the result is -1 even when the set below comes back, where the PC-9800 test
  // gets 0, so the label and the stack count show what happened.
  EXPECT_EQ(inner.restoreLabels(), -1);
  EXPECT_EQ(label(1), utf8(u8" 変更 "));
  EXPECT_EQ(ui::labelStack().count(), 1);
  EXPECT_EQ(inner.isSet(), 0);
  // inner's set is already gone. A second restore must not take outer's set off the stack in its
  // place, so the count stays 1.
  EXPECT_EQ(inner.restoreLabels(), -1);
  EXPECT_EQ(ui::labelStack().count(), 1);

  EXPECT_EQ(outer.restoreLabels(), -1);
  EXPECT_EQ(ui::labelStack().count(), 0);
  EXPECT_EQ(label(1), utf8(u8" 変更 "));  // the outermost set goes without a redraw
}

TEST_F(IbmLabels, TheDestructorRestores) {
  ui::PC_PFKey outer;
  setRestartMenuLabels(outer);
  {
    ui::PC_PFKey inner;
    setBootDriveLabels(inner);
  }
  EXPECT_EQ(ui::labelStack().count(), 1);
  // Key 8 is blank in inner's set, so this text can be here only if the line was drawn again when
  // inner was destroyed.
  EXPECT_EQ(label(7), " Shell");
}

TEST_F(IbmLabels, LabelTableGivesTheFirstKeysAndBlanksTheRest) {
  ui::PC_PFKey k;
  // Each table entry is five characters and a NUL, so the second key's text starts at byte 6. The
  // first argument is the number of entries, not of bytes.
  k.setLabelTable(2, "Yes  \0No   \0");
  EXPECT_EQ(label(0), " Yes  ");
  EXPECT_EQ(label(1), " No   ");
  EXPECT_EQ(label(2), "      ");
}

class IbmGraphicLabels : public kbtest::KeyboardTest {
 protected:
  IbmGraphicLabels() : KeyboardTest({platform::MachineKind::ibm, false, true}) {}
};

TEST_F(IbmGraphicLabels, LabelLineOnRow25WithTwentyFourWindowRows) {
  ui::setTextMode(-1);
  // One window row more than in text mode moves the label line down to row 25; its columns stay
  // the same.
  ASSERT_EQ(ui::windowRows(), 24);
  ui::PC_PFKey k;
  setRestartMenuLabels(k);
  EXPECT_EQ(screen.textAt(COLUMNS[7], 25, 6), " Shell");
}

class Pc98Labels : public kbtest::KeyboardTest {
 protected:
  void SetUp() override { takeOver(); }
  // key counts from 0, so 7 means PF8. The array is zeroed first, which gives all 16 bytes a
  // defined value for the comparisons of whole records.
  std::array<uint8_t, 16> definition(int key) {
    std::array<uint8_t, 16> r{};
    screen.console().keys().read(platform::KEYNUM_F1 + key, r);
    return r;
  }
};

TEST_F(Pc98Labels, LabelsGoIntoTheKeyDefinitionsAndOntoTheConsolesLine) {
  ui::PC_PFKey k;
  setRestartMenuLabels(k);
  EXPECT_EQ(definition(7), keyboard::pc98::functionKeyRecord(7, "Shell"));
  // A null label is written as five spaces; the key does not keep the text it had before.
  EXPECT_EQ(definition(2), keyboard::pc98::functionKeyRecord(2, "     "));
  EXPECT_EQ(definition(0), keyboard::pc98::functionKeyRecord(0, "起動 "));
  EXPECT_TRUE(screen.contains(u8"起動")) << screen.dump();
  EXPECT_TRUE(screen.contains("Shell")) << screen.dump();
  EXPECT_EQ(k.isSet(), 1);
}

TEST_F(Pc98Labels, Pf8ShellStillSendsFFh69h) {
  ui::PC_PFKey k;
  setRestartMenuLabels(k);
  // function() counts keys from 1, while definition() and functionKeyRecord() count from 0: this
  // is the key whose label is "Shell".
  keys.function(8);
  EXPECT_EQ(nextKey(), keyboard::KEY_PF8);
}

TEST_F(Pc98Labels, SetTwiceLeavesOneSavedBlockAndRestoreTwiceGivesMinus1) {
  const auto program = definition(1);
  ui::PC_PFKey outer, inner;
  setRestartMenuLabels(outer);
  const auto restartMenu = definition(1);
  setBootDriveLabels(inner);
  // No restore comes between the two calls. If this one saved the definitions anew, it would save
  // inner's own first labels, and the restore below would bring those back instead of the restart
  // menu's.
  inner.setLabels(nullptr, "Filer", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(definition(1), keyboard::pc98::functionKeyRecord(1, "Filer"));

  EXPECT_EQ(inner.restoreLabels(), 0);
  EXPECT_EQ(definition(1), restartMenu);  // the window below, not the first call's labels
  EXPECT_EQ(inner.restoreLabels(), -1);
  EXPECT_EQ(definition(1), restartMenu);
  EXPECT_EQ(outer.restoreLabels(), 0);
  EXPECT_EQ(definition(1), program);
  EXPECT_EQ(outer.isSet(), 0);
}

TEST_F(Pc98Labels, ApplyLabelsWritesOnlyTheGivenKeys) {
  ui::PC_PFKey k;
  const auto before = definition(2);
  const auto r0 = keyboard::pc98::functionKeyRecord(0, "One  ");
  const auto r1 = keyboard::pc98::functionKeyRecord(1, "Two  ");
  // Room for two records of 16 bytes end to end; applyLabels is given the number of records, 2.
  uint8_t records[32];
  std::memcpy(records, r0.data(), 16);
  std::memcpy(records + 16, r1.data(), 16);
  k.applyLabels(2, records);
  EXPECT_EQ(definition(1), r1);
  EXPECT_EQ(definition(2), before);
}

}  // namespace
