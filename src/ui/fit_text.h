// Fitting a text to a number of screen columns: the one way every window
// makes a line exactly as wide as its place, never splitting a Shift-JIS
// double-byte character.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// Screen columns of a Shift-JIS text. A double-byte character (lead byte and
// trail byte) takes two columns, every other byte one; with narrowLines the
// PC-9800 thin line characters (86h with 40h-9Eh) take one.
int displayColumns(std::string_view text, bool narrowLines);

// The text made exactly width columns: cut before the first character that
// would cross the width (a blank stands in for a double-byte character cut
// in half), or padded with blanks. A lead byte left dangling at the end is
// replaced by a blank. The text stops at its first zero byte; a width below
// 1 gives an empty text.
std::string fitText(int16_t width, std::string_view text, bool narrowLines);

// The same with the line characters of the installed machine's profile
// (narrow on the PC-9800, the default when no machine is installed).
std::string fitText(int16_t width, std::string_view text);
// That fitted text appended to out, for those who reuse a buffer.
void appendFitted(std::string& out, int16_t width, std::string_view text);

// A text to show in at most width columns, keeping its end (where a path
// names its file): the text itself when it fits, otherwise "..." and as
// many whole characters of its end as fit after it. Not padded; stops at
// the first zero byte. Line characters as the installed machine draws them.
std::string keepTextEnd(int16_t width, std::string_view text);

}  // namespace ui
