#include "startup/startup.h"

#include "base/flags.h"
#include "platform/machine/critical_error.h"
#include "platform/machine/machine.h"
#include "settings/records.h"
#include "startup/arguments.h"
#include "startup/menu_reports.h"
#include "startup/out_of_memory.h"
#include "startup/report_request.h"
#include "startup/restart_cycle.h"
#include "startup/usage.h"

namespace startup {

namespace {

// Flags the live records give before the second pass.
uint16_t initialFlags(platform::Dos& dos, const uint8_t* settingsRecord, const uint8_t* bootToolRecord) {
  namespace rec = settings::rec;
  uint16_t f = 0;
  if (settingsRecord[rec::SHOW_DRIVES] != 0) f |= base::FLAG_SHOW_DRIVES;
  f |= settingsRecord[rec::DRIVE_DETAIL] != 0 ? base::FLAG_DRIVE_DETAIL : base::FLAG_DRIVE_QUICK;
  if (settingsRecord[rec::LOGICAL_DRIVES] != 0) f |= base::FLAG_LOGICAL_DRIVES;
  // Without the variable the boot tool cannot learn the extension, so the
  // restart command has to carry the extension option.
  std::string variable = settings::fieldText(bootToolRecord, settings::tool::EXT_VARIABLE);
  if (!variable.empty() && !dos.environment(variable)) f |= base::FLAG_EXT_OPTION;
  return f;
}

}  // namespace

StartupState startUp(platform::Machine& machine, const std::vector<std::string>& args) {
  platform::installCriticalErrorHandler(machine.dos());
  installOutOfMemoryHandler(machine);
  platform::Dos& dos = machine.dos();

  StartupState state;
  state.arguments = args;
  if (!args.empty()) state.programPath = args[0];
  loader::mapBuiltinBlock(machine.memory());
  state.block = loader::builtinBlock(machine.memory());
  loader::setBlockWord(state.block.bytes, loader::block::REOPEN, 0);
  loader::setBlockWord(state.block.bytes, loader::block::CURSOR_ID, 0);

  // The first pass finds the loader; only its version verdict is used.
  if (parseArguments(machine, 0, state) & base::FLAG_BAD_LOADER) {
    dos.writeStderr(LOADER_VERSION_ERROR);
    endWith(machine, 255);
  }
  state.settingsRecord = state.block.settings;
  state.bootToolRecord = state.block.currentBootTool();
  state.flags = parseArguments(machine, initialFlags(dos, state.settingsRecord, state.bootToolRecord), state);
  if (state.flags & base::FLAG_USAGE) {
    dos.writeStdout(usageText());
    endWith(machine, 255);
  }
  if (state.versionRequest) {
    dos.writeStdout(versionLine());
    endWith(machine, 0);
  }
  // Reports end here, before anything that shows a menu or writes a file.
  ReportRequest report = reportRequest(state.arguments);
  if (report.kind != ReportKind::NONE) endWith(machine, runReport(machine, state, report));
  return state;
}

void start(platform::Machine& machine, const std::vector<std::string>& args) {
  StartupState state = startUp(machine, args);
  restartCycle(machine, state);
}

}  // namespace startup
