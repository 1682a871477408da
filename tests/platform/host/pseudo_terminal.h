// A pseudo-terminal for the tests of the terminal binding: the binding
// gets the terminal side, the test types into and reads from the other.
#pragma once
#include <string>
#include <string_view>

namespace zztest {

class PseudoTerminal {
 public:
  explicit PseudoTerminal(int columns = 80, int rows = 25);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int terminal() const { return slave_; }  // what the program under test uses
  void type(std::string_view bytes);       // as if typed at the keyboard
  // Everything the program wrote so far (waits up to waitMs for the first byte).
  std::string output(int waitMs = 0);
  // What the program writes until it has written the marker (or waitMs
  // passed).
  std::string outputUntil(std::string_view marker, int waitMs);
  void resize(int columns, int rows);

 private:
  int master_ = -1, slave_ = -1;
};

}  // namespace zztest
