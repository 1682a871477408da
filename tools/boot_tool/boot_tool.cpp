// The boot tools ZKV and Boot: one program under two names. It reads the
// restart command the menu builds, puts the chosen CONFIG.<ext> and
// AUTOEXEC.<ext> in place as CONFIG.SYS and AUTOEXEC.BAT of the drive, and
// restarts the machine into them: it starts DOSBox with the drives of
// ZIVIZUZ_DRIVES mounted and ends with DOSBox's status.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "boot_request.h"
#include "config_sys.h"
#include "dosbox_conf.h"
#include "host_argument.h"
#include "place_configuration.h"
#include "platform/dos/drive_map.h"
#include "platform/host/host_main.h"
#include "platform/host/posix_host.h"
#include "platform/machine/machine.h"

namespace {

using namespace boottool;

// Statuses of the tool's own failures, apart from any DOSBox gives
// (sysexits and the shell's "not found").
constexpr int STATUS_USAGE = 64;
constexpr int STATUS_NO_CONFIGURATION = 66;
constexpr int STATUS_NOT_PLACED = 73;
constexpr int STATUS_NOT_STARTED = 126;
constexpr int STATUS_NO_DOSBOX = 127;

struct Tool {
  platform::host::PosixHost host;
  std::optional<platform::Machine> machine;
  std::string name;  // ZKV or Boot, as the user sees it
  BootForm form = BootForm::zkv;

