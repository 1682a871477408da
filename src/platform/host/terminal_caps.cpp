#include "platform/host/terminal_caps.h"

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <cstring>

namespace platform::host {

std::string terminfoString(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

namespace {

// IBM order (black, blue, green, cyan, red, magenta, brown, grey) against
// the ANSI order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int IBM_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The ANSI forms, which are written out without tiparm.
constexpr const char* ANSI_CUP = "\x1b[%i%p1%d;%p2%dH";
constexpr const char* ANSI_HPA = "\x1b[%i%p1%dG";
constexpr const char* ANSI_CUF = "\x1b[%p1%dC";
constexpr const char* ANSI_CURSOR_SHAPE = "\x1b[%p1%d q";
// DECSCUSR 0: the shape the terminal is set to draw.
constexpr const char* DEFAULT_CURSOR_SHAPE = "\x1b[0 q";
constexpr const char* ANSI_ECH = "\x1b[%p1%dX";
constexpr const char* ANSI_REP = "%p1%c\x1b[%p2%{1}%-%db";

// What tputs writes goes here.
std::string* tputsTarget = nullptr;
int appendToTarget(int ch) {
  tputsTarget->push_back(static_cast<char>(ch));
  return ch;
}

// A capability as the terminal must get it: padding turned into what
// tputs makes of it (delay characters or nothing), never sent as text.
void appendPadded(std::string& out, const char* s) {
  if (s == nullptr) return;
  if (std::strstr(s, "$<") == nullptr) {
    out += s;
    return;
  }
  tputsTarget = &out;
  tputs(s, 1, appendToTarget);
  tputsTarget = nullptr;
}

std::string padded(const char* name) {
  std::string out;
  const std::string raw = terminfoString(name);
  appendPadded(out, raw.empty() ? nullptr : raw.c_str());
  return out;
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

// ESC [ n and the final characters: the ANSI forms written without tiparm.
void appendCsi(std::string& out, int n, const char* final) {
  out += "\x1b[";
  appendNumber(out, n);
  out += final;
}

// SGR numbers of a colour: 30-37 / 90-97 for the text, 40-47 / 100-107
// for the background.
int sgrColour(int ansi, bool background) {
  const int base = ansi < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
  return base + (ansi & 7);
}

std::string sgr(int n) {
  std::string s;
  appendCsi(s, n, "m");
  return s;
}

void fillColours(TerminalCaps& c, const std::string& setaf, const std::string& setab) {
  for (int i = 0; i < 16; ++i) {
    c.foreground[i].clear();
    c.background[i].clear();
    TerminalCaps::appendFormat(c.foreground[i], setaf, i);
    TerminalCaps::appendFormat(c.background[i], setab, i);
  }
}

// Whether the colour and attribute strings are the plain SGR numbers, so
// that one sequence can carry several of them.
bool plainSgr(const TerminalCaps& c) {
  if (c.bold != sgr(1) || c.blink != sgr(5) || c.reverse != sgr(7)) return false;
  for (int i = 0; i < (c.colours >= 16 ? 16 : 8); ++i) {
    if (c.foreground[i] != sgr(sgrColour(i, false)) || c.background[i] != sgr(sgrColour(i, true))) return false;
  }
  return true;
}

}  // namespace

int ansiColour(int ibmColour) {
  const int base = IBM_TO_ANSI[ibmColour & 7];
  return (ibmColour & 8) ? base + 8 : base;
}

void TerminalCaps::appendFormat(std::string& out, const std::string& format, int a, int b) {
  if (format.empty()) return;
  appendPadded(out, tiparm(format.c_str(), a, b));
}

namespace {

// The string capabilities: terminfo name, the ANSI form, and whether it
// is a format with parameters (kept as it is) or sent as it stands
// (padding resolved once).
struct StringCapability {
  std::string TerminalCaps::*member;
  const char* name;
  const char* ansi;
  bool format;
};

const StringCapability STRINGS[] = {
    {&TerminalCaps::clear, "clear", "\x1b[H\x1b[2J", false},
    {&TerminalCaps::resetStyle, "sgr0", "\x1b[m", false},
    {&TerminalCaps::sgrFormat, "sgr", "", true},
    {&TerminalCaps::bold, "bold", "\x1b[1m", false},
    {&TerminalCaps::blink, "blink", "\x1b[5m", false},
    {&TerminalCaps::reverse, "rev", "\x1b[7m", false},
    {&TerminalCaps::hideCursor, "civis", "\x1b[?25l", false},
    {&TerminalCaps::showCursor, "cnorm", "\x1b[?25h", false},
    {&TerminalCaps::noWrap, "rmam", "\x1b[?7l", false},
    {&TerminalCaps::wrap, "smam", "\x1b[?7h", false},
    {&TerminalCaps::cursorShape, "Ss", ANSI_CURSOR_SHAPE, true},
    {&TerminalCaps::cursorShapeReset, "Se", "\x1b[2 q", false},
    {&TerminalCaps::exitAltScreen, "rmcup", "\x1b[?1049l", false},
    {&TerminalCaps::keypadLocal, "rmkx", "\x1b[?1l\x1b>", false},
    {&TerminalCaps::carriageReturn, "cr", "\r", false},
    {&TerminalCaps::cupFormat, "cup", ANSI_CUP, true},
    {&TerminalCaps::columnFormat, "hpa", ANSI_HPA, true},
    {&TerminalCaps::rightFormat, "cuf", ANSI_CUF, true},
    {&TerminalCaps::scrollRegionFormat, "csr", "\x1b[%i%p1%d;%p2%dr", true},
    {&TerminalCaps::scrollUp, "ind", "\n", false},
    {&TerminalCaps::scrollDown, "ri", "\x1bM", false},
    {&TerminalCaps::scrollUpFormat, "indn", "\x1b[%p1%dS", true},
    {&TerminalCaps::scrollDownFormat, "rin", "\x1b[%p1%dT", true},
    {&TerminalCaps::deleteLine, "dl1", "\x1b[M", false},
    {&TerminalCaps::insertLine, "il1", "\x1b[L", false},
    {&TerminalCaps::deleteLinesFormat, "dl", "\x1b[%p1%dM", true},
    {&TerminalCaps::insertLinesFormat, "il", "\x1b[%p1%dL", true},
    {&TerminalCaps::eraseFormat, "ech", ANSI_ECH, true},
    {&TerminalCaps::repeatFormat, "rep", ANSI_REP, true},
};

}  // namespace

bool takesCursorShapes(std::string_view term) {
  static constexpr std::string_view FAMILIES[] = {"xterm",  "kitty",        "alacritty", "foot",
                                                  "mlterm", "rxvt-unicode", "tmux"};
  for (std::string_view f : FAMILIES)
    if (term.starts_with(f) && (term.size() == f.size() || term[f.size()] == '-')) return true;
  return false;
}

TerminalCaps TerminalCaps::fromTerminfo(std::string_view term) {
  TerminalCaps c;
  for (const StringCapability& s : STRINGS) c.*s.member = s.format ? terminfoString(s.name) : padded(s.name);
  if (c.cursorShape.empty() && takesCursorShapes(term)) {
    c.cursorShape = ANSI_CURSOR_SHAPE;
    c.cursorShapeReset = DEFAULT_CURSOR_SHAPE;
  }
  c.ansiCup = c.cupFormat == ANSI_CUP && (c.columnFormat.empty() || c.columnFormat == ANSI_HPA) &&
              (c.rightFormat.empty() || c.rightFormat == ANSI_CUF);
  c.autoMargin = tigetflag("am") > 0;
  c.eatNewlineGlitch = tigetflag("xenl") > 0;
  c.backColourErase = tigetflag("bce") > 0;
  const int n = tigetnum("colors");
  c.colours = n > 0 ? n : 0;
  if (c.colours >= 8) fillColours(c, terminfoString("setaf"), terminfoString("setab"));
  else c.colours = 0;
  c.ansiSgr = c.colours >= 8 && plainSgr(c);
  return c;
}

TerminalCaps TerminalCaps::ansi() {
  TerminalCaps c;
  for (const StringCapability& s : STRINGS) c.*s.member = s.ansi;
  c.colours = 16;
  for (int i = 0; i < 16; ++i) {
    c.foreground[i] = sgr(sgrColour(i, false));
    c.background[i] = sgr(sgrColour(i, true));
  }
  return c;
}

TerminalStyle TerminalCaps::styleOf(const CellAppearance& a) const {
  TerminalStyle s;
  s.blink = a.blink;
  s.reverse = a.reverse;
  if (colours < 8) {
    s.bold = (a.foreground & 8) != 0;
    return s;
  }
  // Reverse video as the colours it shows: some terminals hide their
  // cursor on a reverse cell (urxvt on a light theme), and a form field is
  // where the cursor must show.
  s.reverse = false;
  int fg = ansiColour(a.foreground & 0x0F), bg = ansiColour(a.background & 0x0F);
  if (a.reverse) std::swap(fg, bg);
  // Without 16 colours a bright text colour is drawn bold.
  s.foreground = colours >= 16 ? fg : fg & 7;
  s.background = colours >= 16 ? bg : bg & 7;
  s.bold = colours < 16 && (fg & 8) != 0;
  return s;
}

void TerminalCaps::appendStyle(std::string& out, const TerminalStyle* from, const TerminalStyle& to) const {
  if (!ansiSgr && !sgrFormat.empty()) {
    // All attributes at once: standout, underline, reverse, blink, dim,
    // bold, invisible, protected, the alternate character set.
    appendPadded(out, tiparm(sgrFormat.c_str(), 0, 0, to.reverse, to.blink, 0, to.bold, 0, 0, 0));
    if (to.foreground >= 0) out += foreground[to.foreground];
    if (to.background >= 0) out += background[to.background];
    return;
  }
  if (!ansiSgr) {
    // From plain every time: terminfo has no way to switch one attribute off.
    out += resetStyle;
    if (to.blink) out += blink;
    if (to.reverse) out += reverse;
    if (to.bold) out += bold;
    if (to.foreground >= 0) out += foreground[to.foreground];
    if (to.background >= 0) out += background[to.background];
    return;
  }
  // One SGR sequence: what is switched off, then what changes.
  std::string params;
  auto add = [&](int n) {
    if (!params.empty()) params += ';';
    appendNumber(params, n);
  };
  const bool known = from != nullptr;
  if (!known) add(0);
  if (known && from->bold && !to.bold) add(22);
  if (known && from->blink && !to.blink) add(25);
  if (known && from->reverse && !to.reverse) add(27);
  if (to.bold && !(known && from->bold)) add(1);
  if (to.blink && !(known && from->blink)) add(5);
  if (to.reverse && !(known && from->reverse)) add(7);
  if (!known || from->foreground != to.foreground) add(sgrColour(to.foreground, false));
  if (!known || from->background != to.background) add(sgrColour(to.background, true));
  if (params.empty()) return;
  out += "\x1b[";
  out += params;
  out += 'm';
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
  appendFormat(out, cupFormat, row - 1, column - 1);
}

void TerminalCaps::appendColumn(std::string& out, int row, int column) const {
  if (columnFormat.empty()) {
    appendMove(out, row, column);
  } else if (ansiCup) {
    appendCsi(out, column, "G");
  } else {
    appendFormat(out, columnFormat, column - 1);
  }
}

bool TerminalCaps::appendRight(std::string& out, int n) const {
  if (rightFormat.empty()) return false;
  if (ansiCup) appendCsi(out, n, "C");
  else appendFormat(out, rightFormat, n);
  return true;
}

void TerminalCaps::appendCursorShape(std::string& out, int consoleShape) const {
  if (cursorShape.empty()) return;
  // Steady block or steady underline, as the machine's cursor does not blink.
  const int decscusr = consoleShape == CURSOR_BLOCK ? 2 : 4;
  if (cursorShape == ANSI_CURSOR_SHAPE) appendCsi(out, decscusr, " q");
  else appendFormat(out, cursorShape, decscusr);
}

bool TerminalCaps::appendScrollRegion(std::string& out, int top, int bottom) const {
  if (scrollRegionFormat.empty()) return false;
  appendFormat(out, scrollRegionFormat, top - 1, bottom - 1);
  return true;
}

bool TerminalCaps::appendErase(std::string& out, int n) const {
  if (eraseFormat.empty()) return false;
  if (eraseFormat == ANSI_ECH) appendCsi(out, n, "X");
  else appendFormat(out, eraseFormat, n);
  return true;
}

bool TerminalCaps::appendRepeat(std::string& out, char ch, int n) const {
  if (repeatFormat.empty()) return false;
  if (repeatFormat == ANSI_REP) {
    out += ch;
    appendCsi(out, n - 1, "b");
  } else {
    appendFormat(out, repeatFormat, static_cast<unsigned char>(ch), n);
  }
  return true;
}

}  // namespace platform::host
