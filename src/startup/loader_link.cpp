/*
 * Stores the cursor row, reopen request and restart command in a block it only points to.
 */
#include "startup/loader_link.h"

#include "loader/shared_block.h"

namespace startup {

void SharedBlockLink::rememberCursorRow(int16_t id) {
  // The menu casts this word back to int16_t, so negative ids survive.
  loader::setBlockWord(block_, loader::block::CURSOR_ID, static_cast<uint16_t>(id));
}

void SharedBlockLink::reopenDriveMenu() { loader::setBlockWord(block_, loader::block::REOPEN, 1); }

bool SharedBlockLink::handOverCommand(std::string_view command) {
  return loader::putBlockText(block_, loader::block::COMMAND, command);
}

}  // namespace startup
