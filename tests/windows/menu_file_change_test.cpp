// The menu-file change window on the headless screen: the start text and
// the window's width and place, RET with the filer on an existing file
// and on a directory, PF2, the not-found question, cancelling, the dead
// function keys and the help page.
#include "windows/menu_file_change.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "settings/records.h"
#include "windows/settings_rig.h"

using platform::HostKey;
using settingstest::SettingsRig;
using zztest::ScreenPos;
using zztest::utf8;

namespace {

namespace rec = settings::rec;

struct ChangeRig : SettingsRig {
  explicit ChangeRig(const char* profile = "pc98") : SettingsRig(profile) {
    machine.writeFile('A', "MENU/ZKV.MEN", "W:WIN:Windows\r\n");
    machine.writeFile('A', "MENU/OLD.MEN", "D:DOS:Plain DOS\r\n");
    settings::setFieldText(liveSettings.data(), rec::MENU_DRIVE, "A");
    settings::setFieldText(liveSettings.data(), rec::MENU_DIRECTORY, "\\MENU");
    restart = menu();
  }
  int16_t run() {
    int16_t r = windows::menuFileChange(*restart);
    EXPECT_EQ(keys.remaining(), 0u);
    return r;
  }
  std::string buffer() const { return restart->changeBuffer.get(); }
  // The field: window column 3, row 4 of the window at column 19, row 2.
  std::string field(int width = 40) const { return screen.textAt(21, 5, width); }

