// The filer: browses drives and directories in a list window and gives
// back the full path of the file chosen.
//
//   filer::FileList filer(machine, 13, row + 5, 25, "C:\\ZKV\\*.MEN", 0, 2);
//   if (filer.run() == 1) use(filer.path);
//
// Every directory it lists becomes the current directory of its drive, and
// stays so afterwards.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/element_list.h"
#include "keyboard/key_codes.h"
#include "platform/machine/machine.h"
#include "ui/menu_window.h"

namespace filer {

// What ended a list window (FileListWin::command).
constexpr int16_t COMMAND_CHOOSE = -1;  // RET on an entry
constexpr int16_t COMMAND_DRIVE = 10;   // a drive was chosen; driveText names it
// 0-6: a sort order was chosen.

constexpr int16_t FILER_WIDTH = 54;
constexpr int16_t FILER_HEIGHT = 25;  // as the forms open it

// The list window of one directory.
class FileListWin : public ui::MenuWindow {
 public:
  // machine: whose drives the drive keys and the drive menu offer.
  FileListWin(platform::Machine& machine, int16_t x, int16_t y, int16_t w, int16_t h, uint16_t menuFlags, int16_t style,
              int16_t colour, ui::HelpCallback helpCallback);
  ~FileListWin() override;
  // The frame, with a notice on its bottom line when entries were left out.
  void drawFrame(int16_t style, int16_t colour) override;
  // RET, PF keys (cancel), digits (drive change), S (sort menu), L (drive
  // menu); any other letter does nothing.
  int16_t filterEvent(keyboard::InputEvent& event) override;

  // What ended the window; while it runs, the current sort order.
  int16_t command = 0;
  int16_t driveNumber = 0;      // of the listed directory, 1 = A:
  std::string driveText;        // the drive chosen, "B:"
  bool entriesLeftOut = false;  // the directory holds more than the list shows

 private:
  int16_t chooseDrive(int16_t drive);

  platform::Machine& machine_;
};

class FileList {
 public:
  // path: where to start (a file, a directory or a pattern).
  // machine: the DOS whose drives and directories are listed, for the
  // filer's life.
  FileList(platform::Machine& machine, int16_t x, int16_t y, int16_t height, std::string path, int16_t style,
           int16_t colour);
  ~FileList();
  FileList(const FileList&) = delete;
  FileList& operator=(const FileList&) = delete;

  // 1: a file was chosen, path is its full path; 0: path named an existing
  // file, no window was shown; -1: cancelled (or nothing could be listed),
  // path is to be ignored.
  int16_t run();

  int16_t x, y;
  int16_t width = FILER_WIDTH;
  int16_t height;
  int16_t style, colour;
  std::string path;
  std::unique_ptr<FileListWin> window;
  // The parts of path, as splitPath last wrote them.
  std::string drive, directory, name, extension;

 private:
  struct LoopState;
  platform::Machine& machine_;
  // Step by step through one cycle of run.
  int16_t splitWithFallbacks();
  std::string cameFrom(const LoopState& s) const;
  std::string titleFor(const std::string& shownPath) const;
  void openWindow(const base::UI_LIST& entries, bool leftOut, int16_t cursorId, int16_t order);
  void enterCurrentDirectory();
  void choose(const base::UI_LIST& entries, int16_t id);
  void changeDrive();
};

}  // namespace filer
