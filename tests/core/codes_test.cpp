/*
 * Checks the code vectors, the running code total, the tail codes and the per-interval and
 * per-token flags in two ways. Hand-worked tables pin the edge cases, and seeded random rounds
 * hold each result against a slow, plain search of the whole list. The table of code-vector
 * functions is run through several tests, so one row there gets the hit, miss, empty-pattern,
 * empty-text and empty-base checks together. The random tests from the middle of the file on share
 * one plain marking helper as their yardstick, so a change to it shifts what several tests expect.
 */
#include "core/codes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/random_positions.h"

namespace annotate {
namespace {

// Only 20 stands in both lists, and 40 is a pattern entry that no base entry meets, so the
// expected shape is miss, hit, miss.
const Positions kBase = {10, 20, 30};
const Positions kPattern = {20, 40};
// The expected values below follow from the lists alone. The text matters only by being non-empty
// here and empty in kEmpty.
const TextView kSkeleton = as_bytes("/@@@@@@@@ri$");
const TextView kEmpty;

using Vector = std::vector<int>;

// Every code vector, called on one pattern and base list with a text, and the
// values it writes at a hit and a miss.
struct Member {
  const char* name;
  std::function<Vector(std::span<const int>, std::span<const int>, TextView)> run;
  int hit;
  int miss;
  // True when an empty text must give an empty vector even though both lists have entries. It
  // picks the branch in the empty-text test.
  bool guarded_by_text;
};

// The lambdas bring functions of differing parameters to one signature, and the first drops the
// text because mark_code_at_hits takes none. Where a code is passed in, it is 7 and must equal the
// row's hit value. The last row has a miss of 99, so it also shows that misses are written and not
// just left at zero.
const Member kMembers[] = {
    {"mark_code_at_hits", [](auto pos, auto sel, TextView) { return mark_code_at_hits(pos, sel, 7); },
     7, 0, false},
    {"mark_code_at_hits_text",
     [](auto pos, auto sel, TextView text) { return mark_code_at_hits_text(pos, sel, text, 7); }, 7, 0,
     true},
    {"mark_code_at_hits_nonempty",
     [](auto pos, auto sel, TextView text) { return mark_code_at_hits_nonempty(pos, sel, text, 7); }, 7,
     0, true},
    {"mark_one_at_hits", [](auto pos, auto sel, TextView text) { return mark_one_at_hits(pos, sel, text); },
     1, 0, true},
    {"mark_two_at_hits", [](auto pos, auto sel, TextView text) { return mark_two_at_hits(pos, sel, text); },
     2, 0, true},
    {"mark_nine_at_hits",
     [](auto pos, auto sel, TextView text) { return mark_nine_at_hits(pos, sel, text); }, 9, 0, true},
    {"mark_100_or_99_at_hits",
     [](auto pos, auto sel, TextView text) { return mark_100_or_99_at_hits(pos, sel, text); }, 100, 99,
     true},
};

TEST(CodeVectors, HitValueWhereTheBaseEntryIsAMatch) {
  for (const Member& m : kMembers) {
    EXPECT_EQ(m.run(kPattern, kBase, kSkeleton), (Vector{m.miss, m.hit, m.miss})) << m.name;
    // Pattern in any order, base entries repeated.
    EXPECT_EQ(m.run(Positions{40, 30, 10}, Positions{30, 30, 20, 10}, kSkeleton),
              (Vector{m.hit, m.hit, m.miss, m.hit}))
        << m.name;
  }
}

TEST(CodeVectors, EmptyPatternListMakesEveryEntryAMiss) {
  for (const Member& m : kMembers) {
    // No pattern is not the same as no result: the vector keeps the length of the base list, so
    // the last row expects 99 three times.
    EXPECT_EQ(m.run(Positions{}, kBase, kSkeleton), (Vector{m.miss, m.miss, m.miss})) << m.name;
  }
}

TEST(CodeVectors, EmptyTextGivesNoResultEvenWithLists) {
  for (const Member& m : kMembers) {
    const Vector out = m.run(kPattern, kBase, kEmpty);
    if (m.guarded_by_text) {
      EXPECT_TRUE(out.empty()) << m.name;
    } else {
      // The literal 7 and 0 fit because the only unguarded row is mark_code_at_hits. A further
      // unguarded row with other codes would need its own hit and miss values here.
      EXPECT_EQ(out, (Vector{0, 7, 0})) << m.name;
    }
  }
}

TEST(CodeVectors, EmptyBaseListGivesNoResult) {
  for (const Member& m : kMembers) {
    EXPECT_TRUE(m.run(kPattern, Positions{}, kSkeleton).empty()) << m.name;
  }
}

// Values are handed out one per hit, in the order of the base list and not of the pattern. With
// pattern {10, 30}, base {10, 20, 30} and values {5, 6}, 10 takes 5, 20 misses and gets 0, and 30
// takes 6.
struct ScatterCase {
  const char* what;
  Positions pattern;
  Positions base;
  Vector values;
  Vector expected;
};

const ScatterCase kScatters[] = {
    {"one value per hit, in order", {10, 30}, {10, 20, 30}, {5, 6}, {5, 0, 6}},
    {"values beyond the hits are not read", {20}, {10, 20, 30}, {5, 6, 7}, {0, 5, 0}},
    {"a hit with no value left gets 0", {10, 20, 30}, {10, 20, 30}, {5}, {5, 0, 0}},
    {"no values at all", {10, 30}, {10, 20, 30}, {}, {0, 0, 0}},
    {"a repeated base entry takes the next value", {10}, {10, 10}, {1, 2}, {1, 2}},
    {"no pattern", {}, {10, 20}, {5, 6}, {0, 0}},
    {"no base list gives no result", {10}, {}, {5}, {}},
};

TEST(ScatterValuesAtHits, Cases) {
  for (const ScatterCase& c : kScatters) {
    EXPECT_EQ(scatter_values_at_hits(c.pattern, c.base, c.values), c.expected) << c.what;
  }
}

// Against a plain search of the pattern list for every base entry, with the
// lists ascending (walked side by side) or not (searched), and with repeats.
TEST(CodeVectors, MarkAndScatterAsAPlainSearchDoes) {
  std::mt19937 rng(4099);
  std::uniform_int_distribution<int> value(0, 50);
  std::uniform_int_distribution<int> length(0, 30);
  std::bernoulli_distribution coin(0.5);
  // Up to 30 entries from only 51 possible values make hits and repeats common. The coin sorts
  // about half the lists, so ascending and unordered lists meet in every pairing.
  const auto random_list = [&] {
    std::vector<int> list(static_cast<std::size_t>(length(rng)));
    for (int& x : list) x = value(rng);
    if (coin(rng)) std::sort(list.begin(), list.end());
    return list;
  };
  for (int round = 0; round < 2000; ++round) {
    const std::vector<int> pos = random_list();
    const std::vector<int> sel = random_list();
    const std::vector<int> values = random_list();
    std::vector<int> marked(sel.size(), 0);
    std::vector<int> scattered(sel.size(), 0);
    std::size_t next = 0;
    for (std::size_t t = 0; t < sel.size(); ++t) {
      if (std::find(pos.begin(), pos.end(), sel[t]) == pos.end()) continue;
      marked[t] = 7;
      if (next < values.size()) scattered[t] = values[next];
      // Counts hits, not values used, so it moves on even when the values have run out. From then
      // on every later hit keeps the 0 it started with.
      ++next;
    }
    ASSERT_EQ(mark_code_at_hits(pos, sel, 7), marked) << "round " << round;
    ASSERT_EQ(scatter_values_at_hits(pos, sel, values), scattered) << "round " << round;
  }
}

// The plain forms the code vectors are held against: a hit is a base entry
// that a search of the whole pattern list finds.
bool plain_hit(const Positions& pos, int x) { return std::find(pos.begin(), pos.end(), x) != pos.end(); }

// Gives one entry per base entry in base order, so an empty base gives an empty vector and a
// repeated base entry is marked each time.
Vector plain_marks(const Positions& pos, const Positions& sel, int hit, int miss) {
  Vector out;
  for (const int x : sel) out.push_back(plain_hit(pos, x) ? hit : miss);
  return out;
}

// Mark and scatter against the plain search on long and short lists, with
// negative offsets, the ends of int and pattern entries beyond every base
// entry: a short pattern along a long base is walked in doubling steps.
TEST(CodeVectors, MarkAndScatterOnListsOfEveryKind) {
  test_support::RandomPositions random(5303);
  for (int round = 0; round < 3000; ++round) {
    const Positions pos = random.list();
    const Positions sel = random.list();
    const Positions values = random.list();
    Vector scattered(sel.size(), 0);
    std::size_t next = 0;
    for (std::size_t t = 0; t < sel.size(); ++t) {
      if (!plain_hit(pos, sel[t])) continue;
      if (next < values.size()) scattered[t] = values[next];
      ++next;
    }
    ASSERT_EQ(mark_code_at_hits(pos, sel, 7), plain_marks(pos, sel, 7, 0)) << "round " << round;
    // The text must be non-empty, or this function would return nothing. Its non-zero miss also
    // catches an entry that the walk leaves unwritten.
    ASSERT_EQ(mark_100_or_99_at_hits(pos, sel, kSkeleton), plain_marks(pos, sel, 100, 99)) << "round " << round;
    ASSERT_EQ(scatter_values_at_hits(pos, sel, values), scattered) << "round " << round;
  }
}

// One pattern added into a code total: its list and its values at a hit and a
// miss.
struct Pattern {
  Positions pos;
  int hit;
  int miss;
};

// Every entry of the total begins at start, and each pattern then adds its hit or its miss to
// every entry, so the order of the patterns does not change the sum.
struct TotalCase {
  const char* what;
  Positions sel;
  int start;
  std::vector<Pattern> patterns;
  Vector expected;
};

// In the second row the total starts at {1, 1, 1}, the first pattern makes it {1, 8, 1}, and the
// empty pattern adds its miss of 99 to each, giving {100, 107, 100}. Where two patterns hit one
// entry, 20 gets 1 + 4 + 6 = 11 while 10 gets 1 + 6 = 7.
const TotalCase kTotals[] = {
    {"a hit adds its code", {10, 20, 30}, 1, {{{20, 40}, 7, 0}}, {1, 8, 1}},
    {"an empty pattern adds the miss everywhere", {10, 20, 30}, 1, {{{20, 40}, 7, 0}, {{}, 100, 99}},
     {100, 107, 100}},
    {"the sentence-end marks", {10, 20, 30}, 0, {{{30}, 100, 99}}, {99, 99, 100}},
    {"a repeated pattern entry adds once", {10, 20, 30}, 0, {{{20, 20, 20}, 5, 0}}, {0, 5, 0}},
    {"a repeated base entry is hit each time", {10, 10, 20}, 0, {{{10}, 3, 0}}, {3, 3, 0}},
    {"a base in any order", {30, 10, 20}, 0, {{{10, 30}, 2, 0}}, {2, 2, 0}},
    {"a pattern in any order along an ascending base", {10, 20, 30}, 0, {{{30, 10}, 2, 0}}, {2, 0, 2}},
    {"two patterns hitting one entry add up", {10, 20}, 1, {{{20}, 4, 0}, {{20, 10}, 6, 0}}, {7, 11}},
    {"the ends of int", {INT_MIN, -1, INT_MAX}, 0, {{{INT_MAX, INT_MIN}, 1, 0}}, {1, 0, 1}},
    {"pattern entries past every base entry", {1, 2}, 0, {{{3, 1000000}, 9, 0}}, {0, 0}},
    {"no base list", {}, 1, {{{1, 2}, 9, 3}}, {}},
};

TEST(CodeTotal, Cases) {
  for (const TotalCase& c : kTotals) {
    CodeTotal total(c.sel, c.start);
    for (const Pattern& p : c.patterns) total.add_marks(p.pos, p.hit, p.miss);
    EXPECT_EQ(total.values(), c.expected) << c.what;
  }
  // A vector of another length is added only as far as both reach: entries without a partner keep
  // their value, and surplus values are dropped without lengthening the total.
  CodeTotal shorter(Positions{1, 2, 3}, 0);
  shorter.add(Vector{5});
  EXPECT_EQ(shorter.values(), (Vector{5, 0, 0}));
  CodeTotal longer(Positions{1, 2}, 0);
  longer.add(Vector{1, 2, 3, 4});
  EXPECT_EQ(std::move(longer).take(), (Vector{1, 2}));
}

// A total of many patterns and vectors against the sum of their plain code
// vectors.
TEST(CodeTotal, AsTheSumOfPlainCodeVectors) {
  test_support::RandomPositions random(7717);
  for (int round = 0; round < 2000; ++round) {
    const Positions sel = random.list();
    const int start = random.code();
    CodeTotal total(sel, start);
    // Kept in step with the total, row by row. These are plain int sums, so the codes drawn must
    // stay small enough that all rows together do not overflow.
    Vector expected(sel.size(), start);
    const std::size_t rows = random.below(12);
    for (std::size_t r = 0; r < rows; ++r) {
      if (random.below(5) == 0) {
        const Vector vector = random.codes();
        total.add(vector);
        // Stops at the shorter of the two, the same rule the hand-worked cases set for add.
        for (std::size_t t = 0; t < expected.size() && t < vector.size(); ++t) expected[t] += vector[t];
        continue;
      }
      const Positions pos = random.list();
      const int hit = random.code();
      // A miss of 0 leaves the missed entries alone, while any other miss changes every entry, so
      // both kinds of pattern are mixed within one total.
      const int miss = random.below(3) == 0 ? random.code() : 0;
      total.add_marks(pos, hit, miss);
      const Vector marks = plain_marks(pos, sel, hit, miss);
      for (std::size_t t = 0; t < expected.size(); ++t) expected[t] += marks[t];
    }
    ASSERT_EQ(total.values(), expected) << "round " << round;
  }
}

// The first argument sets the length of the result, and a zero or negative one gives an empty
// vector. The code 54 goes on the last entry only when there are at least two entries and the tail
// list holds 82; an empty list or one holding just 0 leaves all zeros.
TEST(FixTailCodes, TailCodeOnTheLastOfTwoOrMore) {
  const Positions tail = {82};
  EXPECT_EQ(fix_tail_codes(4, tail), (Vector{0, 0, 0, 54}));
  EXPECT_EQ(fix_tail_codes(2, tail), (Vector{0, 54}));
  EXPECT_EQ(fix_tail_codes(1, tail), (Vector{0}));
  EXPECT_EQ(fix_tail_codes(3, Positions{}), (Vector{0, 0, 0}));
  EXPECT_EQ(fix_tail_codes(3, Positions{0}), (Vector{0, 0, 0}));
  EXPECT_TRUE(fix_tail_codes(0, tail).empty());
  EXPECT_TRUE(fix_tail_codes(-3, tail).empty());
}

// Sentence t runs from the bound before it, or 0 for the first, to its own bound, with both ends
// left out. For bounds {50, 120} the pattern {10, 50, 60, 119, 130} puts 10 in the first and 60
// and 119 in the second; 50 is a bound and 130 lies past the last, so the tally is {1, 2}.
struct IntervalCase {
  const char* what;
  Positions pattern;
  Positions bounds;
  // The count for each sentence, held at 9, so twelve matches give 9.
  Vector tally;
  // The same count held at 1, which says only whether the sentence has a match.
  Vector flag;
};

const IntervalCase kIntervals[] = {
    {"bounds and what lies after the last sentence belong to none", {10, 50, 60, 119, 130}, {50, 120},
     {1, 2}, {1, 1}},
    {"twelve matches in one sentence", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {13}, {9}, {1}},
    {"nine matches are not capped", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {13, 20}, {9, 0}, {1, 0}},
    {"a match at 0 is before the first sentence", {0, 5}, {10}, {1}, {1}},
    {"no pattern gives all 0", {}, {50, 120}, {0, 0}, {0, 0}},
    {"a pattern in any order, a repeated entry counting twice", {60, 10, 60}, {50, 120}, {1, 2}, {1, 1}},
    {"an empty sentence between equal bounds", {50, 60}, {50, 50, 70}, {0, 0, 1}, {0, 0, 1}},
    {"no bounds give no result", {10, 20}, {}, {}, {}},
};

TEST(IntervalDigits, CountStrictlyInsideEachSentence) {
  for (const IntervalCase& c : kIntervals) {
    EXPECT_EQ(tally_per_interval_cap9(c.pattern, c.bounds), c.tally) << c.what;
    EXPECT_EQ(flag_per_interval(c.pattern, c.bounds), c.flag) << c.what;
  }
}

// The interval digits and the sentence-end flags against plain counts and
// searches, for bounds in any order and patterns of every kind.
TEST(IntervalDigitsAndFlags, AsPlainCountsAndSearchesGive) {
  test_support::RandomPositions random(9137);
  for (int round = 0; round < 2000; ++round) {
    const Positions pos = random.list();
    const Positions bounds = random.list();
    Vector tally;
    Vector flag;
    for (std::size_t t = 0; t < bounds.size(); ++t) {
      // Bounds may come in any order here. When one is not above its predecessor, as with {120,
      // 50}, no value lies between them and the count is 0.
      const int lo = t == 0 ? 0 : bounds[t - 1];
      const int hi = bounds[t];
      const int n = static_cast<int>(std::count_if(pos.begin(), pos.end(), [&](int x) { return lo < x && x < hi; }));
      tally.push_back(std::min(n, 9));
      flag.push_back(std::min(n, 1));
    }
    ASSERT_EQ(tally_per_interval_cap9(pos, bounds), tally) << "round " << round;
    ASSERT_EQ(flag_per_interval(pos, bounds), flag) << "round " << round;

    // The same two random lists serve again, now as sentence ends and tokens.
    const Positions& ends = pos;
    const Positions& tokens = bounds;
    Vector in_list;
    Vector in_single;
    // The list form gives no result when either list is empty. Otherwise its last token is flagged
    // whether or not it is an end, even when it is the only token.
    if (!ends.empty() && !tokens.empty()) {
      in_list = plain_marks(ends, tokens, 1, 0);
      in_list.back() = 1;
    }
    // The single form looks at the first end only and still answers when there are no ends. It
    // forces the last flag only from two tokens up, so a lone token keeps its own comparison.
    if (!tokens.empty()) {
      in_single = plain_marks(ends.empty() ? Positions{} : Positions{ends.front()}, tokens, 1, 0);
      if (in_single.size() >= 2) in_single.back() = 1;
    }
    ASSERT_EQ(flag_positions_in_list(ends, tokens, kSkeleton), in_list) << "round " << round;
    ASSERT_EQ(flag_positions_in_single_list(ends, tokens), in_single) << "round " << round;
  }
}

// Used for both flag functions, whose rules differ on an empty list of ends and on a single token.
struct FlagCase {
  const char* what;
  Positions ends;
  Positions tokens;
  Vector expected;
};

const FlagCase kListFlags[] = {
    {"the last token closes a sentence", {9, 35}, {9, 22, 35, 48}, {1, 0, 1, 1}},
    {"ends in any order", {35, 9}, {9, 22, 35, 48}, {1, 0, 1, 1}},
    {"a single token", {9, 35}, {22}, {1}},
    {"no sentence end gives no result", {}, {9, 22}, {}},
    {"no token gives no result", {9, 35}, {}, {}},
};

TEST(FlagPositionsInList, Cases) {
  for (const FlagCase& c : kListFlags) {
    EXPECT_EQ(flag_positions_in_list(c.ends, c.tokens, kSkeleton), c.expected) << c.what;
  }
  // Both lists have entries, and with a text the result would be {1, 1}, so the empty text alone
  // makes it empty.
  EXPECT_TRUE(flag_positions_in_list(Positions{9, 35}, Positions{9, 22}, kEmpty).empty());
}

// In the second row the ends are {22, 9} but only 22 counts: token 9 gets 0, 22 gets 1, and 35
// gets 1 for being last.
const FlagCase kSingleFlags[] = {
    {"against one end, the last token flagged", {22}, {9, 22, 35, 48}, {0, 1, 0, 1}},
    {"only the first end counts", {22, 9}, {9, 22, 35}, {0, 1, 1}},
    {"a single token keeps its plain comparison", {22}, {9}, {0}},
    {"a single token at the end", {22}, {22}, {1}},
    {"no end: nothing matches but the last token", {}, {9, 22}, {0, 1}},
    {"no token gives no result", {22}, {}, {}},
};

TEST(FlagPositionsInSingleList, Cases) {
  for (const FlagCase& c : kSingleFlags) {
    EXPECT_EQ(flag_positions_in_single_list(c.ends, c.tokens), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace annotate
