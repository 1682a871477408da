// The seven orders of the filer's list and their comparisons. Every
// comparison puts directories before files; all but compareName put the
// parent entry ".." before everything.
#pragma once
#include <cstdint>
#include <memory>
#include <set>

#include "ui/element_list.h"

namespace filer {

// Sort orders: the id is what the sort menu gives.
constexpr int16_t SORT_NONE = 0;  // reading order
constexpr int16_t SORT_NAME = 1;
constexpr int16_t SORT_EXTENSION = 2;
constexpr int16_t SORT_LARGEST = 3;
constexpr int16_t SORT_SMALLEST = 4;
constexpr int16_t SORT_NEWEST = 5;
constexpr int16_t SORT_OLDEST = 6;
constexpr int16_t SORT_ORDERS = 7;

// (existing, new) of two FileInfo: below zero the existing entry sorts
// first, zero equal, above zero the new one first.
int16_t compareName(const ui::UI_ELEMENT* existing, const ui::UI_ELEMENT* added);
int16_t compareExtension(const ui::UI_ELEMENT* existing, const ui::UI_ELEMENT* added);
int16_t compareLargest(const ui::UI_ELEMENT* existing, const ui::UI_ELEMENT* added);
int16_t compareSmallest(const ui::UI_ELEMENT* existing, const ui::UI_ELEMENT* added);
int16_t compareNewest(const ui::UI_ELEMENT* existing, const ui::UI_ELEMENT* added);
int16_t compareOldest(const ui::UI_ELEMENT* existing, const ui::UI_ELEMENT* added);

// The comparison of an order; null for SORT_NONE and for unknown orders.
ui::ElementCompare comparisonOf(int16_t order);

// Puts entries into a list in the list's order as they come, where
// UI_LIST::add would put them, but finds each place with O(log n)
// comparisons and steps through an index of its own: add walks O(n) links
// per entry, too slow for a directory of thousands of files. Ties (which
// one directory cannot hold) go after their equals. A list without a
// comparison is appended to.
class OrderedInsertion {
 public:
  // The list's elements must already be in its order.
  explicit OrderedInsertion(ui::UI_LIST& list);
  void add(ui::UI_ELEMENT* element);

 private:
  struct SortsBefore {
    ui::ElementCompare compare;
    bool operator()(const ui::UI_ELEMENT* a, const ui::UI_ELEMENT* b) const { return compare(a, b) < 0; }
  };
  ui::UI_LIST& list_;
  std::multiset<ui::UI_ELEMENT*, SortsBefore> index_;
};

// A new list in the order, the entries moved over one by one from the head
// of the old one, which is left empty. No entry is copied or re-read.
std::unique_ptr<ui::UI_LIST> resort(ui::UI_LIST& old, int16_t order);

}  // namespace filer
