#include "filer/filer_window.h"

#include <cstdio>
#include <optional>

#include "filer/directory_listing.h"
#include "filer/file_info.h"
#include "filer/file_order.h"
#include "filer/filer_help.h"
#include "filer/func_window.h"
#include "filer/split_path.h"
#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/text/sjis.h"
#include "ui/fit_text.h"
#include "ui/window_keys.h"

namespace filer {

// --- the list window -------------------------------------------------------

FileListWin::FileListWin(platform::Machine& machine, int16_t x, int16_t y, int16_t w, int16_t h, uint16_t flags,
                         int16_t style, int16_t colour, ui::HelpCallback help)
    : MenuWindow(x, y, w, h, flags, style, colour, help), machine_(machine) {}

FileListWin::~FileListWin() = default;

namespace {

constexpr char LEFT_OUT_NOTICE[] = " ファイルが多すぎます：先頭の32000件を表示 ";
static_assert(MAX_LISTED == 32000, "the notice names the number");
constexpr int16_t NOTICE_OFFSET = 2;  // after the corner and one line

}  // namespace

void FileListWin::drawFrame(int16_t style, int16_t colour) {
  MenuWindow::drawFrame(style, colour);
  if (!entriesLeftOut) return;
  display.putText(static_cast<int16_t>(originX + NOTICE_OFFSET), static_cast<int16_t>(originY + height - topMargin),
                  LEFT_OUT_NOTICE, style, colour);
}

int16_t FileListWin::chooseDrive(int16_t drive) {
  driveText = std::string{static_cast<char>('A' + drive - 1), ':'};
  command = COMMAND_DRIVE;
  return ui::FILTER_ACCEPT;
}

int16_t FileListWin::filterEvent(keyboard::InputEvent& event) {
  if (event.kind != keyboard::EVENT_KEY) return 0;
  // Any carriage return, as the list's own loop takes it for RET.
  if (ui::isCarriageReturn(event.code)) {
    command = COMMAND_CHOOSE;
    return 0;
  }
  // The PF keys close the list as they close a confirmation.
  if (ui::closesConfirmation(event.code)) return ui::FILTER_CANCEL;
  char ch = sjis::asciiUpper(static_cast<char>(event.code & 0xFF));
  if (ch >= '1' && ch <= '9') {
    if (ch - '0' > lastDrive(machine_)) return 0;
    return chooseDrive(static_cast<int16_t>(ch - '0'));
  }
  if (ch < 'A' || ch > 'Z') return 0;
  // A menu that is cancelled leaves command as it was: the current order.
  if (ch == 'S') {
    int16_t order = sortMenu(screenX, screenY, width, command);
    if (order == -1) return 1;
    command = order;
    return ui::FILTER_ACCEPT;
  }
  if (ch == 'L') {
    int16_t drive = driveMenu(machine_, screenX, screenY, width, driveNumber);
    return drive == -1 ? int16_t{1} : chooseDrive(drive);
  }
  return 1;
}

// --- the filer ---------------------------------------------------------------

struct FileList::LoopState {
  std::string previousPath, previousDirectory;
  int16_t order = SORT_NAME;
  int16_t result = 0;
  std::unique_ptr<base::UI_LIST> carried;  // re-sorted, to be shown again
  bool carriedLeftOut = false;             // entries of its directory it does not hold
  std::optional<int16_t> keptCursor;       // the entry the cursor was on before re-sorting
  bool fellBack = false;                   // this listing is the previous path again
};

FileList::FileList(platform::Machine& machine, int16_t x_, int16_t y_, int16_t height_, std::string path_,
                   int16_t style_, int16_t colour_)
    : x(x_), y(y_), height(height_), style(style_), colour(colour_), path(std::move(path_)), machine_(machine) {}

FileList::~FileList() = default;

namespace {

const FileInfo* findEntry(const base::UI_LIST& entries, int16_t id) {
  for (const base::UI_ELEMENT* e = entries.head(); e != nullptr; e = e->next()) {
    const auto* f = static_cast<const FileInfo*>(e);
    if (f->id == id) return f;
  }
  return nullptr;
}

// The text between the last two backslashes of "\ZKV\SUB\" (trail bytes
// may be 5Ch).
std::string lastComponent(const std::string& dir) {
  const size_t last = sjis::findLast(dir, '\\');
  if (last == std::string::npos) return "";
  const size_t before = sjis::findLast(std::string_view(dir).substr(0, last), '\\');
  const size_t start = before == std::string::npos ? 0 : before + 1;
  return dir.substr(start, last - start);
}

}  // namespace

// Until the path is a file or a pattern: a directory lists all its files,
// a path not found falls back to its directory, then to the current
// directory of the current drive. PATH_NOT_FOUND only when even that fails.
int16_t FileList::splitWithFallbacks() {
  for (int fallback = 0;;) {
    int16_t r = splitPath(machine_.dos(), SPLIT_COMPLETE, path, drive, directory, name, extension);
    if (r == PATH_FILE || r == PATH_PATTERN) return r;
    if (r == PATH_DIRECTORY) {
      path += "*.*";
      continue;
    }
    switch (fallback++) {
      case 0: path = drive + directory; break;
      case 1: path.clear(); break;
      default: return PATH_NOT_FOUND;
    }
  }
}

// The directory just left when going up, so that the cursor can land on it.
std::string FileList::cameFrom(const LoopState& s) const {
  if (s.previousDirectory.empty() || directory.size() >= s.previousDirectory.size()) return "";
  return lastComponent(s.previousDirectory);
}

// " << path >>", with a path too long for the top line cut at its start:
// the title stays between the corners (the centred title starts one
// column right of the middle) and the pattern stays in sight.
std::string FileList::titleFor(const std::string& shownPath) const {
  constexpr int16_t DECORATION = 7;  // " << " and " >>"
  constexpr int16_t CORNERS_AND_SHIFT = 3;
  return " << " + ui::keepTextEnd(static_cast<int16_t>(width - CORNERS_AND_SHIFT - DECORATION), shownPath) + " >>";
}

void FileList::openWindow(const base::UI_LIST& entries, bool leftOut, int16_t cursorId, int16_t order) {
  window = std::make_unique<FileListWin>(machine_, x, y, width, height, ui::MENU_LAYOUT, style, colour, showFilerHelp);
  window->entriesLeftOut = leftOut;
  window->setTitle(titleFor(path).c_str(), -1, -1, -1);
  window->addCopies(entries);
  window->initialId = cursorId;
  window->command = order;
  window->driveNumber = static_cast<int16_t>(drive[0] - 64);
}

// The listed directory becomes the drive's current one (a root keeps its
// backslash).
void FileList::enterCurrentDirectory() {
  std::string dir = directory;
  if (dir.size() > 1) dir.pop_back();
  machine_.dos().changeDirectory(drive + dir);
}

// RET: a file ends the filer at the next split; a directory (the parent
// entry too) is listed with the same pattern.
void FileList::choose(const base::UI_LIST& entries, int16_t id) {
  const FileInfo* entry = findEntry(entries, id);
  if (entry == nullptr) return;
  path = drive + directory + entry->name();
  if (entry->isDirectory()) path += "\\" + name + extension;
  else path += entry->extension();
}

// The chosen drive's current directory, with the same pattern. A letter
// DOS gives no current directory for (no such drive) is tried at its root:
// it lists nothing, and the previous listing comes back.
void FileList::changeDrive() {
  std::string current;
  int number = window->driveText[0] - 'A' + 1;
  path = window->driveText + "\\";
  if (machine_.dos().currentDirectory(number, current) >= 0 && !current.empty()) path += current + "\\";
  path += name + extension;
}

int16_t FileList::run() {
  LoopState s;
  for (;;) {
    int16_t split = splitWithFallbacks();
    if (split == PATH_FILE) return s.result;
    if (split == PATH_NOT_FOUND) return -1;

    std::unique_ptr<base::UI_LIST> entries = std::move(s.carried);
    bool leftOut = s.carriedLeftOut;
    int16_t cameFromId = -1;
    if (!entries) {
      Listing listing = loadDirectory(machine_.dos(), drive + directory, path, comparisonOf(s.order), cameFrom(s));
      entries = std::move(listing.entries);
      cameFromId = listing.cameFromId;
      leftOut = listing.leftOut;
    }
    if (!entries) {
      // Nothing to show: back to the previous listing, at the start (no
      // previous path) the current directory of the current drive. When
      // that lists nothing either there is nothing left to go back to.
      if (s.fellBack) return -1;
      path = s.previousPath;
      s.fellBack = true;
      continue;
    }
    s.fellBack = false;

    int16_t cursorId = static_cast<const FileInfo*>(entries->head())->id;
    if (s.keptCursor) cursorId = *s.keptCursor;
    else if (cameFromId != -1) cursorId = cameFromId;
    s.keptCursor.reset();

    openWindow(*entries, leftOut, cursorId, s.order);
    enterCurrentDirectory();
    s.previousPath = path;
    s.previousDirectory = directory;

    int16_t r = window->run();
    if (r < 0) {
      window.reset();
      return r;
    }
    int16_t command = window->command;
    if (command == COMMAND_CHOOSE) {
      choose(*entries, r);
      s.result = 1;
    } else if (command == COMMAND_DRIVE) {
      changeDrive();
      s.previousDirectory.clear();
    } else {
      if (command >= SORT_NONE && command < SORT_ORDERS) s.order = command;
      s.keptCursor = r;
      s.previousDirectory.clear();
      s.carried = resort(*entries, s.order);
      s.carriedLeftOut = leftOut;
    }
    window.reset();
  }
}

}  // namespace filer
