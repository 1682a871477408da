// File handles over the test drives: reading, writing, seeking, text lines,
// time stamps, the read-only attribute and the device information; the
// handle that closes itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include <utility>

#include "platform/dos/dos_handle.h"
#include "platform/dos/dos_time.h"
#include "support/test_machine.h"

using platform::DOS_ACCESS_DENIED;
using platform::DOS_FILE_NOT_FOUND;
using platform::DOS_INVALID_HANDLE;
using platform::DOS_PATH_NOT_FOUND;
using platform::OpenMode;
using platform::SeekFrom;

namespace {

class DosFiles : public ::testing::Test {
 protected:
  zztest::TestMachine m;
  platform::Dos& dos = m.dos();

  int openRead(std::string_view path) { return dos.open(path, OpenMode::read); }

  // Every line with the file position of its first byte.
  std::vector<std::pair<int64_t, std::string>> lines(int h, size_t limit) {
    std::vector<std::pair<int64_t, std::string>> out;
    std::string line;
    while (true) {
      int64_t pos = dos.seek(h, 0, SeekFrom::current);
      if (dos.readLine(h, line, limit) <= 0) return out;
      out.emplace_back(pos, line);
    }
  }
};

TEST_F(DosFiles, CreateWriteSeekReadBack) {
  int h = dos.create("A:\\NEW.TXT");
  ASSERT_GE(h, 5);
  EXPECT_EQ(dos.write(h, "hello world", 11), 11);
  EXPECT_EQ(dos.seek(h, 6, SeekFrom::start), 6);
  char buf[16] = {};
  EXPECT_EQ(dos.read(h, buf, sizeof buf), 5);
  EXPECT_EQ(std::string(buf, 5), "world");
  EXPECT_EQ(dos.seek(h, -5, SeekFrom::end), 6);
  EXPECT_EQ(dos.write(h, "WORLD", 5), 5);
  EXPECT_EQ(dos.close(h), 0);
  EXPECT_EQ(dos.close(h), -DOS_INVALID_HANDLE);
  // DOS names are upper case on the host too.
  EXPECT_EQ(m.readFile('A', "NEW.TXT"), "hello WORLD");
}

// A created file takes its name only at close: until then, and for good
// after a write cut short (here by a file-size limit) or a discard, the
// name keeps its old content; close tells the failure.
TEST_F(DosFiles, ACreatedFileReplacesItsNameWholeOrNotAtAll) {
  m.writeFile('A', "OLD.TXT", "old");
  int h = dos.create("A:\\OLD.TXT");
  ASSERT_GE(h, 5);
  EXPECT_EQ(dos.write(h, "new", 3), 3);
  EXPECT_EQ(m.readFile('A', "OLD.TXT"), "old");
  EXPECT_EQ(dos.close(h), 0);
  EXPECT_EQ(m.readFile('A', "OLD.TXT"), "new");

  h = dos.create("A:\\OLD.TXT");
  EXPECT_EQ(dos.write(h, "discarded", 9), 9);
  EXPECT_EQ(dos.discard(h), 0);
  EXPECT_EQ(m.readFile('A', "OLD.TXT"), "new");

  const std::string big(5000, 'b');
  h = dos.create("A:\\OLD.TXT");
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 4096;
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  dos.write(h, big.data(), uint32_t(big.size()));  // cut short; a careless program goes on
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(dos.close(h), -DOS_ACCESS_DENIED);
  EXPECT_EQ(m.readFile('A', "OLD.TXT"), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m.root('A')), {}), 1);
}

TEST_F(DosFiles, OpenErrors) {
  m.makeDirectory('A', "DIR");
  EXPECT_EQ(openRead("A:\\MISSING.TXT"), -DOS_FILE_NOT_FOUND);
  EXPECT_EQ(openRead("A:\\NODIR\\X.TXT"), -DOS_PATH_NOT_FOUND);
  EXPECT_EQ(openRead("A:\\DIR"), -DOS_ACCESS_DENIED);
  EXPECT_EQ(openRead("Q:\\X.TXT"), -platform::DOS_INVALID_DRIVE);
  EXPECT_EQ(dos.create("A:\\BAD*.TXT"), -DOS_FILE_NOT_FOUND);
  EXPECT_EQ(dos.read(77, nullptr, 0), -DOS_INVALID_HANDLE);
  EXPECT_EQ(m.criticalErrors(), 0);
}

