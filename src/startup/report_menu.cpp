/*
 * Reads one menu file for the reports and works out the screen row and the start-up files of its
 * entries. readReportMenu settles the path, looks at the file's first line, reads the source into
 * a table and adds the drive rows; listedEntries and entryFiles then work on the ReportMenu it
 * returns. That object owns the entries, so the pointers in ListedEntry and the keys in EntryLines
 * are good only while it lives.
 */
#include "startup/report_menu.h"

#include <string_view>

#include "base/flags.h"
#include "menu/cache_layout.h"
#include "platform/dos/dos_handle.h"
#include "platform/machine/machine.h"
#include "settings/records.h"
#include "startup/restart_command.h"
#include "windows/restart_menu.h"

namespace startup {

namespace {

namespace rec = settings::rec;

// Index 0 or one past the arguments gives empty parts, which leaves the whole path to
// completeMenuPath and the settings.
MenuPathParts givenParts(platform::Dos& dos, const StartupState& state, uint16_t menuIndex) {
  if (menuIndex == 0 || menuIndex >= state.arguments.size()) return {};
  MenuPathParts p = splitGivenPath(dos, state.arguments[menuIndex]);
  // Name and extension become one file name, as RestartCycle does with a remembered path, because
  // a filled extension there stands for a boot configuration.
  p.name += p.extension;
  p.extension.clear();
  return p;
}

// Only the first line is looked at, which is enough to know a cache file by its mark. A file that
// does not open counts as NOT_FOUND, whatever the reason.
MenuReadStatus openStatus(platform::Dos& dos, const std::string& path) {
  platform::DosHandle file(dos, dos.open(path, platform::OpenMode::read));
  if (!file.isOpen()) return MenuReadStatus::NOT_FOUND;
  std::string first;
  dos.readLine(file.handle(), first, menu::MENU_LINE_LIMIT);
  return menu::isCacheMagic(first) ? MenuReadStatus::IS_CACHE : MenuReadStatus::READ;
}

// Sets at most one of driveMenuEntry and drives: a single row when the drives have their own
// window, otherwise a table of drive rows. Without FLAG_SHOW_DRIVES both stay null.
void addDriveRows(platform::Machine& machine, ReportMenu& m, const StartupState& state) {
  const uint16_t flags = state.flags;
  if (!(flags & base::FLAG_SHOW_DRIVES)) return;
  const std::string extOption = settings::fieldText(state.bootToolRecord, settings::tool::EXT_OPTION);
  if (state.settingsRecord[rec::DRIVE_WINDOW] != 0) {
    m.driveMenuEntry =
        std::make_unique<menu::ZkvOptionTBL>(menu::ENTRY_DRIVE_MENU, "", "", "", "", "起動ドライブ・メニュー");
    return;
  }
  m.drives = std::make_unique<menu::ZkvOptionTBLDef>(machine, "", uint16_t(flags | base::FLAG_NO_FILE), extOption);
}

// The disk is asked also for an extracted file; exists then only says that a file of that name is
// there before the restart writes it.
EntryFile fileOf(platform::Dos& dos, const char* role, std::string dosPath, bool extracted) {
  EntryFile f{role, dosPath, hostPathOf(dos, dosPath), fileExists(dos, dosPath), extracted};
  return f;
}

}  // namespace

void EntryLines::menuLineRead(uint32_t line, std::string_view, const menu::ZkvOptionTBL* entry) {
  // Lines that made no entry come with null and are passed over.
  if (entry) lines_[entry] = line;
}

uint32_t EntryLines::lineOf(const menu::ZkvOptionTBL* entry) const {
  auto it = lines_.find(entry);
  return it == lines_.end() ? 0 : it->second;
}

// Shares MenuLocation's rule, so the root directory gets no second backslash.
std::string ReportMenu::folder() const { return MenuLocation{parts.drive, parts.directory}.folder(); }

std::string hostPathOf(platform::Dos& dos, const std::string& dosPath) {
  return dos.hostPath(dosPath).value_or(dos.hostText(dosPath));
}

bool fileExists(platform::Dos& dos, const std::string& dosPath) {
  platform::DosHandle file(dos, dos.open(dosPath, platform::OpenMode::read));
  return file.isOpen();
}

ReportMenu readReportMenu(platform::Machine& machine, const StartupState& state, uint16_t menuIndex,
                          menu::ReadObserver* observer) {
  platform::Dos& dos = machine.dos();
  ReportMenu m;
  m.dos = &dos;
  m.parts = givenParts(dos, state, menuIndex);
  completeMenuPath(dos, m.parts, state.settingsRecord);
  m.path = m.parts.path();
  m.hostPath = hostPathOf(dos, m.path);
  const std::string extOption = settings::fieldText(state.bootToolRecord, settings::tool::EXT_OPTION);
  // Made before the status is known, so callers may dereference table even when the menu could not
  // be read.
  m.table = std::make_unique<menu::MultiBin>(machine, uint16_t(state.flags | base::FLAG_NO_DRIVES), extOption);
  m.status = openStatus(dos, m.path);
  if (m.status != MenuReadStatus::READ) return m;
  // Never through the cache: reading a damaged one would delete it.
  m.table->setObserver(observer);
  m.table->readSourceFile(m.path);
  // The table outlives this call but the observer belongs to the caller, so the table must not
  // keep the pointer.
  m.table->setObserver(nullptr);
  addDriveRows(machine, m, state);
  return m;
}

// Numbers only entries that show: visible, hidden, visible get rows 0, -1, 1. Once MAX_ROWS rows
// are given out, further visible entries get -1 too, and that alone sets leftOut.
std::vector<ListedEntry> listedEntries(const ReportMenu& m, bool* rowsLeftOut) {
  std::vector<ListedEntry> out;
  int row = 0;
  bool leftOut = false;
  auto add = [&](const menu::ZkvOptionTBL* e) {
    const bool shown = !(e->type & menu::ENTRY_HIDDEN) && row < windows::MAX_ROWS;
    if (!(e->type & menu::ENTRY_HIDDEN) && !shown) leftOut = true;
    out.push_back({e, shown ? row++ : -1});
  };
  // Drive rows go first because the restart menu puts them first; another order would shift every
  // row number after them.
  if (m.driveMenuEntry) add(m.driveMenuEntry.get());
  if (m.drives)
    for (const menu::ZkvOptionTBL* e = m.drives->firstEntry(); e; e = e->nextEntry()) add(e);
  for (const menu::ZkvOptionTBL* e = m.table->firstEntry(); e; e = e->nextEntry()) add(e);
  if (rowsLeftOut) *rowsLeftOut = leftOut;
  return out;
}

std::vector<EntryFile> entryFiles(const ReportMenu& m, const menu::ZkvOptionTBL& e) {
  if (e.type & menu::ENTRY_DRIVE_MENU) return {};
  if (e.type & menu::ENTRY_DRIVE) {
    // A drive entry keeps its drive name as the extension, so "A:" leads to A:\CONFIG.SYS.
    const std::string root = std::string(e.extension()) + "\\";
    return {fileOf(*m.dos, "config", root + "CONFIG.SYS", false),
            fileOf(*m.dos, "autoexec", root + "AUTOEXEC.BAT", false)};
  }
  const bool extracted = e.hasTexts();
  // An entry with texts restarts from the "&&&" files whatever its own extension is.
  const std::string ext = extracted ? EXTRACTED_EXTENSION : std::string(e.extension());
  return {fileOf(*m.dos, "config", m.folder() + "CONFIG." + ext, extracted),
          fileOf(*m.dos, "autoexec", m.folder() + "AUTOEXEC." + ext, extracted)};
}

}  // namespace startup
