/*
 * Copies a chosen pair of configuration files to the root of their drive through the DOS services.
 * Both sources are read whole before the first write, so a missing one leaves the root untouched.
 * CONFIG.SYS is written first and its former text kept in memory, to undo that step if
 * AUTOEXEC.BAT then fails.
 */
#include "place_configuration.h"

#include "platform/dos/dos_handle.h"

namespace boottool {

namespace {

std::string rootPath(int drive, const char* name) { return std::string(1, char('A' + drive)) + ":\\" + name; }

bool writeDosFile(platform::Dos& dos, const std::string& path, const std::string& text) {
  platform::DosHandle file(dos, dos.create(path));
  if (!file.isOpen()) return false;
  bool written = dos.writeAll(file.handle(), text.data(), text.size());
  // close() stands first so that it runs even after a failed write; its own failure counts as a
  // failed write too.
  return file.close() == 0 && written;
}

}  // namespace

std::optional<std::string> readDosFile(platform::Dos& dos, const std::string& path) {
  platform::DosHandle file(dos, dos.open(path, platform::OpenMode::read));
  if (!file.isOpen()) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    int32_t n = dos.read(file.handle(), buffer, sizeof buffer);
    // An error midway drops what was read so far, so a caller never gets part of a file as the
    // whole.
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    text.append(buffer, size_t(n));
  }
}

std::string configurationPath(const BootRequest& request, const std::string& stem) {
  std::string path = std::string(1, char('A' + request.drive)) + ":" + request.directory;
  // The root directory "\" already ends in a backslash and gets no second one: "A:\CONFIG.WIN".
  if (path.back() != '\\') path += '\\';
  return path + stem + "." + request.extension;
}

PlaceResult placeConfiguration(platform::Dos& dos, const BootRequest& request, std::string& message) {
  std::string configFrom = configurationPath(request, "CONFIG"), autoexecFrom = configurationPath(request, "AUTOEXEC");
  std::optional<std::string> config = readDosFile(dos, configFrom);
  // AUTOEXEC is tried only once CONFIG was read, so the message below names the first file that
  // failed.
  std::optional<std::string> autoexec = config ? readDosFile(dos, autoexecFrom) : std::nullopt;
  if (!config || !autoexec) {
    message = "cannot read " + (config ? autoexecFrom : configFrom);
    return PlaceResult::missing;
  }
  std::string configTo = rootPath(request.drive, "CONFIG.SYS"), autoexecTo = rootPath(request.drive, "AUTOEXEC.BAT");
  // Kept to put back should the second file fail: never one new and one old.
  std::optional<std::string> oldConfig = readDosFile(dos, configTo);
  if (!writeDosFile(dos, configTo, *config)) {
    message = "cannot write " + configTo;
    return PlaceResult::notWritten;
  }
  if (!writeDosFile(dos, autoexecTo, *autoexec)) {
    message = "cannot write " + autoexecTo + "; " + configTo + " is as it was";
    // With former text, undoing means writing it back; without any, it means removing the new
    // CONFIG.SYS. The message set above stands only if that works.
    if (oldConfig ? !writeDosFile(dos, configTo, *oldConfig) : dos.remove(configTo) != 0)
      message = "cannot write " + autoexecTo + ", nor put " + configTo + " back";
    return PlaceResult::notWritten;
  }
  return PlaceResult::placed;
}

}  // namespace boottool
