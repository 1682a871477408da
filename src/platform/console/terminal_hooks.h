// The real screen under the console model. The screen takeover calls
// beginDisplay() when the first window opens and endDisplay() when the last
// one closes; the Linux binding sets the terminal up and gives it back
// there. Headless machines (tests) install no display: the calls then do
// nothing.
#pragma once

namespace platform {

class Display {
 public:
  virtual ~Display() = default;

  // Nested: the terminal is set up at the first begin() and given back at
  // the matching end(). begin() ends the process with status 255 when the
  // standard streams are not a terminal.
  virtual void begin() = 0;
  virtual void end() = 0;
  virtual bool active() const = 0;

  // Nested: a child program has the real terminal from the first
  // beginChild() to the matching endChild(); the screen is drawn whole
  // afterwards.
  virtual void beginChild() {}
  virtual void endChild() {}
};

// The installed display; installing null uninstalls.
void setDisplay(Display* display);

// What the screen takeover calls; no-ops without a display.
void beginDisplay();
void endDisplay();

// Around a child program that should see the real terminal from its first
// line of output on ("cls", a notice, then the program). While a session
// is open the standard streams reach the real terminal, not the console
// model. Without an active display nothing changes.
void beginChildSession();
void endChildSession();
bool childSessionActive();

}  // namespace platform
