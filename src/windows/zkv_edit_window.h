// The base of the settings forms (environment window, menu-file change):
// a form in which the function keys that stand for actions of the windows
// underneath close it like ESC, and a filer that PF2 opens over it to
// fill fields with a picked path, as RET does on a file-path field.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "keyboard/key_codes.h"
#include "platform/machine/machine.h"
#include "ui/edit_window.h"
#include "ui/function_keys.h"

namespace windows {

// Where a form opens its PF2 filer (screen column and row).
struct FilerPlace {
  int16_t x = 1, y = 6;
};

class ZKV_EditWindow : public ui::EditWindow {
 public:
  using EditWindow::EditWindow;
  ~ZKV_EditWindow() override;

  // FILTER_CANCEL for PF1, PF2, PF3, PF5, PF6, PF7, PF8 and PF10, as a
  // confirmation does; 0 for every other event.
  int16_t filterEvent(keyboard::InputEvent& event) override;

 protected:
  // The machine the form and its filer work on, reached where the form is made.
  platform::Machine& machine() const { return machine_; }

  // The filter of the forms with a filer: PF2 opens it (pickPath), every
  // other function key is ignored (1), anything else goes to the form (0).
  int16_t filerFilter(keyboard::InputEvent& event);
  // The start path of the PF2 filer, from the fields.
  virtual std::string filerStartPath() = 0;
  virtual FilerPlace filerPlace() const = 0;
  // Puts a path picked in the filer into the fields.
  virtual void takePath(const std::string& path) = 0;
  // RET on a file-path field: the filer below the field, from the field's
  // path. True when editing goes on without the confirmation (also after a
  // path the field could not take).
  bool pickFieldPath(ui::MenuItem& field) override;
  // Puts a picked path into field: false, and the field as it was, when the
  // field cannot hold it whole (a cut path names another file or folder);
  // the user is told "パス名が長すぎます（N 文字まで）".
  bool takePickedPath(ui::MenuItem& field, const std::string& path);
  // Whether field holds text whole; when not, the user is told so.
  bool holdsOrTells(const ui::MenuItem& field, std::string_view text);

 private:
  // The filer at the place from the start path: 1 or 0 with the picked
  // path, -1 cancelled (FileList::run).
  int16_t runFiler(FilerPlace at, const std::string& startPath, std::string& picked);
  // The filer over the form, with the cursor hidden while it is open and
  // put back afterwards. A pick (0 or 1) fills the fields and redraws
  // them: 2; cancelled: 1.
  int16_t pickPath();
  // Fills the fields from a picked path; a field that changed has its
  // cursor after its new text.
  void takeFilerPath(const std::string& path);

  platform::Machine& machine_ = platform::machine();
};

// A form whose filer is its only function key: the single label PF2
// "Filer" while it lives, the labels before it put back at the end.
class FilerEditWindow : public ZKV_EditWindow {
 public:
  FilerEditWindow(int16_t x, int16_t y, int16_t w, int16_t h, int16_t style, int16_t colour, ui::HelpCallback help);
  ~FilerEditWindow() override;

  // PF2: the filer; other function keys are ignored.
  int16_t filterEvent(keyboard::InputEvent& event) override { return filerFilter(event); }

  ui::PC_PFKey functionKeys;
};

}  // namespace windows
