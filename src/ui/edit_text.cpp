// The editing rules of a form field's text.
#include "ui/edit_text.h"

#include "platform/text/sjis.h"

namespace ui {

namespace {

struct Span {
  size_t start = 0;
  size_t length = 0;  // 0 past the end of the text
};

// The character that byte pos belongs to, read from the start of the text.
Span characterAt(std::string_view text, size_t pos) {
  if (pos >= text.size()) return {pos, 0};
  size_t i = 0;
  for (;;) {
    size_t length = sjis::isPairAt(text, i) ? 2 : 1;
    if (pos < i + length) return {i, length};
    i += length;
  }
}

void padTo(std::string& text, size_t pos) {
  if (text.size() < pos) text.append(pos - text.size(), ' ');
}

void overwrite(std::string& text, size_t pos, EditedText& result, uint8_t byte) {
  padTo(text, pos);
  Span at = characterAt(text, pos);
  if (at.start < pos) --result.move;  // on the second half: the character starts a column left
  // A trail byte typed just after a lead byte standing alone completes that
  // character; any other lead byte begins one.
  bool completes = at.start > 0 && sjis::isLeadByte(static_cast<unsigned char>(text[at.start - 1])) &&
                   characterAt(text, at.start - 1).length == 1 && sjis::isTrailByte(byte);
  size_t need = sjis::isLeadByte(byte) && !completes ? 2 : 1;
  size_t end = at.start;
  while (end - at.start < need && end < text.size()) end += characterAt(text, end).length;
  size_t covered = end - at.start;
  std::string replacement(1, static_cast<char>(byte));
  if (covered > 1) replacement.append(covered - 1, ' ');
  text.replace(at.start, covered, replacement);
}

void erase(std::string& text, size_t pos, EditedText& result) {
  Span at = characterAt(text, pos);
  if (at.length == 0) return;
  if (at.start < pos) --result.move;  // on the second half: the cursor goes one further left
  text.erase(at.start, at.length);
}

}  // namespace

CharPart charPartAt(std::string_view text, int pos) {
  if (pos < 0) return CharPart::single;
  Span at = characterAt(text, static_cast<size_t>(pos));
  if (at.length < 2) return CharPart::single;
  return at.start == static_cast<size_t>(pos) ? CharPart::firstHalf : CharPart::secondHalf;
}

EditedText editText(std::string_view text, int16_t pos, int16_t move, int16_t op, uint8_t byte) {
  EditedText result{std::string(text), move};
  if (op < 0) {
    if (pos >= 0) erase(result.text, static_cast<size_t>(pos), result);
    return result;
  }
  size_t at = pos < 0 ? 0 : static_cast<size_t>(pos);
  if (op > 0) {
    padTo(result.text, at);
    result.text.insert(at, 1, static_cast<char>(byte));
  } else {
    overwrite(result.text, at, result, byte);
  }
  return result;
}

int16_t stepLeft(std::string_view text, int16_t col) {
  if (col <= 0) return 0;
  return charPartAt(text, col - 1) == CharPart::secondHalf ? 2 : 1;
}

int16_t stepRight(std::string_view text, int16_t col, int16_t room) {
  if (room <= 0) return 0;
  return (room >= 2 && charPartAt(text, col) == CharPart::firstHalf) ? 2 : 1;
}

}  // namespace ui
