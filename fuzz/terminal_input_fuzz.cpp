// The terminal's input: any bytes a terminal, a paste or a peer may send,
// cut into keys with the fallback key strings. The bytes are fed whole,
// then again in pieces of the lengths the input gives; the keys must be
// the same both ways, and none may come out of a control string.
// Input: a byte of piece length (1-16; 0 feeds byte by byte), then the
// bytes.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_machine.h"  // INPUT_LIMIT
#include "platform/host/terminal_input.h"

namespace {

using platform::host::TerminalInput;
using platform::host::TerminalKeys;
using platform::host::TypedInput;

// What came, as one text per input: keys, reports and positions; text runs
// cut by a piece are joined.
std::vector<std::string> described(const std::vector<std::string_view>& pieces, const TerminalKeys& keys) {
  TerminalInput input(keys);
  std::vector<std::string> out;
  auto take = [&] {
    for (const TypedInput& t : input.finish()) {
      std::string d;
      if (t.key)
        d = "k" + std::to_string(int(t.key->key)) + "," + std::to_string(t.key->character) + "," +
            std::to_string(t.key->modifiers);
      else if (t.mouse) d = "m" + std::to_string(t.mouse->button) + "," + std::to_string(t.mouse->column);
      else if (t.position) d = "p" + std::to_string(t.position->row) + "," + std::to_string(t.position->column);
      else d = "t" + t.text;
      if (d[0] == 't' && !out.empty() && out.back()[0] == 't') out.back() += t.text;
      else out.push_back(d);
    }
  };
  for (std::string_view p : pieces) {
    input.feed(p);
    take();
  }
  if (input.waiting()) input.expire();
  take();
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > zzfuzz::INPUT_LIMIT) return 0;
  zzfuzz::FuzzInput in(data, size);
  const size_t length = in.byte() % 17;
  const std::string_view bytes = in.bytes(in.remaining());
  static const TerminalKeys keys;
  std::vector<std::string_view> pieces;
  for (size_t at = 0; at < bytes.size(); at += length ? length : 1)
    pieces.push_back(bytes.substr(at, length ? length : 1));
  if (described({bytes}, keys) != described(pieces, keys)) std::abort();
  // Nothing of an OSC string comes out, whatever it holds up to its end.
  if (bytes.find_first_of(std::string_view("\x07\x18\x1a\x1b\x9c", 5)) == std::string_view::npos) {
    const std::string wrapped = "\x1b]" + std::string(bytes) + "\x07g";
    if (described({wrapped}, keys) != described({"g"}, keys)) std::abort();
  }
  return 0;
}
