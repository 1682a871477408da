// The form window on the headless screen for the window tests: a form
// whose hook the test may set, and the rig's scripted keyboard for keys,
// input-method text and probes presented one at a time as the form polls.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "keyboard/key_codes.h"
#include "ui/edit_window.h"
#include "ui/window_rig.h"

namespace formtest {

// The form of the tests: screen column 11, row 5, 40 columns by 9 rows.
constexpr int16_t FORM_X = 11, FORM_Y = 5, FORM_W = 40, FORM_H = 9;

inline int helpCalls = 0;
inline void countingHelp() {
  ++helpCalls;
  platform::machine().console().moveCursor(1, 1);  // as a help window would leave it
}

// A form of class Base (ui::EditWindow or one derived from it) at the
// tests' place, whose keys go to the hook the test may set.
template <class Base>
class HookedForm : public Base {
 public:
  HookedForm() : Base(FORM_X, FORM_Y, FORM_W, FORM_H, 0, 1, countingHelp) {}
  int16_t filterEvent(keyboard::InputEvent& event) override {
    return hook && event.kind == keyboard::EVENT_KEY ? hook(event) : 0;
  }
  std::function<int16_t(keyboard::InputEvent&)> hook;
};
using Form = HookedForm<ui::EditWindow>;

template <class FormClass>
struct BasicFormRig {
  explicit BasicFormRig(const char* profile = "pc98") : rig(profile), keys(rig.keys) {
    keys.pauseBeforeFirst();
    form = std::make_unique<FormClass>();
    helpCalls = 0;
  }
  ~BasicFormRig() { form.reset(); }

  ui::MenuItem* label(int16_t x, int16_t y, const char* text) {
    auto* item = new ui::MenuItem(x, y, text, ui::ID_STATIC);
    form->addItem(item);
    return item;
  }
  ui::EditItem* field(int16_t x, int16_t y, const char* text, int16_t width, int16_t kind = ui::FIELD_PLAIN,
                      int16_t id = ui::ID_EDIT, int16_t tag = 0) {
    std::array<char, 81>& b = buffers.emplace_back();
    b.fill(0);
    std::strncpy(b.data(), text, 80);
    auto* f = new ui::EditItem(x, y, b.data(), id, width, kind, tag);
    form->addItem(f);
    return f;
  }
  // Name "abc", Path "XY" and an empty third field, ten columns each, on
  // window rows 2, 4 and 6 with labels between; tags A, B and B.
  void standardForm() {
    label(2, 2, "Name");
    a = field(8, 2, "abc", 10, ui::FIELD_PLAIN, ui::ID_EDIT, 'A');
    label(2, 4, "Path");
    b = field(8, 4, "XY", 10, ui::FIELD_PLAIN, ui::ID_EDIT, 'B');
    c = field(8, 6, "", 10, ui::FIELD_PLAIN, ui::ID_EDIT, 'B');
  }

  int16_t run() {
    int16_t r = form->run();
    EXPECT_EQ(keys.remaining(), 0u) << "steps left over";
    return r;
  }

  // Screen coordinates of a field's column offset.
  static int screenX(const ui::MenuItem* f, int offset = 0) { return FORM_X + f->x - 1 + offset; }
  static int screenY(const ui::MenuItem* f) { return FORM_Y + f->y - 1; }
  // Where the cursor is, as a column offset inside f (checking the row).
  int offsetIn(const ui::MenuItem* f) {
    EXPECT_EQ(rig.con().cursorScreenY(), screenY(f));
    return rig.con().cursorScreenX() - screenX(f);
  }
  std::string shown(const ui::MenuItem* f) { return rig.screen.textAt(screenX(f), screenY(f), f->width); }
  static std::string text(const ui::MenuItem* f) { return f->text(); }

  zztest::WindowRig rig;
  // Every step waits the pause, the first too; a probe runs once the step
  // before it has been taken and the form has gone on polling past the
  // key-repeat damping.
  zztest::ScriptedKeyboard& keys;
  std::deque<std::array<char, 81>> buffers;
  std::unique_ptr<FormClass> form;
  ui::EditItem *a = nullptr, *b = nullptr, *c = nullptr;
};
using FormRig = BasicFormRig<Form>;

}  // namespace formtest
