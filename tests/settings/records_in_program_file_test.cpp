// The records inside the built program file. (<chrono> cannot be used
// here: its literals do not survive the Shift-JIS execution charset.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "settings/customize.h"
#include "settings/records.h"
#include "startup/expected_usage.h"
#include "startup/run_program.h"
#include "support/test_machine.h"

namespace {

namespace fs = std::filesystem;
// Works on the real program file. One test counts the settings tags in its bytes. The other starts
// a copy whose output is held up by a full pipe, rewrites a field inside the copy meanwhile, then
// drains the pipe and checks that the old process and a fresh start both print the usage. The pipe
// has to be filled before the start and drained after the write-back, or the copy could have ended
// by then.
const std::string BINARY = ZIVIZUZ_BINARY;

TEST(BuiltBinary, EachTagOccursExactlyOnce) {
  std::string program = zztest::readWhole(BINARY);
  ASSERT_GT(program.size(), 10000u);
  for (const uint8_t* r :
       {settings::builtinSettingsRecord(), settings::builtinZkvRecord(), settings::builtinWmtRecord()}) {
    std::string tag = settings::tagOf(r, settings::TOOL_RECORD_SIZE);
    EXPECT_EQ(zztest::occurrences(program, tag), 1u) << tag;
  }
}

// Fills a pipe so that the next write to it blocks; the descriptor stays
// blocking for the child that inherits it.
void fillPipe(int fd) {
  // In non-blocking mode a full pipe makes write() fail, which ends the loops instead of hanging
  // the test.
  int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  char chunk[4096] = {};
  while (write(fd, chunk, sizeof chunk) > 0) {
  }
  // Linux writes up to 4096 bytes to a pipe whole or not at all, so the last chunk can fail with
  // room left; single bytes use that up.
  while (write(fd, chunk, 1) > 0) {
  }
  fcntl(fd, F_SETFL, flags);
}

std::string drain(int fd) {
  std::string all;
  char buf[4096];
  // read() gives 0 once the last write end is closed, so the caller must have closed its own.
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) all.append(buf, size_t(n));
  return all;
}

bool isRunning(pid_t pid, const std::string& program) {
  std::error_code ec;
  // The child may not have reached exec yet; the link is polled for about 5 seconds (500 times 10
  // ms).
  for (int i = 0; i < 500; ++i) {
    if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == fs::path(program)) return true;
    usleep(10000);
  }
  return false;
}

int64_t mtimeNs(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  return int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The copy is saved into while it runs: Linux refuses to open a running
// program for writing, so this only works because the file is replaced.
TEST(BuiltBinary, WriteBackIntoARunningCopyKeepsItRunnableAndStamped) {
  zztest::TestMachine m;
  std::string copy = m.hostPath('A', "zivizuz");
  fs::copy_file(BINARY, copy);
  // The quarter second shows up a stamp restored in whole seconds.
  m.setModificationTime('A', "zivizuz", 1500000000, 250000000);
  const int64_t stamp = mtimeNs(copy);
  const auto permissions = fs::status(copy).permissions();

  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  fillPipe(out[1]);
  std::string errPath = m.hostPath('A', "stderr.txt");
  int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  pid_t pid = zztest::spawnProgram(copy, {"-?"}, out[1], err);
  close(out[1]);
  close(err);
  ASSERT_TRUE(isRunning(pid, copy));
  int direct = open(copy.c_str(), O_WRONLY | O_CLOEXEC);
  EXPECT_EQ(direct < 0 ? errno : 0, ETXTBSY);
  if (direct >= 0) close(direct);

  settings::Customize record(m.dos(), copy, settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE);
  ASSERT_EQ(record.find(settings::SEARCH_WINDOW), 0);
  EXPECT_EQ(settings::fieldText(record.record(), settings::rec::EDITOR_NAME), "VZ");
  settings::setFieldText(record.record(), settings::rec::EDITOR_NAME, "MIFES");
  EXPECT_EQ(record.writeBack(), 0);

  std::string shown = drain(out[0]);
  close(out[0]);
  EXPECT_EQ(zztest::waitForExit(pid), 255);
  // The filler's zero bytes come first; the usage begins at the first newline.
  std::string usage = shown.substr(shown.find('\n'));
  EXPECT_EQ(usage, zztest::expectedUsageUtf8(zztest::bannerOf(usage)));

  EXPECT_EQ(mtimeNs(copy), stamp);
  EXPECT_EQ(fs::status(copy).permissions(), permissions);
  zztest::ProgramResult again = zztest::runProgram(copy, {"-?"}, m.root('A'));
  EXPECT_EQ(again.status, 255);
  EXPECT_EQ(again.out, zztest::expectedUsageUtf8(zztest::bannerOf(again.out)));

  // A new object searches the file again, so the name must have reached the disk.
  settings::Customize reread(m.dos(), copy, settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE);
  ASSERT_EQ(reread.find(settings::SEARCH_WINDOW), 0);
  EXPECT_EQ(reread.position(), record.position());
  EXPECT_EQ(settings::fieldText(reread.record(), settings::rec::EDITOR_NAME), "MIFES");
  EXPECT_EQ(fs::file_size(copy), fs::file_size(BINARY));
}

}  // namespace
