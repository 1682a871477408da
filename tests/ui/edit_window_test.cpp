// The form window on the headless screen: keys with probes of the screen,
// the cursor and the edited texts in between; the confirmation, a
// file-path field and storing the texts back.
#include "ui/edit_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/form_rig.h"

using platform::HOST_SHIFT;
using platform::HostKey;
using zztest::utf8;

namespace {

using formtest::FormRig;
using formtest::FORM_X;
using formtest::helpCalls;

// --- Typing, insert and overwrite ---

TEST(EditWindow, TypesInInsertModeAndOverwritesAfterIns) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    FormRig f(profile);
    f.standardForm();
    f.rig.con().setCursorShape(platform::CURSOR_BLOCK);  // what the form finds
    f.keys
        .then([&] {
          EXPECT_EQ(f.offsetIn(f.a), 3);  // just after "abc"
          EXPECT_TRUE(f.rig.con().cursorVisible());
          EXPECT_EQ(f.rig.con().cursorShape(), platform::CURSOR_UNDERLINE);
        })
        .type("d")
        .then([&] {
          EXPECT_EQ(f.text(f.a), "abcd      ");
          EXPECT_EQ(f.shown(f.a), "abcd      ");
          EXPECT_EQ(f.offsetIn(f.a), 4);
        })
        .key(HostKey::insert)
        .then([&] { EXPECT_EQ(f.rig.con().cursorShape(), platform::CURSOR_BLOCK); })
        .key(HostKey::home)
        .type("Z")
        .then([&] {
          EXPECT_EQ(f.text(f.a), "Zbcd      ");
          EXPECT_EQ(f.offsetIn(f.a), 1);
        })
        .key(HostKey::insert)
        .then([&] { EXPECT_EQ(f.rig.con().cursorShape(), platform::CURSOR_UNDERLINE); })
        .key(HostKey::escape);
    EXPECT_EQ(f.run(), -1);
    EXPECT_EQ(f.rig.con().cursorShape(), platform::CURSOR_BLOCK);  // put back
    EXPECT_FALSE(f.rig.con().cursorVisible());
    // Fields in reverse white, labels in their own attributes.
    EXPECT_EQ(f.rig.screen.attribute(FormRig::screenX(f.a, 9), FormRig::screenY(f.a)), f.rig.reverseWhite());
    EXPECT_EQ(f.rig.screen.attribute(FORM_X + 1, FormRig::screenY(f.a)), f.rig.normalWhite());
  }
}

TEST(EditWindow, TypingOnTheLastColumnOfAFullFieldReplacesTheLastByte) {
  for (HostKey mode : {HostKey::escape, HostKey::insert}) {  // escape: stay in insert mode
    FormRig f;
    ui::EditItem* full = f.field(8, 2, "abcdefghij", 10);
    if (mode == HostKey::insert) f.keys.key(HostKey::insert);
    f.keys.then([&] { EXPECT_EQ(f.offsetIn(full), 9); })
        .type("Z")
        .then([&] {
          EXPECT_EQ(f.text(full), "abcdefghiZ");
          EXPECT_EQ(f.offsetIn(full), 9);  // stays
        })
        .key(HostKey::escape);
    EXPECT_EQ(f.run(), -1);
  }
}

TEST(EditWindow, InsertingIntoAFullFieldLosesWholeCharactersAtTheEnd) {
  FormRig f;
  ui::EditItem* full = f.field(8, 2, "abcdあ", 6);
  f.keys.key(HostKey::home)
      .type("Z")
      .then([&] { EXPECT_EQ(f.text(full), "Zabcd "); })  // あ no longer fits: a blank, not half of it
      .key(HostKey::escape);
  f.run();
}

// --- Double-byte characters ---

