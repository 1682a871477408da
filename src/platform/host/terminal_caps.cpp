#include "platform/host/terminal_caps.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <cstring>

namespace platform::host {

namespace {

// IBM order (black, blue, green, cyan, red, magenta, brown, grey) against
// the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int IBM_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The ANSI forms of cup and Ss, which are written out without tiparm.
constexpr const char* ANSI_CUP = "\x1b[%i%p1%d;%p2%dH";
constexpr const char* ANSI_CURSOR_SHAPE = "\x1b[%p1%d q";

std::string capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

std::string colourString(const std::string& format, int ansi) {
  if (format.empty()) return {};
  const char* s = tiparm(format.c_str(), ansi);
  return s ? s : std::string();
}

void fillColours(TerminalCaps& c, const std::string& setaf, const std::string& setab) {
  for (int i = 0; i < 16; ++i) {
    // Without 16 colours a bright foreground is drawn bold (see styleFor).
    const int n = c.colours >= 16 ? ansiColour(i) : ansiColour(i) & 7;
    c.foreground[i] = colourString(setaf, n);
    c.background[i] = colourString(setab, n);
  }
}

void appendNumber(std::string& out, int n) {
  char buf[12];
  int len = 0;
  do {
    buf[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) out += buf[--len];
}

}  // namespace

int ansiColour(int ibmColour) {
  const int base = IBM_TO_ANSI[ibmColour & 7];
  return (ibmColour & 8) ? base + 8 : base;
}

TerminalCaps TerminalCaps::fromTerminfo() {
  TerminalCaps c;
  c.clear = capability("clear");
  c.resetStyle = capability("sgr0");
  c.bold = capability("bold");
  c.blink = capability("blink");
  c.reverse = capability("rev");
  c.hideCursor = capability("civis");
  c.showCursor = capability("cnorm");
  c.noWrap = capability("rmam");
  c.wrap = capability("smam");
  c.cursorShape = capability("Ss");
  c.cursorShapeReset = capability("Se");
  c.exitAltScreen = capability("rmcup");
  c.keypadLocal = capability("rmkx");
  c.cupFormat = capability("cup");
  c.ansiCup = c.cupFormat == ANSI_CUP;
  c.autoMargin = tigetflag("am") > 0;
  c.eatNewlineGlitch = tigetflag("xenl") > 0;
  const int n = tigetnum("colors");
  c.colours = n > 0 ? n : 0;
  if (c.colours >= 8) fillColours(c, capability("setaf"), capability("setab"));
  return c;
}

TerminalCaps TerminalCaps::ansi() {
  TerminalCaps c;
  c.clear = "\x1b[H\x1b[2J";
  c.resetStyle = "\x1b[m";
  c.bold = "\x1b[1m";
  c.blink = "\x1b[5m";
  c.reverse = "\x1b[7m";
  c.hideCursor = "\x1b[?25l";
  c.showCursor = "\x1b[?25h";
  c.noWrap = "\x1b[?7l";
  c.wrap = "\x1b[?7h";
  c.cursorShape = ANSI_CURSOR_SHAPE;
  c.cursorShapeReset = "\x1b[2 q";
  c.exitAltScreen = "\x1b[?1049l";
  c.keypadLocal = "\x1b[?1l\x1b>";
  c.cupFormat = ANSI_CUP;
  c.colours = 16;
  for (int i = 0; i < 16; ++i) {
    const int a = ansiColour(i);
    c.foreground[i] = "\x1b[" + std::to_string(a < 8 ? 30 + a : 90 + a - 8) + "m";
    c.background[i] = "\x1b[" + std::to_string(a < 8 ? 40 + a : 100 + a - 8) + "m";
  }
  return c;
}

void TerminalCaps::appendMove(std::string& out, int row, int column) const {
  if (ansiCup) {
    out += "\x1b[";
    appendNumber(out, row);
    out += ';';
    appendNumber(out, column);
    out += 'H';
    return;
  }
  if (const char* s = tiparm(cupFormat.c_str(), row - 1, column - 1)) out += s;
}

void TerminalCaps::appendCursorShape(std::string& out, int consoleShape) const {
  if (cursorShape.empty()) return;
  // Steady block or steady underline, as the machine's cursor does not blink.
  const int decscusr = consoleShape == CURSOR_BLOCK ? 2 : 4;
  if (cursorShape == ANSI_CURSOR_SHAPE) {
    out += "\x1b[";
    appendNumber(out, decscusr);
    out += " q";
    return;
  }
  if (const char* s = tiparm(cursorShape.c_str(), decscusr)) out += s;
}

std::string TerminalCaps::styleFor(const CellAppearance& a) const {
  std::string out = resetStyle;
  if (a.blink) out += blink;
  if (a.reverse) out += reverse;
  const int fg = a.foreground & 0x0F, bg = a.background & 0x0F;
  if (colours < 16 && (fg & 8)) out += bold;
  out += foreground[fg];
  // Background 0 is the terminal's own background.
  if (bg != 0) out += background[bg];
  return out;
}

}  // namespace platform::host
