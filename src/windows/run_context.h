// What the windows need of the run: the records it uses and, under the
// resident loader, the link through which they hand the loader what it
// is to do next. The restart cycle sets it before it shows the restart
// menu; unset, the windows work standalone on the built-in records.
//
//   windows::setRunContext({block.settings, block.zkv, block.wmt, &state.bootToolRecord, &loaderLink});
//   if (windows::underLoader()) windows::runContext().loader->reopenDriveMenu();
#pragma once
#include <cstdint>
#include <string_view>

namespace windows {

// What the windows tell the resident loader for the next start of the
// program; the restart cycle implements it over the loader's shared block.
class LoaderLink {
 public:
  virtual ~LoaderLink() = default;
  // The restart menu's cursor goes to the row of this item id.
  virtual void rememberCursorRow(int16_t id) = 0;
  // The boot-drive menu opens again at once.
  virtual void reopenDriveMenu() = 0;
  // The command the loader runs before it starts the program again; false,
  // and nothing handed over, when the loader cannot take it whole.
  virtual bool handOverCommand(std::string_view command) = 0;
};

struct RunContext {
  // The live records, as the current shared block points at them; a null
  // record stands for the program's built-in one.
  uint8_t* settings = nullptr;
  uint8_t* zkv = nullptr;
  uint8_t* wmt = nullptr;
  // Where the run keeps its current boot-tool record; switched at once when
  // the restart type changes. May be null.
  uint8_t** currentBootTool = nullptr;
  // Null when the program runs standalone.
  LoaderLink* loader = nullptr;
};

void setRunContext(const RunContext& context);
const RunContext& runContext();
void resetRunContext();  // standalone on the built-in records (tests)

// The live records, or the built-in ones.
uint8_t* liveSettingsRecord();
uint8_t* liveZkvRecord();
uint8_t* liveWmtRecord();
bool underLoader();

}  // namespace windows
