// The restart cycle: the program's main loop and the end of every run.
// Each pass builds the menu path, reads the menu (or its cache), shows the
// restart menu and acts on its code; a chosen entry becomes the restart
// command for the boot tool, delivered to the loader's command field or
// run through the command processor.
//
// Exit statuses:
//   0    under the loader: the restart command is in the command field
//   250  under the loader: the editor command is in the command field
//   251  under the loader: a shell was requested
//   255  quit; also a restart command too long for the loader's field
//   else standalone, after the restart command ran: the chosen row, or 252
//        when the configuration was named on the command line
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "menu/multi_menu.h"
#include "menu/section_extraction.h"
#include "platform/machine/machine.h"
#include "startup/loader_link.h"
#include "startup/menu_path.h"
#include "startup/startup_state.h"

namespace startup {

constexpr int EXIT_TO_LOADER = 0;
constexpr int EXIT_QUIT = 255;
// A restart that did not happen: its files could not be written, or its
// boot tool could not run or ended with a failure.
constexpr int EXIT_RESTART_FAILED = 253;

// Ends the process with the low eight bits of status.
[[noreturn]] void endWith(platform::Machine& machine, int status);

class RestartCycle {
 public:
  // Preparation: the remembered path from a loader's block, the drive
  // table (the drive survey runs here, once), the empty menu table.
  // machine: what the run works on, handed down from here.
  RestartCycle(platform::Machine& machine, StartupState& state);
  ~RestartCycle();
  RestartCycle(const RestartCycle&) = delete;
  RestartCycle& operator=(const RestartCycle&) = delete;

  // Passes until an entry is chosen or the menu ends the run; then the
  // restart command. Ends the process.
  [[noreturn]] void run();

 private:
  void pass();
  void buildPath();
  void takeArgument();
  void readMenu();
  void addDriveMenuEntry();
  void chooseDirect();
  void showMenu();
  // Returns only when the configuration files could not be written whole
  // (then it has said so): nothing was run.
  void restart();
  void tellExtractionFailure(const menu::ExtractionFailure& failure);
  [[noreturn]] void deliver(const std::string& command);
  bool drivesInOwnWindow() const;

  platform::Machine& machine_;
  StartupState& state_;
  // What the windows and the restart command hand the loader; used only
  // under the loader.
  SharedBlockLink loaderLink_;
  // The records, record editors and loader link the windows work with,
  // lent to each restart menu; the record editors last the whole run.
  windows::RunContext run_;
  std::string rememberedPath_;
  MenuPathParts parts_;
  std::string menuPath_;
  std::unique_ptr<menu::ZkvOptionTBLDef> driveTable_;
  std::unique_ptr<menu::MultiBin> menuTable_;
  std::unique_ptr<menu::ZkvOptionTBL> directEntry_;  // an extension no entry has
  const menu::ZkvOptionTBL* chosen_ = nullptr;
  int16_t result_;  // the restart menu's last code (windows::RUN_...)
  uint8_t lastShowExtension_ = 0;
  // Set when a restart menu is built over a loader's block: only then do
  // commands go to the loader (a direct start runs its command itself).
  bool underLoader_ = false;
};

// The cycle over the state start-up hands on; never returns.
[[noreturn]] void restartCycle(platform::Machine& machine, StartupState& state);

}  // namespace startup
