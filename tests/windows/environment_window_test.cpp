// The environment window on the headless screen: the fields over the two
// working copies, storing back on confirmation only, the field lengths,
// the PF2 filer that fills the menu file fields, the dead function keys,
// the label line and the help page.
#include "windows/environment_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/records.h"
#include "ui/function_keys.h"
#include "windows/settings_rig.h"

using platform::HostKey;
using settingstest::SettingsRig;
using zztest::ScreenPos;
using zztest::utf8;

namespace {

namespace rec = settings::rec;
namespace tool = settings::tool;

// The window at column 20, row 4: fields at window column 37 (48 for the
// editor line option) of rows 3, 5, ... 19.
constexpr int FIELD_X = 56, LINE_OPTION_X = 67;
int fieldRow(int i) { return 4 + 2 + 2 * i; }
constexpr int DRIVE = 4, DIRECTORY = 5, NAME = 6;

struct EnvRig : SettingsRig {
  using SettingsRig::SettingsRig;
  settingstest::Tool tool = settingstest::builtinZkv();
  settingstest::Settings copy = settingstest::builtinSettings();
  int16_t run() {
    int16_t r = windows::environmentWindow(tool.data(), copy.data());
    EXPECT_EQ(keys.remaining(), 0u);
    return r;
  }
  std::string field(int i, int width = 20) const {
    return screen.textAt(i == 8 ? LINE_OPTION_X : FIELD_X, fieldRow(i), width);
  }
};

std::string padded(const std::string& s, size_t width = 20) { return s + std::string(width - s.size(), ' '); }

TEST(EnvironmentWindow, ShowsTheCopiesAndStoresBackOnlyWhenConfirmed) {
  EnvRig rig;
  settings::setFieldText(rig.copy.data(), rec::MENU_DRIVE, "C");
  rig.keys.then([&] {
    EXPECT_TRUE(rig.shows(u8"ＺＫＶメニュー 環境カスタマイズ"));
    EXPECT_EQ(rig.where(u8"再起動コマンド名"), (ScreenPos{24, 6}));
    EXPECT_EQ(rig.where(u8"ｴﾃﾞｨﾀの行指定起動ｵﾌﾟｼｮﾝ(VZ:\" -\" Mifes:\"+\")"), (ScreenPos{24, 22}));
    const char* values[] = {"ZKV", "ZKVEXT", "C&", "", "C", "\\", "ZKV.MEN", "VZ"};
    for (int i = 0; i < 8; ++i) {
      int width = i == DRIVE ? 1 : 20;
      EXPECT_EQ(rig.field(i, width), padded(values[i], size_t(width))) << i;
      EXPECT_EQ(rig.screen.attribute(FIELD_X, fieldRow(i)), rig.attr(ui::COLOUR_WHITE, ui::STYLE_REVERSE)) << i;
    }
    EXPECT_EQ(rig.field(8, 9), " -       ");
    EXPECT_EQ(rig.screen.textAt(FIELD_X + 1, fieldRow(DRIVE), 1), " ");  // one column wide
  });
  rig.keys.type("1").key(HostKey::down).type("2").key(HostKey::escape);
  const auto toolBefore = rig.tool;
  const auto copyBefore = rig.copy;
  EXPECT_EQ(rig.run(), -1);
  EXPECT_EQ(rig.tool, toolBefore);
  EXPECT_EQ(rig.copy, copyBefore);

  rig.keys.type("1").key(HostKey::tab).type("2").key(HostKey::down).key(HostKey::down).key(HostKey::down);
  rig.keys.key(HostKey::del);  // the drive field: the cursor is on its only column
  rig.keys.key(HostKey::enter).then([&] { EXPECT_TRUE(rig.shows(u8"この設定でよろしいですか？")); });
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(rig.run(), 1);
  EXPECT_EQ(settings::fieldText(rig.tool.data(), tool::COMMAND_NAME), "ZKV1");
  EXPECT_EQ(settings::fieldText(rig.tool.data(), tool::EXT_VARIABLE), "ZKVEXT2");
  EXPECT_EQ(settings::fieldText(rig.copy.data(), rec::MENU_DRIVE), "");
  // Trailing blanks become zero bytes up to the field's end.
  for (int i = 4; i < tool::COMMAND_NAME.size; ++i) EXPECT_EQ(rig.tool[tool::COMMAND_NAME.offset + i], 0) << i;
}

TEST(EnvironmentWindow, AFieldTakesAtMostItsLength) {
  EnvRig rig;
  // 3 + 22 characters: once the field is full, each one replaces the last.
  rig.keys.type("ABCDEFGHIJKLMNOPQRSTUV").key(HostKey::enter).key(HostKey::enter);
  EXPECT_EQ(rig.run(), 1);
  EXPECT_EQ(settings::fieldText(rig.tool.data(), tool::COMMAND_NAME), "ZKVABCDEFGHIJKLMNOPV");
  EXPECT_EQ(rig.tool[tool::COMMAND_NAME.offset + 20], 0);
  EXPECT_EQ(settings::fieldText(rig.tool.data(), tool::EXT_VARIABLE), "ZKVEXT");
}

TEST(EnvironmentWindow, FunctionKeysOtherThanPf2DoNothing) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    EnvRig rig(profile);
    std::string before;
    rig.keys.then([&] { before = rig.screen.text(); });
    for (int n : {1, 3, 4, 5, 6, 7, 8, 9, 10}) rig.keys.function(n);
    rig.keys.then([&] { EXPECT_EQ(rig.screen.text(), before); });
    rig.keys.key(HostKey::escape);
    EXPECT_EQ(rig.run(), -1);
  }
}

