/*
 * Gives tests a machine whose disks are temporary folders and whose output is captured. TestDrives
 * makes the base folder and the drive map, TestMachine starts the platform machine on them and
 * installs itself, and TestHost answers host calls from plain members a test can set or read.
 * Drives opened through TestHost are wrapped in HookedDrive, which calls noteAccess ahead of
 * certain disk calls. Taking the machine down removes its folders.
 */
#include "support/test_machine.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zztest {

std::string utf8(std::u8string_view s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size()); }

// What the program wrote came from Shift-JIS, so it goes back whole.
std::string TestHost::stdoutSjis() { return toShiftJis(stdoutText).value_or(stdoutText); }
std::string TestHost::stderrSjis() { return toShiftJis(stderrText).value_or(stderrText); }

void TestHost::clearOutput() {
  stdoutText.clear();
  stderrText.clear();
}

std::optional<std::string> TestHost::environment(const std::string& name) {
  auto it = env.find(name);
  if (it == env.end()) return std::nullopt;
  return it->second;
}

void TestHost::writeStdout(std::string_view hostText) { stdoutText += hostText; }
void TestHost::writeStderr(std::string_view hostText) { stderrText += hostText; }

int TestHost::runProgram(const std::string& program, const std::vector<std::string>& args) {
  // Recorded first, so a real run shows up in runs as well.
  runs.push_back({program, args});
  return reallyRun ? PosixHost::runProgram(program, args) : runStatus;
}

void TestHost::clearTerminal() { ++clears; }

std::string TestHost::workingDirectory() { return workingDirectoryText; }

// The hook is taken out while it runs: the test's own disk changes do not
// call it again.
void TestHost::noteAccess(std::string_view call, const std::string& hostPath) {
  if (!beforeAccess) return;
  auto hook = std::move(beforeAccess);
  // A moved-from std::function has unspecified content, so it is emptied by hand; a nested call
  // then leaves at the first test.
  beforeAccess = nullptr;
  hook(call, hostPath);
  // A hook set from inside the running one is kept; otherwise the old one returns, even if it
  // cleared beforeAccess. A hook that throws is not put back.
  if (!beforeAccess) beforeAccess = std::move(hook);
}

namespace {

// A drive that tells its host's hook before the accesses fault tests time.
class HookedDrive : public platform::HostDrive {
 public:
  HookedDrive(TestHost& host, std::string root, std::unique_ptr<platform::HostDrive> inner)
      : host_(host), root_(std::move(root)), inner_(std::move(inner)) {}

  bool listDirectory(const std::string& path, std::vector<platform::HostEntry>& out, bool& hasLink) override {
    // The hook runs before the inner call, so this very call meets the changed disk.
    host_.noteAccess("listDirectory", hostPath(path));
    return inner_->listDirectory(path, out, hasLink);
  }
  // Passed on without the hook, as are directoryVersion, entryExists and removeFile.
  std::optional<platform::HostFileInfo> fileInfo(const std::string& path) override { return inner_->fileInfo(path); }
  std::unique_ptr<platform::HostDirectory> openDirectory(const std::string& path) override {
    host_.noteAccess("openDirectory", hostPath(path));
    return inner_->openDirectory(path);
  }
  std::optional<platform::HostDirectoryVersion> directoryVersion(const std::string& path) override {
    return inner_->directoryVersion(path);
  }
  int openFile(const std::string& path, bool write) override {
    host_.noteAccess("openFile", hostPath(path));
    return inner_->openFile(path, write);
  }
  std::unique_ptr<platform::HostReplacement> createFile(const std::string& path) override {
    host_.noteAccess("createFile", hostPath(path));
    return inner_->createFile(path);
  }
  bool entryExists(const std::string& path) override { return inner_->entryExists(path); }
  bool removeFile(const std::string& path) override { return inner_->removeFile(path); }
  // Goes through the host so that a TestHost subclass can report other sizes for this root.
  std::optional<platform::HostSpace> space() override { return host_.spaceOf(root_, *inner_); }

 private:
  std::string hostPath(const std::string& path) const { return path.empty() ? root_ : root_ + "/" + path; }

  TestHost& host_;
  std::string root_;
  std::unique_ptr<platform::HostDrive> inner_;
};

}  // namespace

std::optional<platform::HostSpace> TestHost::spaceOf(const std::string&, platform::HostDrive& drive) {
  return drive.space();
}

std::unique_ptr<platform::HostDrive> TestHost::openDrive(const std::string& hostRoot) {
  std::unique_ptr<platform::HostDrive> inner = PosixHost::openDrive(hostRoot);
  // A root that cannot be opened stays a null drive instead of a wrapper around nothing.
  if (!inner) return nullptr;
  return std::make_unique<HookedDrive>(*this, hostRoot, std::move(inner));
}

