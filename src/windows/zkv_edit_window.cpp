// The settings forms' base: function keys and the PF2 filer.
#include "windows/zkv_edit_window.h"

#include <cstdio>
#include <vector>

#include "filer/filer_window.h"
#include "ui/screen.h"
#include "ui/window_keys.h"
#include "windows/confirm_dialog.h"

namespace windows {

namespace {

// Where RET on a file-path field opens the filer: below the field.
constexpr int16_t FIELD_FILER_X = 13;

// The number is the field's width. In UTF-8 the fixed text takes 46 bytes, so it fits the buffer
// with the terminator even for a six-character number.
void tellPathTooLong(int16_t room) {
  char text[64];
  std::snprintf(text, sizeof text, "パス名が長すぎます（%d 文字まで）", room);
  tellRefusal(text);
}

}  // namespace

ZKV_EditWindow::~ZKV_EditWindow() = default;

FilerEditWindow::FilerEditWindow(int16_t x, int16_t y, int16_t w, int16_t h, int16_t style, int16_t colour,
                                 ui::HelpCallback help)
    : ZKV_EditWindow(x, y, w, h, style, colour, help) {
  functionKeys.setLabels(nullptr, "Filer", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

FilerEditWindow::~FilerEditWindow() { functionKeys.restoreLabels(); }

int16_t ZKV_EditWindow::filterEvent(keyboard::InputEvent& event) { return confirmationFilter(event); }

// PF2 has to be tested before the general function-key check, which would swallow it as ignored.
int16_t ZKV_EditWindow::filerFilter(keyboard::InputEvent& event) {
  if (event.kind != keyboard::EVENT_KEY) return 0;
  if (event.code == keyboard::KEY_PF2) return pickPath();
  return ui::isFunctionKey(event.code) ? 1 : 0;
}

int16_t ZKV_EditWindow::runFiler(FilerPlace at, const std::string& startPath, std::string& picked) {
  filer::FileList filer(machine_, at.x, at.y, filer::FILER_HEIGHT, startPath, ui::STYLE_NORMAL, ui::COLOUR_GREEN);
  int16_t r = filer.run();
  // The caller's string changes only on a pick, so callers must look at the result before they use
  // it. The copy is needed because the filer ends with this call.
  if (r == 0 || r == 1) picked = filer.path;
  return r;
}

int16_t ZKV_EditWindow::pickPath() {
  display.saveCursor();
  ui::cursorOff();
  std::string picked;
  int16_t r = runFiler(filerPlace(), filerStartPath(), picked);
  // No cursor restore on this path: takeFilerPath redraws the fields and shows the cursor itself.
  if (r == 0 || r == 1) {
    takeFilerPath(picked);
    return 2;
  }
  display.restoreCursor();
  ui::cursorOn();
  // Cancelling the filer counts as an ignored key (1), so -1 does not reach the form.
  return r == -1 ? int16_t{1} : r;
}

bool ZKV_EditWindow::pickFieldPath(ui::MenuItem& field) {
  display.saveCursor();
  ui::cursorOff();
  std::string picked;
  int16_t r = runFiler({FIELD_FILER_X, static_cast<int16_t>(originY + field.y + 1)}, field.trimmedText(), picked);
  // The result is tested first, otherwise a cancelled filer would overwrite the field with an
  // empty path.
  bool taken = (r == 0 || r == 1) && takePickedPath(field, picked);
  if (taken) {
    cursorAfterText(field);
    drawItems();
  } else {
    display.restoreCursor();
    ui::cursorOn();
  }
  // Only result 0 with the path taken gives false and leads on to the confirmation; result 1 keeps
  // editing even when the field was filled.
  return r == -1 || r == 1 || (r == 0 && !taken);
}

bool ZKV_EditWindow::takePickedPath(ui::MenuItem& field, const std::string& path) {
  if (!holdsOrTells(field, path)) return false;
  field.setText(path.c_str());
  return true;
}

bool ZKV_EditWindow::holdsOrTells(const ui::MenuItem& field, std::string_view text) {
  if (field.holdsWhole(text)) return true;
  tellPathTooLong(field.width);
  return false;
}

// The fields that take a new text have their cursor after it, so the
// focused one shows where typing goes on.
void ZKV_EditWindow::takeFilerPath(const std::string& path) {
  // takePath is the derived form's, so the changed fields are found by comparing texts by
  // position. It must therefore keep the number and order of the items, all of them MenuItems.
  std::vector<std::string> before;
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next())
    before.push_back(static_cast<ui::MenuItem*>(e)->trimmedText());
  takePath(path);
  size_t i = 0;
  for (base::UI_ELEMENT* e = items.head(); e != nullptr; e = e->next(), ++i) {
    auto* item = static_cast<ui::MenuItem*>(e);
    if (item->trimmedText() != before[i]) cursorAfterText(*item);
  }
  drawItems();  // the focused field's cursor, shown
}

}  // namespace windows
