/*
 * Turns the parser's tokens into one ordered list of typed events. Each token is dropped,
 * lengthens the pending run of text beyond ASCII, or is pushed as an event of its own. A push
 * closes the pending run first, so text and keys keep the order they came in. Feeding and expiring
 * may happen many times before finish hands the list out and leaves it empty.
 */
#include "platform/host/terminal_input.h"

#include <charconv>

#include "platform/text/utf8.h"

namespace platform::host {

namespace {

constexpr char ESC = 0x1B;

// A decimal number of at most five digits, all of the text.
std::optional<int> smallNumber(std::string_view text) {
  int n = 0;
  if (text.empty() || text.size() > 5) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  // Parsing must reach the end of the text: in ESC [ 1 ; 2 ; 3 R the column part is "2;3", which
  // stops at the semicolon and is refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

}  // namespace

std::optional<CursorPosition> cursorPositionIn(std::string_view sequence) {
  if (sequence.size() < 6 || !sequence.starts_with("\x1b[") || !sequence.ends_with('R')) return std::nullopt;
  // Cuts off ESC [ in front and R behind: ESC [ 12 ; 40 R has 8 bytes, so 5 are taken from offset
  // 2, "12;40".
  const std::string_view numbers = sequence.substr(2, sequence.size() - 3);
  const size_t semicolon = numbers.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const auto row = smallNumber(numbers.substr(0, semicolon));
  const auto column = smallNumber(numbers.substr(semicolon + 1));
  if (!row || !column) return std::nullopt;
  return CursorPosition{*row, *column};
}

void TerminalInput::feed(std::string_view bytes) {
  parser_.feed(bytes, tokens_);
  for (const InputToken& t : tokens_) take(t);
  tokens_.clear();
}

void TerminalInput::expire() {
  parser_.expire(tokens_);
  for (const InputToken& t : tokens_) take(t);
  tokens_.clear();
}

void TerminalInput::reset() {
  parser_.reset();
  text_.clear();
  typed_.clear();
}

std::vector<TypedInput> TerminalInput::finish() {
  endText();
  std::vector<TypedInput> typed;
  typed.swap(typed_);
  return typed;
}

void TerminalInput::take(const InputToken& token) {
  if (token.kind == InputToken::overlong) return;
  if (token.kind == InputToken::sequence) return takeSequence(token.bytes);
  const char32_t c = token.code;
  if (c >= 0x80) {
    text_ += utf8Encode(c);
    return;
  }
  if (c == 0) return;
  const char byte = static_cast<char>(c);
  // A control character may be a key of its own (kbs: DEL or BS).
  if (c < 0x20 || c == 0x7F) {
    if (c != static_cast<char32_t>(ESC)) {
      if (std::optional<HostKeyStroke> k = keys_.find(std::string_view(&byte, 1))) return press(*k);
    } else {
      return press(HostKeyStroke::of(HostKey::escape));
    }
  }
  press(HostKeyStroke::text(byte));
}

void TerminalInput::takeSequence(const std::string& bytes) {
  // Keys are looked up before anything else, so ESC [ 1 ; 2 R is F3 with Shift, though it also has
  // the form of a cursor position.
  if (std::optional<HostKeyStroke> k = keys_.find(bytes)) return press(*k);
  if (bytes.size() == 2) {
    const auto c = static_cast<unsigned char>(bytes[1]);
    if (c >= 0x20 && c < 0x7F) return press(HostKeyStroke::text(static_cast<char>(c), HOST_ALT));
  }
  if (bytes.starts_with(SGR_MOUSE_PREFIX)) {
    if (std::optional<SgrMouseReport> report = parseSgrMouse(bytes)) push({{}, *report, {}, {}});
    return;
  }
  if (std::optional<CursorPosition> p = cursorPositionIn(bytes)) push({{}, {}, *p, {}});
}

void TerminalInput::press(const HostKeyStroke& key) { push({key, {}, {}, {}}); }

void TerminalInput::push(TypedInput typed) {
  endText();
  typed_.push_back(std::move(typed));
}

void TerminalInput::endText() {
  if (!text_.empty()) typed_.push_back({{}, {}, {}, std::move(text_)});
  // A moved-from string has no specified content, so it is emptied explicitly before the next run.
  text_.clear();
}

}  // namespace platform::host
