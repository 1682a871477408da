// HostServices over POSIX and glibc iconv.
#include "platform/host/posix_host.h"

#include <dirent.h>
#include <iconv.h>
#include <langinfo.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/host/posix_drive.h"
#include "platform/text/sjis.h"
#include "platform/text/utf8.h"

// Carries out the emulation's requests for files, time, text and child programs with direct system
// calls. The constructor takes the charset from the locale in force, opens one iconv descriptor
// for each direction and reads the credentials that drives and path or descriptor queries then
// share. Text passes through convert, strict towards CP932 and lossy towards the host. Failures
// come back as values such as false, -1 or an empty optional, and a child program runs between two
// optional hooks.
extern char** environ;

namespace platform::host {

namespace {

iconv_t asIconv(void* cd) { return static_cast<iconv_t>(cd); }
// iconv_open gives (iconv_t)-1 when it cannot convert between the two.
bool isOpen(void* cd) { return cd != reinterpret_cast<void*>(-1); }

std::string localeCharset() {
  const char* cs = nl_langinfo(CODESET);
  std::string s = cs ? cs : "";
  // glibc names the plain C locale's codeset ANSI_X3.4-1968. ASCII text has the same bytes in
  // UTF-8, so widening the charset changes nothing for it.
  if (s.empty() || s == "ANSI_X3.4-1968" || s == "ASCII" || s == "US-ASCII") return "UTF-8";
  return s;
}

// Bytes of the character that iconv refused, so a lossy conversion can skip it.
size_t badCharLength(std::string_view in, bool fromSjis, bool utf8) {
  // The result must be at least 1 for non-empty input, or convert would meet the same bytes for
  // ever.
  if (fromSjis) return sjis::charLength(in, 0);
  return utf8 ? utf8Length(in, 0) : 1;
}

}  // namespace

void useUtf8CharacterType() {
  const char* cs = nl_langinfo(CODESET);
  if (cs && (std::strcmp(cs, "UTF-8") == 0 || std::strcmp(cs, "utf8") == 0)) return;
  // A failed setlocale changes nothing, so with neither locale installed the old character type
  // stays.
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

double monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes ends the loop too, since repeating it might never make progress.
    if (n <= 0) return;
    text.remove_prefix(size_t(n));
  }
}

PosixHost::PosixHost()
    : charset_(localeCharset()), credentials_(std::make_shared<const ProcessCredentials>(readCredentials())) {
  toSjis_ = iconv_open("CP932", charset_.c_str());
  fromSjis_ = iconv_open(charset_.c_str(), "CP932");
  // Reached when iconv does not know the locale's charset; charset_ keeps that name although the
  // descriptor now works in UTF-8.
  if (!isOpen(toSjis_)) toSjis_ = iconv_open("CP932", "UTF-8");
  if (!isOpen(fromSjis_)) fromSjis_ = iconv_open("UTF-8", "CP932");
}

PosixHost::~PosixHost() {
  if (isOpen(toSjis_)) iconv_close(asIconv(toSjis_));
  if (isOpen(fromSjis_)) iconv_close(asIconv(fromSjis_));
}

std::unique_ptr<HostDrive> PosixHost::openDrive(const std::string& hostRoot) {
  return openPosixDrive(hostRoot, credentials_, useOpenat2_);
}

bool PosixHost::isReadableDirectory(const std::string& path) {
  DIR* d = opendir(path.c_str());
  if (!d) return false;
  closedir(d);
  return true;
}

std::optional<HostFileInfo> PosixHost::fileInfo(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return infoOf(st, *credentials_);
}

std::optional<HostFileInfo> PosixHost::fileInfo(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return infoOf(st, *credentials_);
}

int64_t PosixHost::readFile(int fd, void* buffer, size_t count) {
  ssize_t n;
  // Only an interrupted read is repeated. A short count goes back as it is, and 0 means the end of
  // the file.
  do n = ::read(fd, buffer, count);
  while (n < 0 && errno == EINTR);
  return n;
}

int64_t PosixHost::writeFile(int fd, const void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // Bytes already written outrank the error: if 60 of 100 go out before the disk fills, the
    // result is 60, and -1 means that nothing was written.
    if (n <= 0) return done ? int64_t(done) : -1;
    done += size_t(n);
  }
  return int64_t(done);
}

int64_t PosixHost::seekFile(int fd, int64_t offset, int whence) {
  int w = whence == 1 ? SEEK_CUR : whence == 2 ? SEEK_END : SEEK_SET;
  return ::lseek(fd, off_t(offset), w);
}

// Not repeated on EINTR, because Linux has released the descriptor by then and its number may
// already belong to another file.
bool PosixHost::closeFile(int fd) { return ::close(fd) == 0; }

bool PosixHost::setModificationTime(int fd, int64_t nanoseconds) {
  timespec times[2];
  times[0].tv_sec = 0;
  // Leaves the access time untouched.
  times[0].tv_nsec = UTIME_OMIT;
  int64_t sec = nanoseconds / NS, nsec = nanoseconds % NS;
  // Division rounds towards zero, but tv_nsec may not be negative. For -1 the parts are 0 and -1,
  // which become second -1 and nanosecond 999999999.
  if (nsec < 0) {
    nsec += NS;
    --sec;
  }
  times[1].tv_sec = time_t(sec);
  times[1].tv_nsec = long(nsec);
  return futimens(fd, times) == 0;
}

