#include "platform/host/terminal_keys.h"

#include <ncursesw/curses.h>

#include <string>
#include <vector>

#include "platform/host/terminal_mouse.h"

namespace platform::host {

namespace {

// Codes for the sequences we register ourselves, clear of KEY_MAX and of
// the codes ncurses hands out for extended terminfo keys.
constexpr int FIRST_OWN_CODE = 0x6000;

using K = HostKey;

HostKeyStroke key(K k, uint8_t mods = 0) { return HostKeyStroke::of(k, mods); }

// The xterm modifier parameter (1 + shift 1, alt 2, ctrl 4) as host modifiers.
uint8_t modifiersOf(int parameter) {
  const int bits = parameter - 1;
  uint8_t m = 0;
  if (bits & 1) m |= HOST_SHIFT;
  if (bits & 2) m |= HOST_ALT;
  if (bits & 4) m |= HOST_CTRL;
  return m;
}

struct Named {
  const char* final;  // what follows "ESC [ 1 ;" m, or "ESC [" n ";" m
  K key;
};

// Keys of the form ESC [ 1 ; m X.
constexpr Named CSI_LETTER_KEYS[] = {
    {"A", K::up},  {"B", K::down}, {"C", K::right}, {"D", K::left}, {"H", K::home},
    {"F", K::end}, {"P", K::f1},   {"Q", K::f2},    {"R", K::f3},   {"S", K::f4},
};

// Keys of the form ESC [ n ~ and ESC [ n ; m ~.
constexpr Named CSI_TILDE_KEYS[] = {
    {"1", K::home}, {"2", K::insert}, {"3", K::del}, {"4", K::end}, {"5", K::pageUp}, {"6", K::pageDown},
    {"7", K::home}, {"8", K::end},    {"11", K::f1}, {"12", K::f2}, {"13", K::f3},    {"14", K::f4},
    {"15", K::f5},  {"17", K::f6},    {"18", K::f7}, {"19", K::f8}, {"20", K::f9},    {"21", K::f10},
};

// Keys with a character code in modifyOtherKeys (ESC [ 27 ; m ; c ~) and
// CSI u (ESC [ c ; m u) reports.
constexpr struct {
  int code;
  K key;
} CODED_KEYS[] = {{13, K::enter}, {9, K::tab}, {27, K::escape}, {127, K::backspace}, {8, K::backspace}};

std::vector<std::pair<std::string, HostKeyStroke>> buildFallbacks() {
  std::vector<std::pair<std::string, HostKeyStroke>> t;
  auto add = [&](std::string bytes, HostKeyStroke s) { t.emplace_back(std::move(bytes), s); };
  // Unmodified forms that terminfo entries often lack.
  for (const Named& n : CSI_TILDE_KEYS) add(std::string("\x1b[") + n.final + "~", key(n.key));
  for (const char* c : {"A", "B", "C", "D", "H", "F"}) {
    const Named* n = nullptr;
    for (const Named& l : CSI_LETTER_KEYS)
      if (std::string_view(l.final) == c) n = &l;
    add(std::string("\x1b[") + c, key(n->key));
    add(std::string("\x1bO") + c, key(n->key));
  }
  for (const Named& n : CSI_LETTER_KEYS)
    if (n.key >= K::f1) add(std::string("\x1bO") + n.final, key(n.key));
  add("\x1b[Z", key(K::tab, HOST_SHIFT));
  add("\x1bOM", key(K::enter));
  // rxvt's shifted cursor keys.
  add("\x1b[a", key(K::up, HOST_SHIFT));
  add("\x1b[b", key(K::down, HOST_SHIFT));
  add("\x1b[c", key(K::right, HOST_SHIFT));
  add("\x1b[d", key(K::left, HOST_SHIFT));
  // The xterm modifier forms, every combination of SHIFT, ALT and CTRL.
  for (int m = 2; m <= 8; ++m) {
    const std::string p = ";" + std::to_string(m);
    const uint8_t mods = modifiersOf(m);
    for (const Named& n : CSI_LETTER_KEYS) add("\x1b[1" + p + n.final, key(n.key, mods));
    for (const Named& n : CSI_TILDE_KEYS) add(std::string("\x1b[") + n.final + p + "~", key(n.key, mods));
    for (const auto& c : CODED_KEYS) {
      add("\x1b[27" + p + ";" + std::to_string(c.code) + "~", key(c.key, mods));
      add("\x1b[" + std::to_string(c.code) + p + "u", key(c.key, mods));
    }
  }
  return t;
}

const std::vector<std::pair<std::string, HostKeyStroke>>& fallbackTable() {
  static const auto table = buildFallbacks();
  return table;
}

// The codes of the terminfo keys ncurses knows by name.
std::optional<HostKeyStroke> standardKey(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) return HostKeyStroke::function(code - KEY_F(0));
  switch (code) {
    case KEY_UP: return key(K::up);
    case KEY_DOWN: return key(K::down);
    case KEY_LEFT: return key(K::left);
    case KEY_RIGHT: return key(K::right);
    case KEY_HOME:
    case KEY_FIND:
    case KEY_A1: return key(K::home);
    case KEY_END:
    case KEY_SELECT:
    case KEY_C1: return key(K::end);
    case KEY_PPAGE:
    case KEY_A3: return key(K::pageUp);
    case KEY_NPAGE:
    case KEY_C3: return key(K::pageDown);
    case KEY_IC: return key(K::insert);
    case KEY_DC: return key(K::del);
    case KEY_BACKSPACE: return key(K::backspace);
    case KEY_ENTER: return key(K::enter);
    case KEY_BTAB: return key(K::tab, HOST_SHIFT);
    case KEY_SR: return key(K::up, HOST_SHIFT);
    case KEY_SF: return key(K::down, HOST_SHIFT);
    case KEY_SLEFT: return key(K::left, HOST_SHIFT);
    case KEY_SRIGHT: return key(K::right, HOST_SHIFT);
    case KEY_SHOME: return key(K::home, HOST_SHIFT);
    case KEY_SEND: return key(K::end, HOST_SHIFT);
    case KEY_SPREVIOUS: return key(K::pageUp, HOST_SHIFT);
    case KEY_SNEXT: return key(K::pageDown, HOST_SHIFT);
    case KEY_SIC: return key(K::insert, HOST_SHIFT);
    case KEY_SDC: return key(K::del, HOST_SHIFT);
    default: return std::nullopt;
  }
}

}  // namespace

void TerminalKeys::registerFallbacks() {
  bound_.clear();
  int next = FIRST_OWN_CODE;
  for (const auto& [bytes, stroke] : fallbackTable()) {
    const int known = key_defined(bytes.c_str());
    if (known > 0) {
      // The sequence decides what the code means; the first meaning wins
      // for a code bound to several sequences.
      bound_.emplace(known, stroke);
    } else if (known == 0) {
      const int code = next++;
      if (define_key(bytes.c_str(), code) == OK) bound_.emplace(code, stroke);
    }
  }
  // Whatever the entry bound to it (KEY_MOUSE, where kmous is the SGR
  // prefix) gives way.
  define_key(SGR_MOUSE_PREFIX.data(), 0);
  mousePrefix_ = define_key(SGR_MOUSE_PREFIX.data(), next) == OK ? next : 0;
}

std::optional<HostKeyStroke> TerminalKeys::translateKeyCode(int code) const {
  if (auto it = bound_.find(code); it != bound_.end()) return it->second;
  return standardKey(code);
}

}  // namespace platform::host
