// Attributes, text mode and rows, the cursor, and CRTdisplay output.
#include "ui/screen.h"

#include <cstdio>
#include <cstdlib>

#include "platform/machine/machine.h"

namespace ui {

namespace {

int16_t textMode = -1;

platform::ConsoleModel& console() { return platform::machine().console(); }

constexpr uint16_t CONSOLE_COLOUR[8] = {0, 12, 10, 14, 9, 13, 11, 15};

// The PC-9800 mode setTextMode(-1) sets.
int16_t pc98DefaultMode() { return console().highResolutionFlag() ? 0x52 : 0x50; }

}  // namespace

uint16_t consoleColour(int16_t colour) {
  if (colour >= 0 && colour <= 7) return CONSOLE_COLOUR[colour];
  return static_cast<uint16_t>(colour);
}

uint16_t styleBits(int16_t style) {
  if (style >= 0 && style <= 3) return static_cast<uint16_t>(style << 8);
  return static_cast<uint16_t>(style);
}

uint16_t consoleAttribute(const platform::MachineProfile& profile, int16_t colour, int16_t style) {
  uint16_t c = consoleColour(colour);
  uint16_t s = styleBits(style);
  if (profile.isIbm() && (s & 0x200)) {
    // Reverse video on the IBM display: the colour becomes the background
    // and its complement the foreground.
    return static_cast<uint16_t>(s | ((c & 0x0F) << 4) | (~c & 0x0F));
  }
  return static_cast<uint16_t>(s | c);
}

// --- text mode and geometry ----------------------------------------------------

void setTextMode(int16_t mode) {
  fillFrameChars();
  if (mode == -1) {
    if (platform::machine().profile().isPc98()) mode = pc98DefaultMode();
    else mode = static_cast<int16_t>(console().videoMode());
  }
  console().setTextMode(mode);
  textMode = mode;
}

int16_t currentTextMode() { return textMode; }

int16_t saveRows() {
  const platform::MachineProfile& p = platform::machine().profile();
  if (p.isIbm()) return p.graphicTextMode ? 25 : 24;
  // Before the first window sets a mode, count the rows of the default mode
  // it will set: otherwise the first restart menu on a high-resolution
  // screen would get 24 of its 30 rows, and later ones all 30.
  switch (textMode == -1 ? pc98DefaultMode() : textMode) {
    case 0x50:
    case 0x54: return 24;
    case 0x52:
    case 0x56: return 30;
    default: return 20;
  }
}

int16_t windowRows() {
  const platform::MachineProfile& p = platform::machine().profile();
  if (p.isIbm()) return p.graphicTextMode ? 24 : 23;
  return saveRows();
}

// --- cursor and error stream ---------------------------------------------------

// The error stream belongs to DOS. While the screen is taken over, DOS's
// output redirect hands it to the console, which interprets the escapes;
// until the takeover installs that redirect, the console is written here
// directly so that the escapes act on the console either way.
void writeErrorStream(std::string_view text) {
  if (platform::hasMachine() && platform::machine().hasConsole()) console().escapes().write(text);
}

void cursorOn() { writeErrorStream(ESC_SHOW_CURSOR); }
void cursorOff() { writeErrorStream(ESC_HIDE_CURSOR); }

void resetScreenState() {
  regionStack().clear();
  clearFrameChars();
  textMode = -1;
}

// --- CRTdisplay ------------------------------------------------------------------

namespace {

// A display is made where a window or item is made: the one place it
// reaches the installed machine.
platform::ConsoleModel* installedConsole() {
  return platform::hasMachine() && platform::machine().hasConsole() ? &platform::machine().console() : nullptr;
}

}  // namespace

ItemDisplay::ItemDisplay() : console_(installedConsole()) {}

ItemDisplay::ItemDisplay(int16_t c, int16_t s)
    : colour(c == -1 ? COLOUR_WHITE : c), style(s == -1 ? STYLE_NORMAL : s), console_(installedConsole()) {}

platform::ConsoleModel& ItemDisplay::console() const {
  if (console_ == nullptr) {
    std::fputs("zivizuz: a window without a console\n", stderr);
    std::abort();
  }
  return *console_;
}

uint16_t ItemDisplay::attribute(int16_t c, int16_t s) const {
  return consoleAttribute(profile(), c == -1 ? colour : c, s == -1 ? style : s);
}

CRTdisplay::~CRTdisplay() {
  while (savedRegions > 0 && regionStack().head() != nullptr) popRegion(0, 0);
}

void ItemDisplay::putText(int16_t x, int16_t y, std::string_view text, int16_t s, int16_t c) {
  console().moveCursor(x, y);
  putTextHere(text, s, c);
}

void ItemDisplay::putTextHere(std::string_view text, int16_t s, int16_t c) {
  console().setAttribute(attribute(c, s));
  console().writeText(text);
}

void ItemDisplay::setColourStyle(int16_t c, int16_t s) {
  if (c != -1) colour = c;
  style = s;
}

void ItemDisplay::setBlink(int16_t c) { setColourStyle(c, STYLE_BLINK); }
void ItemDisplay::setReverse(int16_t c) { setColourStyle(c, STYLE_REVERSE); }
void ItemDisplay::setColour(int16_t c) {
  if (c != -1) colour = c;
}

void CRTdisplay::saveCursor() {
  savedX = static_cast<int16_t>(console().cursorX());
  savedY = static_cast<int16_t>(console().cursorY());
}

void CRTdisplay::restoreCursor() { console().moveCursor(savedX, savedY); }

CursorPos CRTdisplay::cursorPos() const {
  return CursorPos{static_cast<int16_t>(console().cursorX()), static_cast<int16_t>(console().cursorY())};
}

const platform::TextInfo& CRTdisplay::textInfo() const {
  static platform::TextInfo snapshot;
  snapshot = console().textInfo();
  return snapshot;
}

void CRTdisplay::clearWindow() { console().clearWindow(); }

}  // namespace ui
