// The Linux binding: charset conversion, arguments, the shared image.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/host/host_main.h"
#include "platform/memory/shared_image.h"
#include "support/test_machine.h"

using platform::host::PosixHost;
using zztest::utf8;

TEST(PosixHost, ConvertsShiftJisAgainstTheLocaleCharset) {
  PosixHost host;  // the test program keeps the C locale: UTF-8 is used
  EXPECT_EQ(host.hostCharset(), "UTF-8");
  EXPECT_EQ(host.toShiftJis(utf8(u8"メニュー表ｶﾅ\\~")), std::optional<std::string>("メニュー表ｶﾅ\\~"));
  EXPECT_EQ(host.fromShiftJis("メニュー表ｶﾅ"), utf8(u8"メニュー表ｶﾅ"));
  // (Emoji stay out of the EXPECT macros: their text is made a Shift-JIS literal.)
  std::string emoji = utf8(u8"a😀b");
  EXPECT_EQ(host.toShiftJis(emoji), std::nullopt);
  // A byte pair CP932 lacks and a cut double-byte character.
  EXPECT_EQ(host.fromShiftJis("x\x86\x44y\x82"), "x?y?");
}

TEST(HostMain, ArgumentsInShiftJisAndTheProgramPathInHostBytes) {
  PosixHost host;
  std::string a0 = "zivizuz", a1 = utf8(u8"日本");
  // No Shift-JIS form: passed byte for byte, never as "?" (the usage
  // request, a wildcard): Shift-JIS bytes, a byte that is no UTF-8, a
  // character CP932 lacks.
  std::string raw[] = {"\xb6\xc5", "\xffWIN", "A:\\X\x83\x81\x83j\x83\x85\x81[.MEN", utf8(u8"😀")};
  char* argv[] = {a0.data(), a1.data(), raw[0].data(), raw[1].data(), raw[2].data(), raw[3].data()};
  std::vector<std::string> args = platform::host::convertArguments(host, 6, argv);
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[0], host.executablePath());
  EXPECT_EQ(args[0][0], '/');
  EXPECT_EQ(args[1], "日本");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(args[2 + i], raw[i]) << i;
  std::string absolute = "/opt/zz/ZIVIZUZ.EXE";
  argv[0] = absolute.data();
  EXPECT_EQ(platform::host::convertArguments(host, 1, argv)[0], absolute);
  // The program file's path stays in host bytes: no folder name is lost
  // to a conversion Shift-JIS cannot make.
  std::string odd = "/opt/caf\xC3\xA9/bad\xFF/ZIVIZUZ.EXE";
  argv[0] = odd.data();
  EXPECT_EQ(platform::host::convertArguments(host, 1, argv)[0], odd);
}

// A fixed drive whose folder is missing (or no folder) is reported; a
// floppy or CD-ROM without one is simply a drive without a medium.
TEST(HostMain, FixedDrivesWithoutTheirFolderAreReported) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / "zz-drive-folders";
  fs::remove_all(dir);
  fs::create_directories(dir / "hdd");
  std::ofstream(dir / "file") << "x";
  const std::string d = dir.string();
  PosixHost host;
  std::optional<platform::DriveMap> map =
      platform::DriveMap::parse("A=" + d + "/hdd;B=" + d + "/nofd:2hd;C=" + d + "/nohdd;D=" + d + "/file;E=" + d +
                                    "/noram:ram;Q=" + d + "/nocd:cdrom",
                                d, host);
  ASSERT_TRUE(map);
  EXPECT_EQ(
      platform::host::missingDriveFolders(*map),
      (std::vector<std::string>{
          "zivizuz: ZIVIZUZ_DRIVES: C: " + d + "/nohdd: " + std::strerror(ENOENT) + " (the drive is not ready)\n",
          "zivizuz: ZIVIZUZ_DRIVES: D: " + d + "/file: " + std::strerror(ENOTDIR) + " (the drive is not ready)\n",
          "zivizuz: ZIVIZUZ_DRIVES: E: " + d + "/noram: " + std::strerror(ENOENT) + " (the drive is not ready)\n"}));
  fs::remove_all(dir);
}