TEST(EnvironmentWindow, TheLabelLineShowsOnlyFilerWhileItIsOpen) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    EnvRig rig(profile);
    auto m = rig.menu();  // the restart menu's labels underneath
    // The PC-9800 console's own label line, or ours below the windows.
    const int labelRow = rig.machine.profile().isPc98() ? rig.screen.model().rows() : ui::windowRows() + 1;
    const std::string menuLabels = rig.screen.row(labelRow);
    // The line's colours are its own, never those of the red form.
    auto colours = [&] {
      std::vector<uint16_t> line;
      for (int x = 1; x <= 80; ++x) line.push_back(rig.screen.attribute(x, labelRow));
      return line;
    };
    const std::vector<uint16_t> menuColours = colours();
    rig.keys.then([&] {
      std::string line = rig.screen.row(labelRow);
      EXPECT_EQ(line.substr(size_t(ui::labelLineColumn(1)), 5), "Filer") << line;
      EXPECT_EQ(line.find(utf8(u8"起動")), std::string::npos) << line;
      EXPECT_EQ(line.find(utf8(u8"終了")), std::string::npos) << line;
      EXPECT_EQ(colours(), menuColours);
    });
    rig.keys.key(HostKey::escape);
    rig.run();
    EXPECT_EQ(rig.screen.row(labelRow), menuLabels);
    EXPECT_EQ(colours(), menuColours);
  }
}

TEST(EnvironmentWindow, Pf2PicksTheMenuFileWithTheFiler) {
  EnvRig rig;
  rig.machine.writeFile('A', "MENU/BOOT.MEN", "W:WIN:Windows\r\n");
  settings::setFieldText(rig.copy.data(), rec::MENU_DRIVE, "A");
  settings::setFieldText(rig.copy.data(), rec::MENU_DIRECTORY, "\\MENU");
  rig.keys.function(2);
  rig.keys.then([&] {
    // The filer at column 1, row 6, on the directory of the two fields.
    EXPECT_EQ(rig.where(u8" << A:\\MENU\\*.* >>").y, 6);
    EXPECT_TRUE(rig.shows(u8"BOOT"));
  });
  rig.keys.key(HostKey::down).key(HostKey::enter);
  rig.keys.then([&] {
    EXPECT_FALSE(rig.shows(u8" << A:\\MENU\\*.* >>"));
    EXPECT_EQ(rig.field(DRIVE, 1), "A");
    EXPECT_EQ(rig.field(DIRECTORY), padded("\\MENU\\"));
    EXPECT_EQ(rig.field(NAME), padded("BOOT.MEN"));
    // The cursor is back in the focused field, shown.
    EXPECT_EQ(rig.machine.console().cursorY(), 3);                  // the first field's row in the form
    EXPECT_EQ(rig.machine.console().cursorScreenX(), FIELD_X + 3);  // after "ZKV"
    EXPECT_TRUE(rig.machine.console().cursorVisible());
  });
  rig.keys.key(HostKey::enter).key(HostKey::enter);
  EXPECT_EQ(rig.run(), 1);
  EXPECT_EQ(settings::fieldText(rig.copy.data(), rec::MENU_DRIVE), "A");
  EXPECT_EQ(settings::fieldText(rig.copy.data(), rec::MENU_DIRECTORY), "\\MENU\\");
  EXPECT_EQ(settings::fieldText(rig.copy.data(), rec::MENU_NAME), "BOOT.MEN");
}

