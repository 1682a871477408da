// The editor launch of the restart menu and the boot-drive menu: the file
// references of a row (its AUTOEXEC and CONFIG files, or its section of a
// multi-file menu), the restart confirmation that shows them, and the
// editor run on them or on the menu file. Under the resident loader the
// editor command is handed to the loader instead (windows/run_context.h),
// and the caller ends with -6 so that the loader runs it.
//
//   int16_t e = windows::launchEditor(run, true, *this, menuPath, dirLength, row);
//   if (run.underLoader() && e != windows::LAUNCH_DECLINED) return -6;
//   if (e == windows::LAUNCH_MENU_CHANGED) return -2;  // PF6: read the menu again
//
// A row element is a ui::MenuItem whose userData is its menu::ZkvOptionTBL;
// null (or an item without an entry) means the menu file itself.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/dialog.h"
#include "ui/menu_item.h"
#include "windows/child_program.h"
#include "windows/run_context.h"

namespace windows {

struct FileReferences {
  std::string first;   // the AUTOEXEC reference (multi-file: the menu path and line option)
  std::string second;  // the CONFIG reference (multi-file: empty)
};
// Both empty when the menu path or the element's entry is missing.
// Extension 1 in A:\ZKV\ZKV.MEN: A:\ZKV\AUTOEXEC.1 and A:\ZKV\CONFIG.1;
// drive entry C:: C:\AUTOEXEC.BAT and C:\CONFIG.SYS; a multi-file entry
// from line 12 with the line option " -": "A:\ZKV\ZKV.MEN  -12" and "".
FileReferences fileReferences(const RunContext& run, std::string_view menuPath, int16_t dirLength,
                              const ui::MenuItem* element);

// The editor name, a blank, then the references (or the menu path).
std::string editorCommand(const RunContext& run, std::string_view menuPath, int16_t dirLength,
                          const ui::MenuItem* element);

// The menu path the windows keep by pointer, as the calls below take it:
// empty for none.
inline std::string_view pathText(const std::string* path) {
  return path != nullptr ? std::string_view(*path) : std::string_view();
}

// launchEditor results.
constexpr int16_t LAUNCH_DECLINED = -1;      // declined or cancelled; also: ran without confirmation
constexpr int16_t LAUNCH_TO_LOADER = 0;      // the command is in the loader's command field
constexpr int16_t LAUNCH_RAN = 1;            // confirmed, and the editor ran here
constexpr int16_t LAUNCH_MENU_CHANGED = -2;  // ran on the menu file, which it changed

// Asks first when confirm is set ("の編集を行いますか？" for a row,
// "の修正を行いますか？" for the menu file; HELP shows the editor help). Under the
// loader a command longer than the command field holds is refused with a
// message (LAUNCH_DECLINED). Otherwise the editor runs with the cursor
// shown, through runChild(window, ...). The menu file's modification time
// is compared at the host's full precision, so a save within the same
// two-second DOS step still counts as a change; a menu file that appeared
// while the editor ran counts as changed, one that cannot be opened
// afterwards as unchanged.
int16_t launchEditor(const RunContext& run, bool confirm, ui::DialogMSG& window, std::string_view menuPath,
                     int16_t dirLength, const ui::MenuItem* element);

// "で再起動を行いますか？" with the row's file references; > 0 means yes.
int16_t confirmRestart(const RunContext& run, std::string_view menuPath, int16_t dirLength,
                       const ui::MenuItem* element);

// Under the loader: hands the command to the loader, whose command field
// holds at most 79 bytes and the terminator. A longer command is refused,
// not cut: a message says so and nothing is handed over. False when
// refused or when not under the loader.
bool handCommandToLoader(const RunContext& run, std::string_view command);

// The help page of the editor confirmation (its HELP key).
void editorHelp();

}  // namespace windows
