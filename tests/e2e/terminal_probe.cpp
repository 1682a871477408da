// Test tool for the end-to-end tests of the terminal binding (not part of
// the product): takes the screen over, draws frames of the PC-9800 line
// characters with Shift-JIS texts, and shows the code and shift state of
// every key the keyboard layer reads. ESC quits; "q" ends the process at
// once with status 3, the screen still taken over.
//
//   terminal_probe [--pid-file PATH]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "keyboard/keyboard.h"
#include "platform/console/console_model.h"
#include "platform/console/terminal_hooks.h"
#include "platform/host/host_main.h"
#include "platform/host/terminal_display.h"
#include "platform/keyboard/keyboard_bios.h"
#include "platform/machine/machine.h"

namespace {

using platform::ConsoleModel;

// The PC-9800 line characters: one column (86 43h-9Eh) and two columns.
const std::string H_LINE = "\x86\x43", V_LINE = "\x86\x45";
const std::string TOP_LEFT = "\x86\x4F", TOP_RIGHT = "\x86\x53";
const std::string BOTTOM_LEFT = "\x86\x57", BOTTOM_RIGHT = "\x86\x5B";
const std::string WIDE_H_LINE = "\x86\xA2", WIDE_V_LINE = "\x86\xA4";
const std::string WIDE_TOP_LEFT = "\x86\xAE", WIDE_TOP_RIGHT = "\x86\xB2";
const std::string WIDE_BOTTOM_LEFT = "\x86\xB6", WIDE_BOTTOM_RIGHT = "\x86\xBA";

std::string repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

void put(ConsoleModel& c, int x, int y, const std::string& text, uint16_t attribute = 0x0F) {
  c.setAttribute(attribute);
  c.moveCursor(x, y);
  c.writeText(text);
}

void drawFrame(ConsoleModel& c) {
  c.setWindow(1, 1, 80, c.textRows());
  c.setAttribute(c.defaultAttribute());
  c.clearWindow();
  put(c, 1, 1, "PROBE READY");
  // Thin frame: columns 3-24, rows 3-5.
  put(c, 3, 3, TOP_LEFT + repeat(H_LINE, 20) + TOP_RIGHT);
  put(c, 3, 4, V_LINE + "メニュー ABC" + std::string(8, ' ') + V_LINE);
  put(c, 3, 5, BOTTOM_LEFT + repeat(H_LINE, 20) + BOTTOM_RIGHT);
  // Wide frame: columns 3-26, rows 7-9.
  put(c, 3, 7, WIDE_TOP_LEFT + repeat(WIDE_H_LINE, 10) + WIDE_TOP_RIGHT);
  put(c, 3, 8, WIDE_V_LINE + "日本語テキスト" + std::string(6, ' ') + WIDE_V_LINE);
  put(c, 3, 9, WIDE_BOTTOM_LEFT + repeat(WIDE_H_LINE, 10) + WIDE_BOTTOM_RIGHT);
  // Text after double-byte characters, and reverse video across a row.
  put(c, 10, 11, "漢字かな|END");
  put(c, 1, 15, std::string(80, ' '), 0x20F);
  put(c, 3, 15, "REVERSE BAR", 0x20F);
  c.setCursorVisible(false);
}

void showKey(ConsoleModel& c, uint16_t code, uint8_t shift, int count) {
  char line[64];
  std::snprintf(line, sizeof line, "KEY %04X SHIFT %02X COUNT %d  ", code, shift, count);
  put(c, 3, 13, line);
}

void writePid(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--pid-file") std::ofstream(argv[i + 1]) << getpid() << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Only the machine: the probe's own options are no arguments of the system.
  platform::host::installHostMachine(1, argv);
  platform::Machine& machine = platform::machine();
  keyboard::attach(platform::host::hostKeyboard(), machine);
  writePid(argc, argv);

  platform::beginDisplay();
  ConsoleModel& console = machine.console();
  drawFrame(console);
  keyboard::prepareKeyboard();
  keyboard::programKeys();
  int count = 0;
  for (;;) {
    keyboard::InputEvent event;
    keyboard::pollKey(event);
    if (event.kind != keyboard::EVENT_KEY) continue;
    showKey(console, event.code, keyboard::shiftState(), ++count);
    if (event.code == keyboard::KEY_ESC) break;
    if ((event.code & 0xFF) == 'q') std::exit(3);
  }
  keyboard::restoreKeys();
  platform::endDisplay();
  return 0;
}
