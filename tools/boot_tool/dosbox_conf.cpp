#include "dosbox_conf.h"

namespace boottool {

namespace {

using platform::DriveKind;

std::string letter(int drive) { return std::string(1, char('A' + drive)); }

// DOSBox's shell reads the mount line: a folder goes in double quotes, so
// one holding a quote, a "%" (a variable there) or a control character
// cannot be said at all.
bool sayable(const std::string& path) {
  for (char c : path)
    if (c == '"' || c == '%' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

// A label DOSBox's command line can take as one word.
bool plainLabel(const std::string& label) {
  if (label.empty()) return false;
  for (char c : label)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

const char* kindOption(DriveKind kind) {
  switch (kind) {
    case DriveKind::fd2dd:
    case DriveKind::fd2hd: return " -t floppy";
    case DriveKind::cdrom: return " -t cdrom";
    default: return "";
  }
}

// The mount line of a drive, or empty with the reason in notTaken.
std::string mountLine(int drive, const platform::DriveMapping& m, std::vector<std::string>& notTaken) {
  std::string name = "drive " + letter(drive) + ": ";
  if (drive == 'Z' - 'A') {
    notTaken.push_back(name + "is not mounted: Z: is DOSBox's own drive");
    return "";
  }
  if (m.kind == DriveKind::join) {
    notTaken.push_back(name + "is not mounted: DOSBox has no JOIN");
    return "";
  }
  if (!sayable(m.hostRoot)) {
    notTaken.push_back(name + "is not mounted: DOSBox cannot take the folder name " + m.hostRoot);
    return "";
  }
  if (m.readOnly && m.kind != DriveKind::cdrom) notTaken.push_back(name + "is not write-protected in DOSBox");
  std::string line = "mount " + letter(drive) + " \"" + m.hostRoot + "\"" + kindOption(m.kind);
  if (plainLabel(m.label)) line += " -label " + m.label;
  return line + "\n";
}

}  // namespace

DosBoxConfiguration dosboxConfiguration(const platform::DriveMap& drives, const DosBoxStart& start) {
  DosBoxConfiguration c;
  auto yes = [](bool b) { return b ? "true" : "false"; };
  c.text = "# Written by the boot tool for one start of DOSBox.\n[dos]\n";
  c.text += std::string("xms=") + yes(start.memory.xms) + "\nems=" + yes(start.memory.ems) +
            "\numb=" + yes(start.memory.umb) + "\n\n[autoexec]\n";
  bool bootMounted = false;
  for (int i = 0; i <= drives.lastDrive(); ++i) {
    const platform::DriveMapping* m = drives.drive(i);
    if (!m) continue;
    std::string line = mountLine(i, *m, c.notTaken);
    c.text += line;
    if (i == start.bootDrive) bootMounted = !line.empty();
  }
  if (start.version)
    c.text += "ver set " + std::to_string(start.version->major) + " " + std::to_string(start.version->minor) + "\n";
  if (bootMounted) {
    c.text += letter(start.bootDrive) + ":\n";
    if (start.runAutoexec) c.text += letter(start.bootDrive) + ":\\AUTOEXEC.BAT\n";
  }
  return c;
}

}  // namespace boottool
