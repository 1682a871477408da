// Drive letters mapped to host directories, as ZIVIZUZ_DRIVES gives them:
//   A=/srv/pc98/hdd;B=/srv/pc98/fd:2hd;Q=/media/cd:cdrom
//
// Grammar (blanks are not allowed around the separators):
//   value  = entry { ";" entry }            empty entries are skipped
//   entry  = letter "=" directory [ ":" option { "," option } ]
//   option = "sasi"[unit] | "scsi"[unit]    hard disk, unit 0-7 (default 0)
//          | "2dd" | "2hd" | "ram" | "cdrom" | "net" | "nfs"
//          | "subst=" dosdir | "join=" dosdir    dosdir like C:\TOOLS
//          | "ro"                           write-protected medium
//          | "label=" name                  volume label, up to 11 bytes in Shift-JIS
// The directory ends at the first ":"; a relative one is taken from the
// default root (the working directory). At most one kind; sasi by default.
// Host directories stay in host bytes; what DOS sees (the label, the
// subst and join directories) must have a Shift-JIS form.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class HostServices;

// What of path lies below folder ("MENU/ZKV.MEN", "" for folder itself);
// nullopt when path lies outside it. Both are resolved absolute paths,
// without a trailing slash except "/".
std::optional<std::string_view> pathBelowFolder(std::string_view path, std::string_view folder);

enum class DriveKind { sasi, scsi, fd2dd, fd2hd, ram, cdrom, net, nfs, subst, join };

// Where a host path lies among the drives: the drive, the path resolved and
// its end below the drive's folder ("MENU/ZKV.MEN", empty for the folder).
struct HostPlace {
  int drive = -1;
  std::string path, rest;
};

struct DriveMapping {
  std::string hostRoot;  // host directory, no trailing slash (except "/")
  DriveKind kind = DriveKind::sasi;
  int unit = 0;           // SCSI unit (scsi2 -> 2) or the unit a kind implies
  bool readOnly = false;  // "ro": write-protected medium
  std::string target;     // subst/join: the DOS directory it stands for (Shift-JIS, upper case)
  std::string label;      // volume label in host bytes, empty for none
};

class DriveMap {
 public:
  // Parses the variable's value (host bytes; host converts what DOS sees
  // to Shift-JIS); an unset or empty value maps A: to defaultRoot. Returns
  // nullopt with a message on a malformed value.
  static std::optional<DriveMap> parse(std::string_view value, const std::string& defaultRoot, HostServices& host,
                                       std::string* error = nullptr);

  const DriveMapping* drive(int index) const;  // 0 = A:
  DriveMapping* drive(int index);
  void set(int index, DriveMapping m);
  void remove(int index);
  int lastDrive() const;  // highest mapped index, -1 when none

  // The drive whose folder holds hostPath, the deepest one when folders
  // nest; both are compared resolved (links followed, as the host sees
  // them). nullopt when the path does not exist or lies outside every drive.
  std::optional<HostPlace> place(HostServices& host, const std::string& hostPath) const;

 private:
  std::array<std::optional<DriveMapping>, 26> drives_;
};

}  // namespace platform
