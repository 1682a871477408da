// The real program's machine: the POSIX host, the drive map from the
// environment, the loader's shared image.
#include "platform/host/host_main.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console/console_model.h"
#include "platform/host/host_path_arguments.h"
#include "platform/host/terminal_display.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/machine/dos_table_layout.h"
#include "platform/machine/machine.h"
#include "platform/memory/shared_image.h"

namespace platform::host {

namespace {

PosixHost* theHost = nullptr;
KeyboardBios* theKeyboard = nullptr;

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "zivizuz: %s\n", message.c_str());
  std::exit(255);
}

// A descriptor number as the loader writes it: decimal digits only.
int parseDescriptor(const char* text) {
  if (!text || !*text || std::strlen(text) > 9) return -1;
  int fd = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return -1;
    fd = fd * 10 + (*p - '0');
  }
  return fd > 2 ? fd : -1;  // never a standard stream
}

// The terminal is drawn in UTF-8; a locale of another charset would make
// every conversion disagree with it, so such a locale gives way to C.UTF-8.
// Only the character type counts (nothing is formatted, sorted or said by
// the locale), and loading only it saves its other files at every start.
void useUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  useUtf8CharacterType();
}

// An argument that does not convert from the locale charset (Shift-JIS
// bytes from a script, a byte that is no UTF-8, a character CP932 lacks)
// is taken byte for byte: a "?" in its place would make it the usage
// request or a wildcard.
std::string argumentText(PosixHost& host, const std::string& a) { return host.toShiftJis(a).value_or(a); }

void ignoreSignal(int) {}

// Under a file-size limit (ulimit -f) a write past it then fails with
// EFBIG like any failed write - the save reports it and removes its copy -
// instead of SIGXFSZ ending the program half way. Caught rather than
// ignored, so that the programs it runs get the default action back.
void catchFileSizeLimit() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = ignoreSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGXFSZ, &sa, nullptr);
}

}  // namespace

bool mapSharedImage(int fd, MemoryImage& memory) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) < SHARED_IMAGE_HEADER_SIZE) return false;
  size_t length = size_t(st.st_size);
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) return false;
  auto* bytes = static_cast<uint8_t*>(p);
  std::optional<SharedImageLayout> layout = readSharedImageHeader(bytes, length);
  if (!layout) {
    munmap(p, length);
    return false;
  }
  // The mapping stays for the whole run; children need not inherit the descriptor.
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  memory.mapExternal(layout->base, bytes + SHARED_IMAGE_HEADER_SIZE, layout->size);
  return true;
}

std::vector<std::string> missingDriveFolders(const DriveMap& map) {
  std::vector<std::string> lines;
  for (int i = 0; i <= map.lastDrive(); ++i) {
    const DriveMapping* d = map.drive(i);
    if (d == nullptr || d->kind == DriveKind::fd2dd || d->kind == DriveKind::fd2hd || d->kind == DriveKind::cdrom)
      continue;
    int fd = open(d->hostRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      close(fd);
      continue;
    }
    const int error = errno;
    lines.push_back("zivizuz: ZIVIZUZ_DRIVES: " + std::string(1, char('A' + i)) + ": " + d->hostRoot + ": " +
                    std::strerror(error) + " (the drive is not ready)\n");
  }
  return lines;
}

std::vector<std::string> convertArguments(PosixHost& host, int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i] ? argv[i] : "";
    if (i == 0) {
      // DOS gives a program its full path; a relative argv[0] means little.
      args.push_back(a.empty() || a[0] != '/' ? host.executablePath() : a);
      continue;
    }
    args.push_back(argumentText(host, a));
  }
  return args;
}

std::vector<std::string> installHostMachine(int argc, char** argv) {
  useUtf8Locale();
  catchFileSizeLimit();
  theHost = new PosixHost();  // lives as long as the process
  const char* drives = std::getenv("ZIVIZUZ_DRIVES");
  std::string error;
  std::optional<DriveMap> map = DriveMap::parse(drives ? drives : "", theHost->workingDirectory(), *theHost, &error);
  if (!map) fail("ZIVIZUZ_DRIVES: " + error);
  for (const std::string& line : missingDriveFolders(*map)) std::fputs(line.c_str(), stderr);
  const char* profileText = std::getenv("ZIVIZUZ_MACHINE");
  std::optional<MachineProfile> profile = MachineProfile::parse(profileText ? profileText : "");
  if (!profile) fail("ZIVIZUZ_MACHINE: expected pc98, pc98-hires, ibm or ibm-graphic");
  auto* m = new Machine(*theHost, std::move(*map));
  m->setProfile(*profile);
  // The screen and keyboard are the binding's; the machine borrows the
  // console, and main hands the keyboard to the keyboard layer.
  auto* console = new ConsoleModel(*profile);
  theKeyboard = new KeyboardBios(profile->kind);
  theKeyboard->useConsole(console);
  m->attachConsole(console);
  installMachine(m);
  buildDosTables(*m);
  installTerminal(*m, *theHost, *theKeyboard);
  int fd = parseDescriptor(std::getenv("ZIVIZUZ_IMAGE_FD"));
  if (fd >= 0) mapSharedImage(fd, m->memory());
  std::vector<std::string> args = convertArguments(*theHost, argc, argv);
  if (!takeHostPaths(*m, argc, argv, args, error)) fail(error);
  return args;
}

KeyboardBios& hostKeyboard() { return *theKeyboard; }

}  // namespace platform::host