namespace detail {

namespace {

std::string makeBase() {
  const char* tmp = std::getenv("TMPDIR");
  // TMPDIR set but empty counts as unset. mkdtemp writes the real name over the X's, so the string
  // has to be modifiable.
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/zztest-XXXXXX";
  if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
  return templ;
}

}  // namespace

TestDrives::TestDrives(std::string_view letters) : base(makeBase()) {
  // The working directory lies outside every drive: the machine starts at A:\.
  hostImpl.workingDirectoryText = base;
  for (char c : letters) {
    // Letters must be capitals: 'A' is drive 0, 'C' drive 2.
    int index = c - 'A';
    fs::create_directory(base + "/" + c);
    platform::DriveMapping m;
    m.hostRoot = base + "/" + c;
    initialMap.set(index, m);
  }
}

TestDrives::~TestDrives() {
  std::error_code ec;
  // Give write permission back first, so that everything can be removed.
  for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // An entry gets its permissions before the iterator steps into it, so a closed folder can be
    // read. An error ends the loop, and remove_all still runs.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(base, ec);
}

}  // namespace detail

// TestDrives is the first base, so the host and the map exist before Machine gets them and are
// destroyed after it.
TestMachine::TestMachine(std::string_view letters)
    : detail::TestDrives(letters), platform::Machine(hostImpl, initialMap) {
  dos().setCriticalErrorHandler([this] { ++criticalErrors_; });
  platform::installMachine(this);
}

TestMachine::~TestMachine() {
  // A machine installed later stays installed.
  if (platform::hasMachine() && &platform::machine() == this) platform::installMachine(nullptr);
}

// ExitCalled does not derive from std::exception, so a handler for that type lets it pass.
void TestMachine::exit(int status) { throw ExitCalled{status}; }

std::string TestMachine::root(char drive) const { return base + "/" + drive; }

std::string TestMachine::hostPath(char drive, std::string_view rel) const {
  return rel.empty() ? root(drive) : root(drive) + "/" + std::string(rel);
}

void TestMachine::writeFile(char drive, std::string_view rel, std::string_view bytes) {
  fs::path p = hostPath(drive, rel);
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + p.string());
}

std::string TestMachine::readFile(char drive, std::string_view rel) const {
  // A file that cannot be opened reads as an empty string, like an empty file; exists tells the
  // two apart.
  std::ifstream in(hostPath(drive, rel), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TestMachine::exists(char drive, std::string_view rel) const {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link with a missing target counts as existing.
  return fs::exists(fs::symlink_status(hostPath(drive, rel), ec));
}

void TestMachine::makeDirectory(char drive, std::string_view rel) { fs::create_directories(hostPath(drive, rel)); }

void TestMachine::setModificationTime(char drive, std::string_view rel, int64_t seconds, int64_t nanoseconds) {
  struct timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time as it is.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = time_t(seconds);
  times[1].tv_nsec = long(nanoseconds);
  if (utimensat(AT_FDCWD, hostPath(drive, rel).c_str(), times, 0) != 0) {
    throw std::runtime_error("cannot set the time of " + std::string(rel));
  }
}

int64_t TestMachine::modificationTimeNs(char drive, std::string_view rel) const {
  struct stat st;
  if (::stat(hostPath(drive, rel).c_str(), &st) != 0) return -1;
  // Widened before multiplying: 2 s and 5 ns give 2000000005.
  return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

void TestMachine::setReadOnly(char drive, std::string_view rel, bool readOnly) {
  // Read-only takes all three write bits, but writable gives back the owner's alone: 0664 becomes
  // 0444, then 0644.
  fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  fs::permissions(hostPath(drive, rel), readOnly ? write : fs::perms::owner_write,
                  readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

void TestMachine::addDrive(char drive) {
  fs::create_directory(root(drive));
  platform::DriveMapping m;
  m.hostRoot = root(drive);
  driveMap().set(drive - 'A', m);
}

platform::DriveMapping& TestMachine::mapping(char drive) {
  platform::DriveMapping* m = driveMap().drive(drive - 'A');
  if (!m) throw std::runtime_error(std::string("drive not mapped: ") + drive);
  return *m;
}

void TestMachine::setDriveReady(char drive, bool ready) {
  // The folder is renamed within base, so its contents are kept and the destructor still removes
  // it. The exists checks make a repeated call do nothing.
  std::string away = root(drive) + ".offline";
  if (ready && fs::exists(away)) fs::rename(away, root(drive));
  if (!ready && fs::exists(root(drive))) fs::rename(root(drive), away);
}

}  // namespace zztest
