/*
 * Checks a menu file and returns its problems sorted by line. checkMenu hands a Collector to
 * readReportMenu, which reports raw lines, menu lines and section events to it during the read.
 * Collector::checkBytes then examines the kept text of the lines, and EntryChecks walks the
 * finished table, adding to the same Collector. The entry checks need the table and the line
 * numbers gathered while reading, so they run only after a successful read.
 */
#include "startup/menu_problems.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "menu/cache_layout.h"
#include "menu/menu_line.h"
#include "menu/section_extraction.h"
#include "platform/text/sjis.h"
#include "settings/records.h"
#include "ui/fit_text.h"
#include "ui/frame_chars.h"
#include "windows/restart_menu.h"

namespace startup {

namespace {

using menu::ZkvOptionTBL;

// What a problem quotes of a line: a few whole characters.
constexpr size_t QUOTE_BYTES = 16;

std::string quote(std::string_view text) {
  text = text.substr(0, text.find('\n'));
  std::string q(text.substr(0, sjis::fittingPrefix(text, QUOTE_BYTES)));
  // The text was already cut at its line end, so the dots mark only a quote shortened by
  // QUOTE_BYTES and not a following line.
  if (q.size() < text.size()) q += "...";
  return "\"" + q + "\"";
}

std::string number(size_t n) { return std::to_string(n); }

// The byte position of the first byte that is no Shift-JIS, or npos.
size_t firstNonShiftJis(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (sjis::isLeadByte(b)) {
      // A lead byte at the end of the text, or one without a valid trail byte, is reported at the
      // lead byte's own position.
      if (i + 1 >= s.size() || !sjis::isTrailByte(static_cast<unsigned char>(s[i + 1]))) return i;
      // The trail byte is skipped unexamined by the branches here, since its value may also be
      // that of a lead byte or an ASCII character.
      ++i;
    } else if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Digits, then optionally a point and more digits: "6" and "6.22" pass, while "6.", ".5" and
// "6.2.1" do not.
bool isVersion(std::string_view v) {
  size_t i = 0;
  auto digits = [&] {
    size_t from = i;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') ++i;
    return i > from;
  };
  if (!digits()) return false;
  if (i < v.size() && v[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  return i == v.size();
}

const char* noteCode(menu::LineNote n) {
  switch (n) {
    case menu::LineNote::DROPPED_TEXT: return "dropped-text";
    case menu::LineNote::UNCLOSED_QUOTE: return "unclosed-quote";
    case menu::LineNote::DOS_WITHOUT_BLANK: return "dos-without-blank";
    case menu::LineNote::NOT_A_KEY: return "not-a-key";
    case menu::LineNote::LONG_KEY_WORD: return "unknown-word";
  }
  return "";
}

std::string noteMessage(menu::LineNote n, std::string_view at) {
  switch (n) {
    // at starts where the note points, so the quote covers just the text lost before the next @.
    case menu::LineNote::DROPPED_TEXT: return "text before an @ item is left out: " + quote(at.substr(0, at.find('@')));
    case menu::LineNote::UNCLOSED_QUOTE: return "@\" has no closing quote: no option, the rest is title: " + quote(at);
    case menu::LineNote::DOS_WITHOUT_BLANK:
      return "@dos= ends the line: no DOS field, it is read as title: " + quote(at);
    case menu::LineNote::NOT_A_KEY: return "the character after @ is no key character: " + quote(at);
    case menu::LineNote::LONG_KEY_WORD:
      return "unknown @ word: only its first character is the key, the next is skipped: " + quote(at);
  }
  return "";
}

// Collects what the reader meets.
class Collector : public EntryLines {
 public:
  // A line over the reader's limit arrives in several calls with the same number. The pieces are
  // joined again and counted, so that checkBytes can report the split and give columns within the
  // whole line.
  void lineRead(uint32_t line, std::string_view bytes) override {
    std::string& text = lines_[line];
    text += bytes;
    ++pieces_[line];
  }

  // The base class must see every call too: lineOf, from which EntryChecks takes its line numbers,
  // is inherited from it.
  void menuLineRead(uint32_t line, std::string_view text, const ZkvOptionTBL* entry) override {
    EntryLines::menuLineRead(line, text, entry);
    if (!entry) add(line, "no-entry", "the line gives no entry: it names no extension");
    std::string keys, options, extension, dos, title;
    std::vector<menu::LineNoteAt> notes;
    // Parsed once more just for the notes; the five texts are thrown away. Each note's position is
    // an offset into this same text.
    menu::parseMenuLine(text, keys, options, extension, dos, title, &notes);
    for (const menu::LineNoteAt& n : notes) add(line, noteCode(n.note), noteMessage(n.note, text.substr(n.position)));
  }

  void sectionEvent(uint32_t line, menu::SectionEvent event) override {
    switch (event) {
      case menu::SectionEvent::UNCLOSED: add(line, "unclosed-section", "SECTION START without SECTION END"); break;
      case menu::SectionEvent::END_WITHOUT_START:
        add(line, "end-without-start", "SECTION END without SECTION START");
        break;
      case menu::SectionEvent::NO_MENU_LINE:
        add(line, "no-menu-line", "the section has no line after @MENU: it gives no entry and its texts are lost");
        break;
      case menu::SectionEvent::IGNORED_LINE:
        add(line, "ignored-line", "line before @MENU, @CONFIG or @AUTOEXEC is ignored");
        break;
      case menu::SectionEvent::MENU_LINE_REPLACED:
        add(line, "menu-line-replaced", "a second line after @MENU replaces the first");
        break;
      case menu::SectionEvent::SECTION_WORD_ALONE:
        add(line, "unknown-keyword", "SECTION without START or END is no keyword");
        break;
    }
  }

  void add(uint32_t line, const char* code, std::string message) {
    problems_.push_back({line, code, std::move(message)});
  }

  const std::map<uint32_t, std::string>& lines() const { return lines_; }
  std::vector<MenuProblem>& problems() { return problems_; }

  void checkBytes(bool utf8) {
    for (const auto& [line, text] : lines_) {
      // Tested before the UTF-8 shortcut below, so long lines are reported in either encoding.
      if (pieces_[line] > 1)
        add(line, "long-line",
            "line longer than " + number(menu::MENU_LINE_LIMIT) + " bytes: read as " + number(pieces_[line]) +
                " lines");
      if (utf8) continue;
      // The offset counts bytes from 0 and the message counts columns from 1; a double-byte
      // character therefore takes two columns.
      const size_t bad = firstNonShiftJis(text);
      if (bad != std::string_view::npos)
        add(line, "not-shift-jis", "bytes that are not Shift-JIS from column " + number(bad + 1));
    }
    if (!utf8) return;
    // One warning speaks for the whole file. The map is ordered by line number, so it lands on the
    // first line with a byte from 0x80 up.
    for (const auto& [line, text] : lines_) {
      if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        add(line, "utf-8", "the file is UTF-8, not Shift-JIS: its titles show as garbage; convert it to Shift-JIS");
        return;
      }
    }
  }

 private:
  std::map<uint32_t, std::string> lines_;
  std::map<uint32_t, size_t> pieces_;
  std::vector<MenuProblem> problems_;
};

// Checks the entries of a table that was read. The constructor dereferences menu.table, so it must
// not be null, and the menu, the Collector and the table must outlive the object, which keeps
// references to the first two.
class EntryChecks {
 public:
  EntryChecks(const ReportMenu& menu, Collector& c, const StartupState& state)
      : menu_(menu), c_(c), links_(*menu.table),
        showExtension_(state.settingsRecord[settings::rec::SHOW_EXTENSION] != 0) {}

  // Walks the whole table first, hidden entries included, then the listed entries for what depends
  // on screen rows. Table order matters to duplicates, which treats the first holder of an
  // extension or key as the rightful one.
  void run() {
    bool rowsLeftOut = false;
    std::vector<ListedEntry> listed = listedEntries(menu_, &rowsLeftOut);
    std::set<const ZkvOptionTBL*> reached = reachedFromListed(listed);
    size_t count = 0;
    bool leftOutSaid = false;
    for (const ZkvOptionTBL* e = menu_.table->firstEntry(); e; e = e->nextEntry()) {
      const uint32_t line = c_.lineOf(e);
      fields(*e, line);
      duplicates(*e, line);
      files(*e, line);
      links(*e, line);
      if ((e->type & menu::ENTRY_HIDDEN) && !reached.count(e))
        c_.add(line, "unused-base",
               "hidden section " + std::string(e->extension()) +
                   " is extended by no listed entry: only the command line reaches it");
      // Equality makes this fire once, at the first entry beyond the limit; the entries after it
      // go on to the recordCanHold test.
      if (++count == menu::CACHE_MAX_RECORDS + 1)
        c_.add(line, "cache-full",
               "the menu cache holds at most " + number(menu::CACHE_MAX_RECORDS) +
                   " entries: with the fast-menu option this menu is parsed every time");
      else if (!menu::recordCanHold(*e))
        c_.add(line, "cache-cannot-hold", "the menu cache cannot hold this entry's texts: the file is parsed instead");
    }
    if (!menu_.table->firstEntry()) c_.add(1, "no-entries", "the menu file gives no entry");
    for (const ListedEntry& l : listed) {
      if (!l.entry || !(l.entry->type & menu::ENTRY_MENU)) continue;
      if (l.row >= 0) titleCut(*l.entry, c_.lineOf(l.entry));
      // Only the first visible menu entry without a row is reported, since its message covers
      // those after it.
      if (rowsLeftOut && l.row < 0 && !(l.entry->type & menu::ENTRY_HIDDEN) && !leftOutSaid) {
        leftOutSaid = true;
        c_.add(c_.lineOf(l.entry), "too-many-rows",
               "the menu shows " + number(windows::MAX_ROWS) + " rows: this entry and those after it get none");
      }
    }
  }

 private:
  // Collects the bases that entries with a row depend on, directly or through other bases: if a
  // listed A extends B and B extends C, the set gets B and C.
  std::set<const ZkvOptionTBL*> reachedFromListed(const std::vector<ListedEntry>& listed) const {
    std::set<const ZkvOptionTBL*> reached;
    for (const ListedEntry& l : listed) {
      if (l.row < 0 || !(l.entry->type & menu::ENTRY_MENU) || l.entry->linkExtension().empty()) continue;
      menu::LinkChain chain = menu::linkChain(links_, *l.entry);
      // Starts at the second element because the chain begins with the listed entry itself, which
      // does not count as its own base.
      reached.insert(chain.entries.begin() + 1, chain.entries.end());
    }
    return reached;
  }

  // At most one extension problem is reported for an entry, the first that applies. Reading ext[0]
  // relies on the extension not being empty.
  void fields(const ZkvOptionTBL& e, uint32_t line) {
    const std::string_view ext = e.extension();
    if (ext.find('\t') != std::string_view::npos)
      c_.add(line, "tab-in-extension", "a tab is no blank: the extension is " + quote(ext));
    else if (ext[0] == '@')
      c_.add(line, "at-extension", "the line begins with @: " + quote(ext) + " is read as the extension");
    else if (ext.size() > 3)
      c_.add(line, "long-extension", "the extension " + quote(ext) + " is longer than three characters");
    if (!e.dosField().empty() && !isVersion(e.dosField()))
      c_.add(line, "bad-dos-version", "the DOS field " + quote(e.dosField()) + " is no version");
  }

  void duplicates(const ZkvOptionTBL& e, uint32_t line) {
    const std::string ext(e.extension());
    if (auto [it, added] = extensions_.emplace(ext, line); !added)
      c_.add(
          line, "duplicate-extension",
          "extension " + ext + " again (line " + number(it->second) + "): the command line and links take the first");
    // Hidden entries claim no key, so they neither cause nor receive a duplicate-key problem. Of
    // several key characters only the first is compared.
    if (e.keyChars().empty() || (e.type & menu::ENTRY_HIDDEN)) return;
    const std::string key(e.keyChars().substr(0, 1));
    if (auto [it, added] = keys_.emplace(key, line); !added)
      c_.add(line, "duplicate-key",
             "key " + key + " again (line " + number(it->second) + "): this entry cannot be reached by its key");
  }

  void files(const ZkvOptionTBL& e, uint32_t line) {
    // An entry that has its own texts is not checked for files.
    if (e.hasTexts()) return;
    for (const EntryFile& f : entryFiles(menu_, e))
      if (!f.exists) c_.add(line, "missing-file", f.dosPath + " does not exist");
  }

  void links(const ZkvOptionTBL& e, uint32_t line) {
    if (e.linkExtension().empty()) return;
    menu::LinkChain chain = menu::linkChain(links_, e);
    // The last entry of the chain holds the broken link, which may not be the entry being checked:
    // if A extends B and B extends a missing C, the problem on A's line says that B extends C.
    if (chain.end == menu::ChainEnd::MISSING_TARGET) {
      const std::string link(chain.entries.back()->linkExtension());
      std::string message =
          std::string(chain.entries.back()->extension()) + " extends " + link + ", which no entry has";
      if (sjis::upper(link) != link) message += " (links compare with case: write " + sjis::upper(link) + ")";
      c_.add(line, "unknown-base", message);
    } else if (chain.end == menu::ChainEnd::CYCLE) {
      // Each entry adds its name and an arrow, and the last one's link closes the loop: A and B
      // extending each other give "A -> B -> A".
      std::string path;
      for (const ZkvOptionTBL* x : chain.entries) path += std::string(x->extension()) + " -> ";
      path += chain.entries.back()->linkExtension();
      c_.add(line, "link-cycle", std::string(e.extension()) + " extends itself through " + path);
    }
  }

  void titleCut(const ZkvOptionTBL& e, uint32_t line) {
    std::string full;
    windows::composeRowText(full, &e, showExtension_);
    const std::string shown = ui::fitText(windows::ROW_TEXT_WIDTH, full);
    // Compares only as many bytes as the full text has, so padding after a text that fits is no
    // cut; a shorter shown text compares unequal.
    if (shown.compare(0, full.size(), full) == 0) return;
    // The title is taken to be the end of the composed row, so its start is found by counting back
    // its length.
    const size_t titleStart = full.size() - e.title().size();
    size_t cut = titleStart;
    // Steps over whole characters that the screen text still shares with the full one. The length
    // test must precede compare, which throws when cut lies beyond the end of shown. If nothing of
    // the title survives, the reported count is 0.
    for (size_t n; cut < full.size() && cut + (n = sjis::charLength(full, cut)) <= shown.size() &&
                   shown.compare(cut, n, full, cut, n) == 0;)
      cut += n;
    c_.add(line, "title-cut",
           "the screen cuts the title after " + number(cut - titleStart) + " bytes, before " +
               quote(std::string_view(full).substr(cut)));
  }

  const ReportMenu& menu_;
  Collector& c_;
  menu::LinkIndex links_;
  bool showExtension_;
  std::unordered_map<std::string, uint32_t> extensions_, keys_;
};

}  // namespace

MenuCheck checkMenu(platform::Machine& machine, const StartupState& state, uint16_t menuIndex) {
  Collector collector;
  MenuCheck check{readReportMenu(machine, state, menuIndex, &collector), {}};
  // For a menu that could not be read, the status alone is returned; whatever the Collector
  // gathered until then is dropped.
  if (check.menu.status != MenuReadStatus::READ) return check;
  ui::fillFrameChars();
  collector.checkBytes(check.menu.table->utf8Text());
  EntryChecks(check.menu, collector, state).run();
  check.problems = std::move(collector.problems());
  // Stable, so that problems on the same line stay in the order found: those from reading, then
  // from the bytes, then from the entry checks.
  std::stable_sort(check.problems.begin(), check.problems.end(),
                   [](const MenuProblem& a, const MenuProblem& b) { return a.line < b.line; });
  return check;
}

}  // namespace startup