TEST(EditWindow, BackspaceAndDeleteTakeDoubleByteCharactersWhole) {
  struct Case {
    const char* name;
    const char* text;
    int16_t width;
    std::vector<HostKey> keys;
    std::string expected;
    int offset;
  } cases[] = {
      // "aあb": the cursor starts after b, at offset 4.
      {"BS just after it", "aあb", 10, {HostKey::left, HostKey::backspace}, "ab        ", 1},
      {"DEL on its first byte", "aあb", 10, {HostKey::left, HostKey::left, HostKey::del}, "ab        ", 1},
      // Full field of four: the cursor starts on the last column, the
      // second half of あ.
      {"DEL on its second byte", "abあ", 4, {HostKey::del}, "ab  ", 2},
      {"BS on its second byte", "abあ", 4, {HostKey::backspace}, "ab  ", 2},
      {"BS at the first column", "abc", 10, {HostKey::home, HostKey::backspace}, "abc       ", 0},
      // 亜 is 88h 9Fh: its second byte is also a lead byte.
      {"BS after a kanji before a kanji", "亜亜", 10, {HostKey::left, HostKey::backspace}, "亜        ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRig f;
    ui::EditItem* field = f.field(8, 2, c.text, c.width);
    for (HostKey k : c.keys) f.keys.key(k);
    f.keys
        .then([&] {
          EXPECT_EQ(f.text(field), c.expected);
          EXPECT_EQ(f.offsetIn(field), c.offset);
        })
        .key(HostKey::escape);
    f.run();
  }
}

TEST(EditWindow, CursorKeysStepOverDoubleByteCharacters) {
  FormRig f;
  ui::EditItem* wide = f.field(8, 2, "aあ", 10);
  ui::EditItem* narrow = f.field(8, 4, "abあ", 4);
  f.keys.then([&] { EXPECT_EQ(f.offsetIn(wide), 3); })
      .key(HostKey::left)
      .then([&] { EXPECT_EQ(f.offsetIn(wide), 1); })  // two columns
      .key(HostKey::right)
      .then([&] { EXPECT_EQ(f.offsetIn(wide), 3); })
      .key(HostKey::left)
      .key(HostKey::left)
      .key(HostKey::left)
      .then([&] { EXPECT_EQ(f.offsetIn(wide), 0); })  // stops at the first column
      .key(HostKey::tab)
      .key(HostKey::home)
      .key(HostKey::right)
      .key(HostKey::right)
      .then([&] { EXPECT_EQ(f.offsetIn(narrow), 2); })
      .key(HostKey::right)
      .then([&] { EXPECT_EQ(f.offsetIn(narrow), 3); })  // one column left only: one step
      .key(HostKey::right)
      .then([&] { EXPECT_EQ(f.offsetIn(narrow), 3); })  // stops at the last column
      .key(HostKey::escape);
  f.run();
}

TEST(EditWindow, OverwriteReplacesAWholeDoubleByteCharacter) {
  FormRig f;
  ui::EditItem* wide = f.field(8, 2, "aあb", 10);
  ui::EditItem* full = f.field(8, 4, "abあ", 4);
  f.keys.key(HostKey::insert)
      .key(HostKey::home)
      .key(HostKey::right)
      .type("X")  // on its first half
      .then([&] {
        EXPECT_EQ(f.text(wide), "aX b      ");
        EXPECT_EQ(f.offsetIn(wide), 2);
      })
      .key(HostKey::tab)
      .type("Y")  // on its second half, the last column
      .then([&] {
        EXPECT_EQ(f.text(full), "abY ");
        EXPECT_EQ(f.offsetIn(full), 2);
      })
      .key(HostKey::escape);
  f.run();
}

TEST(EditWindow, InputMethodTextArrivesInAField) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    FormRig f(profile);
    ui::EditItem* empty = f.field(8, 2, "", 10);
    ui::EditItem* letters = f.field(8, 4, "abcdef", 10);
    ui::EditItem* kana = f.field(8, 6, "あいう", 10);
    f.keys.inputMethodText("漢字")
        .then([&] {
          EXPECT_EQ(f.text(empty), "漢字      ");
          EXPECT_EQ(f.shown(empty), utf8(u8"漢字      "));
          EXPECT_EQ(f.offsetIn(empty), 4);
        })
        .key(HostKey::insert)  // overwrite
        .key(HostKey::tab)
        .key(HostKey::home)
        .inputMethodText("漢字")
        .then([&] {
          EXPECT_EQ(f.text(letters), "漢字ef    ");
          EXPECT_EQ(f.offsetIn(letters), 4);
        })
        .key(HostKey::tab)
        .key(HostKey::home)
        .inputMethodText("亜")
        .then([&] {
          EXPECT_EQ(f.text(kana), "亜いう    ");
          EXPECT_EQ(f.shown(kana), utf8(u8"亜いう    "));
        })
        .key(HostKey::escape);
    f.run();
  }
}

