// Frame character sets of the three display cases, and the escape table.
#include "ui/frame_chars.h"

#include <cstdio>
#include <cstring>

#include "platform/machine/machine.h"

namespace ui {

namespace {

// Keeps the one set of frame strings that windows draw with, and builds the console's escape
// strings. fillFrameChars() picks one of three tables by the machine profile and copies it into
// this shared set, which frameChars() hands out by reference. A caller holding that reference
// therefore sees a later fill or clear. The colour functions look up constant rows and need no
// fill beforehand.
FrameCharacters current{};

// In table order: hLine, vLine, topLeft, topRight, bottomLeft, bottomRight,
// wideHLine, wideLeftSide, wideRightSide, wideTopLeft, wideTopRight,
// wideBottomLeft, wideBottomRight.
using FrameTable = const char* [13];

// The PC-9800's own line characters: 86h with 40h-9Eh one column, the
// others two.
constexpr FrameTable PC98_FRAME = {
    "\x86\x43", "\x86\x45", "\x86\x4F", "\x86\x53", "\x86\x57", "\x86\x5B", "\x86\xA2",
    "\x86\xA4", "\x86\xA4", "\x86\xAE", "\x86\xB2", "\x86\xB6", "\x86\xBA",
};

// A graphics-based text mode shows no control-range line codes.
constexpr FrameTable IBM_GRAPHIC_FRAME = {
    "-", "|", "+", "+", "+", "+", "━", "┃", "┃", "┏", "┓", "┗", "┛",
};

// The Japanese display shows 01h-06h as line elements.
constexpr FrameTable IBM_TEXT_FRAME = {
    "\x06",     "\x05",     "\x01",     "\x02",     "\x03",     "\x04",     "\x06\x06",
    "\x05\x20", "\x20\x05", "\x01\x06", "\x06\x02", "\x03\x06", "\x06\x04",
};

// Pairs table entry i with the field at the same place in entries, so the order here must match
// that of the tables. A swapped pair would draw wrong corners without any error.
void fillFrom(const FrameTable& table) {
  char* entries[13] = {current.hLine,          current.vLine,       current.topLeft,      current.topRight,
                       current.bottomLeft,     current.bottomRight, current.wideHLine,    current.wideLeftSide,
                       current.wideRightSide,  current.wideTopLeft, current.wideTopRight, current.wideBottomLeft,
                       current.wideBottomRight};
  for (int i = 0; i < 13; ++i) {
    // strncpy() writes no zero after a two-byte entry, so the third byte is set by hand. A
    // one-byte entry is filled up with a zero.
    std::strncpy(entries[i], table[i], 2);
    entries[i][2] = '\0';
  }
}

// The colour rows: index 1-7 only.
const char* colourRow(const char* const (&row)[8], int16_t colour) {
  // Index 0 and indexes outside the row give an empty string rather than a null pointer, so the
  // result can be appended to a text as it is.
  if (colour <= 0 || colour >= 8) return "";
  return row[colour];
}

constexpr const char* COLOUR_ROW[8] = {"",         "\x1b[31m", "\x1b[32m", "\x1b[33m",
                                       "\x1b[34m", "\x1b[35m", "\x1b[36m", "\x1b[37m"};
constexpr const char* REVERSE_ROW[8] = {"",         "\x1b[41m", "\x1b[42m", "\x1b[43m",
                                        "\x1b[44m", "\x1b[45m", "\x1b[46m", "\x1b[47m"};
constexpr const char* BLINK_ROW[8] = {"",           "\x1b[5;31m", "\x1b[5;32m", "\x1b[5;33m",
                                      "\x1b[5;34m", "\x1b[5;35m", "\x1b[5;36m", "\x1b[5;37m"};
constexpr const char* BLINK_REVERSE_ROW[8] = {"",           "\x1b[5;41m", "\x1b[5;42m", "\x1b[5;43m",
                                              "\x1b[5;44m", "\x1b[5;45m", "\x1b[5;46m", "\x1b[5;47m"};

}  // namespace

const FrameCharacters& frameChars() { return current; }

void fillFrameChars() {
  const platform::MachineProfile& p = platform::machine().profile();
  // The PC-9800 is tested first; graphicTextMode only decides between the two other sets.
  if (p.isPc98()) fillFrom(PC98_FRAME);
  else if (p.graphicTextMode) fillFrom(IBM_GRAPHIC_FRAME);
  else fillFrom(IBM_TEXT_FRAME);
}

void clearFrameChars() { current = FrameCharacters{}; }

std::string frameLine(const char* left, const char* line, const char* right, int count) {
  std::string s(left);
  // The count is of repeats, not columns: 10 repeats of a two-column line string fill 20 columns
  // between the corners. Zero or a negative count leaves just the two ends.
  for (int i = 0; i < count; ++i) s += line;
  s += right;
  return s;
}

const char* escColour(int16_t colour) { return colourRow(COLOUR_ROW, colour); }
const char* escReverseColour(int16_t colour) { return colourRow(REVERSE_ROW, colour); }
const char* escBlinkColour(int16_t colour) { return colourRow(BLINK_ROW, colour); }
const char* escBlinkReverseColour(int16_t colour) { return colourRow(BLINK_REVERSE_ROW, colour); }

const char* escColourForStyle(int16_t colour, int16_t style) {
  // Style 2 with colour 3 gives "\e[43m", and style 3 with the same colour "\e[5;43m".
  switch (style) {
    case 0: return escColour(colour);
    case 1: return escBlinkColour(colour);
    case 2: return escReverseColour(colour);
    case 3: return escBlinkReverseColour(colour);
    default: return "";
  }
}

std::string escMoveCursor(int row, int column) {
  // Large enough for any two int values: at 11 characters each they need 27 bytes with the fixed
  // parts and the zero. Row 3, column 10 gives "\e[3;10H".
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, ESC_MOVE_CURSOR, row, column);
  return buffer;
}

}  // namespace ui
