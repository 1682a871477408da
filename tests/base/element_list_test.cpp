/*
 * Checks UI_LIST, a doubly linked list that owns its elements and keeps them in order when it is
 * given a comparison function. The elements are Numbers whose tag separates equal values, so a
 * test can check both the sequence of values and which of several equals landed where. Number
 * counts its live objects; the fixture zeroes that count before a test and expects zero after it.
 * An element removed from a list belongs to the test, which has to delete it, while those still
 * linked go with the list. The last test runs random operations on a list and a vector side by
 * side.
 */
#include "base/element_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using base::UI_ELEMENT;
using base::UI_LIST;

int liveNumbers = 0;
int compareCalls = 0;

struct Number : base::UI_ELEMENT {
  explicit Number(int v, int tag = 0) : value(v), tag(tag) { ++liveNumbers; }
  ~Number() override { --liveNumbers; }
  int value;
  int tag;  // tells equal values apart
};

// The existing element comes first, so a negative result places it before the added one. The
// values are compared, not subtracted, because a difference narrowed to int16_t can lose its sign
// or vanish: 65536 - 0 would become 0, a false tie.
int16_t byValue(const base::UI_ELEMENT* existing, const base::UI_ELEMENT* added) {
  ++compareCalls;
  int a = static_cast<const Number*>(existing)->value;
  int b = static_cast<const Number*>(added)->value;
  return static_cast<int16_t>(a < b ? -1 : a > b ? 1 : 0);
}

const Number* num(const base::UI_ELEMENT* e) { return static_cast<const Number*>(e); }

std::vector<int> values(const base::UI_LIST& list) {
  std::vector<int> v;
  for (base::UI_ELEMENT* e = list.head(); e; e = e->next()) v.push_back(num(e)->value);
  return v;
}

std::vector<int> tags(const base::UI_LIST& list) {
  std::vector<int> v;
  for (base::UI_ELEMENT* e = list.head(); e; e = e->next()) v.push_back(num(e)->tag);
  return v;
}

// Both links agree everywhere and the ends are where the list says.
void expectConsistent(const base::UI_LIST& list) {
  // ASSERT_EQ returns from this helper only, so the calling test goes on after a failure here. It
  // guards the walk below: past this point both ends are known to be non-null.
  ASSERT_EQ(list.head() == nullptr, list.tail() == nullptr);
  if (!list.head()) {
    EXPECT_EQ(list.count(), 0);
    return;
  }
  EXPECT_EQ(list.head()->prev(), nullptr);
  EXPECT_EQ(list.tail()->next(), nullptr);
  int16_t n = 0;
  const base::UI_ELEMENT* last = nullptr;
  for (const base::UI_ELEMENT* e = list.head(); e; e = e->next(), ++n) {
    // Walking forwards while comparing each prev with the element just left checks both link
    // directions in one pass.
    ASSERT_EQ(e->prev(), last);
    last = e;
  }
  EXPECT_EQ(last, list.tail());
  EXPECT_EQ(list.count(), n);
}

class ElementListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    liveNumbers = 0;
    compareCalls = 0;
  }
  // Runs after the test body, when the lists local to it have already deleted their elements.
  void TearDown() override { EXPECT_EQ(liveNumbers, 0) << "elements leaked or deleted twice"; }

  // Tags number the arguments from 0 in the order of adding, not of their final place: an ordered
  // list filled with 3, 1, 2 reads back as tags 1, 2, 0.
  static void fill(base::UI_LIST& list, std::initializer_list<int> vs) {
    int tag = 0;
    for (int v : vs) list.add(new Number(v, tag++));
  }
};

TEST_F(ElementListTest, EmptyList) {
  base::UI_LIST list;
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.at(0), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);
  EXPECT_EQ(list.head(), nullptr);
  EXPECT_EQ(list.tail(), nullptr);
  EXPECT_EQ(list.current(), nullptr);
  // On the stack, so it must not be linked into the list, which would delete it.
  Number stranger(1);
  EXPECT_EQ(list.indexOf(&stranger), -1);
  EXPECT_EQ(list.remove(&stranger), &stranger);
}

TEST_F(ElementListTest, UnorderedAddAppendsAndIndexes) {
  base::UI_LIST list;
  fill(list, {5, 1, 3});
  EXPECT_EQ(values(list), (std::vector<int>{5, 1, 3}));
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(num(list.at(0))->value, 5);
  EXPECT_EQ(num(list.at(2))->value, 3);
  EXPECT_EQ(list.at(3), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);
  EXPECT_EQ(list.indexOf(list.at(1)), 1);
  Number lookalike(1);
  EXPECT_EQ(list.indexOf(&lookalike), -1) << "identity, not value";
  expectConsistent(list);
}

