// Function-key labels on both profiles.
#include "ui/function_keys.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "keyboard/key_programming.h"
#include "platform/console/console_model.h"
#include "platform/machine/machine.h"
#include "ui/screen.h"

namespace ui {

namespace {

// Shows ten function-key labels and later puts back what they replaced, in one of two ways. On the
// PC-9800 the labels are part of the console's key definitions, which setRecords saves and
// restoreLabels writes back. On the other profile each set is an element of one shared stack,
// drawn on the line below the windows, and taking a set off redraws the one under it. Both public
// setters go through setRecords, which restores first and ends in applyLabels.
constexpr int RECORD = platform::KEYDEF_RECORD;
constexpr int IBM_LABEL_WIDTH = 6;

bool onPc98() { return platform::machine().profile().isPc98(); }
platform::ConsoleModel& console() { return platform::machine().console(); }

// The counts callers give, limited to the ten keys.
int keyCount(int16_t count) { return std::clamp<int>(count, 0, LABEL_COUNT); }

// PC-9800: makes n 16-byte records the definitions of f·1 onwards.
void writeDefinitions(int n, const uint8_t* definitions) {
  for (int i = 0; i < n; ++i) {
    console().keys().write(platform::KEYNUM_F1 + i, std::span<const uint8_t>(definitions + i * RECORD, RECORD));
  }
}

// A label is five bytes; a shorter text is padded with blanks rather than
// read past its end.
void copyLabel(uint8_t* to, const char* label) {
  for (int i = 0; i < keyboard::pc98::LABEL_BYTES && label[i] != '\0'; ++i) to[i] = static_cast<uint8_t>(label[i]);
}

}  // namespace

PrePFdata::PrePFdata() {
  labels.fill(' ');
  // A label takes seven bytes, six of text and a zero, so the zeros stand at 6, 13 and so on up to
  // 69.
  for (int i = 0; i < LABEL_COUNT; ++i) labels[static_cast<size_t>(i) * 7 + IBM_LABEL_WIDTH] = '\0';
}

base::UI_LIST& labelStack() {
  static base::UI_LIST stack;
  return stack;
}

void clearLabelStack() { labelStack().clear(); }

PC_PFKey::~PC_PFKey() { restoreLabels(); }

int16_t PC_PFKey::isSet() {
  if (onPc98()) return savedDefinitions != nullptr ? 1 : 0;
  return stackIndex >= 0 ? 1 : 0;
}

void PC_PFKey::setLabels(const char* l1, const char* l2, const char* l3, const char* l4, const char* l5, const char* l6,
                         const char* l7, const char* l8, const char* l9, const char* l10) {
  setRecords({l1, l2, l3, l4, l5, l6, l7, l8, l9, l10});
}

void PC_PFKey::setLabelTable(int16_t count, const char* table) {
  std::array<const char*, LABEL_COUNT> labels{};
  const int n = keyCount(count);
  // Keys from count onwards keep a null pointer, which setRecords shows as a blank label.
  for (int i = 0; i < n; ++i) labels[i] = table + i * LABEL_TABLE_ENTRY;
  setRecords(labels);
}

void PC_PFKey::setRecords(const std::array<const char*, LABEL_COUNT>& labels) {
  // This object's own labels must go first, or the PC-9800 branch would save them as the state to
  // return to.
  restoreLabels();
  std::array<uint8_t, LABEL_COUNT * RECORD> records;
  records.fill(' ');
  const bool pc98 = onPc98();
  if (pc98) {
    savedDefinitions = std::make_unique<std::array<uint8_t, LABEL_COUNT * RECORD>>();
    for (int i = 0; i < LABEL_COUNT; ++i) {
      console().keys().read(platform::KEYNUM_F1 + i, std::span<uint8_t>(savedDefinitions->data() + i * RECORD, RECORD));
      auto r = keyboard::pc98::functionKeyRecord(i, "     ");
      std::memcpy(&records[i * RECORD], r.data(), RECORD);
    }
  } else {
    for (int i = 0; i < LABEL_COUNT; ++i) records[i * RECORD + 6] = 0;
  }
  for (int i = 0; i < LABEL_COUNT; ++i) {
    // Off the PC-9800 the text starts at byte 2 while applyLabels copies bytes 1 to 6, so "Print"
    // becomes " Print". The shorter "Save" leaves the zero at byte 6, and drawLabelLine pads it to
    // " Save ".
    if (labels[i]) copyLabel(&records[i * RECORD + (pc98 ? 1 : 2)], labels[i]);
  }
  applyLabels(LABEL_COUNT, records.data());
}

void PC_PFKey::applyLabels(int16_t count, const uint8_t* definitions) {
  const int n = keyCount(count);
  if (onPc98()) {
    writeDefinitions(n, definitions);
    return;
  }
  auto* set = new PrePFdata;
  for (int i = 0; i < n; ++i) {
    std::memcpy(&set->labels[static_cast<size_t>(i) * 7], definitions + i * RECORD + 1, IBM_LABEL_WIDTH);
  }
  // The count before adding is the new set's index, 0 for the first. It is a position, so sets
  // must come off in the reverse order of their setting.
  stackIndex = labelStack().count();
  labelStack().add(set);
  drawLabelLine(*set);
}

int16_t PC_PFKey::restoreLabels() {
  if (onPc98()) {
    if (!savedDefinitions) return -1;
    writeDefinitions(LABEL_COUNT, savedDefinitions->data());
    savedDefinitions.reset();
    return 0;
  }
  if (stackIndex > 0) {
    if (auto* below = static_cast<PrePFdata*>(labelStack().at(static_cast<int16_t>(stackIndex - 1)))) {
      drawLabelLine(*below);
    }
  }
  if (stackIndex >= 0) {
    if (base::UI_ELEMENT* own = labelStack().at(stackIndex)) {
      // Unlinked before it is deleted, so the stack never holds a freed set.
      labelStack().remove(own);
      delete own;
    }
  }
  stackIndex = -1;
  return -1;
}

void drawLabelLine(const PrePFdata& set) {
  platform::ConsoleModel& con = console();
  const platform::TextInfo before = con.textInfo();
  {
    // The block ends display's life before the caller's window and attribute are put back.
    CRTdisplay display;
    const int row = windowRows() + 1;
    con.setWindow(1, row, platform::ConsoleModel::COLUMNS, row);
    // The gaps in the console's own colours, not in those drawn last.
    con.setAttribute(con.defaultAttribute());
    display.clearWindow();
    for (int i = 0; i < LABEL_COUNT; ++i) {
      std::string text(set.label(i));
      text.resize(IBM_LABEL_WIDTH, ' ');
      display.putText(static_cast<int16_t>(labelLineColumn(i)), 1, text, STYLE_REVERSE, COLOUR_WHITE);
    }
  }
  con.setWindow(before.winLeft, before.winTop, before.winRight, before.winBottom);
  con.setAttribute(before.attribute);
}

}  // namespace ui
