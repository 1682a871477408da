// The console's escape sequences, for text that reaches it through DOS.
// Positions here are screen positions over the whole text area, as the
// DOS console sees them; the console window of the other services is not
// involved.
#include "platform/console/console_escapes.h"

#include <algorithm>

#include "platform/console/console_model.h"

namespace platform {

namespace {

constexpr char ESC = '\x1B';
constexpr size_t MAX_ESCAPE = 32;  // longer sequences are dropped

// Console colours (IBM numbering) of the escape colours 0-7:
// black, red, green, yellow, blue, magenta, cyan, white.
constexpr uint16_t ESCAPE_COLOUR[8] = {0, 12, 10, 14, 9, 13, 11, 15};

int param(const std::vector<int>& p, size_t i, int fallback) { return (i < p.size() && p[i] > 0) ? p[i] : fallback; }

}  // namespace

void EscapeInterpreter::write(std::string_view text) {
  ConsoleModel& c = console_;
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_;
    joined.append(text);
    pending_.clear();
    text = joined;
  }
  ConsoleModel::Region all{c.textArea(), true, true};
  while (!text.empty()) {
    size_t esc = text.find(ESC);
    c.writeBytes(text.substr(0, esc), all);
    if (esc == std::string_view::npos) break;
    text.remove_prefix(esc);
    size_t used = interpret(text);
    if (used == 0) {  // incomplete: wait for the rest
      if (text.size() <= MAX_ESCAPE) pending_.assign(text);
      break;
    }
    text.remove_prefix(used);
  }
}

void EscapeInterpreter::clampSavedRow(int lastRow) { savedY_ = std::min(savedY_, lastRow); }

// Interprets the sequence at the start of text (which begins with ESC).
// Returns the bytes it took, or 0 when the sequence is not complete yet.
size_t EscapeInterpreter::interpret(std::string_view text) {
  if (text.size() < 2) return 0;
  if (text[1] == '*') {  // clear screen, cursor home
    eraseInDisplay(2);
    return 2;
  }
  if (text[1] != '[') return 2;  // an unknown two-byte sequence is dropped
  size_t i = 2;
  char privateMark = 0;
  if (i < text.size() && (text[i] == '>' || text[i] == '?' || text[i] == '=')) privateMark = text[i++];
  std::vector<int> params;
  int value = -1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 9999);
    } else if (c == ';') {
      params.push_back(value);
      value = -1;
    } else if (c >= 0x40 && c <= 0x7E) {
      params.push_back(value);
      applyCsi(c, privateMark, params);
      return i + 1;
    } else {
      return i + 1;  // malformed: drop what was read
    }
    if (i >= MAX_ESCAPE) return i + 1;
  }
  return 0;
}

void EscapeInterpreter::applyCsi(char final, char privateMark, const std::vector<int>& p) {
  ConsoleModel& c = console_;
  Rect a = c.textArea();
  if (privateMark == '>') {
    if (final != 'h' && final != 'l') return;
    bool set = final == 'h';
    if (param(p, 0, 0) == 5) c.setCursorVisible(!set);            // "\e[>5h" hides the cursor
    if (param(p, 0, 0) == 1) c.keys().setLabelLineVisible(!set);  // "\e[>1h" hides the label line
    return;
  }
  if (privateMark != 0) return;
  switch (final) {
    case 'H':
    case 'f': c.setCursorRaw(std::clamp(param(p, 1, 1), 1, a.right), std::clamp(param(p, 0, 1), 1, a.bottom)); break;
    case 'A': c.setCursorRaw(c.curX_, std::max(1, c.curY_ - param(p, 0, 1))); break;
    case 'B': c.setCursorRaw(c.curX_, std::min(a.bottom, c.curY_ + param(p, 0, 1))); break;
    case 'C': c.setCursorRaw(std::min(a.right, c.curX_ + param(p, 0, 1)), c.curY_); break;
    case 'D': c.setCursorRaw(std::max(1, c.curX_ - param(p, 0, 1)), c.curY_); break;
    case 'J': eraseInDisplay(param(p, 0, 0)); break;
    case 'K': eraseInLine(param(p, 0, 0)); break;
    case 's':
      savedX_ = c.curX_;
      savedY_ = c.curY_;
      break;
    case 'u': c.setCursorRaw(std::min(savedX_, a.right), std::min(savedY_, a.bottom)); break;
    case 'm': applySgr(p); break;
    default: break;
  }
}

// Colours: 30-37 a colour, 40-47 the colour in reverse video, 5 blink,
// 7 reverse, 0 (or nothing) the console's normal attribute. A sequence
// that names a colour sets the whole attribute (so each of the colour rows
// renders its style whatever came before); 5 or 7 alone add to it. On the
// IBM profile reverse video becomes the swapped colours of its attribute.
void EscapeInterpreter::applySgr(const std::vector<int>& p) {
  ConsoleModel& c = console_;
  bool ibm = c.profile_.isIbm();
  uint16_t& attribute_ = c.attribute_;
  bool reverse = (attribute_ & 0x200) != 0;
  bool blink = (attribute_ & 0x100) != 0;
  uint16_t colour = (ibm && reverse) ? (attribute_ >> 4) & 0x0F : attribute_ & 0x0F;
  bool namesColour = std::any_of(p.begin(), p.end(), [](int v) { return v >= 30 && v <= 47; });
  if (namesColour) blink = reverse = false;
  for (int v : p) {
    if (v <= 0) {
      colour = c.defaultAttribute() & 0x0F;
      blink = reverse = false;
    } else if (v == 5) {
      blink = true;
    } else if (v == 7) {
      reverse = true;
    } else if (v >= 30 && v <= 37) {
      colour = ESCAPE_COLOUR[v - 30];
    } else if (v >= 40 && v <= 47) {
      colour = ESCAPE_COLOUR[v - 40];
      reverse = true;
    }
  }
  uint16_t style = static_cast<uint16_t>((blink ? 0x100 : 0) | (reverse ? 0x200 : 0));
  if (ibm && reverse) {
    attribute_ = static_cast<uint16_t>(style | ((colour & 0x0F) << 4) | (~colour & 0x0F));
  } else {
    attribute_ = static_cast<uint16_t>(style | colour);
  }
}

void EscapeInterpreter::eraseInDisplay(int mode) {
  ConsoleModel& c = console_;
  Rect a = c.textArea();
  if (mode == 2) {
    c.fill(a, c.blank());
    c.setCursorRaw(1, 1);
    return;
  }
  if (mode == 0) {
    eraseInLine(0);
    if (c.curY_ < a.bottom) c.fill(Rect{1, c.curY_ + 1, a.right, a.bottom}, c.blank());
  } else if (mode == 1) {
    if (c.curY_ > 1) c.fill(Rect{1, 1, a.right, c.curY_ - 1}, c.blank());
    eraseInLine(1);
  }
}

void EscapeInterpreter::eraseInLine(int mode) {
  ConsoleModel& c = console_;
  if (c.curY_ > c.textRows()) return;
  int from = mode == 0 ? c.curX_ : 1;
  int to = mode == 1 ? c.curX_ : ConsoleModel::COLUMNS;
  c.fill(Rect{from, c.curY_, to, c.curY_}, c.blank());
}

}  // namespace platform
