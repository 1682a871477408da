// The editing rules of a form field's Shift-JIS text, as pure functions:
// typing, deleting and the cursor steps, with a byte offset standing for
// the cursor column. A double-byte character is a lead byte followed by a
// trail byte (sjis::isLeadByte, sjis::isTrailByte), read from the start of
// the text, so a second byte that lies in the lead-byte range is never
// taken for the start of a character.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// The part of a character a byte offset falls on.
enum class CharPart : uint8_t {
  single,      // a one-byte character, or past the end of the text
  firstHalf,   // the lead byte of a double-byte character
  secondHalf,  // its trail byte
};
CharPart charPartAt(std::string_view text, int pos);

struct EditedText {
  std::string text;  // not fitted to the field's width yet
  int16_t move = 0;  // columns the cursor moves
};

// op > 0 inserts byte before pos; op == 0 overwrites at pos; op < 0
// deletes at pos (move 0: DEL on the cursor; move -1: BS, pos is the byte
// before the cursor).
//   Deleting removes the whole character at pos; when pos is its second
//   half the cursor moves one column further left.
//   Overwriting replaces the whole character under the cursor, a blank
//   standing in for a half left over; on its second half the character
//   starts one column left, and so does the cursor. A lead byte begins a
//   two-column character and takes the place of two columns, so that the
//   trail byte typed next lands on a blank instead of the character after
//   (a trail byte right after a lead byte standing alone completes it).
// Offsets past the end are padded with blanks when typing and delete
// nothing.
EditedText editText(std::string_view text, int16_t pos, int16_t move, int16_t op, uint8_t byte);

// Columns the cursor moves left from col (byte offset): to the start of
// the character before it, 0 at the start.
int16_t stepLeft(std::string_view text, int16_t col);
// Columns it moves right from col when room columns lie right of it in
// the field: 2 over a double-byte character when room allows, else 1;
// 0 without room.
int16_t stepRight(std::string_view text, int16_t col, int16_t room);

}  // namespace ui
