// The one container of the system: an owning, doubly linked list of
// elements that carry their own links, optionally kept in order by a
// comparison function. No list operation allocates.
#pragma once
#include <cstdint>

namespace base {

class UI_LIST;

// Base of everything a list holds. The destructor does not unlink: an
// element is deleted either by its list (clear) or by whoever removed it.
class UI_ELEMENT {
 public:
  UI_ELEMENT() = default;
  virtual ~UI_ELEMENT() = default;
  // A copy is a new, unlinked element; assignment keeps the target's links.
  UI_ELEMENT(const UI_ELEMENT&) {}
  // Copies nothing, so assigning to itself is harmless.
  // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
  UI_ELEMENT& operator=(const UI_ELEMENT&) { return *this; }

  UI_ELEMENT* prev() const { return prev_; }  // null for the first
  UI_ELEMENT* next() const { return next_; }  // null for the last

 private:
  friend class UI_LIST;
  UI_ELEMENT* prev_ = nullptr;
  UI_ELEMENT* next_ = nullptr;
};

// Order of a list: below zero when existing sorts before added, zero when
// they are equal, above zero when existing sorts after added.
using ElementCompare = int16_t (*)(const UI_ELEMENT* existing, const UI_ELEMENT* added);
// find() stops at the first element for which the predicate gives 0.
using ElementPredicate = int16_t (*)(UI_ELEMENT* element, int32_t argument);

class UI_LIST {
 public:
  explicit UI_LIST(ElementCompare compare = nullptr) : compare_(compare) {}
  virtual ~UI_LIST();
  UI_LIST(const UI_LIST&) = delete;
  UI_LIST& operator=(const UI_LIST&) = delete;

  // Ordered insertion when there is a compare function and the list is not
  // empty, else append. Returns the element.
  UI_ELEMENT* add(UI_ELEMENT* element);
  // Links element directly before position; null position appends.
  UI_ELEMENT* insertBefore(UI_ELEMENT* position, UI_ELEMENT* element);
  // Unlinks without deleting; returns the element that followed it, or the
  // element itself when it is not in this list (then nothing changes).
  UI_ELEMENT* remove(UI_ELEMENT* element);

  int16_t count() const;
  UI_ELEMENT* at(int16_t index) const;  // null when out of range
  UI_ELEMENT* find(ElementPredicate predicate, int32_t argument) const;
  int16_t indexOf(const UI_ELEMENT* element) const;  // -1 when not here

  // Deletes every element, head first; the compare function stays.
  void clear();
  // Re-adds every element in the old order, so the list follows compare.
  void resort();

  UI_ELEMENT* head() const { return head_; }
  UI_ELEMENT* tail() const { return tail_; }
  ElementCompare compare() const { return compare_; }

  // A cursor for the list's user; the list only resets it in remove().
  UI_ELEMENT* current() const { return current_; }
  void setCurrent(UI_ELEMENT* element) { current_ = element; }

 private:
  // The list stands in for the predecessor of the first element and the
  // successor of the last: a null neighbour means the list's own link.
  void setNextOf(UI_ELEMENT* predecessor, UI_ELEMENT* element);
  void setPrevOf(UI_ELEMENT* successor, UI_ELEMENT* element);
  void insertAfter(UI_ELEMENT* position, UI_ELEMENT* element);
  UI_ELEMENT* searchByHalving(const UI_ELEMENT* element) const;
  bool holds(const UI_ELEMENT* element) const;

  UI_ELEMENT* current_ = nullptr;
  UI_ELEMENT* head_ = nullptr;
  UI_ELEMENT* tail_ = nullptr;
  ElementCompare compare_ = nullptr;
};

}  // namespace base
