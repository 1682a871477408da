/*
 * Links, orders and frees the elements of an intrusive doubly linked list. Insertion ends in
 * insertBefore, which add reaches either directly or through searchByHalving and insertAfter. Both
 * ends and the neighbour links must change together, because holds walks prev_ back to head_ to
 * decide whether an element belongs here.
 */
#include "base/element_list.h"

namespace base {

UI_LIST::~UI_LIST() { clear(); }

void UI_LIST::setNextOf(UI_ELEMENT* predecessor, UI_ELEMENT* element) {
  if (predecessor) predecessor->next_ = element;
  else head_ = element;
}

void UI_LIST::setPrevOf(UI_ELEMENT* successor, UI_ELEMENT* element) {
  if (successor) successor->prev_ = element;
  else tail_ = element;
}

UI_ELEMENT* UI_LIST::insertBefore(UI_ELEMENT* position, UI_ELEMENT* element) {
  if (!head_) {
    element->prev_ = element->next_ = nullptr;
    head_ = tail_ = element;
  } else if (!position) {
    element->prev_ = tail_;
    element->next_ = nullptr;
    tail_->next_ = element;
    tail_ = element;
  } else {
    // The predecessor must be linked to the element before position->prev_ is overwritten, since
    // that field is the only way to reach it.
    element->prev_ = position->prev_;
    element->next_ = position;
    setNextOf(position->prev_, element);
    position->prev_ = element;
  }
  return element;
}

// After the tail, next_ is null, which insertBefore takes as an append.
void UI_LIST::insertAfter(UI_ELEMENT* position, UI_ELEMENT* element) { insertBefore(position->next_, element); }

// Halves the chain between a head that sorts before the element and a tail
// that sorts after it. Finding a middle walks links, but compare is called
// once per halving. Returns the element to link after.
UI_ELEMENT* UI_LIST::searchByHalving(const UI_ELEMENT* element) const {
  UI_ELEMENT* low = head_;
  UI_ELEMENT* high = tail_;
  while (low != high) {
    UI_ELEMENT* p = low;
    UI_ELEMENT* q = high;
    // The two pointers step towards each other and meet at the lower middle. In 10, 20, 30, 40,
    // adding 25 compares with 20, then 30, then 20 again, where p == low ends the search, and 25
    // is linked after 20.
    while (p != q) {
      if (p->next_ != q) p = p->next_;
      q = q->prev_;
    }
    int16_t r = compare_(p, element);
    if (r > 0) high = p;
    else if (r < 0 && p != low) low = p;
    else low = high = p;
  }
  return low;
}

UI_ELEMENT* UI_LIST::add(UI_ELEMENT* element) {
  if (!compare_ || !head_) return insertBefore(nullptr, element);
  // Testing both ends first gives searchByHalving the bounds it relies on. An element equal to the
  // tail goes last; one equal to the head but below the tail goes first.
  if (compare_(tail_, element) <= 0) return insertBefore(nullptr, element);
  if (compare_(head_, element) >= 0) return insertBefore(head_, element);
  insertAfter(searchByHalving(element), element);
  return element;
}

bool UI_LIST::holds(const UI_ELEMENT* element) const {
  const UI_ELEMENT* first = element;
  while (first->prev_) first = first->prev_;
  return first == head_;
}

UI_ELEMENT* UI_LIST::remove(UI_ELEMENT* element) {
  if (!holds(element)) return element;
  setNextOf(element->prev_, element->next_);
  setPrevOf(element->next_, element->prev_);
  if (current_ == element) current_ = head_;
  return element->next_;
}

int16_t UI_LIST::count() const {
  int16_t n = 0;
  for (const UI_ELEMENT* e = head_; e; e = e->next_) ++n;
  return n;
}

UI_ELEMENT* UI_LIST::at(int16_t index) const {
  if (index < 0) return nullptr;
  UI_ELEMENT* e = head_;
  while (e && index-- > 0) e = e->next_;
  return e;
}

UI_ELEMENT* UI_LIST::find(ElementPredicate predicate, int32_t argument) const {
  for (UI_ELEMENT* e = head_; e; e = e->next_)
    if (predicate(e, argument) == 0) return e;
  return nullptr;
}

int16_t UI_LIST::indexOf(const UI_ELEMENT* element) const {
  int16_t i = 0;
  for (const UI_ELEMENT* e = head_; e; e = e->next_, ++i)
    if (e == element) return i;
  return -1;
}

void UI_LIST::clear() {
  UI_ELEMENT* e = head_;
  while (e) {
    // The link is read before the delete destroys it.
    UI_ELEMENT* next = e->next_;
    delete e;
    e = next;
  }
  head_ = tail_ = current_ = nullptr;
}

void UI_LIST::resort() {
  if (!head_ || !compare_) return;
  UI_ELEMENT* e = head_;
  // Emptying the list makes add start afresh; next is saved because add rewrites the links of e.
  head_ = tail_ = nullptr;
  while (e) {
    UI_ELEMENT* next = e->next_;
    add(e);
    e = next;
  }
}

}  // namespace base
