/*
 * Turns a parsed request into text or JSON on standard output and an exit status. runReport makes
 * one Reports object for the call, and run refuses a request that carries an error before it picks
 * the list, check or show method by kind. These get the menu from readReportMenu or checkMenu,
 * build their output as one string and write it in one go, while error messages go to standard
 * error so that scripts can parse the output. Menu text is held in Shift-JIS and passes through
 * host() on its way out, except for --raw and the title_sjis field; host paths are host bytes
 * already and must not be converted again.
 */
#include "startup/menu_reports.h"

#include <optional>
#include <string>

#include "menu/section_extraction.h"
#include "platform/machine/machine.h"
#include "startup/json_text.h"
#include "startup/menu_problems.h"
#include "startup/report_menu.h"
#include "startup/restart_command.h"

namespace startup {

namespace {

using menu::ZkvOptionTBL;

// The drive bits are tested before the texts, so "section" and "plain" are given only to entries
// with neither bit set.
const char* kindOf(const ZkvOptionTBL& e) {
  if (e.type & menu::ENTRY_DRIVE_MENU) return "drive-menu";
  if (e.type & menu::ENTRY_DRIVE) return "drive";
  return e.hasTexts() ? "section" : "plain";
}

// An extracted file is not called missing even when it does not exist yet, because the restart
// writes it.
std::string fileText(const EntryFile& f) {
  std::string t = f.hostPath;
  if (f.extracted) t += " (written at the restart)";
  else if (!f.exists) t += " (missing)";
  return t;
}

// The json argument is built before the call whether it is wanted or not: for a row of -1 the text
// "-1" is made, then dropped in favour of null.
std::string jsonOrNull(bool present, const std::string& json) { return present ? json : "null"; }

// One of the two files --show prints. A text without a value means a missing file; an empty string
// means a file that is there but has nothing in it.
struct ShownText {
  const char* name;     // what the boot tool makes of it
  std::string dosPath;  // the file, or where the restart writes it
  bool extracted = false;
  std::optional<std::string> text;

  // Gives for example "=== CONFIG.SYS: PATH, from the menu file ===". The path comes from
  // hostPathOf as host bytes, so showReport adds the heading without passing it through host().
  std::string heading(platform::Dos& dos) const {
    std::string h = std::string("=== ") + name + ": " + hostPathOf(dos, dosPath);
    if (extracted) h += ", from the menu file";
    else if (!text) h += " (missing)";
    return h + " ===\n";
  }
};

// The reports of one run, written through its DOS.
class Reports {
 public:
  explicit Reports(platform::Machine& machine) : machine_(machine) {}

  int run(const StartupState& state, const ReportRequest& request) {
    // The error comes first because a request can hold a kind as well: --list --check leaves kind
    // CHECK with the error set.
    if (!request.error.empty()) {
      dos().writeStderr("zivizuz: " + request.error + "\n");
      return REPORT_FAILED;
    }
    switch (request.kind) {
      case ReportKind::LIST: return listReport(state, request);
      case ReportKind::CHECK: return checkReport(state, request);
      case ReportKind::SHOW: return showReport(state, request);
      case ReportKind::NONE: break;
    }
    // Reached with kind NONE, which asks for no report.
    return REPORT_FAILED;
  }

 private:
  // Shift-JIS text for the output, in the host's charset.
  std::string host(std::string_view sjis) const { return dos().hostText(sjis); }

  // Tells the user why there is no report; the caller then has to return REPORT_FAILED itself.
  bool menuReadable(const ReportMenu& m) {
    if (m.status == MenuReadStatus::READ) return true;
    dos().writeStderr(m.path + (m.status == MenuReadStatus::IS_CACHE ? ": is a menu cache file, not a menu file\n"
                                                                     : ": cannot be read\n"));
    return false;
  }

  // --- --list ------------------------------------------------------------------

