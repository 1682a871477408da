// The drive machine for the drive tests: the survey keeps what it found
// between calls, so it is forgotten whenever the machine or its tables
// change.
#pragma once
#include "drives/drive_survey.h"
#include "support/drive_machine.h"

namespace drivetest {

using zztest::ibm;
using zztest::pc98;
using zztest::pc98HighResolution;

class DriveMachine : public zztest::DriveMachine {
 public:
  explicit DriveMachine(platform::MachineProfile profile = pc98(), uint8_t dosMajor = 5)
      : zztest::DriveMachine(profile, dosMajor) {
    drives::resetDriveSurvey();
  }
  ~DriveMachine() override { drives::resetDriveSurvey(); }

  void build() {
    zztest::DriveMachine::build();
    drives::resetDriveSurvey();
  }
  void write(const platform::DosTableLayout& layout) {
    zztest::DriveMachine::write(layout);
    drives::resetDriveSurvey();
  }
};

}  // namespace drivetest
