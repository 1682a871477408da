// The editor and shell launch on the headless screen: file references and
// the editor command, the two confirmations and the restart confirmation,
// the menu file's time stamp, the child run with the screen, keys and text
// mode given back, and the hand-off to the resident loader.
#include "windows/editor_launch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/flags.h"
#include "loader/shared_block.h"
#include "menu/entry_table.h"
#include "menu/menu_entry.h"
#include "settings/records.h"
#include "startup/loader_link.h"
#include "ui/window_rig.h"

using platform::HostKey;
using zztest::WindowRig;

namespace {

// A restart-menu row: the item with its entry as userData.
struct Row {
  // The item points at this row's own entry, so a copied or moved Row would still point into the
  // old one. Rows therefore stay where they were built.
  Row(uint16_t type, std::string_view extension) : entry(type, "", "", extension, "", "") { item.userData = &entry; }
  menu::ZkvOptionTBL entry;
  ui::MenuItem item{1, 1, "row", 0};
};

std::unique_ptr<Row> multiFileRow(uint16_t configLine, uint16_t autoexecLine) {
  auto row = std::make_unique<Row>(menu::ENTRY_MENU, "WIN");
  menu::setSections(row->entry, "", menu::TextRange{configLine, 100, 40}, menu::TextRange{autoexecLine, 10, 30});
  return row;
}

constexpr char MENU[] = "A:\\ZKV.MEN";
// Length of the directory part of MENU, closing backslash included; it has to change together with
// MENU.
constexpr int16_t MENU_DIR = 3;  // "A:\"

// One launch set-up: a screen, a scripted keyboard, a settings record and a loader block. The
// member order matters: run is built from rig and record, and link from block, so each must be
// declared after what it points to. Tests use a fresh Launch for a case when runs, clears or
// left-over keys of an earlier case would disturb it.
struct Launch {
  explicit Launch(const char* profile = "pc98") : rig(profile), keys(rig.keys) {
    keys.setPause(0);
    // A private copy, so that setEditor changes the settings of this Launch only. run refers to
    // the same bytes and sees later changes without being set up again.
    settings::copyRecord(record.data(), settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE);
  }
  // Probes count as keys here. A question that never appeared would leave its probe unplayed, and
  // the expectations inside it would otherwise be skipped without a failure.
  ~Launch() { EXPECT_EQ(keys.remaining(), 0u) << "keys or probes left over"; }

  // The blank in the default option is part of it: the command puts one blank after the path
  // itself, so " -" gives "A:\ZKV.MEN  -12" with two blanks and "+" gives "A:\ZKV.MEN +12" with
  // one.
  void setEditor(std::string_view name, std::string_view lineOption = " -") {
    settings::setFieldText(record.data(), settings::rec::EDITOR_NAME, name);
    settings::setFieldText(record.data(), settings::rec::EDITOR_LINE_OPTION, lineOption);
  }
  // Until this is called run has no link and the editor is started as a child. It may be called at
  // any point before the launch.
  void underLoader() { run.use({record.data()}, nullptr, &link); }
  std::string commandField() const { return settings::fieldText(block.data(), loader::block::COMMAND); }
  zztest::TestHost& host() { return rig.machine.testHost(); }
  // Shift-JIS bytes of n cells from screen column x of row y.
  std::string bytesAt(int x, int y, int n) const {
    std::string s;
    for (int i = 0; i < n; ++i) {
      const platform::Cell& c = rig.screen.cell(x + i, y);
      // A narrow cell adds a lead byte, so the result can be longer than n. Other cells give one
      // byte each, and a full-width character fills two cells with its two bytes; that is why the
      // byte size of an expected text can serve as its column count.
      if (c.kind == platform::CellKind::narrow) s += '\x86';
      s += static_cast<char>(c.byte);
    }
    return s;
  }
  // The real program run as the child, and what happens while it runs.
  void childDoes(std::function<void()> during, const char* program = "/bin/true") {
    // The program is set both as the editor and as COMSPEC, so launchEditor and runShell both end
    // up running it. The hook may hold references to locals of the test, which must live until the
    // launch has returned.
    setEditor(program);
    host().env["COMSPEC"] = program;
    host().reallyRun = true;
    host().setChildHooks(std::move(during), nullptr);
  }

