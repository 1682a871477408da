// What a boot tool is asked to do, read from the command line exactly as
// the restart cycle builds it. Words are Shift-JIS, split at blanks.
//
//   ZKV DIR=<directory> <drive>:<extension>[,<dos>] [option...]
//   ZKV <drive>:[,<dos>] [option...]            restart from the drive as it is
//   Boot <drive>:<directory>\<extension> [<dos>] [option...]
//   Boot /F [option...]                         restart from the floppy drive
//   Boot [option...]                            restart from the hard disk
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace boottool {

enum class BootForm { zkv, boot };

// Which drive Boot without a configuration means.
enum class DriveChoice { named, firstFloppy, firstHardDisk };

struct BootRequest {
  DriveChoice choice = DriveChoice::named;
  int drive = -1;          // 0 = A:, when named
  std::string directory;   // "\MENU", "\"; empty for a drive's own files
  std::string extension;   // "WIN", "&&&"; empty for a drive's own files
  std::string dosVersion;  // the DOS field as given, may be empty
  std::vector<std::string> options;

  bool placesConfiguration() const { return !extension.empty(); }
};

// The form a tool's own name stands for: Boot (any case) is the WMT form.
BootForm formOfName(const std::string& programName);

// nullopt with the reason when the words are no command line of that form.
// A Boot path arrives as a DOS path here (the caller maps a host path back).
std::optional<BootRequest> parseZkv(const std::vector<std::string>& words, std::string& error);
std::optional<BootRequest> parseBoot(const std::vector<std::string>& words, std::string& error);

// The usage text of a form, one line for each command line it takes.
std::string usageText(BootForm form);

// A DOS field as the version DOSBox reports: "6.2" is 6.20, "6.22" 6.22,
// "5" 5.00; nullopt when it is no version.
struct DosVersion {
  int major = 0, minor = 0;
};
std::optional<DosVersion> parseDosVersion(const std::string& field);

}  // namespace boottool