TEST_F(ElementListTest, InsertBefore) {
  base::UI_LIST list;
  Number* a = new Number(1);
  // With a null position on an empty list the element becomes the head. The chain then grows as 1;
  // 0, 1; 0, 1, 3; 0, 1, 2, 3.
  EXPECT_EQ(list.insertBefore(nullptr, a), a);
  list.insertBefore(a, new Number(0));        // before the head: new head
  list.insertBefore(nullptr, new Number(3));  // null: append
  list.insertBefore(list.tail(), new Number(2));
  EXPECT_EQ(values(list), (std::vector<int>{0, 1, 2, 3}));
  expectConsistent(list);
}

TEST_F(ElementListTest, OrderedInsertPlacesBetweenAndBreaksTiesAtTheEnds) {
  struct Case {
    int added;
    std::vector<int> values;
    std::vector<int> tags;
  };
  // The list holds 1, 3, 5 with tags 0, 1, 2; the added element has tag 9.
  for (const Case& c : {Case{4, {1, 3, 4, 5}, {0, 1, 9, 2}}, Case{5, {1, 3, 5, 5}, {0, 1, 2, 9}},
                        Case{1, {1, 1, 3, 5}, {9, 0, 1, 2}}, Case{0, {0, 1, 3, 5}, {9, 0, 1, 2}},
                        Case{2, {1, 2, 3, 5}, {0, 9, 1, 2}}, Case{3, {1, 3, 3, 5}, {0, 1, 9, 2}}}) {
    base::UI_LIST list(byValue);
    fill(list, {1, 3, 5});
    // A tie with the tail goes after it (5) and a tie with the head before it (1); a tie in the
    // middle goes after its equal (3).
    list.add(new Number(c.added, 9));
    EXPECT_EQ(values(list), c.values) << "added " << c.added;
    EXPECT_EQ(tags(list), c.tags) << "added " << c.added;
    expectConsistent(list);
  }
}

// The fill gives the two 3s tags 1 and 2. The new 3 lands between them, so equal values in the
// middle do not keep their order of insertion.
TEST_F(ElementListTest, TieGoesDirectlyAfterTheFirstEqualTheSearchMeets) {
  base::UI_LIST list(byValue);
  fill(list, {2, 3, 3, 5});
  list.add(new Number(3, 9));
  EXPECT_EQ(values(list), (std::vector<int>{2, 3, 3, 3, 5}));
  EXPECT_EQ(tags(list), (std::vector<int>{0, 1, 9, 2, 3}));
}

