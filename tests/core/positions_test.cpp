#include "core/positions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <span>
#include <vector>

#include "tests/support/random_positions.h"

namespace annotate {
namespace {

struct PairCase {
  const char* what;
  Positions a;
  Positions b;
  Positions expected;
};

// Sorted union: duplicates stay, an empty operand gives the other one.
const PairCase kUnions[] = {
    {"an offset in both stands twice", {5, 9}, {3, 9}, {3, 5, 9, 9}},
    {"an empty second operand gives the first", {4, 8, 15}, {}, {4, 8, 15}},
    {"an empty first operand gives the second", {}, {4, 8, 15}, {4, 8, 15}},
    {"a lone operand comes as it was, unsorted", {9, 2}, {}, {9, 2}},
    {"both empty give no list", {}, {}, {}},
    {"operands out of order still give an ascending list", {30, 10}, {20, 0}, {0, 10, 20, 30}},
    {"equal operands", {7}, {7}, {7, 7}},
};

TEST(SortedUnion, Cases) {
  for (const PairCase& c : kUnions) {
    EXPECT_EQ(sorted_union(c.a, c.b), c.expected) << c.what;
  }
}

// The merge walks both lists once; it does not sort what it is given.
const PairCase kMerges[] = {
    {"two ascending lists", {5, 9}, {3, 9, 12}, {3, 5, 9, 9, 12}},
    {"the rest of the longer list follows", {1}, {2, 3, 4}, {1, 2, 3, 4}},
    {"unsorted operands are walked, not sorted", {9, 1}, {5}, {5, 9, 1}},
    {"an empty operand adds nothing", {2, 6}, {}, {2, 6}},
    {"both empty", {}, {}, {}},
};

TEST(MergePositionLists, Cases) {
  for (const PairCase& c : kMerges) {
    EXPECT_EQ(merge_position_lists(c.a, c.b), c.expected) << c.what;
  }
}

TEST(SortPositions, SortsInPlaceWithDuplicates) {
  const Positions lists[] = {{}, {4}, {2, 1}, {5, 3, 9, 3, 0, -2, 7}, {8, 7, 6, 5, 4, 3, 2, 1, 0}};
  for (Positions list : lists) {
    Positions expected = list;
    std::sort(expected.begin(), expected.end());
    sort_positions(list);
    EXPECT_EQ(list, expected);
  }
}

// Position difference; its count is the number of entries it keeps.
const PairCase kDifferences[] = {
    {"one entry taken out", {10, 20, 30}, {20}, {10, 30}},
    {"an empty second list gives the first unchanged", {10, 20, 30}, {}, {10, 20, 30}},
    {"an empty first list gives no list", {}, {20}, {}},
    {"an entry not in the first list removes nothing", {10, 20, 30}, {20, 99}, {10, 30}},
    {"every copy of a listed entry goes", {10, 20, 20, 30}, {20}, {10, 30}},
    {"the second list in any order", {1, 2, 3, 4, 5}, {5, 1, 3}, {2, 4}},
    {"everything taken out", {10, 20}, {20, 10}, {}},
};

TEST(RemoveListedPositions, Cases) {
  for (const PairCase& c : kDifferences) {
    EXPECT_EQ(remove_listed_positions(c.a, c.b), c.expected) << c.what;
  }
}

struct FilterCase {
  const char* what;
  Positions src;
  Positions aux;
  int d;
  Positions expected;
};

const FilterCase kFilters[] = {
    {"items four bytes after a gap marker", {14, 30, 50}, {10, 46}, 4, {14, 50}},
    {"an empty second list keeps nothing", {14, 30, 50}, {}, 4, {}},
    {"an empty source keeps nothing", {}, {10, 46}, 4, {}},
    {"a negative distance looks ahead", {3, 20, 40}, {10, 27}, -7, {3, 20}},
    {"distance 0 is membership", {1, 2, 3}, {3, 1}, 0, {1, 3}},
    {"a repeated source entry is kept each time", {14, 14}, {10}, 4, {14, 14}},
    {"a difference beyond int matches nothing", {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, INT_MIN, {}},
    {"the lowest offsets far below", {INT_MIN + 1}, {INT_MIN}, 1, {INT_MIN + 1}},
};

TEST(FilterPositions, CopyAndCountAgree) {
  for (const FilterCase& c : kFilters) {
    EXPECT_EQ(filter_positions(c.src, c.aux, c.d), c.expected) << c.what;
    EXPECT_EQ(filter_positions_count(c.src, c.aux, c.d), static_cast<int>(c.expected.size())) << c.what;
  }
}

// Membership against a plain search of the list, for lists in order and out
// of it, with repeated entries, and for questions in ascending order (the walk
// that ascending lists take), with repeats, going back and jumping far ahead.
TEST(PositionSet, AnswersAsASearchOfTheListDoes) {
  std::mt19937 rng(2027);
  std::uniform_int_distribution<int> value(-3, 60);
  std::uniform_int_distribution<int> length(0, 40);
  std::bernoulli_distribution coin(0.5);
  for (int round = 0; round < 3000; ++round) {
    std::vector<int> list(static_cast<std::size_t>(length(rng)));
    for (int& x : list) x = value(rng);
    if (coin(rng)) std::sort(list.begin(), list.end());
    std::vector<int> questions(static_cast<std::size_t>(length(rng)));
    for (int& q : questions) q = value(rng);
    if (coin(rng)) std::sort(questions.begin(), questions.end());
    const PositionSet set(list);
    for (const int q : questions) {
      const bool listed = std::find(list.begin(), list.end(), q) != list.end();
      ASSERT_EQ(set.contains(q), listed) << "round " << round << ", question " << q;
    }
  }
}

// The plain forms the list operations are held against: the union of two
// lists as both lists one after the other, sorted (an empty operand giving the
// other as it came), and the difference by a search of the whole second list
// for every entry of the first.
Positions plain_union(const Positions& a, const Positions& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  Positions all = a;
  all.insert(all.end(), b.begin(), b.end());
  std::sort(all.begin(), all.end());
  return all;
}

Positions plain_union_of(const std::vector<Positions>& lists) {
  Positions all;
  for (const Positions& list : lists) all = plain_union(all, list);
  return all;
}

Positions plain_difference(const Positions& s, const Positions& v) {
  Positions out;
  for (const int x : s) {
    if (std::find(v.begin(), v.end(), x) == v.end()) out.push_back(x);
  }
  return out;
}

std::vector<std::span<const int>> spans_of(const std::vector<Positions>& lists) {
  return {lists.begin(), lists.end()};
}

struct ManyCase {
  const char* what;
  std::vector<Positions> lists;
  Positions expected;
};

const ManyCase kManyUnions[] = {
    {"no list", {}, {}},
    {"only empty lists", {{}, {}, {}}, {}},
    {"a lone list comes as it was, unsorted", {{9, 2}}, {9, 2}},
    {"a lone non-empty list among empty ones", {{}, {9, 2}, {}}, {9, 2}},
    {"an offset in two lists stands twice", {{5, 9}, {3, 9}, {}, {1}}, {1, 3, 5, 9, 9}},
    {"an unsorted operand makes the union sorted", {{30, 10}, {20}}, {10, 20, 30}},
    {"an odd number of lists, interleaved", {{1, 4}, {2, 5}, {3, 6}}, {1, 2, 3, 4, 5, 6}},
    {"five lists, one repeated", {{7}, {7}, {1, 8}, {}, {0, 7}}, {0, 1, 7, 7, 7, 8}},
    {"the ends of int", {{INT_MAX}, {INT_MIN}, {0}}, {INT_MIN, 0, INT_MAX}},
};

TEST(SortedUnionOf, Cases) {
  for (const ManyCase& c : kManyUnions) {
    Positions out = {42, 43};  // whatever the list held goes
    sorted_union_of(spans_of(c.lists), out);
    EXPECT_EQ(out, c.expected) << c.what;
  }
}

// The two-list operations and the union of many lists against their plain
// forms, the union of many against the pairwise fold.
TEST(PositionLists, AsThePlainFormsGive) {
  test_support::RandomPositions random(3301);
  Positions out;  // kept from one union to the next
  for (int round = 0; round < 3000; ++round) {
    const Positions a = random.list();
    const Positions b = random.list();
    ASSERT_EQ(sorted_union(a, b), plain_union(a, b)) << "round " << round;
    ASSERT_EQ(remove_listed_positions(a, b), plain_difference(a, b)) << "round " << round;
    // A list and one made of its own entries, so that most entries go.
    Positions some = a;
    if (!some.empty()) some.erase(some.begin() + static_cast<std::ptrdiff_t>(random.below(some.size())));
    ASSERT_EQ(remove_listed_positions(a, some), plain_difference(a, some)) << "round " << round;

    std::vector<Positions> lists(random.below(9));
    for (Positions& list : lists) list = random.below(3) == 0 ? Positions{} : random.list();
    sorted_union_of(spans_of(lists), out);
    ASSERT_EQ(out, plain_union_of(lists)) << "round " << round;
  }
}

TEST(KeepPositive, KeepsOneOrMoreInOrder) {
  EXPECT_EQ(keep_positive(Positions{0, 12, 40}), (Positions{12, 40}));
  EXPECT_EQ(keep_positive(Positions{-5, 0, 1, -1, 3}), (Positions{1, 3}));
  EXPECT_EQ(keep_positive(Positions{0, 0}), Positions{});
  EXPECT_EQ(keep_positive(Positions{}), Positions{});
}

}  // namespace
}  // namespace annotate
