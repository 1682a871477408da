/*
 * Gives each fuzz input a machine that starts from clean global state, with its drives inside one
 * scratch folder per process. The folder is removed at normal exit through atexit, and by expect
 * itself before it aborts.
 */
#include "fuzz_machine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "keyboard/keyboard.h"
#include "platform/machine/critical_error.h"
#include "ui/dialog.h"
#include "ui/screen.h"

namespace zzfuzz {

namespace {

std::string g_scratch;

void removeScratch() {
  if (g_scratch.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(g_scratch, ec);
}

void resetProgramState() {
  ui::resetScreenState();
  ui::resetWindowState();
  keyboard::resetKeyboard();
  platform::clearCriticalErrorFlag();
  std::set_new_handler(nullptr);
}

}  // namespace

void expect(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  removeScratch();  // abort skips the exit handlers
  std::abort();
}

void useScratchFolder() {
  if (!g_scratch.empty()) return;
  const char* tmp = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp; mkdtemp then overwrites the X's in place, so the
  // string must be writable.
  std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/zzfuzz-XXXXXX";
  if (!mkdtemp(templ.data())) {
    std::perror("zzfuzz: cannot make a scratch folder");
    std::abort();
  }
  g_scratch = templ;
  setenv("TMPDIR", g_scratch.c_str(), 1);
  std::atexit(removeScratch);
}

FuzzMachine::FuzzMachine(std::string_view letters) : zztest::TestMachine(letters) { resetProgramState(); }

// Runs before the TestMachine base is destroyed, so the reset happens while the machine still
// exists.
FuzzMachine::~FuzzMachine() { resetProgramState(); }

}  // namespace zzfuzz