TEST(EditWindow, ADoubleByteCharacterThatDoesNotFitIsDropped) {
  for (HostKey mode : {HostKey::escape, HostKey::insert}) {
    SCOPED_TRACE(mode == HostKey::insert ? "overwrite" : "insert");
    FormRig f;
    ui::EditItem* field = f.field(8, 2, "abcd", 5);
    if (mode == HostKey::insert) f.keys.key(HostKey::insert);
    f.keys
        .inputMethodText("漢")  // on the last column: no room for it
        .then([&] { EXPECT_EQ(f.text(field), "abcd "); })
        .type("x")  // a letter after it is typed as usual
        .then([&] { EXPECT_EQ(f.text(field), "abcdx"); })
        .key(HostKey::left)
        .inputMethodText("亜")  // one column before the last: it fits
        .then([&] { EXPECT_EQ(f.text(field), "abc亜"); })
        .key(HostKey::escape);
    f.run();
  }
}

TEST(EditWindow, KeysWithoutACharacterAreIgnored) {
  FormRig f("ibm");
  f.standardForm();
  // SHIFT+TAB, SHIFT+PF1, CTRL+HOME, ALT+F1, the Ctrl-Break entry.
  for (uint16_t code : {0x0F00, 0x5400, 0x7700, 0x6800, 0x0000}) f.keys.ibm(code);
  f.keys
      .then([&] {
        EXPECT_EQ(f.text(f.a), "abc       ");
        EXPECT_EQ(f.offsetIn(f.a), 3);
      })
      .key(HostKey::escape);
  EXPECT_EQ(f.run(), -1);
}

// --- Moving between fields ---

TEST(EditWindow, TabAndTheArrowsMoveBetweenFieldsAndWrap) {
  FormRig f;
  f.standardForm();
  f.keys.key(HostKey::home)
      .key(HostKey::tab)
      .then([&] { EXPECT_EQ(f.offsetIn(f.b), 2); })  // past the label
      .key(HostKey::tab)
      .then([&] { EXPECT_EQ(f.offsetIn(f.c), 0); })
      .key(HostKey::tab)
      .then([&] { EXPECT_EQ(f.offsetIn(f.a), 0); })  // wrapped, where the cursor was left
      .key(HostKey::up)
      .then([&] { EXPECT_EQ(f.offsetIn(f.c), 0); })  // wrapped to the bottommost
      .key(HostKey::down)
      .then([&] { EXPECT_EQ(f.offsetIn(f.a), 0); })  // and to the topmost
      .key(HostKey::down)
      .then([&] { EXPECT_EQ(f.offsetIn(f.b), 2); })
      .key(HostKey::up)
      .type("q")
      .then([&] { EXPECT_EQ(f.text(f.a), "qabc      "); })
      .key(HostKey::escape);
  f.run();
}

TEST(EditWindow, FindByTagGivesTheFirstInListOrder) {
  FormRig f;
  f.standardForm();
  EXPECT_EQ(f.form->findByTag('A'), f.a);
  EXPECT_EQ(f.form->findByTag('B'), f.b);
  EXPECT_EQ(f.form->findByTag('Z'), nullptr);
}

TEST(EditWindow, RepeatsQueuedAfterAnArrowAreDampedOtherKeysKept) {
  FormRig f("ibm");
  f.standardForm();
  // Three arrows in the BIOS buffer at once, as auto-repeat leaves them,
  // then typed keys: one move, the repeats dropped, every letter typed.
  f.keys
      .then([&] {
        platform::KeyboardBios& bios = f.rig.keys.bios();
        for (int i = 0; i < 3; ++i) bios.press(platform::HostKeyStroke::of(HostKey::down));
        for (char c : std::string("pqrst")) bios.press(platform::HostKeyStroke::text(c));
      })
      .then([&] {
        EXPECT_EQ(f.text(f.b), "XYpqrst   ");
        EXPECT_EQ(f.text(f.c), "          ");
      })
      .key(HostKey::escape);
  f.run();
}