TEST_F(DosFiles, WriteOnlyAndReadOnlyHandlesRefuseTheOtherWay) {
  m.writeFile('A', "F.TXT", "abc");
  int w = dos.open("A:\\F.TXT", OpenMode::write);
  int r = openRead("A:\\F.TXT");
  char c;
  std::string line;
  EXPECT_EQ(dos.read(w, &c, 1), -DOS_ACCESS_DENIED);
  EXPECT_EQ(dos.readLine(w, line, 10), -DOS_ACCESS_DENIED);
  EXPECT_EQ(dos.write(r, "x", 1), -DOS_ACCESS_DENIED);
  dos.close(w);
  dos.close(r);
}

TEST_F(DosFiles, RemoveDeletesFilesOnly) {
  m.writeFile('A', "GONE.TXT", "x");
  m.makeDirectory('A', "SUB");
  EXPECT_EQ(dos.remove("a:\\gone.txt"), 0);
  EXPECT_FALSE(m.exists('A', "GONE.TXT"));
  EXPECT_EQ(dos.remove("A:\\GONE.TXT"), -DOS_FILE_NOT_FOUND);
  EXPECT_EQ(dos.remove("A:\\SUB"), -DOS_ACCESS_DENIED);
}

TEST_F(DosFiles, ReadOnlyFileHasTheAttributeAndRefusesWriting) {
  m.writeFile('A', "RO.TXT", "keep");
  m.setReadOnly('A', "RO.TXT");
  platform::FindData f;
  ASSERT_EQ(dos.findFirst("A:\\RO.TXT", 0, f), 0);
  EXPECT_EQ(f.attribute & platform::ATTR_READ_ONLY, platform::ATTR_READ_ONLY);
  EXPECT_EQ(dos.open("A:\\RO.TXT", OpenMode::readWrite), -DOS_ACCESS_DENIED);
  EXPECT_EQ(dos.create("A:\\RO.TXT"), -DOS_ACCESS_DENIED);
  EXPECT_EQ(dos.remove("A:\\RO.TXT"), -DOS_ACCESS_DENIED);
  EXPECT_EQ(m.readFile('A', "RO.TXT"), "keep");
  int h = openRead("A:\\RO.TXT");
  EXPECT_GE(h, 5);
  dos.close(h);
  m.setReadOnly('A', "RO.TXT", false);
  ASSERT_EQ(dos.findFirst("A:\\RO.TXT", 0, f), 0);
  EXPECT_EQ(f.attribute, platform::ATTR_ARCHIVE);
}

TEST_F(DosFiles, ReadLineTextStreamRules) {
  // CR LF is LF, a lone CR stays, the last line may lack its LF, Ctrl-Z ends the text.
  m.writeFile('A', "T.TXT",
              std::string("one\r\ntwo\nth\rree\r\n\r\nlast\x1A"
                          "after\n"));
  int h = openRead("A:\\T.TXT");
  auto got = lines(h, 255);
  std::vector<std::pair<int64_t, std::string>> want = {
      {0, "one\n"}, {5, "two\n"}, {9, "th\rree\n"}, {17, "\n"}, {19, "last"}};
  EXPECT_EQ(got, want);
  std::string line;
  EXPECT_EQ(dos.readLine(h, line, 255), 0);
  dos.close(h);
}

TEST_F(DosFiles, ReadLineLimitSplitsLongLines) {
  m.writeFile('A', "L.TXT", "abcdefg\r\nxy");
  int h = openRead("A:\\L.TXT");
  auto got = lines(h, 3);
  std::vector<std::pair<int64_t, std::string>> want = {{0, "abc"}, {3, "def"}, {6, "g\n"}, {9, "xy"}};
  EXPECT_EQ(got, want);
  dos.close(h);
  // A CR LF pair right at the limit is still one LF.
  m.writeFile('A', "E.TXT", "ab\r\ncd");
  h = openRead("A:\\E.TXT");
  want = {{0, "ab\n"}, {4, "cd"}};
  EXPECT_EQ(lines(h, 3), want);
  dos.close(h);
}

