// Operations that combine position lists: the merge and sort behind the sorted
// union, the position difference, the filtered copy and the positive filter.
//
// Every operation takes its lists as read-only spans and returns a new list
// (or, for the union of many lists, fills one the caller keeps for reuse); an
// empty result is "no list". Nothing is kept between calls, and each
// operation owns whatever scratch it needs. Lists that are already ascending,
// the usual case, are walked side by side instead of being sorted.
#pragma once

#include <span>
#include <vector>

#include "core/text.h"

namespace annotate {

// Membership in a position list, answered by binary search over a sorted copy
// of it, so that testing every entry of one list against another stays cheap
// for lists of a few thousand entries. The list may be in any order and may
// hold an entry more than once.
class PositionSet {
 public:
  explicit PositionSet(std::span<const int> list);
  bool contains(int position) const;
  bool empty() const { return sorted_.empty(); }

 private:
  std::vector<int> sorted_;
};

// Every entry of `a` and of `b`, merged by one walk over both lists: the smaller
// of the two current entries goes first, `a`'s on equal values, and what
// remains of `a`, then of `b`, follows. Two ascending lists give an ascending
// list of `a.size() + b.size()` entries; an empty operand adds nothing.
Positions merge_position_lists(std::span<const int> a, std::span<const int> b);

// Sorts the entries ascending, in place.
void sort_positions(std::span<int> list);

// Whether the entries never fall.
bool is_ascending(std::span<const int> list);

// Calls `use` with the entries ascending: with `list` itself when they are
// already, else with a sorted copy of it.
template <class Use>
void with_ascending(std::span<const int> list, Use&& use) {
  if (is_ascending(list)) {
    use(list);
    return;
  }
  Positions sorted(list.begin(), list.end());
  sort_positions(sorted);
  use(std::span<const int>(sorted));
}

// The sorted union: both lists' entries, ascending, an offset that both hold
// standing twice. When one operand is empty the result is the other one as it
// came (unsorted if it was); when both are, no list.
Positions sorted_union(std::span<const int> a, std::span<const int> b);

// The sorted union of many lists at once, written into `out` (whatever it held
// goes; a list kept for the next union lends it its storage): the list that
// folding `sorted_union` over them from the first gives. No non-empty list
// gives no list, a single one comes as it was, two or more give every entry of
// every list, ascending. Ascending lists are merged pairwise, level by level,
// in place of a sort.
void sorted_union_of(std::span<const std::span<const int>> lists, Positions& out);

// The position difference: the entries of `s` that are not in `v`, in their
// order (every entry equal to some entry of `v` goes, however often it
// stands). An empty `v` gives `s` unchanged, an empty `s` no list. The count
// of the result is its size, whether or not every entry of `v` is in `s`.
Positions remove_listed_positions(std::span<const int> s, std::span<const int> v);

// The filtered copy: the entries x of `src`, in order, for which x - d is an
// entry of `aux`; d is signed (d = 4 keeps an item four bytes after a gap
// marker, d = -7 a colon seven bytes before an item). An empty `src` or `aux`
// gives no list.
Positions filter_positions(std::span<const int> src, std::span<const int> aux, int d);

// The number of entries that `filter_positions` keeps for the same arguments.
int filter_positions_count(std::span<const int> src, std::span<const int> aux, int d);

// The positive filter: the entries of `list` that are 1 or more, in order.
Positions keep_positive(std::span<const int> list);

}  // namespace annotate