  std::string listLine(const ReportMenu& m, const ListedEntry& l) {
    const ZkvOptionTBL& e = *l.entry;
    std::string kind = kindOf(e);
    if (e.type & menu::ENTRY_HIDDEN) kind = "hidden " + kind;
    if (!e.linkExtension().empty()) kind += "+" + host(e.linkExtension());
    // Row -1 stands for a hidden entry or one beyond the last screen row. It prints as "-", as do
    // an empty key and extension, so the leading columns keep their places.
    std::string t = (l.row >= 0 ? std::to_string(l.row) : "-") + "  ";
    t += (e.keyChars().empty() ? std::string("-") : host(e.keyChars())) + "  ";
    t += (e.extension().empty() ? std::string("-") : host(e.extension())) + "  " + kind;
    // The DOS field and the options are left out when empty, so each carries a label instead of
    // relying on its position.
    if (!e.dosField().empty()) t += "  dos=" + host(e.dosField());
    if (!e.options().empty()) t += "  options=\"" + host(e.options()) + "\"";
    t += "  " + host(e.title());
    // The first letter is enough to tell the two roles apart: "config" or "autoexec".
    for (const EntryFile& f : entryFiles(m, e))
      t += std::string("  ") + (f.role[0] == 'c' ? "CONFIG: " : "AUTOEXEC: ") + fileText(f);
    return t + "\n";
  }

  // Writes the same keys for every entry: an absent row, line or link is null and an empty text
  // field is "", so a script need not test whether a key exists.
  std::string listJson(const ReportMenu& m, const ListedEntry& l, const EntryLines& lines) {
    const ZkvOptionTBL& e = *l.entry;
    // The line is 0, and so null in the output, for drive rows, which come from no line of the
    // menu file.
    const uint32_t line = lines.lineOf(&e);
    std::string j = "{\"row\": " + jsonOrNull(l.row >= 0, std::to_string(l.row));
    j += ", \"line\": " + jsonOrNull(line != 0, std::to_string(line));
    j += ", \"key\": " + jsonString(host(e.keyChars()));
    j += ", \"extension\": " + jsonString(host(e.extension()));
    j += ", \"dos\": " + jsonString(host(e.dosField()));
    j += ", \"options\": " + jsonString(host(e.options()));
    j += std::string(", \"kind\": \"") + kindOf(e) + "\"";
    j += std::string(", \"hidden\": ") + ((e.type & menu::ENTRY_HIDDEN) ? "true" : "false");
    j += ", \"extends\": " + jsonOrNull(!e.linkExtension().empty(), jsonString(host(e.linkExtension())));
    j += ", \"title\": " + jsonString(host(e.title()));
    // The title is also given as its own bytes, since the host's charset may not hold every
    // character; title_exact says whether the converted title lost anything.
    j += ", \"title_sjis\": \"" + hexBytes(e.title()) + "\"";
    j += std::string(", \"title_exact\": ") + (dos().convertsExactly(e.title()) ? "true" : "false");
    j += ", \"files\": [";
    bool first = true;
    for (const EntryFile& f : entryFiles(m, e)) {
      j += std::string(first ? "" : ", ") + "{\"role\": \"" + f.role + "\", \"path\": " + jsonString(f.hostPath) +
           ", \"exists\": " + (f.exists ? "true" : "false") + ", \"extracted\": " + (f.extracted ? "true" : "false") +
           "}";
      first = false;
    }
    return j + "]}";
  }

  int listReport(const StartupState& state, const ReportRequest& r) {
    // Filled while the menu is read and keyed by the addresses of its entries, so it is of use
    // only together with the ReportMenu read on the next line.
    EntryLines lines;
    ReportMenu m = readReportMenu(machine_, state, r.menuIndex, &lines);
    if (!menuReadable(m)) return REPORT_FAILED;
    std::string out;
    if (r.json) out = "{\"menu\": " + jsonString(m.hostPath) + ", \"entries\": [";
    bool first = true;
    for (const ListedEntry& l : listedEntries(m)) {
      // The separator goes before each entry, not after it, so no comma follows the last one,
      // which JSON would reject.
      if (r.json) out += std::string(first ? "\n  " : ",\n  ") + listJson(m, l, lines);
      else out += listLine(m, l);
      first = false;
    }
    if (r.json) out += "\n]}\n";
    dos().writeStdoutBytes(out);
    return REPORT_OK;
  }

  // --- --check -----------------------------------------------------------------

