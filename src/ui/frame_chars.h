// The frame character set of the current machine profile and the
// console's escape vocabulary.
#pragma once
#include <cstdint>
#include <string>

namespace ui {

// Thirteen frame strings, each at most two bytes and a zero. The thin
// entries take one column, the wide entries two. All empty until the first
// setTextMode.
struct FrameCharacters {
  char hLine[3];
  char vLine[3];
  char topLeft[3];
  char topRight[3];
  char bottomLeft[3];
  char bottomRight[3];
  char wideHLine[3];
  char wideLeftSide[3];
  char wideRightSide[3];
  char wideTopLeft[3];
  char wideTopRight[3];
  char wideBottomLeft[3];
  char wideBottomRight[3];
};

const FrameCharacters& frameChars();
// Fills the set for the installed machine's profile (setTextMode does).
void fillFrameChars();
void clearFrameChars();

// A frame line as one string, written with one call: a corner, count times
// the line, a corner.
std::string frameLine(const char* left, const char* line, const char* right, int count);

// The PC-9800 single-byte graphic frame, written with double-byte
// processing switched off.
constexpr char GRAPHIC_HLINE[] = "\x95";
constexpr char GRAPHIC_VLINE[] = "\x96";
constexpr char GRAPHIC_TOP_LEFT[] = "\x9C";
constexpr char GRAPHIC_TOP_RIGHT[] = "\x9D";
constexpr char GRAPHIC_BOTTOM_LEFT[] = "\x9E";
constexpr char GRAPHIC_BOTTOM_RIGHT[] = "\x9F";

// --- Escape vocabulary of the PC-9800 console ---
constexpr char ESC_SHOW_CURSOR[] = "\x1b[>5l";
constexpr char ESC_HIDE_CURSOR[] = "\x1b[>5h";
constexpr char ESC_MOVE_CURSOR[] = "\x1b[%d;%dH";  // row, then column, from 1

// The four colour rows for colour index 1-7; "" for 0, a negative index
// and 8 or more.
const char* escColour(int16_t colour);              // "\e[31m" ...
const char* escReverseColour(int16_t colour);       // "\e[41m" ...
const char* escBlinkColour(int16_t colour);         // "\e[5;31m" ...
const char* escBlinkReverseColour(int16_t colour);  // "\e[5;41m" ...
// The row a style renders with: 0 colour, 1 blinking, 2 reverse, 3 both;
// "" for any other style.
const char* escColourForStyle(int16_t colour, int16_t style);
// "\e[row;columnH".
std::string escMoveCursor(int row, int column);

}  // namespace ui
