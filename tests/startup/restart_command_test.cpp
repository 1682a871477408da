// The restart command in both forms, every blank counted.
#include "startup/restart_command.h"

#include <gtest/gtest.h>

#include "base/flags.h"
#include "menu/entry_table.h"
#include "settings/builtin_records_guard.h"
#include "settings/records.h"
#include "support/test_machine.h"

namespace {

using startup::MenuLocation;
using startup::restartCommand;

// Checks restartCommand() character by character for the ZKV form (type 0) and the WMT form (the
// other types). Each case sets the tool options in a built-in record, makes one menu or drive
// entry in a table and compares the command built from both. Blanks left by empty parts count too.
struct Form {
  const char* name;
  uint8_t restartType;
  const char* menuLine;  // empty: a drive entry for the drive in extension
  const char* extension;
  MenuLocation where;
  const char* toolOptions;
  const char* command;
};

// GoogleTest finds this by argument lookup and shows the case name instead of the bytes of the
// struct.
void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }

class CommandForms : public testing::TestWithParam<Form> {
 protected:
  zztest::BuiltinRecordsGuard guard;
  zztest::TestMachine machine;
};

// Entries as the menu reader makes them: the ZKV record's extension option
// C& under FLAG_EXT_OPTION, the WMT record's (empty) otherwise.
TEST_P(CommandForms, BuildsTheCommandWithEveryBlank) {
  const Form& f = GetParam();
  uint8_t* tool = f.restartType == 0 ? settings::builtinZkvRecord() : settings::builtinWmtRecord();
  // Written even when empty, so that no -Y from another case remains in the record.
  settings::setFieldText(tool, settings::tool::COMMAND_OPTIONS, f.toolOptions);
  std::string extOption = settings::fieldText(tool, settings::tool::EXT_OPTION);
  // Drives and menu file are left out because firstEntry() below must be the entry this test adds.
  menu::ZkvOptionTBLDef table(machine, "", base::FLAG_NO_DRIVES | base::FLAG_NO_FILE | base::FLAG_EXT_OPTION,
                              extOption);
  if (*f.menuLine) {
    ASSERT_TRUE(table.addMenuLine(menu::ENTRY_MENU, f.menuLine));
  } else {
    table.entries().add(new menu::ZkvOptionTBL(menu::ENTRY_DRIVE, "", "", f.extension, "", "A description"));
  }
  const menu::ZkvOptionTBL& entry = *table.firstEntry();
  // The extension is passed apart from the entry because they can differ: in ZkvMultiFile the
  // entry is NET, but the command names &&&.
  EXPECT_EQ(restartCommand(tool, f.restartType, entry, f.extension, f.where), f.command);
}

const MenuLocation MENU{"A:", "\\MENU"};
// The root is itself a backslash, so joining must not add another: A:\WIN here, but A:\MENU\WIN
// for MENU.
const MenuLocation ROOT{"A:", "\\"};

// In the WMT form the blanks around empty parts stay. "Boot ", the target, a blank, the tool
// options, a blank and the entry's options give two final blanks after WIN, and three after Boot
// for C:, which has no target. With -Y and /X two blanks stand between them, the second coming
// from the empty extension option before /X. The ZKV form adds no blank for empty tool options.
INSTANTIATE_TEST_SUITE_P(
    Examples, CommandForms,
    testing::Values(Form{"ZkvEntry", 0, "WIN @W Windows\n", "WIN", MENU, "", "ZKV DIR=\\MENU A:WIN C&"},
                    Form{"ZkvDosFieldAndQuotedOption", 0, "WIN @W @\"/X\" @dos=6.2 Windows\n", "WIN", MENU, "",
                         "ZKV DIR=\\MENU A:WIN,6.2 C& /X"},
                    Form{"ZkvDriveEntryEndsInABlank", 0, "", "C:", MENU, "", "ZKV C: "},
                    Form{"ZkvMultiFile", 0, "NET @N Network\n", "&&&", MENU, "", "ZKV DIR=\\MENU A:&&& C&"},
                    Form{"ZkvMenuAtTheRoot", 0, "WIN Windows\n", "WIN", ROOT, "", "ZKV DIR=\\ A:WIN C&"},
                    Form{"ZkvToolOptionsBeforeTheEntrys", 0, "WIN @\"/X\" Windows\n", "WIN", MENU, "-Y",
                         "ZKV DIR=\\MENU A:WIN -Y C& /X"},
                    Form{"WmtEntryTwoFinalBlanks", 1, "WIN Windows\n", "WIN", MENU, "", "Boot A:\\MENU\\WIN  "},
                    Form{"WmtAtTheRootNoSecondBackslash", 1, "WIN Windows\n", "WIN", ROOT, "", "Boot A:\\WIN  "},
                    Form{"WmtDosFieldToolOptionsAndOptions", 1, "WIN @\"/X\" @dos=6.2 Windows\n", "WIN", MENU, "-Y",
                         "Boot A:\\MENU\\WIN 6.2 -Y  /X"},
                    Form{"WmtFloppyDriveA", 1, "", "A:", MENU, "", "Boot /F  "},
                    Form{"WmtFloppyDriveB", 1, "", "B:", MENU, "", "Boot /F  "},
                    Form{"WmtHardDisk", 1, "", "C:", MENU, "", "Boot   "},
                    Form{"OtherRestartTypeTakesTheWmtForm", 2, "WIN Windows\n", "WIN", MENU, "",
                         "Boot A:\\MENU\\WIN  "}));

}  // namespace
