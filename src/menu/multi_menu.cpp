/*
 * Turns a menu file into table entries. readFile opens the path, hands a file with the cache magic
 * to the cache reader, and otherwise runs a SectionReader over the same handle from the start of
 * the text. The reader is a state machine: each line may move the state, and a change of state
 * ends the text or section being read before the line itself is used. Finished sections go back
 * through closeSection, while lines outside a section go straight to addMenuLine. CONFIG and
 * AUTOEXEC texts are not stored, only their byte ranges in the file.
 */
#include "menu/multi_menu.h"

#include <memory>
#include <utility>

#include "base/flags.h"
#include "menu/menu_cache.h"
#include "menu/menu_encoding.h"
#include "menu/menu_line.h"
#include "platform/dos/dos_handle.h"
#include "platform/machine/machine.h"

namespace menu {

namespace {

// Where the reader stands in the file.
enum ReadState {
  PLAIN = 1,           // menu lines
  SECTION_OPENED = 2,  // after SECTION START, before the first keyword
  MENU_LINE = 3,       // after @MENU
  CONFIG_START = 4,    // after @CONFIG
  CONFIG_TEXT = 5,
  AUTOEXEC_START = 6,  // after @AUTOEXEC
  AUTOEXEC_TEXT = 7,
  SECTION_CLOSED = 8,  // SECTION END
  FILE_END = 9,
};

std::string_view skipBlanks(std::string_view s, bool tabsToo) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (tabsToo && s[i] == '\t'))) ++i;
  return s.substr(i);
}

// firstLine 0 means that no line was noted yet, so later lines of the same text leave the start
// alone.
void noteFirstLine(TextRange& range, uint32_t lineNumber, uint32_t pos) {
  if (range.firstLine != 0) return;
  range.firstLine = lineNumber;
  range.offset = pos;
}

// section_ is set from SECTION START until the section is closed, and state_ is PLAIN only while
// it is null. previous_ holds the state after the last line handled, so that run sees a change.
class SectionReader {
 public:
  SectionReader(ZkvMultiMenu& table, int handle)
      : table_(table), observer_(table.observer()), dos_(table.dos()), handle_(handle) {}

  int run() {
    std::string line;
    for (;;) {
      // Taken before the read, so pos_ is where this line begins: the start of a text for its
      // first line, the end of a text for the line that follows it.
      int64_t at = dos_.seek(handle_, 0, platform::SeekFrom::current);
      if (at >= 0) pos_ = uint32_t(at);
      ++lineNumber_;
      if (lineEnded_) ++fileLine_;
      std::string_view rest;
      if (dos_.readLine(handle_, line, MENU_LINE_LIMIT) <= 0) {
        state_ = FILE_END;
      } else {
        table_.noteTextLine(line);
        lineEnded_ = line.back() == '\n';
        if (observer_) observer_->lineRead(fileLine_, line);
        rest = skipBlanks(line, true);
        // Skipped lines never begin a text, but once one has begun they lie inside its byte range
        // and are kept.
        if (rest.empty() || rest[0] == '\n' || rest[0] == '*') continue;
        classify(rest);
      }
      // The end of the file passes through here too, so a text still open is measured up to the
      // end before its section is closed below.
      if (state_ != previous_ && changeState(rest)) continue;
      previous_ = state_;
      if (state_ == FILE_END) break;
      if (state_ == PLAIN) plainLine(rest);
    }
    // A section left open at the end of the file is reported, yet still becomes an entry.
    if (section_) tell(section_->startLine, SectionEvent::UNCLOSED);
    closeOpenSection();
    return count_;
  }

 private:
  void plainLine(std::string_view rest) {
    const bool added = table_.addMenuLine(ENTRY_MENU, rest);
    count_ += added;
    if (observer_) observer_->menuLineRead(fileLine_, rest, added ? table_.lastEntry() : nullptr);
  }

  void tell(uint32_t line, SectionEvent event) {
    if (observer_) observer_->sectionEvent(line, event);
  }

  // A keyword line, or a line of the open section's current part.
  void classify(std::string_view& rest) {
    if (startsWithKeyword(rest, "SECTION")) {
      rest = skipBlanks(rest.substr(7), true);
      if (startsWithKeyword(rest, "START")) state_ = SECTION_OPENED;
      else if (startsWithKeyword(rest, "END")) state_ = SECTION_CLOSED;
      else tell(fileLine_, SectionEvent::SECTION_WORD_ALONE);
      if (state_ == SECTION_CLOSED && !section_) tell(fileLine_, SectionEvent::END_WITHOUT_START);
    } else if (startsWithKeyword(rest, "@MENU")) {
      // Outside a section the state stays PLAIN, and the line goes on to the menu line grammar.
      if (!section_) return;
      state_ = MENU_LINE;
      if (startsWithKeyword(skipBlanks(rest.substr(5), true), "OFF")) section_->menuOff = 1;
    } else if (startsWithKeyword(rest, "@AUTOEXEC")) {
      if (section_) state_ = AUTOEXEC_START;
    } else if (startsWithKeyword(rest, "@CONFIG")) {
      if (section_) state_ = CONFIG_START;
    } else if (section_) {
      sectionLine(rest);
    }
  }

