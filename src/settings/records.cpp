/*
 * Defines the three built-in records and the raw byte access the rest of the program uses on them.
 * The structs serve only for initial values and layout checks; at run time a record is a byte
 * pointer plus a Field or option offset. The accessors return the live objects, so a write through
 * them is seen by every later reader. Pointer and offset must belong to the same record kind,
 * since the functions take both as given.
 */
#include "settings/records.h"

#include <algorithm>
#include <cstring>

#include "platform/text/sjis.h"

namespace settings {

namespace {

// The layouts spelled out so that the compiler checks every offset. The
// objects are mutable and initialised in place, so each tag is in the
// program's data once and nowhere else.
struct SettingsImage {
  char tag[25];
  char menuDrive[2];
  char menuDirectory[21];
  char menuName[21];
  char editorName[21];
  char editorLineOption[10];
  uint8_t options[7];  // drive detail ... fast menu
  uint8_t reserved[10];
};

struct ToolImage {
  char tag[25];
  char commandName[21];
  char extVariable[21];
  char extOption[21];
  char commandOptions[21];
};

// With only byte-sized members there is no padding: 25+2+21+21+21+10+7+10 = 117.
static_assert(sizeof(SettingsImage) == SETTINGS_RECORD_SIZE);
static_assert(offsetof(SettingsImage, menuDrive) == rec::MENU_DRIVE.offset);
static_assert(offsetof(SettingsImage, menuDirectory) == rec::MENU_DIRECTORY.offset);
static_assert(offsetof(SettingsImage, menuName) == rec::MENU_NAME.offset);
static_assert(offsetof(SettingsImage, editorName) == rec::EDITOR_NAME.offset);
static_assert(offsetof(SettingsImage, editorLineOption) == rec::EDITOR_LINE_OPTION.offset);
static_assert(offsetof(SettingsImage, options) == rec::DRIVE_DETAIL);
static_assert(offsetof(SettingsImage, reserved) == rec::RESERVED.offset);
static_assert(rec::FAST_MENU == rec::DRIVE_DETAIL + 6);
static_assert(sizeof(ToolImage) == TOOL_RECORD_SIZE);
static_assert(offsetof(ToolImage, commandName) == tool::COMMAND_NAME.offset);
static_assert(offsetof(ToolImage, extVariable) == tool::EXT_VARIABLE.offset);
static_assert(offsetof(ToolImage, extOption) == tool::EXT_OPTION.offset);
static_assert(offsetof(ToolImage, commandOptions) == tool::COMMAND_OPTIONS.offset);

// Of the option bytes, SHOW_DRIVES and SHOW_EXTENSION start on, and restart type 0 selects the ZKV
// tool. The empty drive makes completeMenuPath use the current drive.
SettingsImage builtinSettings = {"OptData Customize Area", "", "\\", "ZKV.MEN", "VZ", " -", {0, 0, 1, 0, 1, 0, 0}, {}};

ToolImage builtinZkv = {"ZIVIZUZ Customize Area", "ZKV", "ZKVEXT", "C&", ""};

ToolImage builtinWmt = {"VAVUDOD Customize Area", "Boot", "", "", ""};

}  // namespace

uint8_t* builtinSettingsRecord() { return reinterpret_cast<uint8_t*>(&builtinSettings); }
uint8_t* builtinZkvRecord() { return reinterpret_cast<uint8_t*>(&builtinZkv); }
uint8_t* builtinWmtRecord() { return reinterpret_cast<uint8_t*>(&builtinWmt); }

std::string fieldText(const uint8_t* record, Field f) {
  const char* p = reinterpret_cast<const char*>(record + f.offset);
  // The bound matters for a field filled to its last byte, which has no terminator of its own.
  return std::string(p, strnlen(p, f.size));
}

void setFieldText(uint8_t* record, Field f, std::string_view text) {
  // The last byte stays zero: the text ends there at the latest.
  const size_t n = f.size > 0 ? sjis::fittingPrefix(text, f.size - 1u) : 0;
  // Text must not point into this field, which is cleared before the copy. MENU_DRIVE has size 2,
  // so "A:" is stored as "A".
  std::memset(record + f.offset, 0, f.size);
  std::memcpy(record + f.offset, text.data(), n);
}

std::string tagOf(const uint8_t* record, uint16_t recordSize) { return fieldText(record, Field{0, recordSize}); }

void copyRecord(uint8_t* to, const uint8_t* from, uint16_t recordSize) { std::memmove(to, from, recordSize); }

int compareRecord(const uint8_t* a, const uint8_t* b, uint16_t recordSize) {
  for (uint16_t i = 0; i < recordSize; ++i) {
    // Going through unsigned char sorts bytes from 0x80 up after ASCII even where char is signed.
    // Bytes behind a terminator count too, so setFieldText's zero fill keeps equal texts equal
    // here.
    auto x = static_cast<unsigned char>(sjis::asciiUpper(static_cast<char>(a[i])));
    auto y = static_cast<unsigned char>(sjis::asciiUpper(static_cast<char>(b[i])));
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace settings
