/*
 * Builds the map from key byte strings to host key strokes and answers the lookups on it. The
 * fallback strings are generated once from small tables and copied into each new object;
 * fromTerminfo then adds the strings of the current terminfo entry. Both go through add, which
 * filters out strings that cannot be keys. Lookups come in two kinds: an exact match, and whether
 * more bytes could still complete a longer key.
 */
#include "platform/host/terminal_keys.h"

#include "platform/host/terminal_caps.h"

#include <string>
#include <vector>

namespace platform::host {

namespace {

using K = HostKey;

HostKeyStroke key(K k, uint8_t mods = 0) { return HostKeyStroke::of(k, mods); }

// The xterm modifier parameter (1 + shift 1, alt 2, ctrl 4) as host modifiers.
uint8_t modifiersOf(int parameter) {
  // Taking 1 off leaves a bit mask: parameter 6 gives 5, binary 101, which is Shift and Ctrl.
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
  // Both 127 and 8 stand for Backspace, as terminals differ in which of the two they use for it.
  K key;
} CODED_KEYS[] = {{13, K::enter}, {9, K::tab}, {27, K::escape}, {127, K::backspace}, {8, K::backspace}};

std::vector<std::pair<std::string, HostKeyStroke>> buildFallbacks() {
  std::vector<std::pair<std::string, HostKeyStroke>> t;
  auto add = [&](std::string bytes, HostKeyStroke s) { t.emplace_back(std::move(bytes), s); };
  // Unmodified forms that terminfo entries often lack.
  for (const Named& n : CSI_TILDE_KEYS) add(std::string("\x1b[") + n.final + "~", key(n.key));
  // Cursor keys come as ESC [ A in normal mode and as ESC O A in application mode, so both forms
  // are added. Each letter listed here must also be in CSI_LETTER_KEYS, or n stays null and is
  // dereferenced below.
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
  // What the keypad's Enter sends in application mode.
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

// The terminfo key capabilities and what they stand for.
struct TerminfoKey {
  const char* name;
  HostKeyStroke stroke;
};

const std::vector<TerminfoKey>& terminfoKeys() {
  static const std::vector<TerminfoKey> table = [] {
    // Several capabilities may name one key, since entries differ in which they define: khome,
    // kfnd (Find) and ka1 (upper left of the keypad) all become Home. kri and kind, the scrolling
    // keys, count as Shift with Up and Down.
    std::vector<TerminfoKey> t = {
        {"kcuu1", key(K::up)},
        {"kcud1", key(K::down)},
        {"kcub1", key(K::left)},
        {"kcuf1", key(K::right)},
        {"khome", key(K::home)},
        {"kfnd", key(K::home)},
        {"ka1", key(K::home)},
        {"kend", key(K::end)},
        {"kslt", key(K::end)},
        {"kc1", key(K::end)},
        {"kpp", key(K::pageUp)},
        {"ka3", key(K::pageUp)},
        {"knp", key(K::pageDown)},
        {"kc3", key(K::pageDown)},
        {"kich1", key(K::insert)},
        {"kdch1", key(K::del)},
        {"kbs", key(K::backspace)},
        {"kent", key(K::enter)},
        {"kcbt", key(K::tab, HOST_SHIFT)},
        {"kri", key(K::up, HOST_SHIFT)},
        {"kind", key(K::down, HOST_SHIFT)},
        {"kLFT", key(K::left, HOST_SHIFT)},
        {"kRIT", key(K::right, HOST_SHIFT)},
        {"kHOM", key(K::home, HOST_SHIFT)},
        {"kEND", key(K::end, HOST_SHIFT)},
        {"kPRV", key(K::pageUp, HOST_SHIFT)},
        {"kNXT", key(K::pageDown, HOST_SHIFT)},
        {"kIC", key(K::insert, HOST_SHIFT)},
        {"kDC", key(K::del, HOST_SHIFT)},
    };
    static const char* const functions[] = {"kf1", "kf2", "kf3", "kf4", "kf5", "kf6", "kf7", "kf8", "kf9", "kf10"};
    for (int n = 1; n <= 10; ++n) t.push_back({functions[n - 1], HostKeyStroke::function(n)});
    return t;
  }();
  return table;
}

}  // namespace

TerminalKeys::TerminalKeys() {
  for (const auto& [bytes, stroke] : fallbackTable()) add(bytes, stroke);
}

TerminalKeys TerminalKeys::fromTerminfo() {
  // The constructor has put the fallbacks in already, and emplace in add never replaces an entry,
  // so this order decides which meaning wins.
  TerminalKeys keys;
  for (const TerminfoKey& k : terminfoKeys()) {
    // Only names are kept in the static table; the strings are asked for on each call, as they
    // depend on the terminal loaded. An empty string is skipped by add.
    keys.add(terminfoString(k.name), k.stroke);
  }
  return keys;
}

void TerminalKeys::add(std::string bytes, const HostKeyStroke& stroke) {
  if (bytes.empty()) return;
  // Made unsigned so that bytes from 0x80 up compare as large values and are refused with the
  // printable ones. Otherwise a string starting with a plain character could turn ordinary typing
  // into a key. DEL passes, as kbs may be that byte.
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first >= 0x20 && first != 0x7F) return;
  keys_.emplace(std::move(bytes), stroke);
}

std::optional<HostKeyStroke> TerminalKeys::find(std::string_view bytes) const {
  const auto it = keys_.find(bytes);
  if (it == keys_.end()) return std::nullopt;
  return it->second;
}

// The strings that begin with bytes follow it in the order of the map.
bool TerminalKeys::continuesKey(std::string_view bytes) const {
  // upper_bound skips bytes itself, so a complete key does not count as its own continuation.
  // Strings with this prefix sort directly after it, so looking at one neighbour is enough: after
  // ESC [ 1 comes a longer string such as ESC [ 11 ~, and the answer is true.
  const auto it = keys_.upper_bound(bytes);
  return it != keys_.end() && std::string_view(it->first).starts_with(bytes);
}

}  // namespace platform::host
