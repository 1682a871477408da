/*
 * Walks a CONFIG.SYS line by line and sorts each statement into one taken or one listed for the
 * user. What the taken lines say gathers in one Seen, and the memory settings are worked out only
 * after the last line, because UMB needs facts from two lines that may come in either order.
 */
#include "config_sys.h"

#include "platform/text/sjis.h"

namespace boottool {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string> words(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!cur.empty()) out.push_back(sjis::upper(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(sjis::upper(cur));
  return out;
}

std::string fileName(const std::string& path) {
  // A Shift-JIS trail byte can equal a backslash, hence the sjis search. With no backslash,
  // "A:HIMEM.SYS" is cut after the colon at index 1.
  size_t last = sjis::findLast(path, '\\');
  if (last == std::string::npos) last = path.find(':') == 1 ? 1 : std::string::npos;
  return last == std::string::npos ? path : path.substr(last + 1);
}

// line must not be empty, since front() is read; readConfigSys tests that first. The fourth byte
// tells "REM x" from "REMARK".
bool isComment(std::string_view line) {
  std::string head = sjis::upper(line.substr(0, 4));
  return line.front() == ';' || (head.starts_with("REM") && (head.size() == 3 || head[3] == ' ' || head[3] == '\t'));
}

struct Seen {
  bool himem = false, emm386 = false, emm386Ems = false, emm386Umb = false, dosUmb = false;
};

// Whether the line is one DOSBox takes; what it says goes into seen.
bool take(std::string_view line, Seen& seen) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  std::string key = sjis::upper(trim(line.substr(0, eq)));
  std::vector<std::string> value = words(line.substr(eq + 1));
  if (value.empty()) return false;
  if (key == "DOS") {
    // "HIGH,UMB" arrives as one word; with its comma made a blank, the second split gives "HIGH"
    // and "UMB".
    for (char& c : value[0])
      if (c == ',') c = ' ';
    for (const std::string& w : words(value[0]))
      if (w == "UMB") seen.dosUmb = true;
    return true;
  }
  if (key != "DEVICE" && key != "DEVICEHIGH") return false;
  std::string name = fileName(value[0]);
  if (name == "HIMEM.SYS") return seen.himem = true;
  if (name.find("EMM386") != 0) return false;
  seen.emm386 = true;
  bool noEms = false, ram = false;
  for (size_t i = 1; i < value.size(); ++i) {
    noEms = noEms || value[i] == "NOEMS";
    ram = ram || value[i] == "RAM";
  }
  // NOEMS gives UMB without EMS, RAM gives both, neither gives EMS alone. A later EMM386 line
  // overwrites both flags.
  seen.emm386Ems = !noEms;
  seen.emm386Umb = noEms || ram;
  return true;
}

}  // namespace

ConfigReading readConfigSys(std::string_view text) {
  ConfigReading r;
  Seen seen;
  text = text.substr(0, text.find('\x1A'));
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // npos + 1 wraps to 0, so without this test a last line lacking its LF would be read forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    std::string_view line = trim(raw);
    if (line.empty() || isComment(line)) continue;
    if (!take(line, seen)) r.notTaken.emplace_back(line);
  }
  r.memory.xms = seen.himem;
  r.memory.ems = seen.emm386 && seen.emm386Ems;
  r.memory.umb = seen.emm386 && seen.emm386Umb && seen.dosUmb;
  return r;
}

}  // namespace boottool