TEST(EditWindow, ShiftArrowsAndHome) {
  FormRig f;
  ui::EditItem* two = f.field(8, 2, "ab", 10);
  ui::EditItem* full = f.field(8, 4, "abcdefghij", 10);
  f.keys.key(HostKey::home)
      .then([&] { EXPECT_EQ(f.offsetIn(two), 0); })
      .key(HostKey::right, HOST_SHIFT)
      .then([&] { EXPECT_EQ(f.offsetIn(two), 2); })
      .key(HostKey::left, HOST_SHIFT)
      .then([&] { EXPECT_EQ(f.offsetIn(two), 0); })
      .key(HostKey::tab)
      .key(HostKey::home)
      .key(HostKey::right, HOST_SHIFT)
      .then([&] { EXPECT_EQ(f.offsetIn(full), 9); })
      .key(HostKey::escape);
  f.run();
}

TEST(EditWindow, HelpIsCalledAndTheCursorComesBack) {
  FormRig f;
  f.standardForm();
  f.keys.key(HostKey::left)
      .key(HostKey::end)  // HELP
      .then([&] {
        EXPECT_EQ(helpCalls, 1);
        EXPECT_EQ(f.offsetIn(f.a), 2);
      })
      .key(HostKey::pageUp)
      .key(HostKey::pageDown)
      .then([&] { EXPECT_EQ(f.offsetIn(f.a), 2); })
      .key(HostKey::escape);
  f.run();
}

TEST(EditWindow, AFormWithoutFieldsEditsNothing) {
  FormRig f;
  ui::MenuItem* only = f.label(2, 2, "Only a label");
  f.keys.type("x").key(HostKey::del).key(HostKey::backspace).key(HostKey::tab).key(HostKey::down).then([&] {
    EXPECT_EQ(f.text(only), "Only a label");
    EXPECT_EQ(f.form->focusedField(), nullptr);
  });
  f.keys.key(HostKey::enter).key(HostKey::enter);  // the confirmation, yes
  EXPECT_EQ(f.run(), 1);
}

// --- Results ---

TEST(EditWindow, EveryFunctionKeyCancelsAndPutsTheCursorShapeBack) {
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    FormRig f;
    f.standardForm();
    f.rig.con().setCursorShape(platform::CURSOR_BLOCK);
    f.keys.function(n);
    EXPECT_EQ(f.run(), -1);
    EXPECT_EQ(f.rig.con().cursorShape(), platform::CURSOR_BLOCK);
  }
}

TEST(EditWindow, TheConfirmationAnswersTheForm) {
  const std::string question = utf8(u8"この設定でよろしいですか？");
  const int16_t boxX = 25, boxY = 10;
  // Yes: the form is confirmed.
  {
    FormRig f;
    f.standardForm();
    f.keys.key(HostKey::enter).key(HostKey::enter);
    EXPECT_EQ(f.run(), 1);
    EXPECT_EQ(ui::openWindows(), 1);  // the box is gone again
  }
  // No, or ESC in the box: back in the same field with the cursor where it
  // was; the box was shown with yes preselected.
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "ESC" : "no");
    FormRig f;
    f.standardForm();
    f.keys.key(HostKey::tab).key(HostKey::left).key(HostKey::enter);
    // The box's own loop sees the next keys: a probe runs in it.
    f.keys.then([&] {
      auto at = f.rig.screen.find(question);
      ASSERT_TRUE(at.has_value());
      EXPECT_EQ(*at, (zztest::ScreenPos{boxX + 2, boxY + 2}));
      auto yes = f.rig.screen.find(u8"は　い");
      ASSERT_TRUE(yes.has_value());
      EXPECT_EQ(yes->y, boxY + 4);
      EXPECT_EQ(f.rig.screen.attribute(yes->x, yes->y), f.rig.reverseWhite());
      EXPECT_TRUE(f.rig.screen.contains(u8"いいえ"));
    });
    if (escape) f.keys.key(HostKey::escape);
    else f.keys.key(HostKey::tab).key(HostKey::enter);
    f.keys
        .then([&] {
          EXPECT_FALSE(f.rig.screen.contains(question));
          EXPECT_EQ(f.offsetIn(f.b), 1);
          EXPECT_TRUE(f.rig.con().cursorVisible());
        })
        .type("z")
        .then([&] { EXPECT_EQ(f.text(f.b), "XzY       "); })
        .key(HostKey::escape);
    EXPECT_EQ(f.run(), -1);
  }
}

