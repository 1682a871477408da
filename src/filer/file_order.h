// The seven orders of the filer's list and their comparisons. Every
// comparison puts directories before files; all but compareName put the
// parent entry ".." before everything.
#pragma once
#include <cstdint>
#include <memory>
#include <set>

#include "base/element_list.h"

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
int16_t compareName(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added);
int16_t compareExtension(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added);
int16_t compareLargest(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added);
int16_t compareSmallest(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added);
int16_t compareNewest(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added);
int16_t compareOldest(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added);

// The comparison of an order; null for SORT_NONE and for unknown orders.
base::ElementCompare comparisonOf(int16_t order);

// Puts entries into a list in the list's order as they come, where
// UI_LIST::add would put them, but finds each place with O(log n)
// comparisons and steps through an index of its own: add walks O(n) links
// per entry, too slow for a directory of thousands of files. Ties (which
// one directory cannot hold) go after their equals. A list without a
// comparison is appended to.
class OrderedInsertion {
 public:
  // The list's elements must already be in its order.
  explicit OrderedInsertion(base::UI_LIST& list);
  void add(base::UI_ELEMENT* element);

 private:
  struct SortsBefore {
    base::ElementCompare compare;
    bool operator()(const base::UI_ELEMENT* a, const base::UI_ELEMENT* b) const { return compare(a, b) < 0; }
  };
  base::UI_LIST& list_;
  std::multiset<base::UI_ELEMENT*, SortsBefore> index_;
};

// A new list in the order, the entries moved over one by one from the head
// of the old one, which is left empty. No entry is copied or re-read.
std::unique_ptr<base::UI_LIST> resort(base::UI_LIST& old, int16_t order);

}  // namespace filer
