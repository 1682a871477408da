// A test machine with the built-in records restored afterwards, and a way
// to run start-up that tells its result from the process ending.
#pragma once
#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "settings/builtin_records_guard.h"
#include "startup/startup.h"
#include "support/test_machine.h"

namespace zztest {

class StartupTest : public testing::Test {
 protected:
  ~StartupTest() override { std::set_new_handler(nullptr); }

  TestMachine m;
  BuiltinRecordsGuard guard;
  std::string program = "/opt/zz/ZIVIZUZ.EXE";
  std::optional<int> exitStatus;

  // The state start-up hands on, or nullopt when it ended the process.
  std::optional<startup::StartupState> startUp(std::vector<std::string> args) {
    args.insert(args.begin(), program);
    try {
      return startup::startUp(m, args);
    } catch (const ExitCalled& e) {
      exitStatus = e.status;
      return std::nullopt;
    }
  }

  void setOptions(uint8_t detail, uint8_t logical, uint8_t show) {
    uint8_t* s = settings::builtinSettingsRecord();
    s[settings::rec::DRIVE_DETAIL] = detail;
    s[settings::rec::LOGICAL_DRIVES] = logical;
    s[settings::rec::SHOW_DRIVES] = show;
  }
};

}  // namespace zztest