  WindowRig rig;
  // Keys at once (no script here moves a line, which would damp the keys
  // after it), so a probe looks at the first poll after the step before.
  zztest::ScriptedKeyboard& keys;
  std::array<uint8_t, settings::SETTINGS_RECORD_SIZE> record{};
  windows::RunContext run{rig.machine, {record.data()}};
  std::array<uint8_t, loader::SHARED_BLOCK_SIZE> block{};
  startup::SharedBlockLink link{block.data()};  // the restart cycle's, over the block
};

// The window a launch runs from, framed on the screen.
struct Window {
  // Shown at once, so the screen must exist already: tests declare it after Launch, which also
  // means that it is destroyed first.
  Window() { window.show(-1, -1); }
  ui::DialogMSG window{1, 1, 80, 20, ui::STYLE_NORMAL, ui::COLOUR_CYAN};
};

// Counts the frame redraws (the restart menu draws its own frame).
struct FramedWindow : ui::DialogMSG {
  using DialogMSG::DialogMSG;
  // Counts and then draws as usual, so the screen comparison still holds for a window of this
  // type.
  void drawFrame(int16_t style, int16_t colour) override {
    ++frames;
    DialogMSG::drawFrame(style, colour);
  }
  int frames = 0;
};

// --- references and the editor command ----------------------------------------------

TEST(EditorLaunch, FileReferencesFollowTheEntryKind) {
  Launch l;
  Row plain(menu::ENTRY_MENU, "1"), drive(menu::ENTRY_DRIVE, "C:"), noExtension(menu::ENTRY_MENU, "");
  Row driveMenu(menu::ENTRY_DRIVE_MENU, "");
  auto multi = multiFileRow(40, 12);
  auto configOnly = multiFileRow(40, 0);
  auto noLines = multiFileRow(0, 0);
  // Its userData is never set: a row that carries no entry.
  ui::MenuItem withoutEntry(1, 1, "row", 0);
  // The rules in the table: an entry with an extension takes the two files beside the menu file, a
  // drive takes those in its own root whatever dirLength says, and a row without an extension
  // falls back to BAT and SYS. dirLength counts the closing backslash, so "A:\ZKV\" is 7. A
  // multi-file entry has both sections in the menu file itself, hence one reference with a line
  // number and an empty second one.
  struct Case {
    const char* path;
    int16_t dirLength;
    const ui::MenuItem* element;
    const char* lineOption;
    const char* first;
    const char* second;
  } cases[] = {
      {"A:\\ZKV\\ZKV.MEN", 7, &plain.item, " -", "A:\\ZKV\\AUTOEXEC.1", "A:\\ZKV\\CONFIG.1"},
      {"A:\\ZKV\\ZKV.MEN", 7, &drive.item, " -", "C:\\AUTOEXEC.BAT", "C:\\CONFIG.SYS"},
      {"A:\\ZKV\\ZKV.MEN", 7, &noExtension.item, " -", "A:\\ZKV\\AUTOEXEC.BAT", "A:\\ZKV\\CONFIG.SYS"},
      {"A:\\ZKV\\ZKV.MEN", 7, &driveMenu.item, " -", "A:\\ZKV\\AUTOEXEC.BAT", "A:\\ZKV\\CONFIG.SYS"},
      {"A:\\ZKV.MEN", 3, &multi->item, " -", "A:\\ZKV.MEN  -12", ""},  // the earlier of the two lines
      {"A:\\ZKV.MEN", 3, &multi->item, "+", "A:\\ZKV.MEN +12", ""},
      {"A:\\ZKV.MEN", 3, &configOnly->item, " -", "A:\\ZKV.MEN  -40", ""},  // the one that is recorded
      {"A:\\ZKV.MEN", 3, &noLines->item, " -", "A:\\ZKV.MEN  -0", ""},
      {"", 0, &plain.item, " -", "", ""},  // no menu path: nothing
      {"A:\\ZKV.MEN", 3, nullptr, " -", "", ""},
      {"A:\\ZKV.MEN", 3, &withoutEntry, " -", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " / " + c.first);
    // The line option differs between cases, and the same Launch serves them all.
    l.setEditor("VZ", c.lineOption);
    windows::FileReferences refs = windows::fileReferences(l.run, c.path, c.dirLength, c.element);
    EXPECT_EQ(refs.first, c.first);
    EXPECT_EQ(refs.second, c.second);
  }
}

TEST(EditorLaunch, TheEditorCommandIsTheEditorNameAndTheReferences) {
  Launch l;
  l.setEditor("VZ", " -");
  Row abc(menu::ENTRY_MENU, "ABC");
  auto multi = multiFileRow(40, 12);
  EXPECT_EQ(windows::editorCommand(l.run, MENU, MENU_DIR, &abc.item), "VZ A:\\AUTOEXEC.ABC A:\\CONFIG.ABC");
  EXPECT_EQ(windows::editorCommand(l.run, MENU, MENU_DIR, &multi->item), "VZ A:\\ZKV.MEN  -12");
  // Without a row fileReferences gives nothing, and the command falls back to the path of the menu
  // file, with no line number.
  EXPECT_EQ(windows::editorCommand(l.run, "A:\\MENU\\ZKV.MEN", 8, nullptr), "VZ A:\\MENU\\ZKV.MEN");
  l.setEditor("MIFES", "+");
  EXPECT_EQ(windows::editorCommand(l.run, MENU, MENU_DIR, &multi->item), "MIFES A:\\ZKV.MEN +12");
}

// --- the confirmations ------------------------------------------------------------------

TEST(EditorLaunch, TheEntryConfirmationShowsBothFilesAndRunsTheEditorOnYes) {
  struct Case {
    std::vector<int> keys;  // HostKey values; negative: PF key number
    int16_t result;
  } cases[] = {
      {{static_cast<int>(HostKey::enter)}, windows::LAUNCH_RAN},
      {{static_cast<int>(HostKey::escape)}, windows::LAUNCH_DECLINED},
      {{static_cast<int>(HostKey::tab), static_cast<int>(HostKey::enter)}, windows::LAUNCH_DECLINED},
      {{-7}, windows::LAUNCH_DECLINED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.front());
    Launch l;
    l.setEditor("VZ");
    Row abc(menu::ENTRY_MENU, "ABC");
    Window w;
    // "A:\AUTOEXEC.ABC" is 15 columns, so the box is 20 + 14 wide at column 23.
    l.keys.then([&] {
      // The probe runs while the box waits for its first key, before the answer queued below. The
      // box is centred at (80 - 34) / 2 = 23 and covers columns 23 to 56; its text starts six
      // columns in, at 29.
      EXPECT_EQ(l.bytesAt(29, 7, 15), "A:\\AUTOEXEC.ABC");
      EXPECT_EQ(l.bytesAt(29, 8, 13), "A:\\CONFIG.ABC");
      EXPECT_EQ(l.bytesAt(29, 10, 20), "の編集を行いますか？");
      auto yes = l.rig.screen.find(u8"は　い");
      ASSERT_TRUE(yes.has_value());
      EXPECT_EQ(yes->y, 12);
      EXPECT_EQ(l.rig.screen.attribute(yes->x, 12), l.rig.reverseWhite());  // preselected
      EXPECT_NE(l.bytesAt(23, 5, 1), " ");                                  // the frame's corners
      EXPECT_NE(l.bytesAt(56, 14, 1), " ");
      EXPECT_EQ(l.bytesAt(57, 14, 1), " ");
    });
    for (int k : c.keys) {
      // Function keys are stored as negative numbers so that they cannot be confused with a
      // HostKey value.
      if (k < 0) l.keys.function(-k);
      else l.keys.key(static_cast<HostKey>(k));
    }
    EXPECT_EQ(windows::launchEditor(l.run, true, w.window, MENU, MENU_DIR, &abc.item), c.result);
    EXPECT_EQ(l.keys.remaining(), 0u);
    if (c.result == windows::LAUNCH_RAN) {
      ASSERT_EQ(l.host().runs.size(), 1u);
      EXPECT_EQ(l.host().runs[0].program, "VZ");
      // The command holds DOS paths, but the host program must get host paths, so each argument is
      // translated. Neither file exists here, and the editor is started all the same.
      EXPECT_EQ(l.host().runs[0].args, (std::vector<std::string>{l.rig.machine.hostPath('A', "AUTOEXEC.ABC"),
                                                                 l.rig.machine.hostPath('A', "CONFIG.ABC")}));
    } else {
      EXPECT_TRUE(l.host().runs.empty());
    }
  }
}

TEST(EditorLaunch, AMultiFileEntryShowsTheMenuPathWithTheLineAndNoSecondLine) {
  Launch l;
  l.setEditor("VZ", " -");
  auto multi = multiFileRow(40, 12);
  Window w;
  l.keys
      .then([&] {
        // The text is 15 columns wide; the sixteenth cell shows that nothing follows the line
        // number.
        EXPECT_EQ(l.bytesAt(29, 7, 16), "A:\\ZKV.MEN  -12 ");
        EXPECT_EQ(l.bytesAt(29, 8, 20), std::string(20, ' '));
        EXPECT_EQ(l.bytesAt(29, 10, 20), "の編集を行いますか？");
      })
      .key(HostKey::enter);
  EXPECT_EQ(windows::launchEditor(l.run, true, w.window, MENU, MENU_DIR, &multi->item), windows::LAUNCH_RAN);
  ASSERT_EQ(l.host().runs.size(), 1u);
  // The line option reaches the editor as an argument of its own, split from the path at the
  // blanks.
  EXPECT_EQ(l.host().runs[0].args.back(), "-12");
}

TEST(EditorLaunch, TheMenuFileConfirmationIsAsWideAsThePath) {
  // The box is the text plus 14 columns and is centred: a path shorter than the 20 columns of the
  // question gives 34 and column 23. At the full 80 columns 66 are left for text, which "...", 57
  // letters and "\Z.MEN" fill exactly: 3 + 57 + 6.
  struct Case {
    std::string path;
    int column;  // of the box
    std::string shown;
  } cases[] = {
      {MENU, 23, MENU},  // at least 20 columns of text
      {"A:\\VERYLONGDIRECTORY\\SUBDIR\\ZKV.MEN", 15, "A:\\VERYLONGDIRECTORY\\SUBDIR\\ZKV.MEN"},  // 36 + 14 = 50
      // Wider than the screen: the box is kept on it and the path keeps
      // its end in the 66 columns the box has for it.
      {"A:\\" + std::string(70, 'D') + "\\Z.MEN", 1, "..." + std::string(57, 'D') + "\\Z.MEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Launch l;
    l.setEditor("VZ");
    Window w;
    const int x = c.column + 6;
    l.keys
        .then([&] {
          // One cell more than the path is read, so a path that ran on past its place would be
          // noticed.
          EXPECT_EQ(l.bytesAt(x, 7, static_cast<int>(c.shown.size()) + 1), c.shown + " ");
          EXPECT_EQ(l.bytesAt(x, 8, 20), std::string(20, ' '));  // nothing wrapped onto the next row
          EXPECT_EQ(l.bytesAt(x, 9, 20), "の修正を行いますか？");
          auto yes = l.rig.screen.find(u8"は　い");
          ASSERT_TRUE(yes.has_value());
          // One row higher than in the confirmation for an entry, which has a second file line.
          EXPECT_EQ(yes->y, 11);
        })
        .key(HostKey::escape);
    EXPECT_EQ(windows::launchEditor(l.run, true, w.window, c.path, 3, nullptr), windows::LAUNCH_DECLINED);
    EXPECT_TRUE(l.host().runs.empty());
  }
}

// PF6 on a menu file that is a link out of its drive: refused before any
// question, nothing run.
TEST(EditorLaunch, AMenuFileLinkedOutOfItsDriveIsRefusedBeforeTheQuestion) {
  Launch l;
  l.setEditor("VZ");
  Window w;
  l.rig.machine.writeFile('C', "OUT.MEN", "outside");
  // The link is made in the host directory behind drive A, so that the DOS path looks ordinary and
  // only following the link leads to drive C.
  std::filesystem::create_symlink(l.rig.machine.hostPath('C', "OUT.MEN"), l.rig.machine.hostPath('A', "ZKV.MEN"));
  l.keys
      .then([&] {
        EXPECT_TRUE(l.rig.screen.contains(u8"A:\\ZKV.MEN")) << l.rig.screen.dump();
        EXPECT_TRUE(l.rig.screen.contains(u8"リンクがドライブの外を指しています")) << l.rig.screen.dump();
        EXPECT_FALSE(l.rig.screen.contains(u8"の修正を行いますか？"));
      })
      .key(HostKey::enter);
  // The RET above only closes the message. The refusal gives the same result as a no, so the
  // caller does not reload the menu.
  EXPECT_EQ(windows::launchEditor(l.run, true, w.window, MENU, MENU_DIR, nullptr), windows::LAUNCH_DECLINED);
  EXPECT_TRUE(l.host().runs.empty());
  EXPECT_EQ(l.rig.machine.readFile('C', "OUT.MEN"), "outside");
}

TEST(EditorLaunch, HelpInTheConfirmationShowsTheEditorPage) {
  // No editor is set here: the name in the built-in settings is used.
  Launch l;
  Row abc(menu::ENTRY_MENU, "ABC");
  Window w;
  l.keys
      .key(HostKey::end)  // HELP
      .then([&] {
        // The help page's text starts at column 14.
        for (auto [row, text] : {std::pair{14, "表示されているファイルでエディタを起動します"},
                                 std::pair{15, "     使用するエディタのコマンド名は 「PF5 設定」"},
                                 std::pair{16, "   で変更することが出来ます"}}) {
          EXPECT_EQ(l.bytesAt(14, row, static_cast<int>(std::string_view(text).size())), text);
        }
      })
      .key(HostKey::escape)  // closes the help page only
      .then([&] { EXPECT_EQ(l.bytesAt(29, 10, 20), "の編集を行いますか？"); })
      .key(HostKey::enter);
  EXPECT_EQ(windows::launchEditor(l.run, true, w.window, MENU, MENU_DIR, &abc.item), windows::LAUNCH_RAN);
}

TEST(EditorLaunch, WithoutConfirmationTheEditorRunsAtOnce) {
  Launch l;
  l.setEditor("VZ");
  Row drive(menu::ENTRY_DRIVE, "C:");
  Window w;
  // Without a question LAUNCH_DECLINED also stands for an editor that ran and left the menu file
  // unchanged. The result alone does not tell whether anything was run, so the recorded runs are
  // checked.
  EXPECT_EQ(windows::launchEditor(l.run, false, w.window, MENU, MENU_DIR, &drive.item), windows::LAUNCH_DECLINED);
  ASSERT_EQ(l.host().runs.size(), 1u);
  EXPECT_EQ(l.host().runs[0].args[0], l.rig.machine.hostPath('C', "AUTOEXEC.BAT"));
}

// A tab belongs to the extension of a menu line ("ABC<TAB>+!sh" up to the
// first blank): the editor gets the two file names, nothing more.
TEST(EditorLaunch, ATabInTheExtensionAddsNoEditorArgument) {
  Launch l;
  l.setEditor("VZ");
  menu::ZkvOptionTBLDef table(platform::machine(), "", base::FLAG_NO_DRIVES | base::FLAG_NO_FILE, "");
  // The extension ends at the blank before "@A", so the tab and "+!sh" belong to it, and it is
  // stored in capitals.
  ASSERT_TRUE(table.addMenuLine(menu::ENTRY_MENU, "ABC\t+!sh @A Title\n"));
  ui::MenuItem item(1, 1, "row", 0);
  // The entry belongs to the table, which must outlive the item.
  item.userData = table.firstEntry();
  Window w;
  windows::launchEditor(l.run, false, w.window, MENU, MENU_DIR, &item);
  ASSERT_EQ(l.host().runs.size(), 1u);
  EXPECT_EQ(l.host().runs[0].program, "VZ");
  // If the command were split at tabs too, there would be four arguments, with "+!SH" as the
  // second and the fourth.
  EXPECT_EQ(l.host().runs[0].args, (std::vector<std::string>{l.rig.machine.hostPath('A', "AUTOEXEC.ABC\t+!SH"),
                                                             l.rig.machine.hostPath('A', "CONFIG.ABC\t+!SH")}));
}

TEST(EditorLaunch, TheRestartConfirmationShowsTheFilesOfTheRow) {
  for (HostKey k : {HostKey::enter, HostKey::escape}) {
    Launch l;
    Row drive(menu::ENTRY_DRIVE, "C:");
    // "C:\AUTOEXEC.BAT" is 15 columns: 22 + 14 wide at column 22.
    l.keys
        .then([&] {
          EXPECT_EQ(l.bytesAt(28, 7, 15), "C:\\AUTOEXEC.BAT");
          EXPECT_EQ(l.bytesAt(28, 8, 13), "C:\\CONFIG.SYS");
          EXPECT_EQ(l.bytesAt(28, 10, 22), "で再起動を行いますか？");
          EXPECT_NE(l.bytesAt(22, 5, 1), " ");
          EXPECT_EQ(l.bytesAt(21, 5, 1), " ");
          auto yes = l.rig.screen.find(u8"は　い");
          ASSERT_TRUE(yes.has_value());
          EXPECT_EQ(yes->y, 12);
        })
        .key(k);
    // Only the sign of the result is relied on: above zero means yes. Confirming starts nothing by
    // itself; the restart is left to the caller.
    int16_t r = windows::confirmRestart(l.run, MENU, MENU_DIR, &drive.item);
    EXPECT_EQ(r > 0, k == HostKey::enter);
    EXPECT_TRUE(l.host().runs.empty());
  }
}

// --- the menu file's time stamp -------------------------------------------------------------

TEST(EditorLaunch, AnyChangeOfTheMenuFileIsSeenEvenWithinOneDosTimeStep) {
  constexpr int64_t SECONDS = 1700000000;  // even: both times share one two-second DOS step
  // What the child does to the menu file between the stamp taken before the run and the one taken
  // after it.
  enum class Editor { leaves, savesQuickly, deletes, creates };
  struct Case {
    Editor editor;
    bool confirm;
    int16_t result;
  } cases[] = {
      {Editor::leaves, true, windows::LAUNCH_RAN},
      {Editor::savesQuickly, true, windows::LAUNCH_MENU_CHANGED},
      {Editor::deletes, true, windows::LAUNCH_RAN},  // cannot be opened afterwards: unchanged
      {Editor::creates, true, windows::LAUNCH_MENU_CHANGED},
      {Editor::leaves, false, windows::LAUNCH_DECLINED},
      {Editor::savesQuickly, false, windows::LAUNCH_MENU_CHANGED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.editor) * 10 + c.confirm);
    Launch l;
    zztest::TestMachine& m = l.rig.machine;
    // When the editor creates the file there must be no stamp to take before the run; a file that
    // can be opened only afterwards counts as changed.
    if (c.editor != Editor::creates) {
      m.writeFile('A', "ZKV.MEN", "WIN\r\n");
      // Writing sets the current time, so the time is fixed after the write.
      m.setModificationTime('A', "ZKV.MEN", SECONDS, 100'000'000);
    }
    l.childDoes([&] {
      // From 0.1 to 0.9 seconds within the same second: only the nanoseconds tell the two times
      // apart.
      if (c.editor == Editor::savesQuickly) m.setModificationTime('A', "ZKV.MEN", SECONDS, 900'000'000);
      if (c.editor == Editor::deletes) m.dos().remove(MENU);
      if (c.editor == Editor::creates) m.writeFile('A', "ZKV.MEN", "WIN\r\n");
    });
    Window w;
    if (c.confirm) l.keys.key(HostKey::enter);
    // No row is passed, so the editor gets the menu file itself. An unchanged file gives
    // LAUNCH_RAN after a question and LAUNCH_DECLINED without one; a changed file gives
    // LAUNCH_MENU_CHANGED either way.
    EXPECT_EQ(windows::launchEditor(l.run, c.confirm, w.window, MENU, MENU_DIR, nullptr), c.result);
    ASSERT_EQ(l.host().runs.size(), 1u);
    EXPECT_EQ(l.host().runs[0].args, std::vector<std::string>{m.hostPath('A', "ZKV.MEN")});
  }
}

TEST(EditorLaunch, TheQuickSaveStaysWithinOneDosStamp) {
  // The premise of the test above: the DOS words alone would miss it.
  Launch l;
  zztest::TestMachine& m = l.rig.machine;
  // Writes the file anew, sets its time and reads the stamp through an open handle.
  auto stampAt = [&](int64_t ns) {
    m.writeFile('A', "ZKV.MEN", "WIN\r\n");
    m.setModificationTime('A', "ZKV.MEN", 1700000000, ns);
    platform::FileStamp s;
    int h = m.dos().open(MENU, platform::OpenMode::read);
    m.dos().getFileStamp(h, s);
    m.dos().close(h);
    return s;
  };
  platform::FileStamp a = stampAt(100'000'000), b = stampAt(900'000'000);
  EXPECT_EQ(a.date, b.date);
  EXPECT_EQ(a.time, b.time);
  // This is the part of the stamp that the comparison in the launch has to include.
  EXPECT_NE(a.hostNanoseconds, b.hostNanoseconds);
}

// --- the child ------------------------------------------------------------------------------

TEST(RunChild, TheChildGetsAClearedScreenAndTheUserKeysAndEverythingComesBack) {
  for (const char* profile : zztest::ALL_PROFILES) {
    for (bool shell : {true, false}) {
      SCOPED_TRACE(std::string(profile) + (shell ? " shell" : " command"));
      Launch l(profile);
      WindowRig& rig = l.rig;
      // Taken before any window is shown: on the PC-98 the child must find exactly these keys.
      // programKeys below is taken with the windows up and must be back after the child.
      const auto userKeys = rig.keyBlock();
      ui::DialogMSG back(1, 1, 80, 20, ui::STYLE_NORMAL, ui::COLOUR_CYAN);
      back.addItem(new ui::MenuItem(3, 3, "下の窓の行", ui::ID_STATIC));
      back.show(-1, -1);
      FramedWindow window(20, 8, 40, 6, ui::STYLE_REVERSE, ui::COLOUR_BLUE);
      window.setTitle("題名");
      window.show(-1, -1);
      // Showing the window has drawn its frame already; from here only the redraw after the child
      // is counted.
      window.frames = 0;
      const auto screenBefore = rig.cells();
      const auto programKeys = rig.keyBlock();
      const int modeBefore = rig.con().textMode();
      bool ran = false;
      l.childDoes([&] {
        ran = true;
        // Only a shell gets the notice, 15 columns in the top row. A command starts on an empty
        // screen.
        EXPECT_EQ(l.bytesAt(1, 1, 15), shell ? "EXIT で戻ります" : std::string(15, ' '));
        for (int y = 2; y <= 20; ++y) EXPECT_EQ(l.bytesAt(1, y, 80), std::string(80, ' ')) << y;
        if (rig.pc98()) {
          EXPECT_EQ(rig.keyBlock(), userKeys);
        }
        // The child leaves the screen and the mode as it likes.
        rig.fillPattern();
        if (rig.pc98()) rig.con().setTextMode(0x54);  // the IBM default is the mode found
      });
      int status = shell ? windows::runShell(rig.machine.dos(), window)
                         : windows::runChild(rig.machine.dos(), window, "/bin/true");
      // The expectations in the hook count only if the child was really run.
      EXPECT_TRUE(ran);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(l.host().clears, 1);
      EXPECT_TRUE(rig.cells() == screenBefore);
      EXPECT_EQ(rig.keyBlock(), programKeys);
      EXPECT_EQ(rig.con().textMode(), modeBefore);
      // The mode remembered by the ui layer must agree with the console, or later drawing would
      // assume the mode the child left behind.
      EXPECT_EQ(ui::currentTextMode(), modeBefore);
      // Column 20 and width 40 end at 59; row 8 and height 6 end at 13.
      EXPECT_EQ(rig.con().window(), (platform::Rect{20, 8, 59, 13}));  // the window's again
      EXPECT_EQ(window.frames, 1);
    }
  }
}

// A failed command is told on the program's screen until RET; a shell's
// own last status is not the shell's failure.
TEST(RunChild, GivesTheChildsStatusAndShowsAFailure) {
  Launch l;
  Window w;
  l.childDoes([] {}, "/bin/false");
  // No key is queued, because a shell's status 1 must come back without a message that waits for
  // RET.
  EXPECT_EQ(windows::runShell(l.rig.machine.dos(), w.window), 1);
  // From here the host only records the run and reports runStatus, which allows a status of -1: a
  // command that could not be started at all.
  l.host().reallyRun = false;
  struct Case {
    int status;
    const char8_t* says;
  };
  for (Case c : {Case{7, u8"終了コード 7 で終わりました"}, Case{-1, u8"Bad command or file name"}}) {
    SCOPED_TRACE(c.status);
    l.host().runStatus = c.status;
    // Otherwise front() would still be the run of an earlier case.
    l.host().runs.clear();
    l.keys.then([&] {
      EXPECT_TRUE(l.rig.screen.contains(u8"VZ X")) << l.rig.screen.dump();
      EXPECT_TRUE(l.rig.screen.contains(c.says)) << l.rig.screen.dump();
    });
    l.keys.key(platform::HostKey::enter);
    // The status is handed back unchanged after the message has been closed, and the message is
    // gone from the screen by then.
    EXPECT_EQ(windows::runChild(l.rig.machine.dos(), w.window, "VZ X"), c.status);
    EXPECT_EQ(l.host().runs.front().program, "VZ");
    EXPECT_FALSE(l.rig.screen.contains(c.says));
  }
}

TEST(EditorLaunch, TheCursorIsShownWhileTheEditorRuns) {
  Launch l;
  Window w;
  bool visible = false;
  l.childDoes([&] { visible = l.rig.con().cursorVisible(); });
  // Switched off first, so that the launch has to show the cursor for the child and hide it again
  // afterwards.
  ui::cursorOff();
  windows::launchEditor(l.run, false, w.window, MENU, MENU_DIR, nullptr);
  EXPECT_TRUE(visible);
  EXPECT_FALSE(l.rig.con().cursorVisible());
}

// --- under the loader -----------------------------------------------------------------------

TEST(EditorLaunch, UnderTheLoaderTheCommandGoesIntoTheSharedBlock) {
  struct Case {
    bool confirm;
    bool onMenuFile;
    HostKey answer;  // HostKey::character: nothing asked
    int16_t result;
    const char* field;
  } cases[] = {
      {true, false, HostKey::enter, windows::LAUNCH_TO_LOADER, "VZ A:\\AUTOEXEC.ABC A:\\CONFIG.ABC"},
      {false, false, HostKey::character, windows::LAUNCH_TO_LOADER, "VZ A:\\AUTOEXEC.ABC A:\\CONFIG.ABC"},
      {true, true, HostKey::enter, windows::LAUNCH_TO_LOADER, "VZ A:\\ZKV.MEN"},
      {true, false, HostKey::escape, windows::LAUNCH_DECLINED, "OLD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Launch l;
    l.setEditor("VZ");
    l.underLoader();
    // A marker: if it is still there after the launch, nothing was written to the field.
    settings::setFieldText(l.block.data(), loader::block::COMMAND, "OLD");
    Row abc(menu::ENTRY_MENU, "ABC");
    Window w;
    if (c.answer != HostKey::character) l.keys.key(c.answer);
    EXPECT_EQ(windows::launchEditor(l.run, c.confirm, w.window, MENU, MENU_DIR, c.onMenuFile ? nullptr : &abc.item),
              c.result);
    EXPECT_EQ(l.commandField(), c.field);
    // The editor is run later by the loader, so the launch neither starts a child nor clears the
    // screen.
    EXPECT_TRUE(l.host().runs.empty());
    EXPECT_EQ(l.host().clears, 0);
  }
}

TEST(EditorLaunch, ACommandLongerThanTheFieldIsRefusedNotCut) {
  for (size_t length : {79u, 80u, 120u}) {
    SCOPED_TRACE(length);
    Launch l;
    l.setEditor("VZ");
    l.underLoader();
    settings::setFieldText(l.block.data(), loader::block::COMMAND, "OLD");
    // The subtracted numbers are "VZ ", "A:\" and ".MEN". For 79 that leaves 69 letters, a path of
    // 76 and a command of 79 characters.
    const std::string path = "A:\\" + std::string(length - 3 - 3 - 4, 'D') + ".MEN";  // "VZ " + path
    ASSERT_EQ(3 + path.size(), length);
    // 79 characters and the closing zero fill the field; 80 is the first length that is refused.
    const bool fits = length <= 79;
    Window w;
    if (!fits) {
      l.keys
          .then([&] {
            EXPECT_TRUE(l.rig.screen.contains(u8"コマンドが長すぎます"));
            EXPECT_TRUE(l.rig.screen.contains(u8"ＲＥＴキーを押して下さい"));
          })
          .key(HostKey::enter);
    }
    EXPECT_EQ(windows::launchEditor(l.run, false, w.window, path, 3, nullptr),
              fits ? windows::LAUNCH_TO_LOADER : windows::LAUNCH_DECLINED);
    // A refused command leaves the field as it was, so the loader never finds half a command
    // there.
    EXPECT_EQ(l.commandField(), fits ? "VZ " + path : std::string("OLD"));
    if (fits) {
      EXPECT_EQ(l.block[loader::block::COMMAND.offset + 79], 0);
    }
    EXPECT_EQ(l.keys.remaining(), 0u);
    EXPECT_TRUE(l.host().runs.empty());
  }
}

TEST(EditorLaunch, StandaloneNothingIsHandedToALoader) {
  Launch l;
  EXPECT_FALSE(l.run.underLoader());
  // Without a link the call returns false and writes nothing, which tells the caller to run the
  // command itself. The same run accepts the command once the link is set.
  EXPECT_FALSE(windows::handCommandToLoader(l.run, "VZ A:\\ZKV.MEN"));
  l.underLoader();
  EXPECT_TRUE(l.run.underLoader());
  EXPECT_TRUE(windows::handCommandToLoader(l.run, "VZ A:\\ZKV.MEN"));
  EXPECT_EQ(l.commandField(), "VZ A:\\ZKV.MEN");
}

}  // namespace
