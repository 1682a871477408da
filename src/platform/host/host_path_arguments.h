// Host paths on the command line. A Linux user names a menu file or folder
// the way the shell completes it (/home/me/pc98/MENU/MY.MEN, ./MY.MEN); the
// system gets the DOS path that DOS itself sees for it (A:\MENU\MY.MEN).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/machine.h"

namespace platform::host {

// Whether an argument is read as a host path. The program's own forms
// never are: anything that begins with "-"; a "/" form unless a second "/"
// follows a first component of two or more characters ("/N", "/?",
// "/Quick", "/N/Q" stay options; "/home/me/X" and "/srv/" are paths); a
// positional argument beginning with "?" (the usage request), "C-" or a
// drive ("A:\X", "B:WIN"). Any other argument that holds a "/" is a path
// ("./MY.MEN", "../X", "menu/my.men"); one without a "/" never is.
bool isHostPathArgument(std::string_view argument);

// The DOS path ("A:\MENU\MY.MEN", "A:\" for a drive's own folder) by which
// DOS on m sees the existing host file or folder at hostPath (host bytes,
// relative to the host's working directory). The drive is the one whose
// folder holds the resolved path; every component below it must be a name
// DOS sees (8.3 in Shift-JIS, told apart from its neighbours, no device).
// nullopt with the reason in error when DOS cannot reach it.
std::optional<std::string> dosPathOfHostPath(Machine& m, const std::string& hostPath, std::string& error);

// Puts the DOS path in args[i] for every host path argv[i] (i >= 1); args
// are the converted arguments. False with a message naming the argument
// when one has no DOS path.
bool takeHostPaths(Machine& m, int argc, char** argv, std::vector<std::string>& args, std::string& message);

}  // namespace platform::host