TEST(HostMain, MapsTheSharedImageOfADescriptor) {
  int fd = memfd_create("image", 0);
  ASSERT_GE(fd, 0);
  std::vector<uint8_t> image(platform::SHARED_IMAGE_HEADER_SIZE + 176, 0);
  platform::writeSharedImageHeader(image.data(), {0x9F000, 176});
  image[platform::SHARED_IMAGE_HEADER_SIZE] = 0x5A;
  ASSERT_EQ(write(fd, image.data(), image.size()), ssize_t(image.size()));
  platform::MemoryImage mem;
  ASSERT_TRUE(platform::host::mapSharedImage(fd, mem));
  EXPECT_EQ(mem.readByte(platform::FarPointer{0x9F00, 0}), 0x5A);
  EXPECT_FALSE(mem.readByte(platform::FarPointer{0x9F00, 176}));
  // Writes reach the loader's side of the image.
  EXPECT_TRUE(mem.writeByte(platform::FarPointer{0x9F00, 1}, 0xA5));
  uint8_t b = 0;
  ASSERT_EQ(pread(fd, &b, 1, platform::SHARED_IMAGE_HEADER_SIZE + 1), 1);
  EXPECT_EQ(b, 0xA5);
  close(fd);
}

TEST(HostMain, IgnoresDescriptorsWithoutAnImage) {
  platform::MemoryImage mem;
  int fd = memfd_create("bad", 0);
  std::string junk(64, 'x');
  ASSERT_EQ(write(fd, junk.data(), junk.size()), 64);
  EXPECT_FALSE(platform::host::mapSharedImage(fd, mem));
  close(fd);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_FALSE(platform::host::mapSharedImage(fds[0], mem));
  close(fds[0]);
  close(fds[1]);
  EXPECT_FALSE(platform::host::mapSharedImage(999, mem));
}

TEST(PosixHost, ADirectoryVersionOnlyOnceItsLastChangeHasSettled) {
  zztest::TestMachine m;
  std::unique_ptr<platform::HostDrive> drive = m.testHost().openDrive(m.root('A'));
  ASSERT_NE(drive, nullptr);
  m.makeDirectory('A', "DIR");
  EXPECT_EQ(drive->directoryVersion("DIR"), std::nullopt);  // made just now
  m.setModificationTime('A', "DIR", time(nullptr) - 3600);
  std::optional<platform::HostDirectoryVersion> settled = drive->directoryVersion("DIR");
  ASSERT_TRUE(settled.has_value());
  EXPECT_EQ(settled->mtimeNanoseconds, m.modificationTimeNs('A', "DIR"));
  EXPECT_EQ(drive->directoryVersion("DIR"), settled);
  m.setModificationTime('A', "DIR", time(nullptr) + 3600);  // in the future: not settled either
  EXPECT_EQ(drive->directoryVersion("DIR"), std::nullopt);
  m.writeFile('A', "F.TXT", "f");
  m.setModificationTime('A', "F.TXT", time(nullptr) - 3600);
  EXPECT_EQ(drive->directoryVersion("F.TXT"), std::nullopt);  // no directory
  EXPECT_EQ(drive->directoryVersion("NONE"), std::nullopt);
}

TEST(PosixHost, AnOpenDirectoryLooksEntriesUpWhereItWasOpened) {
  zztest::TestMachine m;
  std::unique_ptr<platform::HostDrive> drive = m.testHost().openDrive(m.root('A'));
  ASSERT_NE(drive, nullptr);
  m.writeFile('A', "DIR/F.TXT", "12345");
  m.setReadOnly('A', "DIR/F.TXT");
  EXPECT_EQ(drive->openDirectory("NONE"), nullptr);
  std::unique_ptr<platform::HostDirectory> dir = drive->openDirectory("DIR");
  ASSERT_NE(dir, nullptr);
  std::optional<platform::HostFileInfo> byName = dir->fileInfo("F.TXT");
  std::optional<platform::HostFileInfo> byPath = drive->fileInfo("DIR/F.TXT");
  ASSERT_TRUE(byName.has_value() && byPath.has_value());
  EXPECT_EQ(byName->size, 5u);
  EXPECT_FALSE(byName->writable);
  EXPECT_EQ(byName->mtimeNanoseconds, byPath->mtimeNanoseconds);
  EXPECT_EQ(dir->fileInfo("NONE"), std::nullopt);
  // Renamed meanwhile: still the directory that was opened.
  std::filesystem::rename(m.hostPath('A', "DIR"), m.hostPath('A', "MOVED"));
  ASSERT_TRUE(dir->fileInfo("F.TXT").has_value());
  EXPECT_EQ(dir->fileInfo("F.TXT")->size, 5u);
}
