// What the user types at the terminal, read from its descriptor as bytes
// and made keys by TerminalInput with the key strings of the loaded
// terminfo entry. A lone ESC waits the escape delay for the rest of a
// sequence. drain() empties the terminal's input when it is handed over.
#pragma once
#include <vector>

#include "platform/host/terminal_input.h"
#include "platform/host/terminal_keys.h"

namespace platform::host {

class TerminalReader {
 public:
  explicit TerminalReader(int input) : input_(input) {}
  TerminalReader(const TerminalReader&) = delete;
  TerminalReader& operator=(const TerminalReader&) = delete;

  // The key strings of the terminfo entry ncurses has just loaded.
  void learnKeys();
  // Everything that came, whole, waiting up to waitMs for the first byte.
  std::vector<TypedInput> read(int waitMs = 0);
  // Whether the last read found bytes (a sequence that is no key included).
  bool gotBytes() const { return gotBytes_; }
  // Reads and drops what the terminal has sent: with statusAsked (the
  // terminal was asked for its status, DSR 5, after its reports were
  // turned off) up to the answer, which comes after every report sent
  // before; then until it has been quiet a moment. A sequence begun is
  // forgotten.
  void drain(bool statusAsked);

  // What asks for the status.
  static constexpr const char* STATUS_REQUEST = "\x1b[5n";
  // ESCDELAY, as ncurses takes it, else this.
  static constexpr int ESCAPE_DELAY_MS = 50;
  // The drain ends after this much quiet, or at the latest after the limit.
  static constexpr int DRAIN_QUIET_MS = 30;
  static constexpr int DRAIN_LIMIT_MS = 500;

 private:
  bool readReady(int waitMs);

  int input_;
  TerminalKeys keys_;
  TerminalInput typed_{keys_};
  bool gotBytes_ = false;
};

}  // namespace platform::host
