// The shared block: 176 bytes through which the resident loader hands its
// settings records to the program and takes the restart command back.
// Multi-byte values are little-endian; record addresses are far pointers
// (offset word, then segment word) into the real-mode memory image.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/memory/memory.h"
#include "settings/records.h"

namespace loader {

constexpr uint16_t SHARED_BLOCK_SIZE = 176;

namespace block {
constexpr uint16_t ZKV_RECORD = 0;
constexpr uint16_t WMT_RECORD = 4;
constexpr uint16_t SETTINGS_RECORD = 8;
constexpr settings::Field MENU_PATH{12, 80};  // menu to show when started again
constexpr settings::Field COMMAND{92, 80};    // command the loader is to run
constexpr uint16_t REOPEN = 172;              // word: open the boot-drive menu at once
constexpr uint16_t CURSOR_ID = 174;           // word: restart-menu row for the cursor
}  // namespace block

// The program's own records and its built-in block are mapped into the
// memory image in this segment, so that they are reached exactly as a
// loader's are. A loader's image must lie elsewhere.
constexpr uint16_t BUILTIN_SEGMENT = 0xD000;
platform::FarPointer builtinBlockAddress();

// Maps the built-in records and block and sets the block to point at the
// records, zero everywhere else.
void mapBuiltinBlock(platform::MemoryImage& memory);

// A block and its three records, all within reach.
struct SharedBlock {
  platform::FarPointer address;
  uint8_t* bytes = nullptr;
  uint8_t* settings = nullptr;
  uint8_t* zkv = nullptr;
  uint8_t* wmt = nullptr;

  bool isBuiltin() const { return address == builtinBlockAddress(); }
  // The boot-tool record the settings record's restart type selects.
  uint8_t* currentBootTool() const;
};

// None when the block or one of its records is not readable whole.
std::optional<SharedBlock> resolveBlock(platform::MemoryImage& memory, platform::FarPointer address);
SharedBlock builtinBlock(platform::MemoryImage& memory);  // needs mapBuiltinBlock first

uint16_t blockWord(const uint8_t* bytes, uint16_t offset);
void setBlockWord(uint8_t* bytes, uint16_t offset, uint16_t value);
// A record address field: offset word, then segment word.
void setBlockFar(uint8_t* bytes, uint16_t field, platform::FarPointer p);

// The longest text a field of the block holds: its size less the
// terminator.
constexpr size_t blockTextLimit(settings::Field f) { return f.size - 1u; }

// Stores text zero-terminated and zero-padded in the field; false, and the
// field left as it was, when the text does not fit.
bool putBlockText(uint8_t* block, settings::Field field, std::string_view text);

}  // namespace loader
