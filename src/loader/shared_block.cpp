/*
 * Sets up the built-in shared block and turns any block's far address into host pointers to the
 * block and its three records. mapBuiltinBlock places the records and the block in one real-mode
 * segment and writes the records' far pointers into the block. resolveBlock then follows such
 * pointers the same way for the built-in block and for a loader's, and yields nothing if any part
 * is out of reach. The built-in block lives in one static buffer, so it has to be mapped before
 * builtinBlock is called.
 */
#include "loader/shared_block.h"

#include <cstring>

#include "platform/memory/byte_order.h"

namespace loader {

namespace {

using platform::FarPointer;

// Offsets inside the built-in segment.
constexpr uint16_t SETTINGS_AT = 0x0000;
// The spacing leaves 80h bytes for each record; a larger one would run into the next mapping.
constexpr uint16_t ZKV_AT = 0x0080;
constexpr uint16_t WMT_AT = 0x0100;
constexpr uint16_t BLOCK_AT = 0x0180;

uint8_t builtinBytes[SHARED_BLOCK_SIZE];

void mapAt(platform::MemoryImage& mem, uint16_t offset, uint8_t* bytes, size_t size) {
  mem.mapExternal(FarPointer{BUILTIN_SEGMENT, offset}.linear(), bytes, size);
}

// The field holds the offset first, but FarPointer takes the segment first. Bytes 80 00 00 D0 give
// D000:0080. Null when the record is not reachable whole.
uint8_t* recordAt(platform::MemoryImage& mem, const uint8_t* blockBytes, uint16_t field, size_t size) {
  FarPointer p{blockWord(blockBytes, uint16_t(field + 2)), blockWord(blockBytes, field)};
  return mem.bytes(p, size);
}

}  // namespace

FarPointer builtinBlockAddress() { return {BUILTIN_SEGMENT, BLOCK_AT}; }

void mapBuiltinBlock(platform::MemoryImage& mem) {
  mapAt(mem, SETTINGS_AT, settings::builtinSettingsRecord(), settings::SETTINGS_RECORD_SIZE);
  mapAt(mem, ZKV_AT, settings::builtinZkvRecord(), settings::TOOL_RECORD_SIZE);
  mapAt(mem, WMT_AT, settings::builtinWmtRecord(), settings::TOOL_RECORD_SIZE);
  mapAt(mem, BLOCK_AT, builtinBytes, SHARED_BLOCK_SIZE);
  // Has to precede the pointer writes, which it would otherwise wipe. Mapping again therefore also
  // clears any command and menu path left in the block.
  std::memset(builtinBytes, 0, sizeof builtinBytes);
  setBlockFar(builtinBytes, block::ZKV_RECORD, {BUILTIN_SEGMENT, ZKV_AT});
  setBlockFar(builtinBytes, block::WMT_RECORD, {BUILTIN_SEGMENT, WMT_AT});
  setBlockFar(builtinBytes, block::SETTINGS_RECORD, {BUILTIN_SEGMENT, SETTINGS_AT});
}

// Restart type 0 selects zkv, any other value wmt. It is read at each call, so a changed setting
// takes effect at once.
uint8_t* SharedBlock::currentBootTool() const { return settings[settings::rec::RESTART_TYPE] == 0 ? zkv : wmt; }

std::optional<SharedBlock> resolveBlock(platform::MemoryImage& mem, FarPointer address) {
  SharedBlock b;
  b.address = address;
  b.bytes = mem.bytes(address, SHARED_BLOCK_SIZE);
  // The record pointers are read out of these bytes, so the block itself must be reachable first.
  if (!b.bytes) return std::nullopt;
  b.settings = recordAt(mem, b.bytes, block::SETTINGS_RECORD, settings::SETTINGS_RECORD_SIZE);
  b.zkv = recordAt(mem, b.bytes, block::ZKV_RECORD, settings::TOOL_RECORD_SIZE);
  b.wmt = recordAt(mem, b.bytes, block::WMT_RECORD, settings::TOOL_RECORD_SIZE);
  if (!b.settings || !b.zkv || !b.wmt) return std::nullopt;
  return b;
}

SharedBlock builtinBlock(platform::MemoryImage& mem) { return *resolveBlock(mem, builtinBlockAddress()); }

uint16_t blockWord(const uint8_t* block, uint16_t offset) { return bytes::le16(block + offset); }

void setBlockWord(uint8_t* block, uint16_t offset, uint16_t value) { bytes::putLe16(block + offset, value); }

void setBlockFar(uint8_t* block, uint16_t field, FarPointer p) {
  setBlockWord(block, field, p.offset);
  setBlockWord(block, uint16_t(field + 2), p.segment);
}

// The size is tested before anything is written, so a refused text leaves the old one in place.
// COMMAND has 80 bytes: a text of 79 is stored, one of 80 is refused.
bool putBlockText(uint8_t* block, settings::Field field, std::string_view text) {
  if (text.size() > blockTextLimit(field)) return false;
  settings::setFieldText(block, field, text);  // a text that fits is stored whole
  return true;
}

}  // namespace loader
