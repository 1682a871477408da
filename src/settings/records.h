// The three settings records: fixed byte layouts kept as raw bytes, exactly
// as they are stored inside the program file. Other code reads and changes
// fields in place through the named offsets below.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace settings {

constexpr uint16_t SETTINGS_RECORD_SIZE = 117;
constexpr uint16_t TOOL_RECORD_SIZE = 109;
constexpr uint16_t TAG_SIZE = 25;

// A text field: zero-terminated Shift-JIS inside `size` bytes.
struct Field {
  uint16_t offset;
  uint16_t size;
};

// Settings record fields.
namespace rec {
constexpr Field TAG{0, TAG_SIZE};
constexpr Field MENU_DRIVE{25, 2};
constexpr Field MENU_DIRECTORY{27, 21};
constexpr Field MENU_NAME{48, 21};
constexpr Field EDITOR_NAME{69, 21};
constexpr Field EDITOR_LINE_OPTION{90, 10};
// Option bytes: 0 off, anything else on.
constexpr uint16_t DRIVE_DETAIL = 100;
constexpr uint16_t LOGICAL_DRIVES = 101;
constexpr uint16_t SHOW_DRIVES = 102;
constexpr uint16_t DRIVE_WINDOW = 103;
constexpr uint16_t SHOW_EXTENSION = 104;
constexpr uint16_t RESTART_TYPE = 105;  // 0: ZKV boot tool, otherwise WMT
constexpr uint16_t FAST_MENU = 106;
constexpr Field RESERVED{107, 10};
}  // namespace rec

// Boot-tool record fields (both the ZKV and the WMT record).
namespace tool {
constexpr Field TAG{0, TAG_SIZE};
constexpr Field COMMAND_NAME{25, 21};
constexpr Field EXT_VARIABLE{46, 21};
constexpr Field EXT_OPTION{67, 21};
constexpr Field COMMAND_OPTIONS{88, 21};
}  // namespace tool

// The built-in records in the program's data. Their tags occur nowhere else
// in the program: compare against these, never against a literal.
uint8_t* builtinSettingsRecord();
uint8_t* builtinZkvRecord();
uint8_t* builtinWmtRecord();

// A text field up to its terminator (or the field's end).
std::string fieldText(const uint8_t* record, Field f);
// Stores text cut to size-1 bytes (never inside a double-byte character),
// zero-filling the rest of the field.
void setFieldText(uint8_t* record, Field f, std::string_view text);

// The record's leading text up to its first zero byte: its tag.
std::string tagOf(const uint8_t* record, uint16_t recordSize);

void copyRecord(uint8_t* to, const uint8_t* from, uint16_t recordSize);
// Byte-by-byte, ASCII letters compared without regard to case; below,
// equal to or above zero as a sorts before, with or after b.
int compareRecord(const uint8_t* a, const uint8_t* b, uint16_t recordSize);

}  // namespace settings
