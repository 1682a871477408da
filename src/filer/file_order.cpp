/*
 * Decides where an entry stands in the filer's list. An order id is turned into a comparison, the
 * list is made with it, and OrderedInsertion asks the list for that same comparison to keep a
 * sorted index beside it. List and index must hold the same elements in the same order, so while
 * an insertion is in use, entries should enter a sorted list through it alone. Re-sorting feeds
 * the old list's entries through a fresh insertion.
 */
#include "filer/file_order.h"

#include <cstring>

#include "filer/file_info.h"

namespace filer {
namespace {

// The cast is unchecked: every element of a list compared here must be a FileInfo.
const FileInfo& info(const base::UI_ELEMENT* e) { return *static_cast<const FileInfo*>(e); }

// strcmp compares as unsigned bytes: a plain byte order, no case folding.
int16_t sign(int r) { return static_cast<int16_t>(r < 0 ? -1 : r > 0 ? 1 : 0); }

// Nonzero when exactly one of the two is a directory: it goes first.
int16_t directoriesFirst(const FileInfo& e, const FileInfo& n) {
  if (e.isDirectory() == n.isDirectory()) return 0;
  return e.isDirectory() ? -1 : 1;
}

// Nonzero when one of the two is the parent entry: it goes first.
int16_t parentFirst(const FileInfo& e, const FileInfo& n) {
  if (n.isParentEntry()) return 1;
  if (e.isParentEntry()) return -1;
  return 0;
}

int16_t byName(const FileInfo& e, const FileInfo& n) {
  if (int16_t r = sign(std::strcmp(e.name(), n.name()))) return r;
  return sign(std::strcmp(e.extension(), n.extension()));
}

// A file without an extension has an empty field and so comes before those with one.
int16_t byExtension(const FileInfo& e, const FileInfo& n) {
  if (int16_t r = sign(std::strcmp(e.extension(), n.extension()))) return r;
  return sign(std::strcmp(e.name(), n.name()));
}

// keyOrder < 0: e goes first by the order's key; 0: a tie, settled by name.
int16_t orByName(const FileInfo& e, const FileInfo& n, int keyOrder) {
  if (keyOrder == 0) return byName(e, n);
  return keyOrder < 0 ? -1 : 1;
}

template <typename T>
int threeWay(T a, T b) {
  // Compared, not subtracted: a difference of 64-bit sizes or unsigned stamps could overflow or
  // wrap.
  return a < b ? -1 : a > b ? 1 : 0;
}

// The test chain of the five orders other than name order.
template <typename Key>
int16_t ordered(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added, Key key) {
  const FileInfo& e = info(existing);
  const FileInfo& n = info(added);
  if (int16_t r = parentFirst(e, n)) return r;
  if (int16_t r = directoriesFirst(e, n)) return r;
  return key(e, n);
}

// Date, then time, as one unsigned stamp.
uint32_t stamp(const FileInfo& f) { return (uint32_t(f.date) << 16) | f.time; }

}  // namespace

// The parent entry gets no special place here: a directory "#TMP" sorts before "..", as '#' (23h)
// is below '.' (2Eh).
int16_t compareName(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added) {
  const FileInfo& e = info(existing);
  const FileInfo& n = info(added);
  if (int16_t r = directoriesFirst(e, n)) return r;
  return byName(e, n);
}

int16_t compareExtension(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added) {
  return ordered(existing, added, byExtension);
}

int16_t compareLargest(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added) {
  // Swapped arguments turn the order round: existing 100 and new 500 give threeWay(500, 100) = 1,
  // so the new one goes first.
  return ordered(existing, added,
                 [](const FileInfo& e, const FileInfo& n) { return orByName(e, n, threeWay(n.size, e.size)); });
}

int16_t compareSmallest(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added) {
  return ordered(existing, added,
                 [](const FileInfo& e, const FileInfo& n) { return orByName(e, n, threeWay(e.size, n.size)); });
}

int16_t compareNewest(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added) {
  return ordered(existing, added,
                 [](const FileInfo& e, const FileInfo& n) { return orByName(e, n, threeWay(stamp(n), stamp(e))); });
}

int16_t compareOldest(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added) {
  return ordered(existing, added,
                 [](const FileInfo& e, const FileInfo& n) { return orByName(e, n, threeWay(stamp(e), stamp(n))); });
}

base::ElementCompare comparisonOf(int16_t order) {
  switch (order) {
    case SORT_NAME: return compareName;
    case SORT_EXTENSION: return compareExtension;
    case SORT_LARGEST: return compareLargest;
    case SORT_SMALLEST: return compareSmallest;
    case SORT_NEWEST: return compareNewest;
    case SORT_OLDEST: return compareOldest;
    default: return nullptr;
  }
}

OrderedInsertion::OrderedInsertion(base::UI_LIST& list) : list_(list), index_(SortsBefore{list.compare()}) {
  // Without a comparison the index must stay empty, as SortsBefore would call a null pointer.
  if (!list.compare()) return;
  for (base::UI_ELEMENT* e = list.head(); e != nullptr; e = e->next()) index_.insert(index_.end(), e);
}

void OrderedInsertion::add(base::UI_ELEMENT* element) {
  if (!list_.compare()) {
    list_.add(element);
    return;
  }
  auto placed = index_.insert(element);  // after its equals
  ++placed;
  // The next element in the index is the one to insert before: adding C to B, D finds D. When C is
  // the last there is none, and null is passed.
  list_.insertBefore(placed == index_.end() ? nullptr : *placed, element);
}

std::unique_ptr<base::UI_LIST> resort(base::UI_LIST& old, int16_t order) {
  auto sorted = std::make_unique<base::UI_LIST>(comparisonOf(order));
  OrderedInsertion insertion(*sorted);
  while (base::UI_ELEMENT* e = old.head()) {
    // An element carries its own link, so it leaves the old list before it joins the new one. Its
    // id goes with it, which lets a caller find the same entry again.
    old.remove(e);
    insertion.add(e);
  }
  return sorted;
}

}  // namespace filer
