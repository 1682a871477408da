// A child program run from a window.
#include "windows/child_program.h"

#include <string>

#include "keyboard/keyboard.h"
#include "platform/console/console_model.h"
#include "platform/console/terminal_hooks.h"
#include "platform/dos/dos.h"
#include "ui/screen.h"
#include "windows/confirm_dialog.h"

namespace windows {

namespace {

constexpr char SHELL_NOTICE[] = "EXIT で戻ります";
constexpr char NOT_STARTED[] = "Bad command or file name";
constexpr char LEADS_OUT[] = "ドライブの外を指す名前は渡せません";

// "cls" clears the host's terminal; the console is the screen the program
// sees, so it is cleared as well, in the console's own colours.
void clearScreen(platform::Dos& dos, platform::ConsoleModel& console) {
  dos.runCommand("cls");
  console.setAttribute(console.defaultAttribute());
  console.clearWindow();
}

// On the program's own screen, where the user looks: the child's terminal
// is gone by now.
void tellFailure(const std::string& line, int status) {
  std::string why = status == platform::COMMAND_REFUSED ? LEADS_OUT
                    : status < 0                        ? NOT_STARTED
                                 : "終了コード " + std::to_string(status) + " で終わりました";
  tellProblem(line, why);
}

}  // namespace

int runChild(platform::Dos& dos, ui::DialogMSG& window, std::optional<std::string_view> command) {
  ui::CRTdisplay& display = window.display;
  const platform::TextInfo& info = display.textInfo();
  display.pushRegion(1, 1, static_cast<int16_t>(info.screenWidth), static_cast<int16_t>(info.screenHeight));
  // The terminal goes to the child before "cls", so that the clear and the
  // notice reach the screen the child runs on.
  platform::beginChildSession();
  clearScreen(dos, display.console());
  std::string line;
  if (command) {
    line = *command;
  } else {
    // With a line end: a host shell, unlike COMMAND.COM, starts its prompt
    // right where the cursor is.
    dos.writeStderr(std::string(SHELL_NOTICE) + "\n");
    line = dos.shellCommand();
  }
  // The child gets the user's own key definitions, and may leave the
  // console in any text mode.
  keyboard::restoreKeys();
  int status = dos.runCommand(line);
  platform::endChildSession();
  keyboard::programKeys();
  ui::setTextMode(-1);
  display.popRegionAndReframe();
  window.drawFrame(-1, -1);
  // A shell ends with the status of whatever ran last in it: only one
  // that could not start is a failure.
  if (status < 0 || (command && status != 0)) tellFailure(line, status);
  return status;
}

}  // namespace windows
