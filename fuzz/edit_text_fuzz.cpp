// The editing rules of a form field: a field of some width with a start
// text, and a run of keys (typed bytes, DEL, BS, cursor steps) applied as
// the form window applies them, the text fitted back to the width after
// every edit.
// Input: the width byte, a flag byte (bit 0: insert mode), a counted start
// text, then two bytes per key (kind, byte).
#include <algorithm>
#include <string>

#include "fuzz_input.h"
#include "fuzz_machine.h"
#include "platform/text/sjis.h"
#include "ui/edit_text.h"
#include "ui/edit_window.h"
#include "ui/fit_text.h"

namespace {

bool isLead(uint8_t b) { return sjis::isLeadByte(b); }

// Every lead byte is followed by a trail byte.
bool wellFormed(const std::string& t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (!isLead(static_cast<uint8_t>(t[i]))) continue;
    if (i + 1 >= t.size() || !sjis::isTrailByte(static_cast<uint8_t>(t[i + 1]))) return false;
    ++i;
  }
  return true;
}

class Field {
 public:
  Field(int16_t width, std::string_view text) : width_(width), text_(ui::fitText(width, text)) {}

  void key(uint8_t kind, uint8_t byte, bool insertMode) {
    switch (kind % 6) {
      case 0: type(byte, insertMode); break;
      case 1: edit(col_, 0, ui::EDIT_DELETE, 0); break;
      case 2:
        if (col_ > 0) edit(static_cast<int16_t>(col_ - 1), -1, ui::EDIT_DELETE, 0);
        break;
      case 3: stepLeft(); break;
      case 4: stepRight(); break;
      default: col_ = 0; break;
    }
    checkCharacterParts();
  }

 private:
  int16_t last() const { return static_cast<int16_t>(width_ - 1); }

  void type(uint8_t byte, bool insertMode) {
    if (byte == 0) return;  // the window never types a zero byte
    edit(col_, col_ == last() ? 0 : 1, insertMode ? ui::EDIT_INSERT : ui::EDIT_OVERWRITE, byte);
  }

  void edit(int16_t pos, int16_t move, int16_t op, uint8_t byte) {
    bool wasWellFormed = wellFormed(text_);
    size_t before = text_.size(), reach = std::max(before, static_cast<size_t>(std::max<int16_t>(pos, 0)));
    ui::EditedText e = ui::editText(text_, pos, move, op, byte);
    zzfuzz::expect(e.move == move || e.move == move - 1, "the cursor moves as asked or one column further left");
    if (op == ui::EDIT_DELETE) {
      zzfuzz::expect(e.text.size() <= before && e.text.size() + 2 >= before, "deleting removes one character");
      if (wasWellFormed) zzfuzz::expect(wellFormed(e.text), "deleting never splits a character");
    } else if (op == ui::EDIT_INSERT) {
      zzfuzz::expect(e.text.size() == reach + 1, "inserting adds one byte");
    } else {
      zzfuzz::expect(e.text.size() == reach || e.text.size() == reach + 1, "overwriting keeps the length");
      if (wasWellFormed && !isLead(byte)) zzfuzz::expect(wellFormed(e.text), "overwriting replaces whole characters");
    }
    text_ = ui::fitText(width_, e.text.c_str());
    col_ = static_cast<int16_t>(std::clamp<int>(col_ + e.move, 0, last()));
  }

  void stepLeft() {
    int16_t step = ui::stepLeft(text_, col_);
    zzfuzz::expect(step >= 0 && step <= 2 && step <= col_, "a step left stays in the field");
    col_ = static_cast<int16_t>(col_ - step);
  }

  void stepRight() {
    int16_t room = static_cast<int16_t>(last() - col_);
    int16_t step = ui::stepRight(text_, col_, room);
    zzfuzz::expect(step >= 0 && step <= 2 && step <= room, "a step right stays in the field");
    col_ = static_cast<int16_t>(col_ + step);
  }

  void checkCharacterParts() const {
    zzfuzz::expect(ui::displayColumns(text_, true) == width_, "the field keeps its width");
    for (int p = 0; p < static_cast<int>(text_.size()); ++p) {
      ui::CharPart part = ui::charPartAt(text_, p);
      if (part == ui::CharPart::firstHalf)
        zzfuzz::expect(ui::charPartAt(text_, p + 1) == ui::CharPart::secondHalf, "a first half has a second");
      if (part == ui::CharPart::secondHalf)
        zzfuzz::expect(p > 0 && ui::charPartAt(text_, p - 1) == ui::CharPart::firstHalf, "a second half has a first");
    }
  }

  int16_t width_;
  std::string text_;
  int16_t col_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > zzfuzz::INPUT_LIMIT) return 0;
  zzfuzz::FuzzInput in(data, size);
  auto width = static_cast<int16_t>(1 + in.byte() % 80);
  bool insertMode = in.byte() & 1;
  Field field(width, in.counted(255));
  while (in.remaining() >= 2) {
    uint8_t kind = in.byte();
    field.key(kind, in.byte(), insertMode);
  }

  // The rules alone, at any offset (a signed byte: a field is at most 80
  // columns wide, and farther offsets only pad more).
  zzfuzz::FuzzInput raw(data, size);
  auto pos = static_cast<int16_t>(static_cast<int8_t>(raw.byte()));
  auto move = static_cast<int16_t>(static_cast<int8_t>(raw.byte()));
  auto op = static_cast<int16_t>(static_cast<int8_t>(raw.byte()));
  uint8_t byte = raw.byte();
  std::string_view text = raw.rest();
  ui::editText(text, pos, move, op, byte);
  ui::stepLeft(text, pos);
  ui::stepRight(text, pos, move);
  ui::charPartAt(text, pos);
  return 0;
}
