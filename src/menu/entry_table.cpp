/*
 * Fills a list of menu entries: first a row for each listed drive that has a description, then one
 * for each menu file line that names an extension. A line passes the encoding detector before the
 * parser, which leaves its parts in member strings; the new entry copies them, so the next line
 * may overwrite them.
 */
#include "menu/entry_table.h"

#include "base/flags.h"
#include "drives/drive_description.h"
#include "drives/drive_survey.h"
#include "menu/menu_line.h"
#include "platform/dos/dos_handle.h"
#include "platform/machine/machine.h"
#include "platform/text/sjis.h"

namespace menu {

ZkvOptionTBLDef::ZkvOptionTBLDef(platform::Machine& machine, std::string_view path, uint16_t flags,
                                 std::string_view extOption)
    : dos_(machine.dos()), extOption_(extOption), flags_(flags) {
  if (!(flags_ & base::FLAG_NO_DRIVES)) addDriveEntries(machine);
  // A virtual call made during construction runs this class's readMenuFile, not a derived class's
  // override.
  if (!(flags_ & base::FLAG_NO_FILE)) readMenuFile(path);
}

ZkvOptionTBLDef::~ZkvOptionTBLDef() { entries_.clear(); }

void ZkvOptionTBLDef::addDriveEntries(platform::Machine& machine) {
  bool detail = !(flags_ & base::FLAG_DRIVE_QUICK);
  int surveyFlags = drives::SURVEY_PHYSICAL | ((flags_ & base::FLAG_LOGICAL_DRIVES) ? drives::SURVEY_LOGICAL : 0);
  int n = drives::listedDriveCount(machine);
  for (int i = 0; i < n; ++i) {
    const std::string* description = drives::describeDrive(machine, i + 1, detail, surveyFlags);
    if (!description) continue;
    // With i = 2 the survey is asked for drive 3 and the row is named C:.
    std::string name{static_cast<char>('A' + i), ':'};
    entries_.add(new ZkvOptionTBL(ENTRY_DRIVE, "", "", name, "", *description));
  }
}

int ZkvOptionTBLDef::readMenuFile(std::string_view path) {
  if (path.empty()) return 0;
  platform::Dos& dos = dos_;
  platform::DosHandle file(dos, dos.open(path, platform::OpenMode::read));
  if (!file.isOpen()) {
    state_ = TABLE_NO_FILE;
    return 0;
  }
  const int h = file.handle();
  int count = 0;
  std::string line;
  for (bool first = true; dos.readLine(h, line, MENU_LINE_LIMIT) > 0; first = false) {
    if (first) line.erase(0, byteOrderMarkLength(line));
    noteTextLine(line);
    // The empty test guards line[0]: a first line that held only a byte-order mark is empty by
    // now.
    if (line.empty() || line[0] == '*') continue;
    if (addMenuLine(ENTRY_MENU, line)) ++count;
  }
  if (count == 0) state_ = TABLE_NO_ENTRIES;
  return count;
}

bool ZkvOptionTBLDef::addMenuLine(uint16_t type, std::string_view line) {
  // The parser only appends to options, so without this reset an entry would also carry the
  // options of earlier lines.
  if (flags_ & base::FLAG_EXT_OPTION) options_ = extOption_;
  else options_.clear();
  if (!parseMenuLine(line, keyChars_, options_, extension_, dosField_, title_)) return false;
  sjis::upperInPlace(keyChars_);
  sjis::upperInPlace(extension_);
  entries_.add(new ZkvOptionTBL(type, keyChars_, options_, extension_, dosField_, title_));
  return true;
}

}  // namespace menu
