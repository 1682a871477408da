// The base window and message box on the headless screen of each profile,
// driven by a scripted keyboard.
#include "ui/dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "keyboard/key_codes.h"
#include "platform/console/terminal_hooks.h"
#include "ui/fit_text.h"
#include "ui/menu_item.h"
#include "window_rig.h"

using platform::HostKey;
using zztest::ALL_PROFILES;
using zztest::ScreenPos;
using zztest::utf8;
using zztest::WindowRig;

namespace {

// --- fitText ------------------------------------------------------------------------

TEST(FitText, MakesTheTextExactlyWidthColumnsWithoutSplittingACharacter) {
  // Widths are columns, not bytes. A Shift-JIS character has two bytes and two columns, but a thin
  // line character takes one column where narrowLines is set: two of them and "AB" fill 4 columns
  // with 6 bytes, and without the flag the two lines fill the 4 alone. Literals are split before
  // letters such as A, B and C, since these are hex digits and would lengthen the escape before
  // them.
  struct Case {
    const char* text;
    int16_t width;
    bool narrowLines;
    const char* fitted;
  } cases[] = {
      {"ABCDEFGH", 5, true, "ABCDE"},  // long: the first five letters
      {"AB", 5, true, "AB   "},        // short: padded
      {"ABC", 3, true, "ABC"},         // exact
      {"AB\x83", 3, true, "AB "},      // a lone lead byte becomes a blank
      {"AB\x83", 5, true, "AB   "},
      {"\x83\x41\x83\x43", 3, true, "\x83\x41 "},  // アイ cut inside イ
      {"\x83\x41\x83\x43", 1, true, " "},
      {"A\x8A\xBF\x8E\x9A", 4, true, "A\x8A\xBF "},  // 漢字 after one letter
      {"\x8A\xBF\x8E\x9A", 5, true, "\x8A\xBF\x8E\x9A "},
      {"\x86\x43\x86\x43"
       "AB",
       4, true,
       "\x86\x43\x86\x43"
       "AB"},  // thin lines: one column each
      {"\x86\x43\x86\x43"
       "AB",
       4, false, "\x86\x43\x86\x43"},  // the IBM display: two
      {"\x86\x4F\x86\x43\x86\x53", 5, true, "\x86\x4F\x86\x43\x86\x53  "},
      {"\x86\xA2X", 2, true, "\x86\xA2"},  // wide line character: two columns
      {"\x88\x86"
       "C",
       3, true,
       "\x88\x86"
       "C"},  // trail byte 86h is not a thin line
      {"ABC", 0, true, ""},
      {"", 3, true, "   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::fitText(c.width, c.text, c.narrowLines), std::string(c.fitted))
        << "\"" << c.text << "\" to " << c.width;
  }
}

TEST(FitText, FollowsTheLineCharactersOfTheMachine) {
  {
    // Without the third argument the width of a line character comes from the machine in use, so
    // each rig lives in a block of its own and is gone before the next is made.
    WindowRig pc98("pc98");
    EXPECT_EQ(ui::fitText(2, "\x86\x43\x86\x43"), "\x86\x43\x86\x43");
  }
  {
    WindowRig ibm("ibm");
    EXPECT_EQ(ui::fitText(2, "\x86\x43\x86\x43"), "\x86\x43");
  }
}

// The mark takes 3 columns and the end of the text gets the rest: in 10 columns 7 are left,
// "ILE.MEN". With 8 columns, 5 are left; \X and 字 use 4, and 漢 would need two more, so the result
// is 7 columns wide and is not padded. A width below 3 gives an empty string.
TEST(KeepTextEnd, ATextTooWideKeepsItsEndBehindACutMark) {
  struct Case {
    const char* text;
    int16_t width;
    const char* shown;
  } cases[] = {
      {"A:\\DIR\\FILE.MEN", 16, "A:\\DIR\\FILE.MEN"},  // fits: unchanged, not padded
      {"A:\\DIR\\FILE.MEN", 10, "...ILE.MEN"},
      {"A:\\\x8A\xBF\x8E\x9A\\X", 8, "...\x8E\x9A\\X"},  // 漢字: never half a character
      {"A:\\\x8A\xBF\x8E\x9A\\X", 7, "...\x8E\x9A\\X"},
      {"A:\\\x8A\xBF\x8E\x9A\\X", 6, "...\\X"},
      {"ABCDEF", 3, "..."},
      {"ABCDEF", 2, ""},  // not even the mark fits
      {"AB\0CDEFGHIJ", 3, "AB"},
  };
  WindowRig rig("pc98");
  for (const Case& c : cases) EXPECT_EQ(ui::keepTextEnd(c.width, c.text), std::string(c.shown)) << c.text;
  // Ten bytes but five columns on this machine, so the text fits and must come back without a cut
  // mark.
  EXPECT_EQ(ui::keepTextEnd(5, "\x86\x43\x86\x43\x86\x43\x86\x43\x86\x43"),  // five thin lines
            "\x86\x43\x86\x43\x86\x43\x86\x43\x86\x43");
}

// --- MenuItem -------------------------------------------------------------------------

TEST(MenuItem, ConstructionFitsTheTextAndKeepsANullText) {
  WindowRig rig("pc98");
  // No width is given, so it is taken from the text before fitting: the lone lead byte counts as
  // the third column and then becomes a blank.
  ui::MenuItem own(3, 4, "AB\x83", 12);
  EXPECT_EQ(own.width, 3);  // the byte length
  EXPECT_STREQ(own.text(), "AB ");
  EXPECT_EQ(own.display.colour, 7);
  EXPECT_EQ(own.display.style, 0);

  // After the id come width, style, colour, tag and kind. A null text stays null instead of being
  // filled with blanks, and the given width is kept.
  ui::MenuItem none(1, 1, nullptr, 5, 9, 2, 3, 4, -2);
  EXPECT_FALSE(none.hasText());
  EXPECT_EQ(none.text(), nullptr);
  EXPECT_EQ(none.width, 9);
  EXPECT_EQ(none.display.style, 2);
  EXPECT_EQ(none.display.colour, 3);
  EXPECT_EQ(none.tag, 4);
  EXPECT_EQ(none.kind, -2);
}

TEST(MenuItem, SetTextRefitsAndSetGeometryDoesNot) {
  WindowRig rig("pc98");
  ui::MenuItem item(2, 2, "HELLO", 1, 8);
  EXPECT_STREQ(item.text(), "HELLO   ");
  item.setText("WORLDWIDE");
  EXPECT_STREQ(item.text(), "WORLDWID");  // width unchanged
  // The numbers are x, y and width, and -1 keeps the value there is: x becomes 5, y stays 2, and
  // the text is fitted to the new width of 4.
  item.setText("AB", 5, -1, 4);
  EXPECT_EQ(item.x, 5);
  EXPECT_EQ(item.y, 2);
  EXPECT_STREQ(item.text(), "AB  ");
  // Only the numbers change here. The stored text still has 4 columns although the width says 10,
  // until a text is set again.
  item.setGeometry(-1, 7, 10);
  EXPECT_EQ(item.y, 7);
  EXPECT_EQ(item.width, 10);
  EXPECT_STREQ(item.text(), "AB  ");
  EXPECT_EQ(item.trimmedText(), "AB");
  // Colour comes before style here, the other way round from the constructor; -1 leaves the colour
  // at 7.
  item.setAttributes(-1, 2);
  EXPECT_EQ(item.display.colour, 7);
  EXPECT_EQ(item.display.style, 2);
}

TEST(MenuItem, CopyFromTakesEverythingButTheKind) {
  WindowRig rig("pc98");
  int data = 0;
  // A width of -1 means the byte length, so the two trailing blanks count and the width is 6.
  ui::MenuItem from(4, 5, "TEXT  ", 77, -1, 3, 6, 9, -2);
  from.userData = &data;
  ui::MenuItem to(1, 1, "OLD", 1, -1, 0, 0, 0, 5);
  to.copyFrom(from);
  // The pointer itself is copied, so both items refer to the same data, whereas the text below is
  // duplicated.
  EXPECT_EQ(to.userData, &data);
  EXPECT_EQ(to.x, 4);
  EXPECT_EQ(to.y, 5);
  EXPECT_EQ(to.width, 6);
  EXPECT_EQ(to.id, 77);
  EXPECT_EQ(to.tag, 9);
  EXPECT_EQ(to.display.colour, 6);
  EXPECT_EQ(to.display.style, 3);
  EXPECT_EQ(to.kind, 5);
  EXPECT_STREQ(to.text(), "TEXT  ");
  EXPECT_NE(to.text(), from.text());  // a copy of its own
  EXPECT_EQ(to.trimmedText(), "TEXT");
}

// --- the answer buttons -----------------------------------------------------------------

TEST(DialogYesNo, ButtonsAreCentredAndTheDefaultIsHighlighted) {
  for (const char* profile : ALL_PROFILES) {
    SCOPED_TRACE(profile);
    WindowRig rig(profile);
    // Position, size, then style and colour. Positions count from 1, so window column 13 of a
    // window at column 11 is screen column 11 + 13 - 1 = 23.
    ui::DialogMSG box(11, 5, 40, 7, 0, 7);
    box.addYesNo(-1, 1);
    box.show(-1, -1);
    // Columns 13 and 23 of the window, on its fifth row.
    EXPECT_EQ(rig.screen.find(u8"は　い"), (ScreenPos{11 + 12, 5 + 4})) << rig.screen.dump();
    EXPECT_EQ(rig.screen.find(u8"いいえ"), (ScreenPos{11 + 22, 5 + 4}));
    EXPECT_EQ(rig.screen.attribute(23, 9), rig.reverseWhite());
    EXPECT_EQ(rig.screen.attribute(33, 9), rig.normalWhite());
  }
}

TEST(DialogYesNo, GuardsAndCentringOfNarrowWindows) {
  // The pair takes 16 columns: 6 for each answer and 4 between them. The yes button starts at
  // (width - 2 - 16) / 2 + 2, which is 11 + 2 = 13 for a width of 40 and -1 + 2 = 1 for both 16
  // and 15. At widths of 14 and 13 no buttons are added, nor on row 0 or a row equal to the
  // height; row -1 stands for height - 2.
  WindowRig rig("pc98");
  struct Case {
    int16_t width, height, row;
    int items;
    int16_t left;  // window column of the yes button
  } cases[] = {
      {40, 7, -1, 2, 13}, {16, 5, 3, 2, 1}, {15, 5, 3, 2, 1},  // (13 - 16) / 2 rounds toward zero
      {14, 5, 3, 0, 0},   {13, 5, 3, 0, 0}, {40, 7, 0, 0, 0}, {40, 7, 7, 0, 0}, {40, 7, 6, 2, 13}, {41, 7, 2, 2, 13},
  };
  for (const Case& c : cases) {
    ui::DialogMSG box(1, 1, c.width, c.height);
    box.addYesNo(c.row, 0);
    // The default answer becomes the current id even when the guards keep the buttons out, so this
    // holds for the cases without items too.
    EXPECT_EQ(box.currentId, ui::ID_NO) << c.width;
    // Asserted, since the items are dereferenced below and itemAt gives null for an index without
    // one.
    ASSERT_EQ(box.items.count(), c.items) << c.width << " row " << c.row;
    if (c.items == 0) continue;
    ui::MenuItem* yes = box.itemAt(0);
    ui::MenuItem* no = box.itemAt(1);
    EXPECT_EQ(yes->id, ui::ID_YES);
    EXPECT_EQ(no->id, ui::ID_NO);
    EXPECT_EQ(yes->x, c.left) << c.width;
    EXPECT_EQ(no->x, c.left + 10);
    EXPECT_EQ(yes->y, c.row == -1 ? c.height - 2 : c.row);
    EXPECT_EQ(yes->width, 6);
    // The full-width blank in the middle brings this answer to three characters and six columns,
    // the same as the other.
    EXPECT_STREQ(yes->text(), "は　い");
    EXPECT_STREQ(no->text(), "いいえ");
  }
}

// The yes text stays at two columns; it is not padded to the six of the built-in answers.
TEST(DialogYesNo, OwnTextsTakeTheirOwnWidth) {
  WindowRig rig("pc98");
  ui::DialogMSG box(1, 1, 40, 7);
  box.addYesNo(4, 1, "OK", "CANCEL");
  EXPECT_STREQ(box.itemAt(0)->text(), "OK");
  EXPECT_STREQ(box.itemAt(1)->text(), "CANCEL");
  EXPECT_EQ(box.itemAt(1)->width, 6);
}

// --- the message box's event loop ----------------------------------------------------------

struct Answer {
  std::vector<platform::HostKeyStroke> keys;
  int16_t yesIsDefault;
  // What run() returns: 1 for yes, 0 for no, -1 when the box is cancelled.
  int16_t result;
};

TEST(DialogEvents, AnswersOfTheMessageBox) {
  using S = platform::HostKeyStroke;
  // Tab and the arrows step around the two buttons and wrap: left from yes lands on no, and right
  // twice is back on yes. Down, f1 and a letter leave the choice alone, so the Enter after them
  // still answers yes.
  const Answer answers[] = {
      {{S::of(HostKey::enter)}, 1, 1},
      {{S::of(HostKey::tab), S::of(HostKey::enter)}, 1, 0},
      {{S::of(HostKey::left), S::of(HostKey::enter)}, 1, 0},
      {{S::of(HostKey::right), S::of(HostKey::right), S::of(HostKey::enter)}, 1, 1},
      {{S::of(HostKey::enter)}, 0, 0},
      {{S::of(HostKey::escape)}, 1, -1},
      {{S::of(HostKey::down), S::of(HostKey::f1), S::text('x'), S::of(HostKey::enter)}, 1, 1},
  };
  for (const char* profile : {"pc98", "ibm"}) {
    for (const Answer& a : answers) {
      SCOPED_TRACE(std::string(profile) + " answer " + std::to_string(&a - answers));
      WindowRig rig(profile);
      // The whole script is queued before run(), which does not return until the box is answered.
      for (const auto& k : a.keys) rig.keys.key(k);
      ui::DialogMSG box(21, 8, 40, 7, 0, 3);
      box.addItem(new ui::MenuItem(3, 2, "QUESTION", ui::ID_STATIC));
      box.addYesNo(5, a.yesIsDefault);
      EXPECT_EQ(box.run(), a.result);
      // Nothing may be left over: a box that ended too early could still give the expected result,
      // but its unread keys would show here.
      EXPECT_EQ(rig.keys.remaining(), 0u);
    }
  }
}

TEST(DialogEvents, TheHighlightFollowsTheCurrentButton) {
  WindowRig rig("pc98");
  rig.keys.key(HostKey::tab).key(HostKey::enter);
  ui::DialogMSG box(21, 8, 40, 7);
  box.addYesNo(5, 1);
  // Tab moves from the default yes to no, and Enter answers with it.
  EXPECT_EQ(box.run(), 0);
  // Window columns 13 and 23 on row 5.
  EXPECT_EQ(rig.screen.attribute(33, 12), rig.normalWhite());
  EXPECT_EQ(rig.screen.attribute(43, 12), rig.reverseWhite());
  // After the run previousId holds the button that gave the answer, not the one Tab moved away
  // from.
  EXPECT_EQ(box.previousId, ui::ID_NO);
}

// With no item to select, Tab has nowhere to go, the current id is ID_STATIC, and Enter gives -1
// just as Escape would.
TEST(DialogEvents, AWindowOfStaticItemsHighlightsNothingAndRetCancels) {
  WindowRig rig("pc98");
  rig.keys.key(HostKey::tab).key(HostKey::enter);
  ui::DialogMSG box(5, 5, 30, 6);
  box.addItem(new ui::MenuItem(3, 2, "ONE", ui::ID_STATIC));
  box.addItem(new ui::MenuItem(3, 3, "TWO", ui::ID_STATIC));
  EXPECT_EQ(box.run(), -1);
  EXPECT_EQ(box.currentId, ui::ID_STATIC);
  // Window column 3, row 2 is screen column 5 + 3 - 1 = 7, row 5 + 2 - 1 = 6. It is asserted so
  // that the attributes below are known to be read from the items' own cells.
  ASSERT_EQ(rig.screen.find(u8"ONE"), (ScreenPos{7, 6}));
  EXPECT_EQ(rig.screen.attribute(7, 6), rig.normalWhite());
  EXPECT_EQ(rig.screen.attribute(7, 7), rig.normalWhite());
}

// The static label is passed over although it was added first, and show() alone settles the
// current item, before any key is read.
TEST(DialogEvents, ShowMakesTheFirstSelectableItemCurrent) {
  WindowRig rig("pc98");
  ui::DialogMSG box(5, 5, 30, 6);
  box.addItem(new ui::MenuItem(3, 2, "LABEL", ui::ID_STATIC));
  box.addItem(new ui::MenuItem(3, 3, "FIRST", 40));
  box.addItem(new ui::MenuItem(3, 4, "SECOND", 41));
  box.show(-1, -1);
  EXPECT_EQ(box.currentId, 40);
  EXPECT_EQ(rig.screen.attribute(7, 7), rig.reverseWhite());
  EXPECT_EQ(rig.screen.attribute(7, 8), rig.normalWhite());
  EXPECT_EQ(rig.screen.attribute(7, 6), rig.normalWhite());
}

TEST(DialogEvents, ABareCarriageReturnIsRet) {
  {
    WindowRig rig("ibm");
    // The low byte is a carriage return but the high byte is not that of the main Enter key, so
    // the box must go by the character.
    rig.keys.ibm(0xE00D);  // the keypad's Enter
    ui::DialogMSG box(21, 8, 40, 7);
    box.addYesNo(5, 1);
    EXPECT_EQ(box.run(), 1);
  }
  {
    WindowRig rig("pc98");
    rig.keys.inputMethodText("\r");  // a CR byte without a key
    ui::DialogMSG box(21, 8, 40, 7);
    box.addYesNo(5, 0);
    EXPECT_EQ(box.run(), 0);
  }
}

// A message box whose hook answers by the key's character.
class HookedBox : public ui::DialogMSG {
 public:
  using DialogMSG::DialogMSG;
  // The hook's return value steers the box: FILTER_ACCEPT and FILTER_CANCEL end the run, 0 passes
  // the event on to the base, and another value such as 7 marks it as dealt with.
  int16_t filterEvent(keyboard::InputEvent& event) override {
    // Polls that bring no key come through here too. They are counted and passed on, so the base
    // handles them as usual.
    if (event.kind != keyboard::EVENT_KEY) {
      ++idlePolls;
      return 0;
    }
    // The character is in the low byte of the code; the byte above it must be masked off before
    // comparing.
    switch (event.code & 0xFF) {
      case 'a': return ui::FILTER_ACCEPT;
      case 'c': return ui::FILTER_CANCEL;
      case '\r':
        // The count drops at each Enter, swallowed or not. Starting at 1, the first is swallowed
        // and the next passes; once below zero it goes on passing them.
        if (swallowRet-- > 0) return 7;  // handled: the base does not see it
        return 0;
      default: return 0;
    }
  }
  // How many Enter keys the hook is to swallow before the base gets to see one.
  int swallowRet = 0;
  int idlePolls = 0;
};

TEST(DialogEvents, TheHookSeesEveryPollAndEndsOrSwallowsEvents) {
  WindowRig rig("pc98");
  struct Case {
    const char* typed;
    int swallow;
    int16_t result;
  } cases[] = {{"a", 0, 0}, {"c", 0, -1}, {"\r", 0, 1}, {"\r\t\r", 1, 0}};
  int idlePolls = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The two control characters stand for named keys of the script; other characters are typed as
    // text.
    for (const char* p = c.typed; *p; ++p) {
      if (*p == '\r') rig.keys.key(HostKey::enter);
      else if (*p == '\t') rig.keys.key(HostKey::tab);
      else rig.keys.type(std::string(1, *p));
    }
    HookedBox box(21, 8, 40, 7);
    box.swallowRet = c.swallow;
    box.addYesNo(5, 1);
    EXPECT_EQ(box.run(), c.result);
    idlePolls += box.idlePolls;
  }
  EXPECT_GT(idlePolls, 0);  // polls without a key reach the hook too
}

// Kept outside the test because the callback is a plain function without arguments and has no
// other place to count. The test resets it before use.
int helpCalls = 0;
void countHelp() { ++helpCalls; }

TEST(DialogEvents, HelpCallsTheCallback) {
  WindowRig rig("pc98");
  helpCalls = 0;
  // The END key serves as HELP. Each press must call the callback once and leave the box running,
  // so Escape is needed to end it.
  rig.keys.key(HostKey::end).key(HostKey::end).key(HostKey::escape);
  ui::DialogMSG box(21, 8, 40, 7, -1, -1, countHelp);
  box.addYesNo(5, 1);
  EXPECT_EQ(box.run(), -1);
  EXPECT_EQ(helpCalls, 2);

  rig.keys.key(HostKey::end).key(HostKey::enter);
  ui::DialogMSG none(21, 8, 40, 7);
  none.addYesNo(5, 1);
  EXPECT_EQ(none.run(), 1);  // no callback: HELP does nothing
}

// --- geometry, frame, title, items ---------------------------------------------------------

TEST(DialogGeometry, AWindowEndsOnTheLastWindowRow) {
  // A window is shortened, not moved: from row 20 with 24 window rows, 20 to 24 remain, a height
  // of 5. The high-resolution screen has 30, so rows 20 to 29 fit and a window from row 25 keeps
  // 6; the ibm profile has 23, which leaves 4.
  struct Case {
    const char* profile;
    int16_t y, h, clipped;
  } cases[] = {
      {"pc98", 20, 10, 5},       {"pc98", 20, 5, 5}, {"pc98", 1, 30, 24},        {"pc98-hires", 20, 10, 10},
      {"pc98-hires", 25, 10, 6}, {"ibm", 20, 10, 4}, {"ibm-graphic", 20, 10, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " y " + std::to_string(c.y));
    WindowRig rig(c.profile);
    ui::DialogMSG box(10, c.y, 30, c.h);
    EXPECT_EQ(box.height, c.clipped);
    box.show(-1, -1);
    int last = c.y + c.clipped - 1;
    EXPECT_EQ(last, std::min<int>(c.y + c.h - 1, ui::windowRows()));
    // The lower left corner must stand on the last remaining row, so the frame is drawn with the
    // shortened height and is not cut open at the bottom.
    EXPECT_EQ(zztest::cellAt(rig.con(), 10, last).byte,
              rig.pc98() ? 0x57 : (rig.machine.profile().graphicTextMode ? '+' : 0x03))
        << rig.screen.dump();
  }
}

TEST(DialogFrame, FrameCharactersOfEachProfileAndTheGraphicFrame) {
  // The narrow pc98 bytes are the second bytes of the thin line characters: 4Fh, 43h and 53h
  // belong to 86 4F, 86 43 and 86 53. The graphic frame uses single-byte codes instead.
  struct Case {
    const char* profile;
    bool graphic;
    platform::CellKind kind;
    uint8_t topLeft, hLine, topRight, vLine, bottomLeft, bottomRight;
  } cases[] = {
      {"pc98", false, platform::CellKind::narrow, 0x4F, 0x43, 0x53, 0x45, 0x57, 0x5B},
      {"pc98", true, platform::CellKind::single, 0x9C, 0x95, 0x9D, 0x96, 0x9E, 0x9F},
      {"ibm", false, platform::CellKind::single, 0x01, 0x06, 0x02, 0x05, 0x03, 0x04},
      {"ibm", true, platform::CellKind::single, 0x01, 0x06, 0x02, 0x05, 0x03, 0x04},  // not on this machine
      {"ibm-graphic", false, platform::CellKind::single, '+', '-', '+', '|', '+', '+'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + (c.graphic ? " graphic" : ""));
    WindowRig rig(c.profile);
    ui::DialogMSG box(10, 4, 12, 5, 0, 6);
    // Set before show(), which draws the frame and turns the flag off again on a machine without
    // such characters.
    box.graphicFrame = c.graphic;
    box.show(-1, -1);
    EXPECT_EQ(box.graphicFrame, c.graphic && rig.pc98());
    // The graphic codes 95h to 9Fh are Shift-JIS lead bytes as well, so if double-byte handling
    // stayed off, Japanese text written afterwards would fall apart into single cells.
    EXPECT_TRUE(rig.con().doubleByte());  // switched back on
    // The box covers columns 10 to 21 and rows 4 to 8, which gives the corners below; column 15 of
    // row 6 lies inside.
    auto at = [&](int x, int y) { return zztest::cellAt(rig.con(), x, y); };
    EXPECT_EQ(at(10, 4).byte, c.topLeft);
    EXPECT_EQ(at(10, 4).kind, c.kind);
    EXPECT_EQ(at(11, 4).byte, c.hLine);
    EXPECT_EQ(at(20, 4).byte, c.hLine);
    EXPECT_EQ(at(21, 4).byte, c.topRight);
    EXPECT_EQ(at(10, 6).byte, c.vLine);
    EXPECT_EQ(at(21, 6).byte, c.vLine);
    EXPECT_EQ(at(10, 8).byte, c.bottomLeft);
    EXPECT_EQ(at(15, 8).byte, c.hLine);
    EXPECT_EQ(at(21, 8).byte, c.bottomRight);
    EXPECT_EQ(at(15, 6).byte, ' ');  // cleared inside
    EXPECT_EQ(at(10, 4).attribute, ui::consoleAttribute(rig.machine.profile(), 6, 0));
  }
}

TEST(DialogFrame, ANewWindowIsClearedInItsOwnColourNotInTheLastHighlight) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    WindowRig rig(profile);
    ui::DialogMSG outer(5, 3, 50, 12);
    // No is the default, so the last thing written uses the reversed attribute. The next window
    // must set its own colour before clearing, or its inside would take that one over.
    outer.addYesNo(-1, 0);  // the highlighted answer is drawn last
    outer.show(-1, -1);
    ui::DialogMSG inner(20, 5, 20, 5, 0, 2);
    inner.show(-1, -1);
    // A cell inside the inner window that no text or frame touches, so it shows the attribute of
    // the clearing.
    EXPECT_EQ(rig.screen.attribute(25, 7), ui::consoleAttribute(rig.machine.profile(), 2, 0));
  }
}