  int checkReport(const StartupState& state, const ReportRequest& r) {
    MenuCheck check = checkMenu(machine_, state, r.menuIndex);
    const bool readable = check.menu.status == MenuReadStatus::READ;
    // With --json an unreadable menu still gives a whole object with "readable": false, so a
    // script has something to parse; the status is 255 in both forms.
    if (!r.json && !menuReadable(check.menu)) return REPORT_FAILED;
    std::string out;
    if (r.json) {
      out = "{\"menu\": " + jsonString(check.menu.hostPath) + ", \"readable\": " + (readable ? "true" : "false") +
            ", \"problems\": [";
      bool first = true;
      for (const MenuProblem& p : check.problems) {
        out += std::string(first ? "\n  " : ",\n  ") + "{\"line\": " + std::to_string(p.line) + ", \"code\": \"" +
               p.code + "\", \"message\": " + jsonString(host(p.message)) + "}";
        first = false;
      }
      out += check.problems.empty() ? "]}\n" : "\n]}\n";
    } else {
      for (const MenuProblem& p : check.problems)
        out += check.menu.hostPath + ":" + std::to_string(p.line) + ": " + host(p.message) + "\n";
    }
    dos().writeStdoutBytes(out);
    // Tested before the problems are counted, since an unreadable menu with an empty problem list
    // would otherwise end with status 0.
    if (!readable) return REPORT_FAILED;
    return check.problems.empty() ? REPORT_OK : REPORT_PROBLEMS;
  }

  // --- --show ------------------------------------------------------------------

  ShownText plainFile(const char* name, const std::string& dosPath) {
    // A result without a value is kept as it is: the heading then says "(missing)" and showReport
    // returns 1.
    return {name, dosPath, false, menu::fileText(dos(), dosPath)};
  }

  int showReport(const StartupState& state, const ReportRequest& r) {
    ReportMenu m = readReportMenu(machine_, state, r.menuIndex);
    if (!menuReadable(m)) return REPORT_FAILED;
    // Searches the menu file's entries only, not the drive rows, and the first match wins. Null is
    // no error here, as the else branch below deals with it.
    const ZkvOptionTBL* e = entryOfExtension(*m.table, r.extension);
    ShownText config, autoexec;
    if (e && e->hasTexts()) {
      // The sections are put together in memory, so showing them writes nothing to disk.
      std::optional<menu::ExtractedTexts> t = menu::extractedTexts(*m.table, *e, m.path, m.folder());
      if (!t) return REPORT_FAILED;
      // The path is the one the restart would write, such as A:\MENU\CONFIG.&&&, though the text
      // shown was made just now.
      config = {"CONFIG.SYS", m.folder() + "CONFIG." + EXTRACTED_EXTENSION, true, t->config};
      autoexec = {"AUTOEXEC.BAT", m.folder() + "AUTOEXEC." + EXTRACTED_EXTENSION, true, t->autoexec};
    } else {
      // Without an entry the restart still names the configuration.
      const std::string ext = e ? std::string(e->extension()) : r.extension;
      // For the extension GAME these are CONFIG.GAME and AUTOEXEC.GAME in the menu file's folder.
      config = plainFile("CONFIG.SYS", m.folder() + "CONFIG." + ext);
      autoexec = plainFile("AUTOEXEC.BAT", m.folder() + "AUTOEXEC." + ext);
    }
    // Raw output is one file's bytes with no heading and no conversion, fit for redirecting into a
    // file. Only the file asked for decides the status; the other may be missing.
    if (r.raw != RawText::NONE) {
      const ShownText& one = r.raw == RawText::CONFIG ? config : autoexec;
      if (!one.text) {
        dos().writeStderr(one.dosPath + ": missing\n");
        return REPORT_PROBLEMS;
      }
      dos().writeStdoutBytes(*one.text);
      return REPORT_OK;
    }
    std::string out;
    for (const ShownText* s : {&config, &autoexec}) {
      out += s->heading(dos());
      if (!s->text) continue;
      out += host(*s->text);
      // Ends an unfinished last line so that the next heading starts on a line of its own.
      if (!s->text->empty() && s->text->back() != '\n') out += "\n";
    }
    dos().writeStdoutBytes(out);
    // One missing file is enough for status 1, though whatever was found has been printed.
    return config.text && autoexec.text ? REPORT_OK : REPORT_PROBLEMS;
  }

  platform::Dos& dos() const { return machine_.dos(); }

  // Held by reference, so the machine must outlive the object; runReport keeps it only for one
  // call.
  platform::Machine& machine_;
};

}  // namespace

int runReport(platform::Machine& machine, const StartupState& state, const ReportRequest& request) {
  return Reports(machine).run(state, request);
}

}  // namespace startup
