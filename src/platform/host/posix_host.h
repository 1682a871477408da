// HostServices over POSIX and glibc iconv: the Linux end of the emulation.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/dos/host_services.h"

namespace platform::host {

// Writes all of text to fd through short and interrupted writes; gives up
// at an error. Async-signal-safe: the crash handlers write with it too.
void writeAll(int fd, std::string_view text);

// The host's monotonic clock in milliseconds.
double monotonicMs();

// Makes the character type of the current locale UTF-8: a locale of
// another charset gives way to C.UTF-8 (else en_US.UTF-8), as the
// terminal is drawn in UTF-8.
void useUtf8CharacterType();

// The folder of the helper programs installed with the program whose
// executable is at that path (<prefix>/libexec/zivizuz beside <prefix>/bin).
std::string helperFolder(const std::string& executable);

struct ProcessCredentials;  // file_status.h

class PosixHost : public HostServices {
 public:
  // Converts against the locale's codeset (the caller has set the locale);
  // a plain ASCII ("C") locale counts as UTF-8.
  PosixHost();
  ~PosixHost() override;
  PosixHost(const PosixHost&) = delete;
  PosixHost& operator=(const PosixHost&) = delete;

  std::unique_ptr<HostDrive> openDrive(const std::string& hostRoot) override;
  bool isReadableDirectory(const std::string& path) override;
  // Tests: false walks every drive path a component at a time, as on a
  // kernel without openat2.
  void setUseOpenat2(bool use) { useOpenat2_ = use; }

  int64_t readFile(int fd, void* buffer, size_t count) override;
  int64_t writeFile(int fd, const void* buffer, size_t count) override;
  int64_t seekFile(int fd, int64_t offset, int whence) override;
  bool closeFile(int fd) override;
  std::optional<HostFileInfo> fileInfo(int fd) override;
  bool setModificationTime(int fd, int64_t nanoseconds) override;

  std::optional<HostFileInfo> fileInfo(const std::string& path) override;
  int openFile(const std::string& path) override;
  std::unique_ptr<HostReplacement> replaceFile(const std::string& path) override;
  bool liesIn(const std::string& path, const HostFileId& folder) override;
  std::optional<std::string> realPath(const std::string& path) override;
  std::string joinPath(std::string_view dir, std::string_view name) override;

  LocalDateTime toLocal(int64_t seconds) override;
  int64_t fromLocal(const LocalDateTime& t) override;

  std::optional<std::string> toShiftJis(std::string_view hostText) override;
  std::string fromShiftJis(std::string_view sjisText) override;
  const std::string& hostCharset() const { return charset_; }

  std::optional<std::string> environment(const std::string& name) override;
  void writeStdout(std::string_view hostText) override;
  void writeStderr(std::string_view hostText) override;

  int runProgram(const std::string& program, const std::vector<std::string>& args) override;
  void clearTerminal() override;
  // Called around every child program (the terminal gives the screen up
  // before and takes it back after).
  void setChildHooks(std::function<void()> before, std::function<void()> after);

  std::string executablePath() override;
  std::string workingDirectory() override;

 private:
  std::optional<std::string> convert(void* cd, std::string_view in, bool lossy, bool fromSjis);

  std::string charset_;
  void* toSjis_;    // iconv_t: host charset -> CP932
  void* fromSjis_;  // iconv_t: CP932 -> host charset
  std::function<void()> beforeChild_, afterChild_;
  // Read once: the process never changes its user or groups.
  std::shared_ptr<const ProcessCredentials> credentials_;
  bool useOpenat2_ = true;
};

}  // namespace platform::host