TEST(DialogFrame, TitlePositionsByTheThreeFlags) {
  WindowRig rig("pc98");
  struct Case {
    // Bit 1 puts the title left, bit 2 right, and bit 4 on the bottom line; with both 1 and 2 set,
    // left wins. For 4 letters in a width of 20 the centre is (20 - 4) / 2 + 2 = 10, left is 2,
    // and right is 15, one column short of the corner.
    int16_t flags;
    int column, row;  // in the window
  } cases[] = {{0, 10, 1}, {1, 2, 1}, {2, 15, 1}, {4, 10, 6}, {5, 2, 6}, {6, 15, 6}, {3, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // A new box for each pass: the one before is gone by then and has put the screen back, so the
    // search cannot find an older title.
    ui::DialogMSG box(31, 3, 20, 6, 0, 7);
    box.setTitle("ABCD", 2, 3, c.flags);
    box.show(-1, -1);
    EXPECT_EQ(rig.screen.find(u8"ABCD"), (ScreenPos{30 + c.column, 2 + c.row})) << rig.screen.dump();
    EXPECT_EQ(rig.screen.attribute(30 + c.column, 2 + c.row), ui::consoleAttribute(rig.machine.profile(), 3, 2));
  }
}

TEST(DialogFrame, TitleIsCutToTheWindowAndCanBeRemoved) {
  WindowRig rig("pc98");
  ui::DialogMSG box(1, 1, 5, 4, 1, 2);
  EXPECT_EQ(box.titleStyle, 1);
  EXPECT_EQ(box.titleColour, 2);
  box.setTitle("ABCDEFG");
  // The limit is the full window width, corners included.
  EXPECT_EQ(*box.title, "ABCDE");
  EXPECT_EQ(box.titleStyle, 1);                        // kept: -1
  box.setTitle("\x82\xA0\x82\xA2\x82\xA4", -1, 4, 2);  // あいう
  // Three characters need 6 columns and the window has 5, so two remain, and the odd column is not
  // padded.
  EXPECT_EQ(*box.title, "\x82\xA0\x82\xA2");
  EXPECT_EQ(box.titleColour, 4);
  EXPECT_EQ(box.titleFlags, 2);
  box.setTitle(nullptr);
  EXPECT_FALSE(box.title.has_value());
}

// In a window of height 5, rows 1 and 5 belong to the frame and rows 2 to 4 are for items. Items
// elsewhere stay in the list but are not drawn.
TEST(DialogFrame, OnlyItemsBetweenTheFrameLinesAreDrawn) {
  WindowRig rig("pc98");
  ui::DialogMSG box(10, 4, 20, 5);
  box.addItem(new ui::MenuItem(3, 1, "TOP", ui::ID_STATIC));
  box.addItem(new ui::MenuItem(3, 2, "IN", ui::ID_STATIC));
  box.addItem(new ui::MenuItem(3, 4, "LAST", ui::ID_STATIC));
  box.addItem(new ui::MenuItem(3, 5, "BOTTOM", ui::ID_STATIC));
  box.addItem(new ui::MenuItem(3, 9, nullptr, 3, 5));  // no text: nothing to draw
  box.show(-1, -1);
  EXPECT_TRUE(rig.screen.contains(u8"IN"));
  EXPECT_TRUE(rig.screen.contains(u8"LAST"));
  EXPECT_FALSE(rig.screen.contains(u8"TOP"));
  EXPECT_FALSE(rig.screen.contains(u8"BOTTOM"));
  // The item without text, on a row outside the window, is still the first that can be selected,
  // so it becomes current: being drawn is not a condition.
  EXPECT_EQ(box.currentId, 3);
}

TEST(DialogItems, ItemAtAddItemAndAddCopies) {
  WindowRig rig("pc98");
  ui::DialogMSG source(1, 1, 30, 8);
  ui::MenuItem* first = new ui::MenuItem(2, 2, "ONE", 1, -1, 0, 0, 0, -2);
  // addItem returns the window's own list, not a copy, which is why the addresses are compared.
  EXPECT_EQ(&source.addItem(first), &source.items);
  source.addItem(new ui::MenuItem(2, 3, "TWO", 2));
  EXPECT_EQ(source.itemAt(0), first);
  EXPECT_EQ(source.itemAt(1)->id, 2);
  EXPECT_EQ(source.itemAt(2), nullptr);
  // An index outside the list on either side gives null rather than an end item.
  EXPECT_EQ(source.itemAt(-1), nullptr);

  ui::DialogMSG copies(40, 1, 30, 8);
  copies.addCopies(source.items);
  ASSERT_EQ(copies.items.count(), 2);
  // Each window gets items of its own, so changing or closing one does not reach into the other.
  EXPECT_NE(copies.itemAt(0), first);
  EXPECT_STREQ(copies.itemAt(0)->text(), "ONE");
  EXPECT_EQ(copies.itemAt(0)->kind, 0);  // not copied
  EXPECT_EQ(copies.itemAt(1)->y, 3);
}

// --- the screen takeover ------------------------------------------------------------------

class CountingDisplay : public platform::Display {
 public:
  void begin() override { ++begins; }
  void end() override { ++ends; }
  // The display counts as active from a begin() until the end() that matches it.
  bool active() const override { return begins > ends; }
  int begins = 0, ends = 0;
};

TEST(DialogTakeover, TheLastWindowPutsEverythingBack) {
  for (const char* profile : ALL_PROFILES) {
    SCOPED_TRACE(profile);
    WindowRig rig(profile);
    CountingDisplay terminal;
    // Installed before the first window, whose constructor already calls begin().
    platform::setDisplay(&terminal);
    // The screen, mode and cursor get values a window would not leave behind by itself, so that a
    // missed restore shows. On pc98 the mode 54h differs from the 50h or 52h a window sets; on the
    // other profiles it is 03h throughout.
    rig.fillPattern();
    int mode = rig.pc98() ? 0x54 : 0x03;
    rig.con().setTextMode(mode);
    int lastRow = rig.con().textRows();
    rig.con().setWindow(1, 1, 80, lastRow);
    rig.con().moveCursor(7, lastRow);
    // Both copies are taken after the set-up and before the first window, as its constructor
    // clears the screen and changes the keys.
    auto screenBefore = rig.cells();
    auto keysBefore = rig.keyBlock();
    ASSERT_TRUE(rig.con().cursorVisible());

    {
      ui::DialogMSG outer(5, 3, 50, 12, 0, 6);
      EXPECT_EQ(ui::openWindows(), 1);
      EXPECT_EQ(ui::savedTextMode(), mode);
      EXPECT_EQ(terminal.begins, 1);
      EXPECT_FALSE(rig.con().cursorVisible());
      EXPECT_FALSE(rig.con().autoScroll());
      EXPECT_EQ(rig.con().textMode(), rig.pc98() ? (rig.machine.profile().highResolution ? 0x52 : 0x50) : 0x03);
      // The check is limited to pc98, where opening a window exchanges the key assignments.
      if (rig.pc98()) {
        EXPECT_NE(rig.keyBlock(), keysBefore);  // the program key set
      }
      EXPECT_EQ(zztest::cellAt(rig.con(), 60, 20).byte, ' ');  // the screen was cleared
      outer.show(-1, -1);
      auto withOuter = rig.cells();
      {
        ui::DialogMSG inner(20, 6, 30, 5);
        EXPECT_EQ(ui::openWindows(), 2);
        inner.addItem(new ui::MenuItem(2, 2, "INNER", ui::ID_STATIC));
        inner.show(-1, -1);
        EXPECT_TRUE(rig.screen.contains(u8"INNER"));
      }
      EXPECT_EQ(rig.cells(), withOuter);  // the rectangle under the inner window is back
      // The console's window is the outer one again: columns 5 to 5 + 50 - 1 = 54 and rows 3 to 3
      // + 12 - 1 = 14. Text written next would otherwise land in the closed window's rectangle.
      EXPECT_EQ(rig.con().window(), (platform::Rect{5, 3, 54, 14}));
      // Closing an inner window restores what lay beneath it but does not give the terminal back;
      // that waits for the last window.
      EXPECT_EQ(terminal.ends, 0);
    }

    EXPECT_EQ(ui::openWindows(), 0);
    EXPECT_EQ(terminal.ends, 1);
    // Compared inside EXPECT_TRUE so that a failure prints the screen dump instead of two long
    // lists of cells.
    EXPECT_TRUE(rig.cells() == screenBefore) << rig.screen.dump();
    EXPECT_EQ(rig.con().textMode(), mode);
    EXPECT_EQ(ui::currentTextMode(), mode);
    EXPECT_EQ(rig.keyBlock(), keysBefore);
    EXPECT_TRUE(rig.con().cursorVisible());
    EXPECT_TRUE(rig.con().autoScroll());
    EXPECT_EQ(rig.con().window(), (platform::Rect{1, 1, 80, lastRow}));
    EXPECT_EQ(rig.con().cursorScreenX(), 7);
    EXPECT_EQ(rig.con().cursorScreenY(), lastRow);
    // The display is a local object whose address was handed out, so it must be taken back before
    // the pass ends and destroys it.
    platform::setDisplay(nullptr);
  }
}

TEST(DialogTakeover, TheStandardStreamsReachTheConsoleOnlyWhileTheScreenIsTakenOver) {
  WindowRig rig("pc98");
  auto& host = rig.machine.testHost();
  {
    ui::DialogMSG box(1, 1, 80, 24);
    // The console is opened up to all 24 rows so that the cursor sequence below leads to the top
    // left of the screen. Both streams share one cursor, hence "ERROUT" without a gap.
    rig.con().setWindow(1, 1, 80, 24);
    rig.machine.dos().writeStderr("\x1b[1;1HERR");
    rig.machine.dos().writeStdout("OUT");
    EXPECT_TRUE(rig.screen.contains(u8"ERROUT")) << rig.screen.dump();
    EXPECT_EQ(host.stderrText, "");
    EXPECT_EQ(host.stdoutText, "");
  }
  // With the box destroyed, the same call must reach the host's stream again and leave the screen
  // alone.
  rig.machine.dos().writeStderr("AFTER");
  EXPECT_EQ(host.stderrText, "AFTER");
  EXPECT_FALSE(rig.screen.contains(u8"AFTER"));
}

// The two windows follow one another instead of being nested, so the count of open windows falls
// to 0 in between and the second must save and restore everything anew. Neither is shown: opening
// alone takes the screen over and closing gives it back.
TEST(DialogTakeover, ASecondTakeoverBeginsAfresh) {
  WindowRig rig("pc98");
  CountingDisplay terminal;
  platform::setDisplay(&terminal);
  rig.fillPattern();
  auto before = rig.cells();
  { ui::DialogMSG first(5, 5, 20, 5); }
  { ui::DialogMSG second(5, 5, 20, 5); }
  EXPECT_EQ(terminal.begins, 2);
  EXPECT_EQ(terminal.ends, 2);
  EXPECT_TRUE(rig.cells() == before);
  platform::setDisplay(nullptr);
}

}  // namespace
