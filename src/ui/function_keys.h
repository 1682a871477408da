// Function-key labels: each window that reacts to PF keys shows its labels
// while it is open and puts the previous ones back when it closes. On the
// PC-9800 the labels are part of the console's key definitions; on the IBM
// profile the windows have a label line of their own below them, drawn
// from a stack of label sets.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "base/element_list.h"

namespace ui {

constexpr int LABEL_COUNT = 10;
constexpr int LABEL_TABLE_ENTRY = 6;  // setLabelTable entry size

// One label set on the IBM profile: ten labels of six characters, each
// followed by a zero byte, blank-filled.
class PrePFdata : public base::UI_ELEMENT {
 public:
  PrePFdata();
  std::array<char, LABEL_COUNT * 7> labels{};
  const char* label(int i) const { return &labels[static_cast<size_t>(i) * 7]; }
};

class PC_PFKey {
 public:
  PC_PFKey() = default;
  virtual ~PC_PFKey();
  PC_PFKey(const PC_PFKey&) = delete;
  PC_PFKey& operator=(const PC_PFKey&) = delete;

  virtual int16_t isSet();
  // Labels for PF1-PF10: five bytes each, or null for a blank label.
  virtual void setLabels(const char* l1, const char* l2, const char* l3, const char* l4, const char* l5, const char* l6,
                         const char* l7, const char* l8, const char* l9, const char* l10);
  // count entries of six bytes; the first five bytes of each are a label.
  virtual void setLabelTable(int16_t count, const char* table);
  // Puts back what was there before: 0, or -1 when nothing was put back.
  virtual int16_t restoreLabels();
  // Makes count 16-byte key records current.
  virtual void applyLabels(int16_t count, const uint8_t* definitions);

 private:
  void setRecords(const std::array<const char*, LABEL_COUNT>& labels);

  std::unique_ptr<std::array<uint8_t, LABEL_COUNT * 16>> savedDefinitions;
  int16_t stackIndex = -1;
};

// The IBM label stack: the set at the tail is the one on the screen.
base::UI_LIST& labelStack();
void clearLabelStack();

// IBM profile: draws a set on the row below the windows.
void drawLabelLine(const PrePFdata& set);
// Column of label i (0-9) on that line.
constexpr int labelLineColumn(int i) { return i * 7 + (i / 4) * 3 + 4; }

}  // namespace ui
