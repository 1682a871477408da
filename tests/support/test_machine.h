// A machine over temporary folders for tests: drive letters are fresh host
// directories, the host's environment, output and child programs are the
// test's own, and exit() throws instead of ending the test program.
//
//   zztest::TestMachine m;                     // A: and C:, installed
//   m.writeFile('A', "MENU/ZKV.MEN", bytes);
//   int h = m.dos().open("A:\\MENU\\ZKV.MEN", platform::OpenMode::read);
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/posix_host.h"
#include "platform/machine/machine.h"

namespace zztest {

// What TestMachine::exit throws.
struct ExitCalled {
  int status;
};

// UTF-8 host text from a u8"" literal (plain literals are Shift-JIS).
std::string utf8(std::u8string_view s);

class TestHost : public platform::host::PosixHost {
 public:
  struct Run {
    std::string program;  // host bytes, as the command processor passed it
    std::vector<std::string> args;
  };

  // The environment the machine sees (host bytes); the real one is never used.
  std::map<std::string, std::string> env;
  // Everything written to standard output and error, in host bytes.
  std::string stdoutText, stderrText;
  // Programs asked to run; recorded, not run, unless reallyRun is set.
  std::vector<Run> runs;
  bool reallyRun = false;
  int runStatus = 0;                 // what a recorded run returns
  int clears = 0;                    // "cls" commands
  std::string workingDirectoryText;  // what workingDirectory() reports
  // Called before a drive opens or creates a file or lists or opens a
  // directory, with the call's name ("openFile", "createFile",
  // "listDirectory", "openDirectory") and the host path: a fault test
  // changes the disk at that moment.
  std::function<void(std::string_view call, const std::string& hostPath)> beforeAccess;

  // The captured streams converted back to Shift-JIS.
  std::string stdoutSjis();
  std::string stderrSjis();
  void clearOutput();

  std::optional<std::string> environment(const std::string& name) override;
  void writeStdout(std::string_view hostText) override;
  void writeStderr(std::string_view hostText) override;
  int runProgram(const std::string& program, const std::vector<std::string>& args) override;
  void clearTerminal() override;
  std::string workingDirectory() override;
  std::unique_ptr<platform::HostDrive> openDrive(const std::string& hostRoot) override;
  // What a drive's space() gives: the file system's own unless a test says.
  virtual std::optional<platform::HostSpace> spaceOf(const std::string& hostRoot, platform::HostDrive& drive);

  void noteAccess(std::string_view call, const std::string& hostPath);
};

namespace detail {
// Built before the Machine base: the folders, the host and the drive map.
struct TestDrives {
  explicit TestDrives(std::string_view letters);
  ~TestDrives();
  std::string base;  // holds one folder per drive letter
  TestHost hostImpl;
  platform::DriveMap initialMap;
};
}  // namespace detail

class TestMachine : private detail::TestDrives, public platform::Machine {
 public:
  explicit TestMachine(std::string_view letters = "AC");
  ~TestMachine() override;
  TestMachine(const TestMachine&) = delete;
  TestMachine& operator=(const TestMachine&) = delete;

  [[noreturn]] void exit(int status) override;

  TestHost& testHost() { return hostImpl; }

  // Host paths: rel uses "/" and is taken as host bytes.
  std::string root(char drive) const;
  std::string hostPath(char drive, std::string_view rel) const;
  void writeFile(char drive, std::string_view rel, std::string_view bytes);  // makes the folders
  std::string readFile(char drive, std::string_view rel) const;
  bool exists(char drive, std::string_view rel) const;
  void makeDirectory(char drive, std::string_view rel);
  void setModificationTime(char drive, std::string_view rel, int64_t seconds, int64_t nanoseconds = 0);
  int64_t modificationTimeNs(char drive, std::string_view rel) const;
  void setReadOnly(char drive, std::string_view rel, bool readOnly = true);

  // Another drive letter over a new folder.
  void addDrive(char drive);
  platform::DriveMapping& mapping(char drive);
  // A drive whose folder is missing is not ready; it comes back unchanged.
  void setDriveReady(char drive, bool ready);
  void setDosVersion(uint8_t major, uint8_t minor) { dos().setVersion(major, minor); }

  // Calls of the critical-error handler this machine installs at the start
  // (a test that installs its own handler replaces it).
  int criticalErrors() const { return criticalErrors_; }
  void resetCriticalErrors() { criticalErrors_ = 0; }

 private:
  int criticalErrors_ = 0;
};

}  // namespace zztest
