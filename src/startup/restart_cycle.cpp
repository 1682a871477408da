#include "startup/restart_cycle.h"

#include <cstdlib>
#include <cstring>

#include "base/flags.h"
#include "menu/menu_cache.h"
#include "menu/section_extraction.h"
#include "platform/machine/machine.h"
#include "platform/text/sjis.h"
#include "settings/records.h"
#include "startup/restart_command.h"
#include "ui/screen.h"
#include "windows/confirm_dialog.h"
#include "windows/restart_menu.h"
#include "windows/run_context.h"

namespace startup {

namespace {

namespace rec = settings::rec;

std::string extOptionOf(const uint8_t* tool) { return settings::fieldText(tool, settings::tool::EXT_OPTION); }

// Codes that end the run without a restart; their value is the status.
bool endsRun(int16_t code) {
  return code == windows::RUN_QUIT || code == windows::RUN_LOADER_SHELL || code == windows::RUN_LOADER_EDITOR;
}

}  // namespace

void endWith(platform::Machine& machine, int status) {
  machine.exit(status & 0xFF);
  std::abort();  // an override of exit that returned
}

RestartCycle::RestartCycle(platform::Machine& machine, StartupState& state)
    : machine_(machine), state_(state), loaderLink_(state.block.bytes), run_(machine),
      result_(windows::RUN_NEW_MENU_PATH) {
  if (state_.underLoader()) rememberedPath_ = settings::fieldText(state_.block.bytes, loader::block::MENU_PATH);
  std::string extOption = extOptionOf(state_.bootToolRecord);
  uint16_t driveFlags = state_.flags | base::FLAG_NO_FILE;
  if (!(state_.flags & base::FLAG_SHOW_DRIVES)) driveFlags |= base::FLAG_NO_DRIVES;
  driveTable_ = std::make_unique<menu::ZkvOptionTBLDef>(machine_, "", driveFlags, extOption);
  menuTable_ = std::make_unique<menu::MultiBin>(machine_, uint16_t(state_.flags | base::FLAG_NO_DRIVES), extOption);
  lastShowExtension_ = state_.settingsRecord[rec::SHOW_EXTENSION];
}

RestartCycle::~RestartCycle() = default;

void RestartCycle::run() {
  for (;;) {
    while (!chosen_ && !endsRun(result_)) pass();
    if (!chosen_) endWith(machine_, result_);
    restart();
    // Back to the same menu; a configuration named on the command line
    // has no menu to go back to.
    if (state_.flags & base::FLAG_DIRECT) endWith(machine_, EXIT_RESTART_FAILED);
    chosen_ = nullptr;
    result_ = windows::RUN_MENU_EDITED;
  }
}

bool RestartCycle::drivesInOwnWindow() const {
  return (state_.flags & base::FLAG_SHOW_DRIVES) && state_.settingsRecord[rec::DRIVE_WINDOW] != 0;
}

void RestartCycle::pass() {
  uint8_t showExtension = state_.settingsRecord[rec::SHOW_EXTENSION];
  if (showExtension != lastShowExtension_) {
    result_ = windows::RUN_NEW_MENU_PATH;
    lastShowExtension_ = showExtension;
  }
  buildPath();
  menuTable_->entries().clear();
  readMenu();
  if (drivesInOwnWindow()) addDriveMenuEntry();
  if (state_.flags & base::FLAG_DIRECT) {
    chooseDirect();
    return;
  }
  showMenu();
}

// After an edit of the menu file the parts of the last pass stay, so the
// same file is read again.
void RestartCycle::buildPath() {
  if (result_ != windows::RUN_MENU_EDITED) parts_.clear();
  if (result_ == windows::RUN_NEW_MENU_PATH && !rememberedPath_.empty()) {
    parts_ = splitGivenPath(machine_.dos(), rememberedPath_);
    parts_.name += parts_.extension;
    parts_.extension.clear();
  }
  if (state_.argumentIndex != 0 && rememberedPath_.empty()) takeArgument();
  completeMenuPath(machine_.dos(), parts_, state_.settingsRecord);
  menuPath_ = parts_.path();
}

// A name with an extension names a menu file; a bare word names a boot
// configuration, restarted without showing the menu.
void RestartCycle::takeArgument() {
  parts_ = splitGivenPath(machine_.dos(), state_.arguments[state_.argumentIndex]);
  if (!parts_.name.empty()) {
    if (!parts_.extension.empty()) {
      parts_.name += parts_.extension;
      parts_.extension.clear();
    } else {
      parts_.extension = parts_.name;
      parts_.name.clear();
    }
  }
  state_.argumentIndex = 0;
  if (!parts_.extension.empty()) state_.flags |= base::FLAG_DIRECT;
}

// The result of the reading is not examined: a missing menu file leaves
// the table empty and the restart menu says so.
void RestartCycle::readMenu() {
  menu::MultiBin& table = *menuTable_;
  bool fast = state_.settingsRecord[rec::FAST_MENU] != 0;
  if (!fast || menu::isCacheStale(table, menu::cacheName(table, menuPath_))) {
    table.readMenuFile(menuPath_);
    if (fast) menu::writeCache(table, menu::cacheName(table, menuPath_));
  } else {
    table.readMenuFile(menu::cacheName(table, menuPath_));
    menuPath_ = table.sourcePath();
  }
}

void RestartCycle::addDriveMenuEntry() {
  auto* entry = new menu::ZkvOptionTBL(menu::ENTRY_DRIVE_MENU, "", "", "", "", "起動ドライブ・メニュー");
  menuTable_->entries().insertBefore(menuTable_->entries().head(), entry);
}

// An extension that no entry has still restarts, with an entry of its own.
void RestartCycle::chooseDirect() {
  if ((chosen_ = entryOfExtension(*menuTable_, parts_.extension))) return;
  std::string options = (state_.flags & base::FLAG_EXT_OPTION) ? extOptionOf(state_.bootToolRecord) : "";
  directEntry_ = std::make_unique<menu::ZkvOptionTBL>(menu::ENTRY_MENU, "", options, parts_.extension, "", "");
  chosen_ = directEntry_.get();
}

void RestartCycle::showMenu() {
  const uint8_t* s = state_.settingsRecord;
  uint8_t* b = state_.block.bytes;
  underLoader_ = state_.underLoader();
  // The settings menu changes these records in place and switches the
  // current boot-tool record when the restart type changes.
  run_.use({state_.block.settings, state_.block.zkv, state_.block.wmt}, &state_.bootToolRecord,
           underLoader_ ? &loaderLink_ : nullptr);
  windows::MenuManager menu(run_, &menuPath_, 1, 1, 80, ui::windowRows(),
                            drivesInOwnWindow() ? &driveTable_->entries() : nullptr);
  menu.programPath = &state_.programPath;
  menu.menuTextUtf8 = menuTable_->utf8Text();
  if ((state_.flags & base::FLAG_SHOW_DRIVES) && s[rec::DRIVE_WINDOW] == 0) menu.fill(driveTable_->entries());
  menu.fill(menuTable_->entries());
  menu.reopenDriveMenu = int16_t(loader::blockWord(b, loader::block::REOPEN));
  menu.initialId = int16_t(loader::blockWord(b, loader::block::CURSOR_ID));
  loader::setBlockWord(b, loader::block::REOPEN, 0);
  loader::setBlockWord(b, loader::block::CURSOR_ID, 0);
  result_ = menu.run();
  if (result_ == windows::RUN_NEW_MENU_PATH) {
    rememberedPath_.assign(menu.changeBuffer.get(), strnlen(menu.changeBuffer.get(), windows::CHANGE_BUFFER_SIZE));
  } else if (result_ == windows::RUN_LOADER_SHELL || result_ == windows::RUN_LOADER_EDITOR) {
    // The next start shows the same menu. A path the field cannot hold is
    // not cut: the next start then builds the path from the settings.
    if (underLoader_ && !loader::putBlockText(b, loader::block::MENU_PATH, rememberedPath_))
      loader::putBlockText(b, loader::block::MENU_PATH, "");
  } else if (result_ >= 0 && menu.chosenItem) {
    chosen_ = menu.chosenEntry();
  }
}

void RestartCycle::restart() {
  std::string extension(chosen_->extension());
  MenuLocation where{parts_.drive, parts_.directory};
  if (chosen_->hasTexts()) {
    // A cut or stale configuration must never be started.
    menu::ExtractionFailure failure;
    if (menu::extractSections(*menuTable_, *chosen_, menuPath_, where.folder(), EXTRACTED_EXTENSION, &failure) < 0) {
      tellExtractionFailure(failure);
      return;
    }
    extension = EXTRACTED_EXTENSION;
  }
  std::string command =
      restartCommand(state_.bootToolRecord, state_.settingsRecord[rec::RESTART_TYPE], *chosen_, extension, where);
  machine_.dos().writeStderr(command + "\n");
  deliver(command);
}

void RestartCycle::tellExtractionFailure(const menu::ExtractionFailure& failure) {
  using Reason = menu::ExtractionFailure::Reason;
  const char* why = "書き込みが途中で止まりました（ディスクが一杯です）";
  if (failure.reason == Reason::isMenuFile) why = "メニュー・ファイルそのものです";
  if (failure.reason == Reason::menuUnreadable) why = "メニュー・ファイルを読めません";
  if (failure.reason == Reason::notCreated)
    why = failure.error == -platform::DOS_WRITE_PROTECTED ? "ドライブが書き込み禁止です" : "作成できません";
  std::string line = failure.path + "を書き込めません";
  // Named on the command line there is no menu screen to tell it on.
  if (state_.flags & base::FLAG_DIRECT) machine_.dos().writeStderr(line + ": " + why + "\n");
  else windows::tellProblem(line, why);
}

// Standalone the status is the menu's result: the chosen row, or the
// initial -4 (252) for a configuration named on the command line.
void RestartCycle::deliver(const std::string& command) {
  platform::Dos& dos = machine_.dos();
  if (underLoader_) {
    if (!loaderLink_.handOverCommand(command)) {
      dos.writeStderr(COMMAND_TOO_LONG_ERROR);
      endWith(machine_, EXIT_QUIT);
    }
    endWith(machine_, EXIT_TO_LOADER);
  }
  // A boot tool that could not run or failed restarted nothing.
  if (dos.runCommand(command) != 0) endWith(machine_, EXIT_RESTART_FAILED);
  endWith(machine_, result_);
}

void restartCycle(platform::Machine& machine, StartupState& state) {
  RestartCycle cycle(machine, state);
  cycle.run();
}

}  // namespace startup