// \LONGNAME.DIR\SUBDIREC.ORY\ is 27 bytes: cut to the 20 of its field it
// would name another directory, so the pick is refused and nothing changes.
TEST(EnvironmentWindow, APickedPathTheFieldsCannotHoldIsRefusedAndACancelledFilerChangesNothing) {
  EnvRig rig;
  rig.machine.writeFile('C', "LONGNAME.DIR/SUBDIREC.ORY/X.MEN", "");
  settings::setFieldText(rig.copy.data(), rec::MENU_DRIVE, "C");
  settings::setFieldText(rig.copy.data(), rec::MENU_DIRECTORY, "\\LONGNAME.DIR");
  rig.keys.function(2).then([&] { EXPECT_TRUE(rig.shows(u8" << C:\\LONGNAME.DIR\\*.* >>")); });
  rig.keys.key(HostKey::escape);
  rig.keys.then([&] {
    EXPECT_EQ(rig.field(DIRECTORY), padded("\\LONGNAME.DIR"));
    EXPECT_EQ(rig.field(NAME), padded("ZKV.MEN"));
  });
  // Into SUBDIREC.ORY, then its file.
  rig.keys.function(2).key(HostKey::down).key(HostKey::enter).key(HostKey::down).key(HostKey::enter);
  rig.keys.then([&] { EXPECT_TRUE(rig.shows(u8"パス名が長すぎます（20 文字まで）")) << rig.screen.text(); });
  rig.keys.key(HostKey::enter);
  rig.keys.then([&] {
    EXPECT_FALSE(rig.shows(u8"パス名が長すぎます"));
    EXPECT_EQ(rig.field(DRIVE, 1), "C");
    EXPECT_EQ(rig.field(DIRECTORY), padded("\\LONGNAME.DIR"));
    EXPECT_EQ(rig.field(NAME), padded("ZKV.MEN"));
  });
  rig.keys.key(HostKey::enter).key(HostKey::enter);
  EXPECT_EQ(rig.run(), 1);
  EXPECT_EQ(settings::fieldText(rig.copy.data(), rec::MENU_DIRECTORY), "\\LONGNAME.DIR");
  EXPECT_EQ(settings::fieldText(rig.copy.data(), rec::MENU_NAME), "ZKV.MEN");
}

TEST(EnvironmentWindow, AnEmptyDriveAndDirectoryStartTheFilerInTheCurrentDirectory) {
  EnvRig rig;
  rig.machine.writeFile('A', "ONLY.MEN", "");
  settings::setFieldText(rig.copy.data(), rec::MENU_DIRECTORY, "");
  rig.keys.function(2).then([&] { EXPECT_TRUE(rig.shows(u8" << A:\\*.* >>")); }).key(HostKey::escape);
  rig.keys.key(HostKey::escape);
  EXPECT_EQ(rig.run(), -1);
}

TEST(EnvironmentWindow, HelpShowsItsPage) {
  for (const char* profile : {"pc98", "ibm"}) {
    SCOPED_TRACE(profile);
    EnvRig rig(profile);
    rig.keys.key(HostKey::end);
    rig.keys.then([&] {
      EXPECT_EQ(rig.where(u8"      再起動ｺﾏﾝﾄﾞ名  再起動ソフトの名称です。ﾄﾞﾗｲﾌﾞやﾃﾞｨﾚｸﾄﾘ名まで含めると"),
                (ScreenPos{4, 3}));
      EXPECT_EQ(rig.where(u8"ﾒﾆｭ-ﾌｧｲﾙ格納ﾃﾞｨﾚｸﾄﾘ  ﾃﾞｨﾚｸﾄﾘの指定なしに本ｿﾌﾄを起動したときのﾃﾞﾌｫﾙﾄﾃﾞｨﾚｸﾄﾘ").y, 17);
    });
    // Back in the form, its cursor shows again after the first field's text.
    rig.keys.key(HostKey::escape).then([&] {
      EXPECT_TRUE(rig.machine.console().cursorVisible());
      EXPECT_EQ(rig.machine.console().cursorScreenX(), FIELD_X + 3);
      EXPECT_EQ(rig.machine.console().cursorScreenY(), fieldRow(0));
    });
    rig.keys.type("9").key(HostKey::enter).key(HostKey::enter);
    EXPECT_EQ(rig.run(), 1);
    EXPECT_EQ(settings::fieldText(rig.tool.data(), tool::COMMAND_NAME), "ZKV9");
  }
}

}  // namespace
