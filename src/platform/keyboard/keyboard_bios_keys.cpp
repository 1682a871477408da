// Host keys as the keys of either machine: the buffer entries and shift
// state a user would produce on the IBM or the PC-9800 keyboard.
#include <array>

#include "platform/keyboard/keyboard_bios.h"

namespace platform {

namespace {

// Turns a neutral host stroke into the buffer entry and shift state of either machine. Both public
// translators first run normalised, so that raw control bytes become named keys, then look
// characters up in a layout table through findKey and named keys in a switch. A character found in
// no table row gives an empty result, which lets press pass bytes from 80h up on as input-method
// text. Nothing is kept between calls; the tables are constant.
struct LayoutKey {
  uint8_t scan;
  char plain;    // 0: nothing without SHIFT
  char shifted;  // 0: nothing with SHIFT
};

// The Japanese 106-key layout of DOS/V machines.
constexpr LayoutKey IBM_LAYOUT[] = {
    {0x02, '1', '!'},  {0x03, '2', '"'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'}, {0x07, '6', '&'},
    {0x08, '7', '\''}, {0x09, '8', '('}, {0x0A, '9', ')'}, {0x0B, '0', 0},   {0x0C, '-', '='}, {0x0D, '^', '~'},
    {0x7D, '\\', '|'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'},
    {0x15, 'y', 'Y'},  {0x16, 'u', 'U'}, {0x17, 'i', 'I'}, {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '@', '`'},
    {0x1B, '[', '{'},  {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'},
    {0x23, 'h', 'H'},  {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', '+'}, {0x28, ':', '*'},
    {0x2B, ']', '}'},  {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'}, {0x2F, 'v', 'V'}, {0x30, 'b', 'B'},
    {0x31, 'n', 'N'},  {0x32, 'm', 'M'}, {0x33, ',', '<'}, {0x34, '.', '>'}, {0x35, '/', '?'}, {0x73, 0, '_'},
    {0x39, ' ', 0},
};

// The PC-9800 keyboard.
constexpr LayoutKey PC98_LAYOUT[] = {
    {0x01, '1', '!'},  {0x02, '2', '"'}, {0x03, '3', '#'}, {0x04, '4', '$'}, {0x05, '5', '%'}, {0x06, '6', '&'},
    {0x07, '7', '\''}, {0x08, '8', '('}, {0x09, '9', ')'}, {0x0A, '0', 0},   {0x0B, '-', '='}, {0x0C, '^', '`'},
    {0x0D, '\\', '|'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'}, {0x14, 't', 'T'},
    {0x15, 'y', 'Y'},  {0x16, 'u', 'U'}, {0x17, 'i', 'I'}, {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '@', '~'},
    {0x1B, '[', '{'},  {0x1D, 'a', 'A'}, {0x1E, 's', 'S'}, {0x1F, 'd', 'D'}, {0x20, 'f', 'F'}, {0x21, 'g', 'G'},
    {0x22, 'h', 'H'},  {0x23, 'j', 'J'}, {0x24, 'k', 'K'}, {0x25, 'l', 'L'}, {0x26, ';', '+'}, {0x27, ':', '*'},
    {0x28, ']', '}'},  {0x29, 'z', 'Z'}, {0x2A, 'x', 'X'}, {0x2B, 'c', 'C'}, {0x2C, 'v', 'V'}, {0x2D, 'b', 'B'},
    {0x2E, 'n', 'N'},  {0x2F, 'm', 'M'}, {0x30, ',', '<'}, {0x31, '.', '>'}, {0x32, '/', '?'}, {0x33, 0, '_'},
    {0x34, ' ', 0},
};

// What GRPH makes of the letters A-Z and the digits 5-0 on the PC-9800
// (GRPH+1-4 reach only the key matrix).
constexpr std::array<uint8_t, 26> PC98_GRPH_LETTERS = {0x9E, 0x84, 0x82, 0xE6, 0xE4, 0xE7, 0xEC, 0xED, 0xE8,
                                                       0xEA, 0xEB, 0x8E, 0x86, 0x85, 0xE9, 0x8D, 0x9C, 0xE5,
                                                       0x9F, 0xEE, 0xF0, 0x83, 0x9D, 0x81, 0xEF, 0x80};
// Indexed by c - '5', so '7' takes element 2 (F4h); '0' follows '9' on the keyboard and takes the
// last element, 5.
constexpr std::array<uint8_t, 6> PC98_GRPH_DIGITS_5_TO_0 = {0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7};

struct Found {
  uint8_t scan;
  // The character itself needs SHIFT, whether or not the stroke's modifiers say so; the callers
  // add the shift bit from this.
  bool shifted;
};

// Searches row by row, so 'A' on the IBM layout gives scan 1Eh with shifted set. The tables hold
// ASCII only, so a byte from 80h up finds nothing, whether char is signed or not.
template <size_t N>
std::optional<Found> findKey(const LayoutKey (&layout)[N], char c) {
  for (const LayoutKey& k : layout) {
    if (k.plain == c) return Found{k.scan, false};
    if (k.shifted == c) return Found{k.scan, true};
  }
  return std::nullopt;
}

// Control bytes and DEL from a terminal stand for the keys that make them.
HostKeyStroke normalised(HostKeyStroke s) {
  if (s.key != HostKey::character) return s;
  const uint8_t c = s.character;
  // Keeps the modifiers, so CTRL with byte 08h arrives as CTRL+backspace.
  auto as = [&](HostKey k) { return HostKeyStroke{k, 0, s.modifiers}; };
  // These tests must precede the 01h-1Ah range below: 08h, 09h, 0Ah and 0Dh lie inside it, and
  // enter would otherwise turn into CTRL+M.
  if (c == 0x08 || c == 0x7F) return as(HostKey::backspace);
  if (c == 0x09) return as(HostKey::tab);
  if (c == 0x0D || c == 0x0A) return as(HostKey::enter);
  if (c == 0x1B) return as(HostKey::escape);
  // Byte 03h becomes 'c' with CTRL added; the character functions later mask it back to 03h, now
  // with the scan code of the C key.
  if (c >= 0x01 && c <= 0x1A) {
    return HostKeyStroke{HostKey::character, static_cast<uint8_t>('a' + c - 1),
                         static_cast<uint8_t>(s.modifiers | HOST_CTRL)};
  }
  return s;
}

bool isLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
uint8_t lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 0x20) : c; }
// Relies on f1 to f10 being consecutive in HostKey: f1 gives 0, f10 gives 9.
int functionIndex(HostKey k) { return static_cast<int>(k) - static_cast<int>(HostKey::f1); }

// Scan code in the high byte, character in the low one: 1Eh and 'a' give 1E61h.
uint16_t entry(uint8_t scan, uint8_t ch) { return static_cast<uint16_t>(scan << 8 | ch); }

// ---- IBM -----------------------------------------------------------------

std::optional<uint16_t> ibmSpecial(HostKey k, uint8_t mods) {
  const bool shift = mods & HOST_SHIFT, ctrl = mods & HOST_CTRL, alt = mods & HOST_ALT;
  // Holds only while the function keys stay the last enumerators of HostKey.
  if (k >= HostKey::f1) {
    const int i = functionIndex(k);
    // ALT wins over CTRL, and CTRL over SHIFT. CTRL+f3 is 5Eh + 2, entry 6000h.
    const uint8_t base = alt ? 0x68 : ctrl ? 0x5E : shift ? 0x54 : 0x3B;
    return entry(static_cast<uint8_t>(base + i), 0);
  }
  switch (k) {
    case HostKey::escape: return 0x011B;
    // With SHIFT the character is 0, so DOS input delivers 00h and 0Fh instead of a tab byte.
    case HostKey::tab: return shift ? 0x0F00 : 0x0F09;
    case HostKey::backspace: return ctrl ? 0x0E7F : 0x0E08;
    case HostKey::enter: return ctrl ? 0x1C0A : 0x1C0D;
    case HostKey::up: return 0x4800;
    case HostKey::down: return 0x5000;
    case HostKey::left: return ctrl ? 0x7300 : 0x4B00;
    case HostKey::right: return ctrl ? 0x7400 : 0x4D00;
    case HostKey::home: return ctrl ? 0x7700 : 0x4700;
    case HostKey::end: return ctrl ? 0x7500 : 0x4F00;
    case HostKey::pageUp: return ctrl ? 0x8400 : 0x4900;
    case HostKey::pageDown: return ctrl ? 0x7600 : 0x5100;
    case HostKey::insert: return 0x5200;
    case HostKey::del: return 0x5300;
    default: return std::nullopt;
  }
}

// flags is both input and output: the caller has set the modifier bits, and a shifted character
// adds its own.
std::optional<uint16_t> ibmCharacter(uint8_t c, uint8_t mods, uint8_t& flags) {
  auto found = findKey(IBM_LAYOUT, static_cast<char>(c));
  if (!found) return std::nullopt;
  if (found->shifted) flags |= IBM_LEFT_SHIFT;
  // ALT+1 to ALT+9 give scans 78h-80h and ALT+0 gives 81h, not the scans of the layout. Other
  // characters, such as '-', fall through and keep their character.
  if (mods & HOST_ALT) {
    if (c >= '1' && c <= '9') return entry(static_cast<uint8_t>(0x78 + c - '1'), 0);
    if (c == '0') return 0x8100;
    if (isLetter(c)) return entry(found->scan, 0);
  }
  // The mask works for either case: 'c' (63h) and 'C' (43h) both give 03h, entry 2E03h.
  if ((mods & HOST_CTRL) && isLetter(c)) return entry(found->scan, static_cast<uint8_t>(c & 0x1F));
  return entry(found->scan, c);
}

// ---- PC-9800 ---------------------------------------------------------------

Pc98Key pc98(uint8_t scan, uint8_t ch, uint8_t status) { return Pc98Key{scan, ch, status}; }

// The key number serves as scan and matrix key alike. With buffered false, no buffer check returns
// the press; it stays current until pc98KeyGroup reads its group.
Pc98Key matrixOnly(uint8_t keyNumber, uint8_t status) { return Pc98Key{keyNumber, 0, status, keyNumber, false}; }

std::optional<Pc98Key> pc98Special(HostKey k, uint8_t status) {
  const bool shift = status & PC98_SHIFT, ctrl = status & PC98_CTRL, grph = status & PC98_GRPH;
  if (k >= HostKey::f1) {
    const uint8_t i = static_cast<uint8_t>(functionIndex(k));
    // GRPH+f·3 is key number 64h, which shows as bit 4 of group 0Ch.
    if (grph) return matrixOnly(static_cast<uint8_t>(0x62 + i), status);
    // CTRL wins over SHIFT. CTRL+f·3 has scan 94h, which pc98KeyNumber brings back to key 64h for
    // the matrix.
    const uint8_t base = ctrl ? 0x92 : shift ? 0x82 : 0x62;
    return pc98(static_cast<uint8_t>(base + i), 0, status);
  }
  switch (k) {
    case HostKey::escape: return pc98(0x00, 0x1B, status);
    case HostKey::backspace: return pc98(0x0E, 0x08, status);
    case HostKey::tab: return pc98(0x0F, 0x09, status);
    case HostKey::enter: return pc98(0x1C, 0x0D, status);
    case HostKey::pageDown: return pc98(0x36, 0, status);  // ROLL UP
    case HostKey::pageUp: return pc98(0x37, 0, status);    // ROLL DOWN
    case HostKey::insert: return pc98(0x38, 0, status);
    case HostKey::del: return pc98(0x39, 0, status);
    case HostKey::up: return pc98(0x3A, 0, status);
    case HostKey::left: return pc98(0x3B, 0, status);
    case HostKey::right: return pc98(0x3C, 0, status);
    case HostKey::down: return pc98(0x3D, 0, status);
    case HostKey::home:
      // GRPH held together with CTRL takes the buffered path below, with scan 3Eh.
      if (ctrl && !grph) return matrixOnly(0x3E, status);
      // Only SHIFT by itself changes the scan to AEh; pc98KeyNumber maps that back to 3Eh.
      return pc98(shift && !ctrl && !grph ? 0xAE : 0x3E, 0, status);
    case HostKey::end: return pc98(0x3F, 0, status);  // HELP
    default: return std::nullopt;
  }
}

std::optional<Pc98Key> pc98Character(uint8_t c, uint8_t status) {
  auto found = findKey(PC98_LAYOUT, static_cast<char>(c));
  if (!found) return std::nullopt;
  // Makes a plain 'A' or '!' show SHIFT as held, both in the shift status and in the key matrix.
  if (found->shifted) status |= PC98_SHIFT;
  if (status & PC98_GRPH) {
    if (c >= '1' && c <= '4') return matrixOnly(found->scan, status);
    // Folding the case keeps the index within 0-25: 'c' and 'C' both take element 2.
    if (isLetter(c)) return pc98(found->scan, PC98_GRPH_LETTERS[lower(c) - 'a'], status);
    if (c >= '5' && c <= '9') return pc98(found->scan, PC98_GRPH_DIGITS_5_TO_0[c - '5'], status);
    if (c == '0') return pc98(found->scan, PC98_GRPH_DIGITS_5_TO_0[5], status);
  }
  // Letters under GRPH have already returned, so GRPH wins over CTRL for them.
  if ((status & PC98_CTRL) && isLetter(c)) return pc98(found->scan, static_cast<uint8_t>(c & 0x1F), status);
  return pc98(found->scan, c, status);
}

}  // namespace

// Writes *flags only when an entry is found, and accepts a null pointer for callers that want just
// the entry.
std::optional<uint16_t> KeyboardBios::ibmEntryFor(const HostKeyStroke& stroke, uint8_t* flags) {
  const HostKeyStroke s = normalised(stroke);
  uint8_t f = 0;
  if (s.modifiers & HOST_SHIFT) f |= IBM_LEFT_SHIFT;
  if (s.modifiers & HOST_CTRL) f |= IBM_CTRL;
  if (s.modifiers & HOST_ALT) f |= IBM_ALT;
  // f goes to ibmCharacter by reference, so it must be copied out after this call to include a
  // SHIFT the character implied.
  std::optional<uint16_t> e =
      s.key == HostKey::character ? ibmCharacter(s.character, s.modifiers, f) : ibmSpecial(s.key, s.modifiers);
  if (e && flags) *flags = f;
  return e;
}

// The status travels inside the returned key, so there is no separate output. CAPS and KANA are
// never set here, since host strokes have no such modifiers.
std::optional<Pc98Key> KeyboardBios::pc98KeyFor(const HostKeyStroke& stroke) {
  const HostKeyStroke s = normalised(stroke);
  uint8_t status = 0;
  if (s.modifiers & HOST_SHIFT) status |= PC98_SHIFT;
  if (s.modifiers & HOST_CTRL) status |= PC98_CTRL;
  if (s.modifiers & HOST_ALT) status |= PC98_GRPH;
  return s.key == HostKey::character ? pc98Character(s.character, status) : pc98Special(s.key, status);
}

}  // namespace platform