  std::unique_ptr<windows::MenuManager> restart;
};

std::string padded(const std::string& s, size_t width = 40) { return s + std::string(width - s.size(), ' '); }

void backspaces(zztest::ProbeKeys& k, int n) {
  for (int i = 0; i < n; ++i) k.key(HostKey::backspace);
}

TEST(MenuFileChange, TheFieldStartsAtTheConfiguredDirectory) {
  ChangeRig rig;
  rig.keys.then([&] {
    // 44 columns wide at column (80 - 44) / 2 + 1.
    EXPECT_EQ(rig.screen.textAt(19, 2, 1) != " ", true);
    EXPECT_EQ(rig.screen.textAt(18, 2, 1), " ");
    EXPECT_EQ(rig.screen.textAt(62, 3, 1) != " ", true);  // the right frame column
    EXPECT_EQ(rig.where(u8"メニューファイルの一時変更"), (ScreenPos{28, 3}));
    EXPECT_EQ(rig.field(), padded("A:\\MENU\\"));
    EXPECT_EQ(rig.screen.attribute(21, 5), rig.attr(ui::COLOUR_WHITE, ui::STYLE_REVERSE));
  });
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(rig.run(), windows::MENU_FILE_CANCELLED);
}

TEST(MenuFileChange, StartTexts) {
  struct Case {
    const char* drive;
    const char* directory;
    const char* start;
  } cases[] = {{"A", "\\MENU", "A:\\MENU\\"},
               {"C", "\\ZKV\\", "C:\\ZKV\\"},
               {"", "", "A:\\"},
               {"", "MENU", "A:MENU\\"},
               {"C", "", "C:\\"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ChangeRig rig;
    settings::setFieldText(rig.liveSettings.data(), rec::MENU_DRIVE, c.drive);
    settings::setFieldText(rig.liveSettings.data(), rec::MENU_DIRECTORY, c.directory);
    EXPECT_EQ(windows::menuFileStartText(rig.machine.dos(), rig.liveSettings.data()), c.start);
  }
  // The current drive stands in for a missing one.
  ChangeRig rig;
  settings::setFieldText(rig.liveSettings.data(), rec::MENU_DRIVE, "");
  rig.machine.dos().setCurrentDrive(2);
  EXPECT_EQ(windows::menuFileStartText(rig.machine.dos(), rig.liveSettings.data()), "C:\\MENU\\");
}

TEST(MenuFileChange, AnExistingFileIsAcceptedAfterTheConfirmation) {
  ChangeRig rig;
  rig.keys.type("OLD.MEN").key(HostKey::enter);
  rig.keys.then([&] { EXPECT_TRUE(rig.shows(u8"この設定でよろしいですか？")); });
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(rig.run(), windows::MENU_FILE_CHANGED);
  EXPECT_EQ(rig.buffer(), "A:\\MENU\\OLD.MEN");
}

TEST(MenuFileChange, NoToTheConfirmationGoesOnEditing) {
  ChangeRig rig;
  rig.keys.type("OLD.MEN").key(HostKey::enter).key(HostKey::tab).key(HostKey::enter);
  rig.keys.then([&] {
    EXPECT_FALSE(rig.shows(u8"この設定でよろしいですか？"));
    EXPECT_EQ(rig.field(), padded("A:\\MENU\\OLD.MEN"));
    EXPECT_EQ(rig.machine.console().cursorScreenX(), 21 + 15);  // after the picked path
    EXPECT_TRUE(rig.machine.console().cursorVisible());
  });
  backspaces(rig.keys, 7);
  rig.keys.type("ZKV.MEN").key(HostKey::enter).key(HostKey::enter);
  EXPECT_EQ(rig.run(), windows::MENU_FILE_CHANGED);
  EXPECT_EQ(rig.buffer(), "A:\\MENU\\ZKV.MEN");
}

TEST(MenuFileChange, ADirectoryOpensTheFilerWhosePickIsEditedFurther) {
  ChangeRig rig;
  rig.keys.key(HostKey::enter);
  rig.keys.then([&] {
    // Column 13, on the row below the field.
    auto title = rig.screen.find(u8" << A:\\MENU\\*.* >>");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->y, 6);
    EXPECT_EQ(rig.screen.textAt(13, 6, 1) != " ", true);
  });
  rig.keys.key(HostKey::down).key(HostKey::enter);  // the parent entry, then OLD.MEN, ZKV.MEN
  rig.keys.then([&] {
    EXPECT_FALSE(rig.shows(u8"この設定でよろしいですか？"));
    EXPECT_EQ(rig.field(), padded("A:\\MENU\\OLD.MEN"));
  });
  rig.keys.key(HostKey::enter);  // the file exists: the filer returns at once
  rig.keys.then([&] { EXPECT_TRUE(rig.shows(u8"この設定でよろしいですか？")); });
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(rig.run(), windows::MENU_FILE_CHANGED);
  EXPECT_EQ(rig.buffer(), "A:\\MENU\\OLD.MEN");
}

TEST(MenuFileChange, Pf2OpensTheFilerInTheFieldsDirectory) {
  ChangeRig rig;
  rig.machine.writeFile('C', "ZKV/C.MEN", "");
  backspaces(rig.keys, 8);
  rig.keys.type("C:\\ZKV\\NOSUCH.MEN").function(2);
  rig.keys.then([&] { EXPECT_EQ(rig.where(u8" << C:\\ZKV\\*.* >>").y, 6); });
  rig.keys.key(HostKey::escape);
  rig.keys.then([&] { EXPECT_EQ(rig.field(), padded("C:\\ZKV\\NOSUCH.MEN")); });
  rig.keys.function(2).key(HostKey::down).key(HostKey::enter);
  rig.keys.then([&] {
    EXPECT_EQ(rig.field(), padded("C:\\ZKV\\C.MEN"));
    EXPECT_TRUE(rig.machine.console().cursorVisible());
    EXPECT_EQ(rig.machine.console().cursorScreenX(), 21 + 12);  // the cursor follows the text
    EXPECT_EQ(rig.machine.console().cursorScreenY(), 5);
  });
  rig.keys.key(HostKey::enter).key(HostKey::enter);
  EXPECT_EQ(rig.run(), windows::MENU_FILE_CHANGED);
  EXPECT_EQ(rig.buffer(), "C:\\ZKV\\C.MEN");
}

// DOS finds no ".\C:\ZKV\": the filer starts where it starts for any
// directory not found, not in C:\ZKV.
TEST(MenuFileChange, Pf2OnAPathWithAStrayColonOpensTheFilerInTheCurrentDirectory) {
  ChangeRig rig;
  rig.machine.writeFile('C', "ZKV/C.MEN", "");
  backspaces(rig.keys, 8);
  rig.keys.type(".\\C:\\ZKV\\NOSUCH.MEN").function(2);
  rig.keys.then([&] {
    EXPECT_FALSE(rig.shows(u8" << C:\\ZKV\\*.* >>"));
    EXPECT_EQ(rig.where(u8" << A:\\*.* >>").y, 6);
  });
  rig.keys.key(HostKey::escape).key(HostKey::escape);
  EXPECT_EQ(rig.run(), windows::MENU_FILE_CANCELLED);
}

TEST(MenuFileChange, EscAndTheDeadFunctionKeysLeaveTheBufferAlone) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    ChangeRig rig(profile);
    std::strcpy(rig.restart->changeBuffer.get(), "A:\\BEFORE.MEN");
    std::string before;
    rig.keys.then([&] { before = rig.screen.text(); });
    for (int n : {1, 3, 4, 5, 6, 7, 8, 9, 10}) rig.keys.function(n);
    rig.keys.then([&] { EXPECT_EQ(rig.screen.text(), before); });
    rig.keys.type("X").key(HostKey::escape);
    EXPECT_EQ(rig.run(), windows::MENU_FILE_CANCELLED);
    EXPECT_EQ(rig.buffer(), "A:\\BEFORE.MEN");
  }
}

