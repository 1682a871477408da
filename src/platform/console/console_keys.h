// The PC-9800 console's key definitions: what each function and editing
// key sends, the CTRL+f·1-f·10 records and the CTRL key mode, and the
// function-key label line on the console's last row that shows their
// labels.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

class ConsoleModel;

// PC-9800 key-definition layout (key numbers of the console service).
constexpr int KEYDEF_RECORD = 16;         // function key record
constexpr int KEYDEF_EDIT_RECORD = 6;     // editing key record
constexpr int KEYDEF_FUNCTION_KEYS = 20;  // f·1-f·10, SHIFT+f·1-f·10
constexpr int KEYDEF_EDIT_KEYS = 11;
constexpr int KEYDEF_BLOCK = KEYDEF_FUNCTION_KEYS * KEYDEF_RECORD + KEYDEF_EDIT_KEYS * KEYDEF_EDIT_RECORD;  // 386
constexpr int KEYNUM_ALL = 0x00;         // the whole 386-byte block
constexpr int KEYNUM_F1 = 0x01;          // 01h-0Ah f·1-f·10
constexpr int KEYNUM_SHIFT_F1 = 0x0B;    // 0Bh-14h SHIFT+f·1-f·10
constexpr int KEYNUM_EDIT_FIRST = 0x15;  // 15h-1Fh the editing keys, in block order
constexpr int KEYNUM_CTRL_F1 = 0x2A;     // 2Ah-33h CTRL+f·1-f·10
// Editing keys in block order.
enum EditKey {
  EDIT_ROLL_UP,
  EDIT_ROLL_DOWN,
  EDIT_INS,
  EDIT_DEL,
  EDIT_UP,
  EDIT_LEFT,
  EDIT_RIGHT,
  EDIT_DOWN,
  EDIT_HOME_CLR,
  EDIT_HELP,
  EDIT_SHIFT_HOME_CLR
};

// Function-key label line: label i (0-9) is a reverse-video block of six
// columns starting at labelColumn(i); its five label bytes fill the block's
// columns 2-6. Two groups of five: columns 4-37 and 44-77.
int labelColumn(int index);
constexpr int LABEL_BLOCK_WIDTH = 6;

class KeyDefinitions {
 public:
  // Without the PC-9800 profile there are no key definitions and no label
  // line. The console resets the definitions once its cells are there.
  explicit KeyDefinitions(ConsoleModel& screen);
  KeyDefinitions(const KeyDefinitions&) = delete;
  KeyDefinitions& operator=(const KeyDefinitions&) = delete;

  // The console service's calls. Sizes: key 0 KEYDEF_BLOCK bytes, function
  // keys 16, editing keys 6. read and write return the size, or -1 for an
  // unknown key number or a short buffer; writing f·1-f·10 redraws the
  // label line.
  int size(int keyNumber) const;
  int read(int keyNumber, std::span<uint8_t> out) const;
  int write(int keyNumber, std::span<const uint8_t> in);

  // What a key sends: the record's string (after the FEh label when it has
  // one), up to its zero byte.
  std::string sends(int keyNumber) const;
  // The key number of a PC-9800 scan code: 62h-6Bh, 82h-8Bh, 92h-9Bh,
  // 36h-3Fh, AEh; -1 for a scan code that has no key definition.
  static int keyNumberForScan(uint8_t scan);
  std::optional<std::string> sendsForScan(uint8_t scan) const;

  uint16_t ctrlKeyMode() const { return ctrlKeyMode_; }
  void setCtrlKeyMode(uint16_t mode) { ctrlKeyMode_ = mode; }
  void reset();  // the user's defaults

  // The label line on the last row (PC-9800 only); hidden, the row is text.
  void setLabelLineVisible(bool on);
  bool labelLineVisible() const { return labelLine_; }

 private:
  std::span<const uint8_t> record(int keyNumber) const;
  std::span<uint8_t> record(int keyNumber);
  std::string label(int index) const;
  void drawLabelLine();

  ConsoleModel& screen_;
  bool pc98_;
  bool labelLine_;
  std::array<uint8_t, KEYDEF_BLOCK> block_{};
  std::array<uint8_t, 10 * KEYDEF_RECORD> ctrlKeys_{};
  uint16_t ctrlKeyMode_ = 1;
};

}  // namespace platform