LocalDateTime PosixHost::toLocal(int64_t seconds) {
  time_t t = time_t(seconds);
  tm parts{};
  if (!localtime_r(&t, &parts)) return {};
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

int64_t PosixHost::fromLocal(const LocalDateTime& t) {
  tm parts{};
  parts.tm_year = t.year - 1900;
  parts.tm_mon = t.month - 1;
  parts.tm_mday = t.day;
  parts.tm_hour = t.hour;
  parts.tm_min = t.minute;
  parts.tm_sec = t.second;
  // Lets mktime work out from the time zone whether summer time applies.
  parts.tm_isdst = -1;
  return int64_t(mktime(&parts));
}

std::optional<std::string> PosixHost::convert(void* cd, std::string_view in, bool lossy, bool fromSjis) {
  if (!isOpen(cd)) return lossy ? std::optional<std::string>(std::string(in)) : std::nullopt;
  // Clears any shift state that an earlier, abandoned conversion left in the shared descriptor.
  iconv(asIconv(cd), nullptr, nullptr, nullptr, nullptr);
  std::string out;
  char buf[1024];
  bool utf8 = charset_ == "UTF-8";
  while (!in.empty()) {
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(asIconv(cd), &src, &srcLeft, &dst, &dstLeft);
    // Saved at once, as the append below may allocate and change errno.
    int err = errno;
    out.append(buf, size_t(dst - buf));
    in.remove_prefix(in.size() - srcLeft);
    // E2BIG only means that buf is full: its content is already in out, so the next round goes on
    // with the remaining input.
    if (r != size_t(-1) || err == E2BIG) continue;
    if (!lossy) return std::nullopt;
    out += '?';
    // The min covers a character cut off at the end: a lead byte alone may count as 2 with only 1
    // byte left.
    in.remove_prefix(std::min(in.size(), badCharLength(in, fromSjis, utf8)));
    iconv(asIconv(cd), nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buf;
  size_t dstLeft = sizeof buf;
  // Charsets with shift states may need closing bytes to return to their initial state.
  iconv(asIconv(cd), nullptr, nullptr, &dst, &dstLeft);
  out.append(buf, size_t(dst - buf));
  return out;
}

std::optional<std::string> PosixHost::toShiftJis(std::string_view hostText) {
  return convert(toSjis_, hostText, false, false);
}

// Dereferencing is sound because a lossy convert returns a value on every path.
std::string PosixHost::fromShiftJis(std::string_view sjisText) { return *convert(fromSjis_, sjisText, true, true); }

std::optional<std::string> PosixHost::environment(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  if (!v) return std::nullopt;
  return std::string(v);
}

void PosixHost::writeStdout(std::string_view hostText) { writeAll(1, hostText); }
void PosixHost::writeStderr(std::string_view hostText) { writeAll(2, hostText); }

std::string helperFolder(const std::string& executable) {
  size_t slash = executable.rfind('/');
  // "/opt/bin/tool" gives "/opt/bin/" plus the relative part; a bare name or an empty path starts
  // from "." instead.
  return (slash == std::string::npos ? std::string(".") : executable.substr(0, slash)) + "/" + ZIVIZUZ_HELPER_RELATIVE;
}

int PosixHost::runProgram(const std::string& program, const std::vector<std::string>& args) {
  // The pointers borrow from program and args, which outlive the spawn.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  if (beforeChild_) beforeChild_();
  // The child gets the default signal actions and mask whatever this
  // process ignores or blocks while it owns the terminal.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid;
  // The spawn calls return the error number itself instead of setting errno.
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
  // Not on PATH: the helpers installed with the program (the boot tools),
  // so that one on PATH still wins.
  if (rc == ENOENT && program.find('/') == std::string::npos) {
    std::string helper = helperFolder(executablePath()) + "/" + program;
    rc = posix_spawn(&pid, helper.c_str(), nullptr, &attr, argv.data(), environ);
  }
  posix_spawnattr_destroy(&attr);
  int status = -1;
  if (rc == 0) {
    int ws = 0;
    pid_t w;
    do w = waitpid(pid, &ws, 0);
    while (w < 0 && errno == EINTR);
    // An exit code passes through, and death by signal 9 gives 137. -1 stands for a child that
    // could not be started or waited for.
    if (w == pid) status = WIFEXITED(ws) ? WEXITSTATUS(ws) : WIFSIGNALED(ws) ? 128 + WTERMSIG(ws) : -1;
  }
  // Runs after a failed start as well, so each call of the first hook is paired with one of the
  // second.
  if (afterChild_) afterChild_();
  return status;
}

void PosixHost::clearTerminal() {
  // Keeps escape sequences out of output redirected to a file or pipe.
  if (isatty(1)) writeAll(1, "\x1b[H\x1b[2J");
}

void PosixHost::setChildHooks(std::function<void()> before, std::function<void()> after) {
  beforeChild_ = std::move(before);
  afterChild_ = std::move(after);
}

std::string PosixHost::executablePath() {
  char buf[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return "";
  // readlink adds no terminating null, so the length must come from n.
  return std::string(buf, size_t(n));
}

std::string PosixHost::workingDirectory() {
  char buf[PATH_MAX + 1];
  if (getcwd(buf, sizeof buf)) return buf;
  // getcwd fails when, for example, the directory has been removed; the shell's PWD may still name
  // it.
  const char* pwd = std::getenv("PWD");
  return pwd ? pwd : "/";
}

}  // namespace platform::host