TEST_F(DosFiles, ReadLinePositionsStayCoherentAcrossBuffersAndSeeks) {
  // Lines that cross the read-ahead boundary, a CR LF pair split by it,
  // and seeking back to a remembered line start.
  std::string text, expectedLine;
  std::vector<int64_t> starts;
  for (int i = 0; i < 3000; ++i) {
    starts.push_back(int64_t(text.size()));
    text += "line " + std::to_string(i) + std::string(size_t(i % 17), 'x') + "\r\n";
  }
  m.writeFile('A', "BIG.TXT", text);
  int h = openRead("A:\\BIG.TXT");
  auto got = lines(h, 255);
  ASSERT_EQ(got.size(), starts.size());
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].first, starts[i]) << i;
    ASSERT_EQ(got[i].second, "line " + std::to_string(i) + std::string(i % 17, 'x') + "\n");
  }
  std::string line;
  EXPECT_EQ(dos.seek(h, starts[1234], SeekFrom::start), starts[1234]);
  dos.readLine(h, line, 255);
  EXPECT_EQ(line.substr(0, 10), "line 1234x");
  // Raw reads continue where the line reading stopped.
  char buf[9];
  EXPECT_EQ(dos.read(h, buf, 9), 9);
  EXPECT_EQ(std::string(buf, 9), "line 1235");
  EXPECT_EQ(dos.seek(h, 0, SeekFrom::current), starts[1235] + 9);
  dos.close(h);
}

TEST_F(DosFiles, WriteAfterReadLineWritesAtTheLogicalPosition) {
  m.writeFile('A', "W.TXT", "first\nsecond\n");
  int h = dos.open("A:\\W.TXT", OpenMode::readWrite);
  std::string line;
  dos.readLine(h, line, 255);
  EXPECT_EQ(dos.write(h, "SECOND", 6), 6);
  dos.close(h);
  EXPECT_EQ(m.readFile('A', "W.TXT"), "first\nSECOND\n");
}

TEST_F(DosFiles, FileStampPacksLocalTime) {
  m.writeFile('A', "S.TXT", "x");
  platform::LocalDateTime t{1995, 3, 15, 13, 45, 31};
  int64_t secs = m.testHost().fromLocal(t);
  m.setModificationTime('A', "S.TXT", secs, 123456789);
  int h = openRead("A:\\S.TXT");
  platform::FileStamp s;
  ASSERT_EQ(dos.getFileStamp(h, s), 0);
  EXPECT_EQ(s.date, (15 << 9) | (3 << 5) | 15);
  EXPECT_EQ(s.time, (13 << 11) | (45 << 5) | 15);
  EXPECT_TRUE(s.hostValid);
  EXPECT_EQ(s.hostNanoseconds, secs * 1000000000 + 123456789);
  dos.close(h);
}

TEST_F(DosFiles, SettingAStampReadEarlierRestoresFullPrecision) {
  m.writeFile('A', "P.TXT", "x");
  m.setModificationTime('A', "P.TXT", 1700000001, 987654321);
  int h = dos.open("A:\\P.TXT", OpenMode::readWrite);
  platform::FileStamp s;
  ASSERT_EQ(dos.getFileStamp(h, s), 0);
  dos.write(h, "changed", 7);
  EXPECT_EQ(dos.setFileStamp(h, s), 0);
  dos.write(h, "more", 4);  // a stamp set by the program outlives later writes
  dos.close(h);
  EXPECT_EQ(m.modificationTimeNs('A', "P.TXT"), 1700000001LL * 1000000000 + 987654321);
  // Changed words are taken as they are, in local time, to the second.
  h = openRead("A:\\P.TXT");
  s.date = uint16_t((20 << 9) | (1 << 5) | 2);
  s.time = uint16_t((3 << 11) | (4 << 5) | 5);
  EXPECT_EQ(dos.setFileStamp(h, s), 0);
  dos.close(h);
  int64_t expected = m.testHost().fromLocal({2000, 1, 2, 3, 4, 10});
  EXPECT_EQ(m.modificationTimeNs('A', "P.TXT"), expected * 1000000000);
}