TEST(EditWindow, TheHookEndsTheForm) {
  struct Case {
    int16_t hookResult;
    int16_t result;
  } cases[] = {{ui::FILTER_ACCEPT, 0}, {ui::FILTER_CANCEL, -1}};
  for (const Case& c : cases) {
    FormRig f;
    f.standardForm();
    f.rig.con().setCursorShape(platform::CURSOR_BLOCK);
    f.form->hook = [&](keyboard::InputEvent& e) -> int16_t { return (e.code & 0xFF) == 'k' ? c.hookResult : 0; };
    f.keys.type("jk");
    EXPECT_EQ(f.run(), c.result);
    EXPECT_EQ(f.text(f.a), "abcj      ");  // k never reached the field
    EXPECT_EQ(f.rig.con().cursorShape(), platform::CURSOR_BLOCK);
  }
}

// --- A file-path field ---

// The form itself has no way to pick a path: RET confirms as on any field.
TEST(EditWindow, ReturnOnAFilePathFieldConfirmsTheForm) {
  FormRig f;
  f.label(2, 2, "Menu");
  f.field(8, 2, "C:\\ZKV\\*.MEN", 30, ui::FIELD_FILE_PATH);
  f.keys.key(HostKey::enter)
      .then([&] { EXPECT_TRUE(f.rig.screen.contains(u8"この設定でよろしいですか？")) << f.rig.screen.dump(); })
      .key(HostKey::enter);
  EXPECT_EQ(f.run(), 1);
}

// --- Copies and storing back ---

TEST(EditWindow, CopiesKeepTheirBuffers) {
  FormRig f;
  char name[9] = "OLD";
  base::UI_LIST source;
  source.add(new ui::MenuItem(2, 2, "Name", ui::ID_STATIC));
  source.add(new ui::EditItem(8, 2, name, ui::ID_EDIT, 8));
  f.form->addCopies(source);
  auto* copy = dynamic_cast<ui::EditItem*>(f.form->itemAt(1));
  ASSERT_NE(copy, nullptr);
  f.keys.type("X").key(HostKey::enter).key(HostKey::enter);
  ASSERT_EQ(f.run(), 1);
  EXPECT_EQ(copy->storeBack(1, -1), 0);
  EXPECT_STREQ(name, "OLDX");
}

TEST(EditItem, StoreBackTrimsAndFillsWithZeros) {
  char buffer[9] = "ab";
  ui::EditItem field(1, 1, buffer, ui::ID_EDIT, 8);
  ASSERT_EQ(std::string(field.text()), "ab      ");
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(field.storeBack(1, -1), 0);
  EXPECT_EQ(std::string(buffer, 9), std::string("ab\0\0\0\0\0\0\0", 9));

  EXPECT_EQ(field.storeBack(0, -1), 0);  // untrimmed: the blanks stay
  EXPECT_EQ(std::string(buffer, 9), std::string("ab      \0", 9));

  char kana[9] = "aあbcd";
  ui::EditItem cut(1, 1, kana, ui::ID_EDIT, 8);
  EXPECT_EQ(cut.storeBack(1, 2), 0);  // two bytes would end inside あ
  EXPECT_EQ(cut.maxLength, 2);
  EXPECT_EQ(std::string(kana, 3), std::string("a\0\0", 3));
}

TEST(EditItem, StoreBackNeedsAnEditIdAndABuffer) {
  char buffer[9] = "ab";
  ui::EditItem label(1, 1, buffer, ui::ID_STATIC, 8);
  EXPECT_EQ(label.storeBack(1, -1), -1);
  EXPECT_STREQ(buffer, "ab");
  ui::EditItem none(1, 1, nullptr, ui::ID_EDIT, 8);
  EXPECT_EQ(none.storeBack(1, -1), -1);
  EXPECT_FALSE(none.hasText());
}

}  // namespace
