// The command processor: a command line becomes a program and its
// arguments, split at blanks (20h) and run without any shell; and the
// shell it runs when asked for one.
#include <vector>

#include "platform/dos/dos_impl.h"
#include "platform/dos/dos_names.h"
#include "platform/text/sjis.h"

namespace platform {

namespace {

// Only 20h separates words, as the menu grammar counts blanks: a tab, CR
// or LF there is part of a text, so it stays inside its word here too and
// can never make an argument of its own. 20h is below 40h, so it never
// occurs inside a double-byte character.
std::vector<std::string> splitWords(std::string_view line) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : line) {
    if (c == ' ') {
      if (!cur.empty()) words.push_back(std::move(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(std::move(cur));
  return words;
}

bool hasBackslash(std::string_view s) { return sjis::findLast(s, '\\') != std::string_view::npos; }

bool isFile(const ResolvedPath& r) { return r.info && !r.info->isDirectory && r.path; }

}  // namespace

// An absolute DOS path on a mapped, ready drive as the host path it stands
// for: existing names as the host spells them, the rest as given; with
// leadsOut set, and never to be handed over, when it would lead out of the
// drive through a name DOS cannot see (a link out, a pipe).
std::optional<std::string> Dos::Impl::hostPathOfArgument(std::string_view word, bool& leadsOut) {
  Impl& d = *this;
  leadsOut = false;
  int drive = sjis::asciiUpper(word[0]) - 'A';
  const DriveMapping* m = d.drives.drive(drive);
  if (!m || !d.host.isReadableDirectory(m->hostRoot)) return std::nullopt;
  ResolvedPath r;
  if (d.resolve(word, r) == 0 && r.path) {
    HostDrive& host = *d.openDrives[size_t(r.drive)];
    leadsOut = !r.info && host.entryExists(*r.path);
    return d.hostPathOf(r.drive, *r.path);
  }
  ParsedPath p = d.parse(word);
  HostDrive* host = d.hostDrive(drive);
  std::string rel;
  for (const std::string& c : p.dirs) {
    rel = joinDrivePath(rel, d.host.fromShiftJis(c));
    if (host && host->entryExists(rel) && !host->fileInfo(rel)) leadsOut = true;
  }
  rel = joinDrivePath(rel, d.host.fromShiftJis(p.last));
  if (host && host->entryExists(rel) && !host->fileInfo(rel)) leadsOut = true;
  return d.host.joinPath(m->hostRoot, rel);
}

std::optional<std::string> Dos::hostPath(std::string_view dosPath) {
  if (!dosname::isAbsolutePath(dosPath)) return std::nullopt;
  bool leadsOut = false;
  std::optional<std::string> path = impl_->hostPathOfArgument(dosPath, leadsOut);
  if (leadsOut) return std::nullopt;
  return path;
}

// A program named by a DOS path; without an extension the command
// processor also tries .COM, .EXE and .BAT.
std::optional<std::string> Dos::Impl::hostPathOfProgram(const std::string& word) {
  Impl& d = *this;
  ResolvedPath r;
  if (d.resolve(word, r) != 0) return std::nullopt;
  if (isFile(r)) return d.hostPathOf(r.drive, *r.path);
  if (r.dosName.empty() || r.dosName.find('.') != std::string::npos) return std::nullopt;
  for (const char* ext : {".COM", ".EXE", ".BAT"}) {
    if (d.resolve(word + ext, r) == 0 && isFile(r)) return d.hostPathOf(r.drive, *r.path);
  }
  return std::nullopt;
}

int Dos::runCommand(std::string_view commandLine) {
  Impl& d = *impl_;
  std::vector<std::string> words = splitWords(commandLine);
  if (words.empty()) return 0;
  if (sjis::upper(words[0]) == "CLS") {
    d.host.clearTerminal();
    return 0;
  }
  std::vector<std::string> args;
  for (size_t i = 1; i < words.size(); ++i) {
    std::optional<std::string> hostPath;
    bool leadsOut = false;
    if (dosname::isAbsolutePath(words[i])) hostPath = d.hostPathOfArgument(words[i], leadsOut);
    if (leadsOut) {
      d.output(2, words[i] + ": leads outside its drive\n");
      return COMMAND_REFUSED;
    }
    args.push_back(hostPath ? *hostPath : d.host.fromShiftJis(words[i]));
  }
  const std::string& first = words[0];
  int status = -1;
  if (first[0] != '/' && (dosname::hasDriveLetter(first) || hasBackslash(first))) {
    if (std::optional<std::string> program = d.hostPathOfProgram(first)) status = d.host.runProgram(*program, args);
  } else {
    std::string program = d.host.fromShiftJis(first);
    status = d.host.runProgram(program, args);
    // DOS names are case-blind: ZKV also finds zkv on the PATH.
    std::string lower = program;
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    if (status == -1 && first[0] != '/' && lower != program) status = d.host.runProgram(lower, args);
  }
  if (status == -1) d.output(2, "Bad command or file name\n");
  return status;
}

bool Dos::staysInside(std::string_view dosPath) {
  if (!dosname::isAbsolutePath(dosPath)) return true;  // no host path is made of it
  bool leadsOut = false;
  impl_->hostPathOfArgument(dosPath, leadsOut);
  return !leadsOut;
}

std::string Dos::shellCommand() const {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    std::optional<std::string> value = environment(name);
    if (value && !value->empty()) return *value;
  }
  return "/bin/sh";
}

}  // namespace platform