  void sectionLine(std::string_view rest) {
    switch (state_) {
      case MENU_LINE:
        if (section_->menuLineLine) tell(fileLine_, SectionEvent::MENU_LINE_REPLACED);
        section_->menuLine = rest;
        section_->menuLineLine = fileLine_;
        break;
      case SECTION_OPENED: tell(fileLine_, SectionEvent::IGNORED_LINE); break;
      // The first text line moves the state on, so changeState runs for it and sets a size of 0;
      // the real size is set when the text is left.
      case CONFIG_START: state_ = CONFIG_TEXT; [[fallthrough]];
      case CONFIG_TEXT: noteFirstLine(section_->config, lineNumber_, pos_); break;
      case AUTOEXEC_START: state_ = AUTOEXEC_TEXT; [[fallthrough]];
      case AUTOEXEC_TEXT: noteFirstLine(section_->autoexec, lineNumber_, pos_); break;
      default: break;
    }
  }

  // A text ends where the state changes; a section ends at START or END.
  // True when the line is done with (SECTION END).
  bool changeState(std::string_view rest) {
    if (section_) {
      // A text whose first line is at offset 100, followed by a keyword line at 160, gets size 60.
      if ((previous_ == CONFIG_START || previous_ == CONFIG_TEXT) && section_->config.firstLine)
        section_->config.size = pos_ - section_->config.offset;
      if ((previous_ == AUTOEXEC_START || previous_ == AUTOEXEC_TEXT) && section_->autoexec.firstLine)
        section_->autoexec.size = pos_ - section_->autoexec.offset;
    }
    if (state_ != SECTION_OPENED && state_ != SECTION_CLOSED) return false;
    if (state_ == SECTION_OPENED && section_) tell(section_->startLine, SectionEvent::UNCLOSED);
    closeOpenSection();
    if (state_ == SECTION_CLOSED) {
      // Both states are reset because run skips its own update of previous_ when this returns
      // true.
      state_ = previous_ = PLAIN;
      return true;
    }
    openSection(rest);
    return false;
  }

  // rest begins with START: an optional "+" and the link extension follow.
  void openSection(std::string_view rest) {
    section_ = std::make_unique<tmpBox>();
    section_->startLine = fileLine_;
    rest = skipBlanks(rest.substr(5), false);
    if (!rest.empty() && rest[0] == '+') rest = skipBlanks(rest.substr(1), false);
    // Cut at the line feed before taking three characters, so " +AB\n" gives "AB" and " +STDX\n"
    // gives "STD".
    rest = rest.substr(0, rest.find('\n'));
    section_->linkExtension = rest.substr(0, 3);
  }

  void closeOpenSection() {
    if (!section_) return;
    count_ += table_.closeSection(*section_);
    section_.reset();
  }

  ZkvMultiMenu& table_;
  ReadObserver* observer_;
  platform::Dos& dos_;
  int handle_;
  int state_ = PLAIN, previous_ = PLAIN;
  uint32_t lineNumber_ = 0;
  uint32_t fileLine_ = 0;  // what an editor numbers: a long line read in pieces is one
  bool lineEnded_ = true;
  uint32_t pos_ = 0;
  int count_ = 0;
  std::unique_ptr<tmpBox> section_;
};

}  // namespace

ZkvMultiMenu::ZkvMultiMenu(platform::Machine& machine, uint16_t flags, std::string_view extOption)
    : ZkvOptionTBLDef(machine, "", uint16_t(flags | base::FLAG_NO_FILE), extOption) {}

int ZkvMultiMenu::readMenuFile(std::string_view path) { return readFile(path, true); }

int ZkvMultiMenu::readSourceFile(std::string_view path) { return readFile(path, false); }

int ZkvMultiMenu::readFile(std::string_view path, bool cacheAllowed) {
  if (path.empty()) return 0;
  platform::Dos& dos = ZkvOptionTBLDef::dos();
  platform::DosHandle file(dos, dos.open(path, platform::OpenMode::read));
  const int h = file.handle();
  if (!file.isOpen()) {
    // The retry cannot come back here, since readSourceFile forbids caches.
    if (cacheAllowed && path != sourcePath_ && path == cacheFileName(sourcePath_)) return readSourceFile(sourcePath_);
    setState(TABLE_NO_FILE);
    return 0;
  }
  std::string first;
  dos.readLine(h, first, MENU_LINE_LIMIT);
  if (isCacheMagic(first)) {
    if (!cacheAllowed) {
      setState(TABLE_NO_ENTRIES);
      return 0;
    }
    cachePath_ = path;
    return readOpenCache(*this, path, std::move(file));  // the cache file is not opened twice
  }
  sourcePath_ = path;
  int count = 0;
  // A byte-order mark is no part of the first line.
  const auto start = static_cast<int64_t>(byteOrderMarkLength(first));
  // The first line was already consumed by the magic test, so the reader must go back. Positions
  // stay absolute in the file, mark included, so an extraction can seek to them directly.
  if (dos.seek(h, start, platform::SeekFrom::start) == start) count = SectionReader(*this, h).run();
  if (count == 0) setState(TABLE_NO_ENTRIES);
  return count;
}

bool ZkvMultiMenu::closeSection(const tmpBox& section) {
  if (section.menuLine.empty()) {
    if (observer_) observer_->sectionEvent(section.startLine, SectionEvent::NO_MENU_LINE);
    return false;
  }
  uint16_t type = section.menuOff ? uint16_t(ENTRY_MENU | ENTRY_HIDDEN) : ENTRY_MENU;
  const bool added = addMenuLine(type, section.menuLine);
  // Reported before the texts are attached, so the observer sees the entry without them.
  if (observer_) observer_->menuLineRead(section.menuLineLine, section.menuLine, added ? lastEntry() : nullptr);
  if (!added) return false;
  // With both texts empty the link extension is not stored either.
  if (section.config.size != 0 || section.autoexec.size != 0)
    setSections(*lastEntry(), section.linkExtension, section.config, section.autoexec);
  return true;
}

}  // namespace menu