// Each new 7 equals both head and tail; the tail rule wins, so it is appended.
TEST_F(ElementListTest, AllEqualValuesKeepInsertionOrder) {
  base::UI_LIST list(byValue);
  fill(list, {7, 7, 7, 7});
  EXPECT_EQ(tags(list), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ElementListTest, RemoveHeadOnlyAndCurrent) {
  base::UI_LIST list;
  fill(list, {1, 2, 3});
  base::UI_ELEMENT* first = list.head();
  base::UI_ELEMENT* second = first->next();
  // remove returns the successor, null for the tail, and leaves the deletion to the caller.
  EXPECT_EQ(list.remove(first), second);
  EXPECT_EQ(list.head(), second);
  EXPECT_EQ(first->next(), second) << "the removed element keeps its links";
  delete first;
  expectConsistent(list);

  base::UI_ELEMENT* last = list.tail();
  list.setCurrent(last);
  EXPECT_EQ(list.remove(last), nullptr);
  EXPECT_EQ(list.current(), list.head()) << "current moves to the head";
  EXPECT_EQ(list.tail(), second);
  delete last;

  list.setCurrent(second);
  EXPECT_EQ(list.remove(second), nullptr);
  EXPECT_EQ(list.head(), nullptr);
  EXPECT_EQ(list.tail(), nullptr);
  EXPECT_EQ(list.current(), nullptr);
  delete second;
}

TEST_F(ElementListTest, RemoveLeavesAnUnrelatedCurrent) {
  base::UI_LIST list;
  fill(list, {1, 2, 3});
  base::UI_ELEMENT* middle = list.at(1);
  list.setCurrent(list.tail());
  EXPECT_EQ(list.remove(middle), list.tail());
  EXPECT_EQ(list.current(), list.tail());
  EXPECT_EQ(values(list), (std::vector<int>{1, 3}));
  delete middle;
  expectConsistent(list);
}

TEST_F(ElementListTest, RemoveOfAForeignElementChangesNothing) {
  base::UI_LIST mine, other;
  fill(mine, {1, 2});
  fill(other, {3, 4, 5});
  // A current element is set so that a wrongly accepted removal could show there too.
  mine.setCurrent(mine.head());
  for (int16_t i = 0; i < 3; ++i) {
    base::UI_ELEMENT* foreign = other.at(i);
    // The argument itself comes back, not its successor: the 5 has no next element, yet the result
    // is not null. The three calls cover a foreign head, middle and tail.
    EXPECT_EQ(mine.remove(foreign), foreign);
  }
  EXPECT_EQ(values(mine), (std::vector<int>{1, 2}));
  EXPECT_EQ(values(other), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(mine.current(), mine.head());
  expectConsistent(mine);
  expectConsistent(other);
}

int predicateCalls = 0;
// Zero means a match, as with a comparison function.
int16_t valueIs(base::UI_ELEMENT* e, int32_t wanted) {
  ++predicateCalls;
  return static_cast<int16_t>(num(e)->value == wanted ? 0 : 1);
}

TEST_F(ElementListTest, FindGivesTheFirstMatchFromTheHead) {
  base::UI_LIST list;
  predicateCalls = 0;
  EXPECT_EQ(list.find(valueIs, 1), nullptr);
  EXPECT_EQ(predicateCalls, 0) << "no call on an empty list";

  // 70000 does not fit in 16 bits; an argument cut to int16_t would arrive as 4464 and match
  // nothing.
  fill(list, {4, 70000, 6, 70000});
  EXPECT_EQ(list.find(valueIs, 70000), list.at(1)) << "32-bit argument, first match";
  EXPECT_EQ(list.find(valueIs, 9), nullptr);
}

TEST_F(ElementListTest, ClearDeletesEverythingAndKeepsCompare) {
  base::UI_LIST list(byValue);
  fill(list, {3, 1, 2});
  list.setCurrent(list.head());
  list.clear();
  // Checked before the refill, so the deletions must come from clear and not from the list's
  // destructor.
  EXPECT_EQ(liveNumbers, 0);
  EXPECT_EQ(list.head(), nullptr);
  EXPECT_EQ(list.tail(), nullptr);
  EXPECT_EQ(list.current(), nullptr);
  fill(list, {3, 1, 2});
  EXPECT_EQ(values(list), (std::vector<int>{1, 2, 3}));
}

TEST_F(ElementListTest, DestructorDeletesTheElements) {
  {
    base::UI_LIST list;
    fill(list, {1, 2, 3});
    EXPECT_EQ(liveNumbers, 3);
  }
  EXPECT_EQ(liveNumbers, 0);
}

// The tag is ten times the value plus the count before insertion, so the chain 5, 2, 8, 2, 1
// carries 50, 21, 82, 23, 14. The current element is the 8, which moves from the middle to the
// tail and must stay current.
TEST_F(ElementListTest, ResortOrdersAnUnsortedChainAndKeepsCurrent) {
  base::UI_LIST list(byValue);
  // insertBefore ignores the order, so the chain can be out of order.
  for (int v : {5, 2, 8, 2, 1}) list.insertBefore(nullptr, new Number(v, v * 10 + list.count()));
  base::UI_ELEMENT* cur = list.at(2);
  list.setCurrent(cur);
  list.resort();
  EXPECT_EQ(values(list), (std::vector<int>{1, 2, 2, 5, 8}));
  // The second 2 equals the head when it is re-added, so it goes first.
  EXPECT_EQ(tags(list), (std::vector<int>{14, 23, 21, 50, 82}));
  EXPECT_EQ(list.current(), cur);
  expectConsistent(list);

  base::UI_LIST unordered;
  fill(unordered, {3, 1});
  // Without a comparison function there is no order to restore, so the chain stays as it was.
  unordered.resort();
  EXPECT_EQ(values(unordered), (std::vector<int>{3, 1}));
}

TEST_F(ElementListTest, OrderedInsertComparesLogarithmicallyOften) {
  base::UI_LIST list(byValue);
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> dist(0, 1 << 20);
  int worst = 0;
  long total = 0;
  for (int i = 0; i < 1000; ++i) {
    // Reset for each insert, so the bound applies to one add at a time. Using i + 1 avoids the
    // logarithm of zero: the first insert may take 4 calls, the last, with log2(1000) cut to 9,
    // 13.
    compareCalls = 0;
    list.add(new Number(dist(rng)));
    // tail and head, then at most one call per halving plus the last pair
    int bound = 2 + static_cast<int>(std::log2(i + 1)) + 2;
    EXPECT_LE(compareCalls, bound) << "insert " << i;
    worst = std::max(worst, compareCalls);
    total += compareCalls;
  }
  EXPECT_LT(total, 1000 * 16);
  std::vector<int> v = values(list);
  EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
}

// Random operations against a vector model. Positions are exact for the
// unordered operations; for ordered adds the model checks sortedness, that
// the element lands among its equals, and the tie rules at both ends.
TEST_F(ElementListTest, RandomOperationsKeepTheListConsistent) {
  // The fixed seed repeats the same run with the same standard library. Both passes draw from one
  // generator, so changing the first also changes the operations of the second.
  std::mt19937 rng(7);
  for (bool ordered : {false, true}) {
    base::UI_LIST list(ordered ? byValue : nullptr);
    std::vector<Number*> model;
    // Gives 0 to n - 1. n must not be 0, since n - 1 would wrap around.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int step = 0; step < 4000; ++step) {
      int op = static_cast<int>(pick(10));
      // Half the draws add, four in ten remove and one in ten looks up, so the list tends to grow.
      // An empty model forces an add, which keeps pick(model.size()) valid in the other branches.
      if (op < 5 || model.empty()) {
        // Only 20 different values, so ties are frequent; the step as tag keeps the elements
        // distinct.
        Number* e = new Number(static_cast<int>(pick(20)), step);
        if (ordered) {
          // Both flags are taken before the model receives e, which could itself become its front
          // or back.
          bool equalsTail = !model.empty() && model.back()->value == e->value;
          bool equalsHead = !model.empty() && model.front()->value == e->value;
          list.add(e);
          auto lo =
              std::lower_bound(model.begin(), model.end(), e->value, [](Number* n, int v) { return n->value < v; });
          auto hi =
              std::upper_bound(model.begin(), model.end(), e->value, [](int v, Number* n) { return v < n->value; });
          int16_t at = list.indexOf(e);
          // For 1, 3, 3, 5 and a new 3, lo is 1 and hi is 3: the indices 1, 2 and 3 all keep the
          // order.
          ASSERT_GE(at, lo - model.begin());
          ASSERT_LE(at, hi - model.begin());
          // When head and tail both equal the new value, the tail rule comes first.
          if (equalsTail) {
            ASSERT_EQ(list.tail(), e);
          } else if (equalsHead) {
            ASSERT_EQ(list.head(), e);
          }
          // The model adopts the position the list chose among equals, so later steps can compare
          // exact elements.
          model.insert(model.begin() + at, e);
        } else {
          // One position more than there are elements: the extra one stands for null, an append.
          size_t pos = pick(model.size() + 1);
          base::UI_ELEMENT* before = pos < model.size() ? model[pos] : nullptr;
          list.insertBefore(before, e);
          model.insert(model.begin() + static_cast<long>(pos), e);
        }
      } else if (op < 9) {
        size_t pos = pick(model.size());
        Number* e = model[pos];
        // Read before the erase below, which shifts the later elements down.
        base::UI_ELEMENT* expectedNext = pos + 1 < model.size() ? model[pos + 1] : nullptr;
        ASSERT_EQ(list.remove(e), expectedNext);
        model.erase(model.begin() + static_cast<long>(pos));
        delete e;
      } else {
        size_t pos = pick(model.size());
        ASSERT_EQ(list.at(static_cast<int16_t>(pos)), model[pos]);
        ASSERT_EQ(list.indexOf(model[pos]), static_cast<int16_t>(pos));
      }
      ASSERT_EQ(list.count(), static_cast<int16_t>(model.size()));
      ASSERT_EQ(list.head(), model.empty() ? nullptr : model.front());
      ASSERT_EQ(list.tail(), model.empty() ? nullptr : model.back());
    }
    expectConsistent(list);
    size_t i = 0;
    // Compares pointers, so equal values in swapped places would fail as well.
    for (base::UI_ELEMENT* e = list.head(); e; e = e->next(), ++i) ASSERT_EQ(e, model[i]);
    if (ordered) {
      std::vector<int> v = values(list);
      EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    }
  }
}

}  // namespace
