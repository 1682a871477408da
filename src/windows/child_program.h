// Running a child program (an editor, the command shell) from a window:
// the screen, the key definitions and the text mode are the child's while
// it runs and the window's again afterwards.
//
//   ui::cursorOn();
//   windows::runShell(dos, window);  // "EXIT で戻ります", then the shell
//   ui::cursorOff();
//   // the caller redraws its items and sets its function-key labels again
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "ui/dialog.h"

namespace windows {

// Saves the whole screen, clears it ("cls"), gives the user's key
// definitions back, runs the command through the command processor, then
// programs the keys, sets the default text mode (and frame set) again, puts
// the screen back and redraws the window's frame and title. Without a
// command it writes "EXIT で戻ります" to the error stream and runs the shell.
// A command that could not be started or ended with a failure, and a shell
// that could not be started, are told on the screen in a message that RET
// closes. Returns the child's exit status (-1 when it could not be started).
int runChild(platform::Dos& dos, ui::DialogMSG& window, std::optional<std::string_view> command);
inline int runShell(platform::Dos& dos, ui::DialogMSG& window) { return runChild(dos, window, std::nullopt); }

}  // namespace windows
