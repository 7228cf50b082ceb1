// Code vectors, interval digits and sentence-end flags: the ways the token
// coding turns position lists into numbers.
//
// A code vector runs parallel to a base list `sel` (a family selection,
// `tok_pos`, `period_pos`, an item list): entry t holds the hit value when
// sel[t] is one of the pattern's positions `pos` (a hit), else the miss value.
// The caller adds the vectors of many patterns element by element. An empty
// pattern list makes every entry a miss.
//
// An operation that "gives no result" returns an empty vector: nothing to add.
// The text argument of some operations is only a guard (the driver passes the
// tag skeleton): an empty text gives no result, whatever the lists hold.
//
// Lists may be in any order and may repeat entries; every result is bounded by
// its own lists, so no input reads or writes outside a container.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "core/text.h"

namespace annotate {

// Adds a code vector into `sum` element by element; a vector that gave no
// result (or a shorter one) adds nothing where it has no entry.
void add_code_vector(std::vector<int>& sum, std::span<const int> vector);

// code at a hit, 0 at a miss; no result for an empty base list.
std::vector<int> mark_code_at_hits(std::span<const int> pos, std::span<const int> sel, int code);

// code at a hit, 0 at a miss; no result for an empty text.
std::vector<int> mark_code_at_hits_text(std::span<const int> pos, std::span<const int> sel,
                                        TextView text, int code);

// The same test and guard as `mark_code_at_hits_text`. The token coding adds
// its POS codes with a `CodeTotal` instead: the same sums, with no vector made
// for each list.
std::vector<int> mark_code_at_hits_nonempty(std::span<const int> pos, std::span<const int> sel,
                                            TextView text, int code);

// 1, 2 or 9 at a hit, 0 at a miss; no result for an empty text.
std::vector<int> mark_one_at_hits(std::span<const int> pos, std::span<const int> sel, TextView text);
std::vector<int> mark_two_at_hits(std::span<const int> pos, std::span<const int> sel, TextView text);
std::vector<int> mark_nine_at_hits(std::span<const int> pos, std::span<const int> sel, TextView text);

// 100 at a hit, 99 at a miss (the sentence-end marks); no result for an empty
// text.
inline constexpr int kSentenceEndHit = 100;
inline constexpr int kSentenceEndMiss = 99;
std::vector<int> mark_100_or_99_at_hits(std::span<const int> pos, std::span<const int> sel,
                                        TextView text);

// The sum of many code vectors along one base list `sel`, added where each
// vector has its entries without making the vector: the same entries as
// `add_code_vector` of every `mark_*` result into a vector of sel.size()
// `start`s. The base list's order is looked at once: along an ascending base
// list an ascending pattern list is walked with doubling steps, so that a
// pattern of a few entries reads few base entries. The total reads the base
// list where it stands: the list must outlive it.
class CodeTotal {
 public:
  CodeTotal(std::span<const int> sel, int start);

  // Adds `hit` at every hit of `pos` and `miss` at every miss.
  void add_marks(std::span<const int> pos, int hit, int miss = 0);

  // Adds a code vector, as `add_code_vector` does.
  void add(std::span<const int> vector);

  const std::vector<int>& values() const { return sum_; }
  std::vector<int> take() && { return std::move(sum_); }

 private:
  std::span<const int> sel_;
  bool ascending_;
  std::vector<int> sum_;
};

// At the h-th hit (from 0) values[h], at a miss 0: the values are taken in
// order, one per hit. A hit with no value left gets 0. No result for an empty
// base list.
std::vector<int> scatter_values_at_hits(std::span<const int> pos, std::span<const int> sel,
                                        std::span<const int> values);

// The tail vector of `count` tokens, `ends` being the one-entry `tail_pos`:
// all 0 but the last entry, which is the tail code 54 when count is 2 or more
// and the end entry is not 0. A single token keeps 0; with an empty end list
// the vector stays all 0, so adding it changes nothing. No result for
// count <= 0.
inline constexpr int kTailCode = 54;
std::vector<int> fix_tail_codes(int count, std::span<const int> ends);

// Interval digits, one per sentence: sentence t covers the positions strictly
// between bounds[t - 1] (0 for t = 0) and bounds[t], so a match on a sentence
// end or after the last one belongs to no sentence. The first gives the number
// of pattern entries inside (each repeated entry counts), capped at 9; the
// second 1 when there is one, else 0. No result for an empty bounds list.
inline constexpr int kIntervalCap = 9;
std::vector<int> tally_per_interval_cap9(std::span<const int> pos, std::span<const int> bounds);
std::vector<int> flag_per_interval(std::span<const int> pos, std::span<const int> bounds);

// Sentence-end flags of the tokens at `tokens` against the sentence-end list
// `ends`: 1 where the token's position is a sentence end, else 0, and the last
// token always closes a sentence. No result for an empty end list, an empty
// text or no token.
std::vector<int> flag_positions_in_list(std::span<const int> ends, std::span<const int> tokens,
                                        TextView text);

// The same against the first sentence end alone (the text has exactly one); no
// token matches when `ends` is empty. The last token is flagged only when there
// are two or more tokens: a single token keeps its plain comparison. No result
// for no token.
std::vector<int> flag_positions_in_single_list(std::span<const int> ends,
                                               std::span<const int> tokens);

}  // namespace annotate