// A path the filer gives that the field cannot hold whole is refused: cut,
// it would name another file, or a folder the next RET opens. Typed and
// completed by the filer, picked from its list after RET, picked after PF2.
TEST(MenuFileChange, AFilerPathLongerThanTheFieldIsRefusedWithAMessage) {
  const std::string deep = "A:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\";  // 39 characters
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    ChangeRig rig;
    rig.machine.writeFile('A', "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/LONG.MEN", "");
    ASSERT_EQ(rig.machine.dos().changeDirectory("A:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD"), 0);
    backspaces(rig.keys, 8);
    const std::string typed = way == 0 ? "LONG.MEN" : deep;
    rig.keys.type(typed);
    if (way == 0) rig.keys.key(HostKey::enter);
    if (way == 1) rig.keys.key(HostKey::enter).key(HostKey::down).key(HostKey::enter);
    if (way == 2) rig.keys.function(2).key(HostKey::down).key(HostKey::enter);
    rig.keys.then([&] {
      EXPECT_TRUE(rig.shows(u8"パス名が長すぎます（40 文字まで）")) << rig.screen.text();
      EXPECT_TRUE(rig.shows(u8"ＲＥＴキーを押して下さい"));
    });
    rig.keys.key(HostKey::enter);
    rig.keys.then([&] {
      EXPECT_FALSE(rig.shows(u8"パス名が長すぎます"));
      EXPECT_FALSE(rig.shows(u8"この設定でよろしいですか？"));
      EXPECT_EQ(rig.field(), padded(typed));
    });
    rig.keys.key(HostKey::escape);
    EXPECT_EQ(rig.run(), windows::MENU_FILE_CANCELLED);
    EXPECT_EQ(rig.buffer(), "");
  }
}

// A path that no longer opens when the form is accepted (the file went
// away after the filer found it) is asked about.
TEST(MenuFileChange, APathThatDoesNotOpenIsAskedAbout) {
  const std::string whole = "A:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\L";  // 40 characters, the field's width
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    ChangeRig rig;
    rig.machine.writeFile('A', "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/L", "");
    ASSERT_EQ(rig.machine.dos().changeDirectory("A:\\AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD"), 0);
    rig.machine.testHost().beforeAccess = [](std::string_view call, const std::string& hostPath) {
      if (call == "openFile" && hostPath.ends_with("/DDDDDDDD/L")) std::remove(hostPath.c_str());
    };
    backspaces(rig.keys, 8);
    rig.keys.type("L").key(HostKey::enter).key(HostKey::enter);
    rig.keys.then([&] {
      // i = 42, u = 50: at column 15, row 5; the path centred on row 3.
      EXPECT_EQ(rig.where(u8"が見つかりませんが変更を実行しますか？"), (ScreenPos{21, 9}));
      EXPECT_EQ(rig.screen.textAt(20, 7, 40), whole);
      EXPECT_EQ(rig.screen.textAt(14, 5, 1), " ");
      EXPECT_NE(rig.screen.textAt(15, 5, 1), " ");
    });
    if (yes) {
      rig.keys.key(HostKey::enter);
      EXPECT_EQ(rig.run(), windows::MENU_FILE_CHANGED);
      EXPECT_EQ(rig.buffer(), whole);
    } else {
      rig.keys.key(HostKey::tab).key(HostKey::enter);
      rig.keys.then([&] { EXPECT_EQ(rig.field(), whole); });
      rig.keys.key(HostKey::escape);
      EXPECT_EQ(rig.run(), windows::MENU_FILE_CANCELLED);
      EXPECT_EQ(rig.buffer(), "");
    }
  }
}

TEST(MenuFileChange, HelpShowsItsPage) {
  ChangeRig rig;
  rig.keys.key(HostKey::end);
  rig.keys.then([&] {
    EXPECT_EQ(rig.where(u8"表示するメニュー・ファイルを一時的に変更します。"), (ScreenPos{4, 3}));
    EXPECT_EQ(rig.where(u8"入力形式  { Drive: }{ { \\ }Directry\\ }{ file }"), (ScreenPos{6, 5}));
    EXPECT_EQ(rig.where(u8"A: ･･･････････ A:ﾄﾞﾗｲﾌﾞ & ｶﾚﾝﾄのﾃﾞｨﾚｸﾄﾘ でﾌｧｲﾗｰを"), (ScreenPos{22, 20}));
    EXPECT_EQ(rig.screen.textAt(37, 21, 12), utf8(u8"起動します。"));
  });
  // Back in the form, its cursor shows again where it was.
  rig.keys.key(HostKey::escape).then([&] {
    EXPECT_TRUE(rig.machine.console().cursorVisible());
    EXPECT_EQ(rig.machine.console().cursorScreenX(), 21 + 8);
    EXPECT_EQ(rig.machine.console().cursorScreenY(), 5);
  });
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(rig.run(), windows::MENU_FILE_CANCELLED);
}

}  // namespace
