#include "platform/host/input_parser.h"

#include "platform/text/utf8.h"

namespace platform::host {

namespace {

constexpr unsigned char ESC = 0x1B;
constexpr unsigned char BEL = 0x07;
constexpr unsigned char CAN = 0x18;  // CAN and SUB cancel a sequence
constexpr unsigned char SUB = 0x1A;

bool between(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }
bool isIntermediate(unsigned char c) { return between(c, 0x20, 0x2F); }
bool isFinal(unsigned char c) { return between(c, 0x40, 0x7E); }
// What introduces a control string: DCS, SOS, OSC, PM, APC.
bool introducesString(unsigned char c) { return c == 'P' || c == 'X' || c == ']' || c == '^' || c == '_'; }

InputToken characterToken(char32_t code) { return {InputToken::character, code, {}}; }

}  // namespace

void InputParser::feed(std::string_view bytes, std::vector<InputToken>& out) {
  for (char c : bytes) step(static_cast<unsigned char>(c), out);
}

bool InputParser::waiting() const {
  const bool introducerOnly = sequence_.size() == 2;
  switch (state_) {
    case State::escape:
    case State::keyTail: return true;
    case State::csi:
    case State::shift: return introducerOnly;
    case State::string: return introducerOnly && stringBytes_ == 0;
    default: return false;
  }
}

void InputParser::expire(std::vector<InputToken>& out) {
  if (!waiting()) return;
  if (state_ == State::escape) {
    backToGround();
    out.push_back(characterToken(ESC));
  } else if (state_ == State::keyTail) {
    endKeyTail(out);
  } else {
    // ESC and an introducer, typed: the two-byte escape it is.
    const std::string two = sequence_;
    backToGround();
    emitSequence(two, out);
  }
}

void InputParser::reset() {
  backToGround();
  utf8_.clear();
}

void InputParser::step(unsigned char c, std::vector<InputToken>& out) {
  if (state_ == State::ground) return ground(c, out);
  if (state_ == State::escape) return escape(c, out);
  if (state_ == State::string || state_ == State::stringEscape) return string(c, out);
  if (state_ == State::keyTail) return keyTail(c, out);
  // Inside a sequence: ESC begins another, CAN and SUB end it unseen.
  if (c == ESC) return startEscape();
  if (c == CAN || c == SUB) return backToGround();
  bool more = false, last = false;
  switch (state_) {
    case State::intermediate:
      more = isIntermediate(c);
      last = between(c, 0x30, 0x7E);
      break;
    case State::csi:
      more = between(c, 0x20, 0x3F);
      last = isFinal(c);
      break;
    default:  // SS2, SS3: parameters (xterm's ESC O 2 P), then one character
      more = between(c, '0', '9') || c == ';';
      last = !more && between(c, 0x20, 0x7E);
      break;
  }
  // Other bytes (controls, DEL, beyond ASCII) are part of no key.
  if (more || last) keep(c);
  if (last) complete(out);
}

void InputParser::ground(unsigned char c, std::vector<InputToken>& out) {
  if (!utf8_.empty()) {
    if ((c & 0xC0) == 0x80) {
      utf8_ += static_cast<char>(c);
      if (utf8_.size() < utf8Expected(static_cast<unsigned char>(utf8_[0]))) return;
      size_t at = 0;
      const char32_t code = utf8Next(utf8_, at);
      utf8_.clear();
      if (code == UTF8_INVALID) return;
      if (code >= 0xA0) return out.push_back(characterToken(code));
      // A C1 control that introduces a sequence begins what its 7-bit form
      // begins; the others are nothing typed.
      const auto seven = static_cast<unsigned char>(code - 0x40);
      if (seven != '[' && seven != 'N' && seven != 'O' && !introducesString(seven)) return;
      startEscape();
      return escape(seven, out);
    }
    utf8_.clear();  // cut short: the bytes so far were no character
  }
  if (c == ESC) return startEscape();
  if (c < 0x80) return out.push_back(characterToken(c));
  if (utf8Expected(c) > 1) utf8_ = static_cast<char>(c);
}

void InputParser::escape(unsigned char c, std::vector<InputToken>& out) {
  if (!between(c, 0x20, 0x7E)) {
    // ESC before another ESC, a control character or text: the ESC key.
    out.push_back(characterToken(ESC));
    if (c == ESC) return startEscape();
    backToGround();
    return ground(c, out);
  }
  keep(c);
  if (c == '[') state_ = State::csi;
  else if (c == 'O' || c == 'N') state_ = State::shift;
  else if (introducesString(c)) state_ = State::string;
  else if (isIntermediate(c)) state_ = State::intermediate;
  else complete(out);
}

// A control string is dropped whole; an ESC in it that is no ST ends it
// and begins a sequence, as in a terminal's own parser.
void InputParser::string(unsigned char c, std::vector<InputToken>& out) {
  if (state_ == State::stringEscape) {
    if (c == '\\') return backToGround();
    if (c == ESC) return;
    startEscape();
    return escape(c, out);
  }
  // ST is ESC \, or the C1 ST in UTF-8 (C2 9C).
  const bool c1End = c == 0x9C && afterC2_;
  afterC2_ = c == 0xC2;
  if (c == BEL || c == CAN || c == SUB || c1End) return backToGround();
  if (c == ESC) {
    state_ = State::stringEscape;
    return;
  }
  ++stringBytes_;
}

// After the rules ended a sequence that begins a longer key: the key, once
// whole; else what the rules ended, and the bytes after it anew.
void InputParser::keyTail(unsigned char c, std::vector<InputToken>& out) {
  sequence_ += static_cast<char>(c);
  if (keys_.continuesKey(sequence_)) {
    if (keys_.isKey(sequence_)) completeAt_ = sequence_.size();
    return;
  }
  if (keys_.isKey(sequence_)) {
    const std::string key = sequence_;
    backToGround();
    return emitSequence(key, out);
  }
  endKeyTail(out);
}

void InputParser::endKeyTail(std::vector<InputToken>& out) {
  const std::string done = sequence_.substr(0, completeAt_);
  const std::string rest = sequence_.substr(completeAt_);
  backToGround();
  emitSequence(done, out);
  feed(rest, out);
}

void InputParser::keep(unsigned char c) {
  if (sequence_.size() < MAX_SEQUENCE) sequence_ += static_cast<char>(c);
  else overlong_ = true;
}

void InputParser::complete(std::vector<InputToken>& out) {
  if (!overlong_ && keys_.continuesKey(sequence_)) {
    completeAt_ = sequence_.size();
    state_ = State::keyTail;
    return;
  }
  const std::string bytes = sequence_;
  const bool overlong = overlong_;
  backToGround();
  if (overlong) out.push_back({InputToken::overlong, 0, {}});
  else emitSequence(bytes, out);
}

void InputParser::emitSequence(std::string_view bytes, std::vector<InputToken>& out) {
  out.push_back({InputToken::sequence, 0, std::string(bytes)});
}

void InputParser::startEscape() {
  state_ = State::escape;
  afterC2_ = false;
  sequence_.assign(1, static_cast<char>(ESC));
  overlong_ = false;
  stringBytes_ = 0;
}

void InputParser::backToGround() {
  state_ = State::ground;
  afterC2_ = false;
  sequence_.clear();
  overlong_ = false;
  stringBytes_ = 0;
  completeAt_ = 0;
}

}  // namespace platform::host