  void say(const std::string& hostText) { host.writeStderr(name + ": " + hostText + "\n"); }
  void saySjis(const std::string& sjisText) { say(host.fromShiftJis(sjisText)); }
  [[noreturn]] void fail(int status, const std::string& hostText) {
    say(hostText);
    std::exit(status);
  }
};

std::string baseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

void setUp(Tool& t, int argc, char** argv) {
  std::setlocale(LC_CTYPE, "");
  platform::host::useUtf8CharacterType();
  t.name = argc > 0 ? baseName(argv[0]) : "ZKV";
  t.form = formOfName(t.name);
  const char* value = std::getenv("ZIVIZUZ_DRIVES");
  std::string error;
  std::optional<platform::DriveMap> map =
      platform::DriveMap::parse(value ? value : "", t.host.workingDirectory(), t.host, &error);
  if (!map) t.fail(STATUS_USAGE, "ZIVIZUZ_DRIVES: " + error);
  t.machine.emplace(t.host, std::move(*map));
  platform::installMachine(&*t.machine);
}

// The words of the command in Shift-JIS; the Boot form's path may arrive
// as the host path of a mapped drive and is read back as its DOS path.
std::vector<std::string> commandWords(Tool& t, int argc, char** argv) {
  std::vector<std::string> words = platform::host::convertArguments(t.host, argc, argv);
  words.erase(words.begin());
  if (t.form == BootForm::boot && !words.empty() && argv[1][0] == '/' && std::strchr(argv[1] + 1, '/')) {
    std::string error;
    std::optional<std::string> dos = dosPathOfHostArgument(t.host, t.machine->driveMap(), argv[1], error);
    if (!dos) t.fail(STATUS_USAGE, error);
    words[0] = *dos;
  }
  return words;
}

BootRequest readRequest(Tool& t, int argc, char** argv) {
  std::vector<std::string> words = commandWords(t, argc, argv);
  std::string error;
  std::optional<BootRequest> r = t.form == BootForm::boot ? parseBoot(words, error) : parseZkv(words, error);
  if (!r) {
    t.saySjis(error);
    t.host.writeStderr(usageText(t.form));
    std::exit(STATUS_USAGE);
  }
  return *r;
}

bool isFloppy(platform::DriveKind k) { return k == platform::DriveKind::fd2dd || k == platform::DriveKind::fd2hd; }
bool isHardDisk(platform::DriveKind k) { return k == platform::DriveKind::sasi || k == platform::DriveKind::scsi; }

// The drive to start from: the named one, or the first floppy or hard disk.
int bootDrive(Tool& t, const BootRequest& r) {
  const platform::DriveMap& map = t.machine->driveMap();
  if (r.choice == DriveChoice::named) {
    if (!map.drive(r.drive))
      t.fail(STATUS_NO_CONFIGURATION, std::string(1, char('A' + r.drive)) + ": is no drive of ZIVIZUZ_DRIVES");
    return r.drive;
  }
  for (int i = 0; i <= map.lastDrive(); ++i) {
    const platform::DriveMapping* m = map.drive(i);
    if (m && (r.choice == DriveChoice::firstFloppy ? isFloppy(m->kind) : isHardDisk(m->kind))) return i;
  }
  t.fail(STATUS_NO_CONFIGURATION, r.choice == DriveChoice::firstFloppy
                                      ? "ZIVIZUZ_DRIVES has no floppy drive (2dd or 2hd)"
                                      : "ZIVIZUZ_DRIVES has no hard disk");
}

// DOSBox's program file, found as the start will find it; empty when none.
std::string findProgram(const std::string& command) {
  if (command.find('/') != std::string::npos) return access(command.c_str(), X_OK) == 0 ? command : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    std::string candidate = dir + "/" + command;
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return "";
}

struct DosBoxCommand {
  std::string program;
  std::string userConf;  // ZIVIZUZ_DOSBOX_CONF, empty when unset
};

// Checked before anything is placed: a start that cannot happen changes nothing.
DosBoxCommand dosboxCommand(Tool& t) {
  DosBoxCommand c;
  std::string command = t.host.environment("ZIVIZUZ_DOSBOX").value_or("");
  if (command.empty()) command = "dosbox";
  c.program = findProgram(command);
  if (c.program.empty())
    t.fail(STATUS_NO_DOSBOX, "DOSBox not found: " + command +
                                 " (install the dosbox package, or set ZIVIZUZ_DOSBOX to the DOSBox program)");
  c.userConf = t.host.environment("ZIVIZUZ_DOSBOX_CONF").value_or("");
  if (!c.userConf.empty()) {
    int fd = t.host.openFile(c.userConf);
    if (fd < 0) t.fail(STATUS_NO_CONFIGURATION, "ZIVIZUZ_DOSBOX_CONF: cannot read " + c.userConf);
    t.host.closeFile(fd);
  }
  return c;
}

void place(Tool& t, const BootRequest& r) {
  std::string message;
  PlaceResult result = placeConfiguration(t.machine->dos(), r, message);
  if (result == PlaceResult::placed) return;
  t.saySjis(message + "; nothing was placed, the machine is not restarted");
  std::exit(result == PlaceResult::missing ? STATUS_NO_CONFIGURATION : STATUS_NOT_PLACED);
}

// Everything of this start DOSBox cannot honour, said once before it starts.
void listNotTaken(Tool& t, const BootRequest& r, const ConfigReading& config, const DosBoxConfiguration& conf) {
  std::vector<std::string> lines;
  for (const std::string& line : config.notTaken) lines.push_back("CONFIG.SYS: " + t.host.fromShiftJis(line));
  if (!r.dosVersion.empty() && !parseDosVersion(r.dosVersion))
    lines.push_back("DOS version " + t.host.fromShiftJis(r.dosVersion) + " (not a version such as 6.2)");
  for (const std::string& option : r.options) lines.push_back("option " + t.host.fromShiftJis(option));
  lines.insert(lines.end(), conf.notTaken.begin(), conf.notTaken.end());
  if (lines.empty()) return;
  std::string text = t.name + ": DOSBox does not honour:\n";
  for (const std::string& line : lines) text += "  " + line + "\n";
  t.host.writeStderr(text);
}

// The configuration of this start in a private file of its own.
std::string writeConfiguration(Tool& t, const std::string& text) {
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/zivizuz-dosbox-XXXXXX.conf";
  int fd = mkstemps(path.data(), 5);
  if (fd < 0)
    t.fail(STATUS_NOT_STARTED, "cannot write DOSBox's configuration in " + path + ": " + std::strerror(errno));
  bool written = t.host.writeFile(fd, text.data(), text.size()) == int64_t(text.size());
  if (!t.host.closeFile(fd) || !written) {
    unlink(path.c_str());
    t.fail(STATUS_NOT_STARTED, "cannot write DOSBox's configuration " + path);
  }
  return path;
}

int startDosBox(Tool& t, const DosBoxCommand& c, const std::string& confPath) {
  std::vector<std::string> args{"-conf", confPath};
  if (!c.userConf.empty()) args.insert(args.end(), {"-conf", c.userConf});
  std::fflush(nullptr);
  int status = t.host.runProgram(c.program, args);
  unlink(confPath.c_str());
  if (status < 0)
    t.fail(STATUS_NOT_STARTED, "cannot start DOSBox (" + c.program + "): set ZIVIZUZ_DOSBOX to the DOSBox program");
  if (status != 0) {
    bool display = false;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
      display = display || !t.host.environment(name).value_or("").empty();
    t.say("DOSBox ended with status " + std::to_string(status) +
          (display ? ""
                   : ": there is no display (DISPLAY is unset); start it in a graphical session, "
                     "or set SDL_VIDEODRIVER=dummy to run it unseen"));
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Tool t;
  setUp(t, argc, argv);
  BootRequest request = readRequest(t, argc, argv);
  int drive = bootDrive(t, request);
  DosBoxCommand dosbox = dosboxCommand(t);
  if (request.placesConfiguration()) place(t, request);
  platform::Dos& dos = t.machine->dos();
  std::string root = std::string(1, char('A' + drive)) + ":\\";
  ConfigReading config = readConfigSys(readDosFile(dos, root + "CONFIG.SYS").value_or(""));
  DosBoxStart start;
  start.bootDrive = drive;
  start.memory = config.memory;
  start.version = parseDosVersion(request.dosVersion);
  start.runAutoexec = readDosFile(dos, root + "AUTOEXEC.BAT").has_value();
  DosBoxConfiguration conf = dosboxConfiguration(t.machine->driveMap(), start);
  listNotTaken(t, request, config, conf);
  int status = startDosBox(t, dosbox, writeConfiguration(t, conf.text));
  platform::installMachine(nullptr);
  return status;
}
