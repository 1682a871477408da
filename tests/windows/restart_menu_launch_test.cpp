// The restart menu's editor and shell keys, standalone (the child runs
// here and the menu comes back) and under the loader (the request goes
// into its block and the menu ends).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "windows/restart_menu.h"
#include "windows/restart_menu_rig.h"

using platform::HOST_SHIFT;
using platform::HostKey;
using zztest::MenuRig;

namespace {

// Drives the menu's editor and shell keys and checks who gets the work. Under the loader, the menu
// writes the command line or the cursor's row id into the shared block and returns a RUN_LOADER
// code without starting a child; commandField reads that command back. Standalone, the child is
// run through the test host, which records it in runs, and the same menu goes on until another key
// ends it. The run context must be set before the menu runs, because it decides between the two.
std::string commandField(const MenuRig& rig) { return settings::fieldText(rig.block.data(), loader::block::COMMAND); }

// Two entries without key characters, on rows 2 and 3; the tests move down once to work on Second,
// whose extension is AB.
class EditorKeys : public ::testing::Test {
 protected:
  EditorKeys() {
    rig.entry("", "N", "None");
    rig.entry("", "AB", "Second");
    rig.machine.testHost().env["COMSPEC"] = "/bin/sh";
  }
  MenuRig rig{"pc98"};
};

TEST_F(EditorKeys, UnderTheLoaderTheCommandGoesToTheBlock) {
  struct Case {
    const char* what;
    // The steps after the cursor move. PF7 and PF6 ask first and need RET to confirm, while
    // SHIFT+RET goes straight to the editor, so an extra dialog there would stop the run from
    // ending.
    std::function<void(zztest::ProbeKeys&)> keys;
    std::string command;
  } cases[] = {
      {"PF7", [](zztest::ProbeKeys& k) { k.function(7).key(HostKey::enter); },
       "VZ A:\\ZKV\\AUTOEXEC.AB A:\\ZKV\\CONFIG.AB"},
      {"SHIFT+RET", [](zztest::ProbeKeys& k) { k.key(HostKey::enter, HOST_SHIFT); },
       "VZ A:\\ZKV\\AUTOEXEC.AB A:\\ZKV\\CONFIG.AB"},
      {"PF6", [](zztest::ProbeKeys& k) { k.function(6).key(HostKey::enter); }, "VZ A:\\ZKV\\ZKV.MEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one rig, so the block is cleared to keep a command from the case before from
    // passing for this one.
    rig.block.fill(0);
    rig.underLoader();
    auto m = rig.menu();
    rig.keys.key(HostKey::down);
    c.keys(rig.keys);
    EXPECT_EQ(rig.run(*m), windows::RUN_LOADER_EDITOR);
    EXPECT_EQ(commandField(rig), c.command);
    // Ids count from 0 while rows start at 2, so Second on row 3 has id 1.
    EXPECT_EQ(rig.blockWord(loader::block::CURSOR_ID), 1);  // the row to come back to
    EXPECT_TRUE(rig.machine.testHost().runs.empty());
  }
}

TEST_F(EditorKeys, DeclinedEditorsLeaveTheMenuAsItWas) {
  rig.underLoader();
  auto m = rig.menu();
  std::string before;
  rig.keys.key(HostKey::down).then([&] { before = rig.screen.text(); });
  // Refuses both questions, in two ways: ESC for PF7, then TAB to the other button and RET for
  // PF6.
  rig.keys.function(7).key(HostKey::escape).function(6).key(HostKey::tab).key(HostKey::enter);
  rig.keys.then([&] { EXPECT_EQ(rig.screen.text(), before); });
  rig.keys.key(HostKey::enter);
  EXPECT_EQ(rig.run(*m), 3);
  // The block starts zeroed, so an empty command shows that neither refused question wrote to it.
  EXPECT_EQ(commandField(rig), "");
}

// With no row there are no files to edit, so both keys fall back to the menu file. PF7 still asks
// first and SHIFT+RET still does not.
TEST(EditorAndShell, OnAnEmptyMenuTheEntryKeysEditTheMenuFile) {
  for (bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "SHIFT+RET" : "PF7");
    MenuRig empty("pc98");
    empty.underLoader();
    auto m = empty.menu();
    if (shift) {
      empty.keys.key(HostKey::enter, HOST_SHIFT);
    } else {
      empty.keys.function(7);
      empty.keys.then([&] { EXPECT_TRUE(empty.screen.contains(u8"の修正を行いますか？")); });
      empty.keys.key(HostKey::enter);
    }
    EXPECT_EQ(empty.run(*m), windows::RUN_LOADER_EDITOR);
    EXPECT_EQ(commandField(empty), "VZ A:\\ZKV\\ZKV.MEN");
  }
}

TEST_F(EditorKeys, StandaloneTheEditorRunsAndTheMenuComesBack) {
  auto m = rig.menu();
  std::string before;
  rig.keys.key(HostKey::down).then([&] { before = rig.screen.text(); });
  rig.keys.function(7).key(HostKey::enter);
  rig.keys.then([&] {
    // A failed ASSERT leaves just this lambda, which is enough to keep runs[0] from being read
    // when nothing was recorded.
    ASSERT_EQ(rig.machine.testHost().runs.size(), 1u);
    EXPECT_EQ(rig.machine.testHost().runs[0].program, "VZ");
    EXPECT_EQ(rig.screen.text(), before);                   // labels, rows and the cursor on the same row
    EXPECT_EQ(rig.blockWord(loader::block::CURSOR_ID), 0);  // standalone: no block written
  });
  rig.keys.key(HostKey::enter);
  // RET takes row 3, so the cursor is still on Second after the editor.
  EXPECT_EQ(rig.run(*m), 3);
}

TEST(EditorAndShell, Pf6ReadsTheMenuAgainWhenTheEditorChangedIt) {
  for (bool changes : {true, false}) {
    SCOPED_TRACE(changes ? "saved" : "left alone");
    MenuRig r("pc98");
    r.machine.writeFile('A', "ZKV/ZKV.MEN", "AB Second\r\n");
    // The editor is a small shell script: one appends a line to the file it is given, the other
    // exits without touching it.
    r.machine.writeFile('A', "ED", changes ? "#!/bin/sh\necho x >> \"$1\"\n" : "#!/bin/sh\n");
    ASSERT_EQ(chmod(r.machine.hostPath('A', "ED").c_str(), 0755), 0);
    settings::setFieldText(r.record.data(), settings::rec::EDITOR_NAME, "A:\\ED");
    // The script has to be executed for the menu file to change; recording the call would not be
    // enough.
    r.machine.testHost().reallyRun = true;
    r.entry("", "AB", "Second");
    auto m = r.menu();
    r.keys.function(6).key(HostKey::enter);
    // An unchanged file brings the menu back, so PF10 must end it. A changed one ends the run by
    // itself, and a PF10 queued there would be left over.
    if (!changes) r.keys.function(10);
    EXPECT_EQ(r.run(*m), changes ? windows::RUN_MENU_EDITED : windows::RUN_QUIT);
  }
}

TEST(EditorAndShell, ShellAsksThenRunsOrHandsOverToTheLoader) {
  for (bool loader : {false, true}) {
    SCOPED_TRACE(loader ? "under the loader" : "standalone");
    MenuRig r("pc98");
    r.machine.testHost().env["COMSPEC"] = "/bin/sh";
    r.numbered(3);
    if (loader) r.underLoader();
    auto m = r.menu();
    std::string before;
    r.keys.key(HostKey::down).then([&] { before = r.screen.text(); });
    r.keys.function(8);
    r.keys.then([&] {
      EXPECT_EQ(r.screen.find(u8"Ｓｈｅｌｌを実行しますか？"), (zztest::ScreenPos{27, 7}));
      EXPECT_EQ(r.screen.attribute(26, 5), r.attr(ui::COLOUR_BLUE));
    });
    // The first question is refused and the second accepted, so the single recorded run below also
    // proves that ESC started nothing.
    r.keys.key(HostKey::escape);  // no
    r.keys.function(8).key(HostKey::enter);
    if (!loader) {
      r.keys.then([&] {
        ASSERT_EQ(r.machine.testHost().runs.size(), 1u);
        EXPECT_EQ(r.machine.testHost().runs[0].program, "/bin/sh");
        EXPECT_EQ(r.screen.text(), before);
      });
      r.keys.function(10);
    }
    EXPECT_EQ(r.run(*m), loader ? windows::RUN_LOADER_SHELL : windows::RUN_QUIT);
    if (loader) {
      EXPECT_TRUE(r.machine.testHost().runs.empty());
      // The cursor was moved to row 3 before PF8, which is id 1.
      EXPECT_EQ(r.blockWord(loader::block::CURSOR_ID), 1);
    }
  }
}

}  // namespace
