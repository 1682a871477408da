/*
 * Turns the words of a restart command into a BootRequest, or into nullopt with the reason in
 * error. The caller picks the parser by formOfName. Both parsers walk the words once from the left
 * with an index, and what follows the recognised words goes into options untested. Only the form
 * of the words is checked here, so whether a drive or file exists is left to the caller. The DOS
 * version stays text in the request, and parseDosVersion reads it later.
 */
#include "boot_request.h"

#include "platform/text/sjis.h"

namespace boottool {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return sjis::asciiUpper(c) >= 'A' && sjis::asciiUpper(c) <= 'Z'; }

// Looks at the first two bytes only: "C:WIN" gives 2, and a word without a letter and colon gives
// -1.
int driveOf(const std::string& word) {
  return word.size() >= 2 && isLetter(word[0]) && word[1] == ':' ? sjis::asciiUpper(word[0]) - 'A' : -1;
}

// A DOS extension: one to three bytes, no separator, dot, wildcard or blank
// ("&&&" is the multi-file one), so CONFIG.<ext> stays one name.
bool isExtension(const std::string& ext) {
  if (ext.empty() || ext.size() > 3) return false;
  // Steps by whole characters, because the second byte of a double-byte character can equal a
  // backslash or a bar and must not count as one.
  for (size_t i = 0; i < ext.size(); i += sjis::charLength(ext, i)) {
    if (sjis::charLength(ext, i) == 1 && std::string_view("\\/:.*?\" <>|,;=").find(ext[i]) != std::string_view::npos)
      return false;
    if (static_cast<unsigned char>(ext[i]) < 0x20) return false;
  }
  return true;
}

// A directory as the restart cycle gives it: absolute, without drive.
bool isDirectory(const std::string& dir) {
  if (dir.empty() || dir[0] != '\\' || dir.find(':') != std::string::npos) return false;
  for (char c : dir)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// A version or nothing: the Boot form's DOS field is told from an option
// by its form.
bool looksLikeVersion(const std::string& word) { return parseDosVersion(word).has_value(); }

}  // namespace

BootForm formOfName(const std::string& programName) {
  size_t slash = programName.rfind('/');
  std::string base = sjis::upper(slash == std::string::npos ? programName : programName.substr(slash + 1));
  return base == "BOOT" ? BootForm::boot : BootForm::zkv;
}

std::optional<DosVersion> parseDosVersion(const std::string& field) {
  size_t dot = field.find('.');
  // Without a dot, substr up to npos takes the whole field as the major part.
  std::string major = field.substr(0, dot), minor = dot == std::string::npos ? "" : field.substr(dot + 1);
  auto digits = [](const std::string& s) {
    for (char c : s)
      if (!isDigit(c)) return false;
    return true;
  };
  // An empty field ends here too, since the major part must be one digit from 1 to 9.
  if (major.size() != 1 || !digits(major) || major[0] == '0') return std::nullopt;
  if (minor.size() > 2 || !digits(minor) || (dot != std::string::npos && minor.empty())) return std::nullopt;
  DosVersion v;
  v.major = major[0] - '0';
  // A single minor digit counts tens, so "6.2" gives 20 like "6.20", while "6.02" gives 2.
  if (minor.size() == 1) v.minor = (minor[0] - '0') * 10;
  if (minor.size() == 2) v.minor = (minor[0] - '0') * 10 + (minor[1] - '0');
  return v;
}

std::optional<BootRequest> parseZkv(const std::vector<std::string>& words, std::string& error) {
  BootRequest r;
  size_t i = 0;
  if (i < words.size() && sjis::upper(words[i].substr(0, 4)) == "DIR=") {
    r.directory = words[i].substr(4);
    if (!isDirectory(r.directory)) {
      error = "DIR= needs a directory from the drive's root, such as DIR=\\MENU";
      return std::nullopt;
    }
    ++i;
  }
  if (i == words.size()) {
    error = "no drive and configuration given";
    return std::nullopt;
  }
  const std::string& target = words[i++];
  r.drive = driveOf(target);
  std::string rest = r.drive < 0 ? "" : target.substr(2);
  // "C:WIN,6.2" splits into WIN and 6.2; without a comma the whole rest is the extension.
  size_t comma = rest.find(',');
  r.extension = rest.substr(0, comma);
  if (comma != std::string::npos) r.dosVersion = rest.substr(comma + 1);
  if (r.drive < 0) {
    error = "\"" + target + "\" names no drive";
    return std::nullopt;
  }
  // Directory and extension come together or not at all, so placesConfiguration() can test the
  // extension alone.
  if (r.directory.empty() != r.extension.empty()) {
    error = r.directory.empty() ? "a configuration needs DIR= before it" : "DIR= needs a configuration after the drive";
    return std::nullopt;
  }
  if (!r.extension.empty() && !isExtension(r.extension)) {
    error = "\"" + r.extension + "\" is no configuration extension";
    return std::nullopt;
  }
  r.options.assign(words.begin() + long(i), words.end());
  return r;
}

std::optional<BootRequest> parseBoot(const std::vector<std::string>& words, std::string& error) {
  BootRequest r;
  size_t i = 0;
  if (i < words.size() && sjis::upper(words[i]) == "/F") {
    r.choice = DriveChoice::firstFloppy;
    ++i;
  } else if (i < words.size() && driveOf(words[i]) >= 0) {
    const std::string& path = words[i++];
    r.drive = driveOf(path);
    size_t last = sjis::findLast(path, '\\');
    // The npos test must come first: a backslash found after the drive and colon proves that
    // path[2] exists.
    if (last == std::string::npos || path[2] != '\\') {
      error = "\"" + path + "\" is no full path of a configuration, such as A:\\MENU\\WIN";
      return std::nullopt;
    }
    // "A:\MENU\WIN" has its last backslash at 7 and gives "\MENU"; "A:\WIN" has it at 2 and gives
    // the root.
    r.directory = last == 2 ? "\\" : path.substr(2, last - 2);
    r.extension = path.substr(last + 1);
    if (!isExtension(r.extension) || !isDirectory(r.directory)) {
      error = "\"" + path + "\" is no full path of a configuration, such as A:\\MENU\\WIN";
      return std::nullopt;
    }
    // A word that is no version stays in place and becomes the first option.
    if (i < words.size() && looksLikeVersion(words[i])) r.dosVersion = words[i++];
  } else if (i < words.size() && words[i][0] != '/') {
    error = "\"" + words[i] + "\" is no full path of a configuration, such as A:\\MENU\\WIN, nor /F";
    return std::nullopt;
  } else {
    // Reached with no words, or with a first slash word other than /F, which is kept as an option;
    // drive stays -1.
    r.choice = DriveChoice::firstHardDisk;
  }
  r.options.assign(words.begin() + long(i), words.end());
  return r;
}

std::string usageText(BootForm form) {
  if (form == BootForm::boot)
    return "usage: Boot <drive>:\\<directory>\\<extension> [<dos version>] [option...]\n"
           "       Boot /F [option...]     restart from the floppy drive\n"
           "       Boot [option...]        restart from the hard disk\n";
  return "usage: ZKV DIR=<directory> <drive>:<extension>[,<dos version>] [option...]\n"
         "       ZKV <drive>: [option...]     restart from the drive with its own files\n";
}

}  // namespace boottool
