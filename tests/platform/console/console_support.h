// A bare console model with its read-back, for the console tests.
#pragma once
#include <string>

#include "platform/console/console_model.h"
#include "platform/host/posix_host.h"
#include "support/screen_harness.h"

namespace zztest {

// Supplies the console tests with machine profiles, a Shift-JIS decoder that runs on one shared
// host, and a console joined to the reader that turns its cells back into text.
inline platform::MachineProfile pc98() { return platform::MachineProfile{}; }
inline platform::MachineProfile pc98Hires() { return *platform::MachineProfile::parse("pc98-hires"); }
inline platform::MachineProfile ibm() { return *platform::MachineProfile::parse("ibm"); }
inline platform::MachineProfile ibmGraphic() { return *platform::MachineProfile::parse("ibm-graphic"); }

inline platform::host::PosixHost& sharedHost() {
  static platform::host::PosixHost host;
  return host;
}

inline platform::GlyphTable::Decoder hostDecoder() {
  return [](std::string_view s) { return sharedHost().fromShiftJis(s); };
}

struct BareConsole {
  explicit BareConsole(const platform::MachineProfile& p = pc98()) : con(p), screen(con, hostDecoder()) {}
  // Must stay above screen, whose constructor takes it: members are initialised in declaration
  // order.
  platform::ConsoleModel con;
  ScreenReader screen;
};

}  // namespace zztest
