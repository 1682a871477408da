// The link to the resident loader: what the windows and the restart cycle
// tell it goes into the loader's shared block, read at the program's next
// start.
#pragma once
#include <cstdint>
#include <string_view>

#include "windows/run_context.h"

namespace startup {

class SharedBlockLink : public windows::LoaderLink {
 public:
  explicit SharedBlockLink(uint8_t* block) : block_(block) {}

  void rememberCursorRow(int16_t id) override;  // the cursor id field
  void reopenDriveMenu() override;              // the reopen field, 1
  // The command field: at most 79 bytes, never cut.
  bool handOverCommand(std::string_view command) override;

 private:
  uint8_t* block_;
};

}  // namespace startup