TEST(DosTime, PackingClampsToTheDosRange) {
  using platform::packDateTime;
  EXPECT_EQ(packDateTime({1979, 12, 31, 23, 59, 59}), (platform::DosDateTime{0x21, 0}));
  EXPECT_EQ(packDateTime({2200, 1, 1, 0, 0, 0}).date, (127 << 9) | (12 << 5) | 31);
  platform::DosDateTime d = packDateTime({2024, 2, 29, 23, 59, 59});
  platform::LocalDateTime back = platform::unpackDateTime(d);
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.day, 29);
  EXPECT_EQ(back.second, 58);
}

TEST_F(DosFiles, DeviceInformation) {
  m.writeFile('C', "FILE.TXT", "x");
  dos.addDeviceName("$IBMAIAS");
  uint16_t info = 0;
  struct Case {
    const char* name;
    bool device;
  } cases[] = {{"NUL", true},     {"CON", true},      {"AUX", true},           {"PRN", true},
               {"nul.txt", true}, {"$IBMAIAS", true}, {"C:\\FILE.TXT", false}, {"A:\\NUL", true}};
  for (const Case& c : cases) {
    ASSERT_EQ(dos.deviceInfo(c.name, info), 0) << c.name;
    EXPECT_EQ((info & platform::DEVINFO_CHARACTER_DEVICE) != 0, c.device) << c.name;
  }
  EXPECT_EQ(dos.deviceInfo("NECAIK1", info), -DOS_FILE_NOT_FOUND);
  // A file reports its drive (C: = 2) and that it has not been written.
  ASSERT_EQ(dos.deviceInfo("C:\\FILE.TXT", info), 0);
  EXPECT_EQ(info, 0x42);
  EXPECT_EQ(dos.deviceInfo(1, info), 0);
  EXPECT_TRUE(info & platform::DEVINFO_CHARACTER_DEVICE);
}

TEST_F(DosFiles, DeviceNamesWithoutPathNeedNoReadyDrive) {
  dos.addDeviceName("AS$VJE");
  m.setDriveReady('A', false);
  uint16_t info = 0;
  EXPECT_EQ(dos.deviceInfo("AS$VJE", info), 0);
  EXPECT_EQ(m.criticalErrors(), 0);
  m.setDriveReady('A', true);
}

TEST_F(DosFiles, StandardOutputAndErrorAreConvertedAtTheHostEdge) {
  dos.writeStdout("メニュー\n");
  dos.write(2, "エラー", 6);
  EXPECT_EQ(m.testHost().stdoutText, zztest::utf8(u8"メニュー\n"));
  EXPECT_EQ(m.testHost().stderrText, zztest::utf8(u8"エラー"));
  EXPECT_EQ(m.testHost().stdoutSjis(), "メニュー\n");
  std::vector<std::pair<int, std::string>> seen;
  dos.setOutputRedirect([&](int s, std::string_view t) { seen.emplace_back(s, std::string(t)); });
  dos.writeStderr("x");
  dos.setOutputRedirect(nullptr);
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{2, "x"}}));
}

// Closed once whichever way its scope is left; an error is never closed;
// a handle given up or moved is closed by its new owner only.
TEST_F(DosFiles, AHandleClosesItselfOnceAtTheEndOfItsScope) {
  m.writeFile('A', "F.TXT", "x");
  int raw;
  {
    platform::DosHandle file(dos, openRead("A:\\F.TXT"));
    ASSERT_TRUE(file.isOpen());
    raw = file.handle();
  }
  EXPECT_EQ(dos.close(raw), -DOS_INVALID_HANDLE);

  platform::DosHandle missing(dos, openRead("A:\\NONE.TXT"));
  EXPECT_FALSE(missing.isOpen());
  EXPECT_EQ(missing.handle(), -DOS_FILE_NOT_FOUND);
  EXPECT_EQ(missing.close(), 0);

  {
    platform::DosHandle file(dos, openRead("A:\\F.TXT"));
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(file.close(), 0);  // nothing left to close
    EXPECT_EQ(file.handle(), -1);
  }

  {
    platform::DosHandle file(dos, openRead("A:\\F.TXT"));
    raw = file.release();
  }
  EXPECT_EQ(dos.close(raw), 0);  // still open after its scope: it was given up

  {
    platform::DosHandle first(dos, openRead("A:\\F.TXT"));
    raw = first.handle();
    platform::DosHandle second(std::move(first));
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(second.handle(), raw);
  }
  EXPECT_EQ(dos.close(raw), -DOS_INVALID_HANDLE);
}

}  // namespace
