/*
 * Turns a host path into a DOS path in two steps: it picks the mapped drive whose folder holds the
 * path, then converts the rest name by name to Shift-JIS, giving up at the first name it refuses.
 */
#include "host_argument.h"

namespace boottool {

std::optional<std::string> dosPathOfHostArgument(platform::HostServices& host, const platform::DriveMap& map,
                                                 const std::string& hostPath, std::string& error) {
  int best = -1;
  std::string rest;
  for (int i = 0; i <= map.lastDrive(); ++i) {
    const platform::DriveMapping* m = map.drive(i);
    if (!m) continue;
    std::optional<std::string_view> below = platform::pathBelowFolder(hostPath, m->hostRoot);
    // Of two folders that both hold the path, the longer is the deeper; at equal length the
    // earlier letter stays.
    if (below && (best < 0 || m->hostRoot.size() > map.drive(best)->hostRoot.size())) {
      best = i;
      rest = *below;
    }
  }
  error = hostPath + " lies on no drive of ZIVIZUZ_DRIVES";
  if (best < 0 || rest.empty()) return std::nullopt;
  std::string dos = std::string(1, char('A' + best)) + ":";
  size_t start = 0;
  // With <=, a trailing slash yields a last empty name, so "WIN/" is refused.
  while (start <= rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    std::string name = rest.substr(start, end - start);
    std::optional<std::string> sjis = host.toShiftJis(name);
    if (name.empty() || name == "." || name == ".." || !sjis) {
      error = hostPath + ": " + (name.empty() ? "an empty" : "the") + " name \"" + name + "\" is no DOS name";
      return std::nullopt;
    }
    dos += "\\" + *sjis;
    start = end + 1;
  }
  return dos;
}

}  // namespace boottool
