// The terminal's input cut into characters and control sequences by the
// rules of ECMA-48, as a terminal's own parser cuts what it is sent: a CSI
// sequence ends at its final byte whatever its parameters; OSC, DCS, SOS,
// PM and APC strings end at ST or BEL and are dropped whole; SS2 and SS3
// take one more character; ESC and a character is a two-byte escape. A
// sequence longer than the cap is still consumed to its end, then given
// as overlong. Key strings that the rules would end early (the Linux
// console's ESC [ [ A) are followed to their end. Pure: tested on bytes.
//
//   InputParser parser(keys);
//   parser.feed(bytes, tokens);              // any split gives the same tokens
//   if (nothing more came && parser.waiting()) parser.expire(tokens);
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// Which byte strings are keys, for sequences the rules would end early.
class KeyStrings {
 public:
  virtual ~KeyStrings() = default;
  virtual bool isKey(std::string_view bytes) const = 0;
  // bytes is a proper beginning of a longer key.
  virtual bool continuesKey(std::string_view bytes) const = 0;
};

struct InputToken {
  enum Kind {
    character,  // a code point: text or a control character
    sequence,   // an escape sequence, ESC to its final byte
    overlong,   // a sequence past the cap: nothing of it is kept
  };
  Kind kind = character;
  char32_t code = 0;
  std::string bytes;
};

class InputParser {
 public:
  explicit InputParser(const KeyStrings& keys) : keys_(keys) {}

  void feed(std::string_view bytes, std::vector<InputToken>& out);
  // The input stopped where a key may be meant: a lone ESC, ESC with an
  // introducer and nothing after it, a key string's beginning.
  bool waiting() const;
  // Nothing more came in time: what waited is taken as typed.
  void expire(std::vector<InputToken>& out);
  // Forgets a sequence begun (the terminal was handed over).
  void reset();

  // Bytes of a sequence kept; the rest up to its end is consumed unseen.
  static constexpr size_t MAX_SEQUENCE = 256;

 private:
  enum class State { ground, escape, intermediate, csi, shift, string, stringEscape, keyTail };

  void step(unsigned char c, std::vector<InputToken>& out);
  void ground(unsigned char c, std::vector<InputToken>& out);
  void escape(unsigned char c, std::vector<InputToken>& out);
  void string(unsigned char c, std::vector<InputToken>& out);
  void keyTail(unsigned char c, std::vector<InputToken>& out);
  void endKeyTail(std::vector<InputToken>& out);
  void keep(unsigned char c);
  void complete(std::vector<InputToken>& out);
  void emitSequence(std::string_view bytes, std::vector<InputToken>& out);
  void startEscape();
  void backToGround();

  const KeyStrings& keys_;
  State state_ = State::ground;
  std::string sequence_;  // ESC and what followed, up to the cap
  bool overlong_ = false;
  size_t stringBytes_ = 0;  // of an OSC, DCS, SOS, PM or APC string
  bool afterC2_ = false;    // the string's last byte began a C1 in UTF-8
  size_t completeAt_ = 0;   // keyTail: where the rules ended the sequence
  std::string utf8_;        // a character begun
};

}  // namespace platform::host
