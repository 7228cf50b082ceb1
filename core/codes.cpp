#include "core/codes.h"

#include <algorithm>
#include <cstddef>

#include "core/positions.h"

namespace annotate {

void add_code_vector(std::vector<int>& sum, std::span<const int> vector) {
  for (std::size_t t = 0; t < sum.size() && t < vector.size(); ++t) sum[t] += vector[t];
}
namespace {

// The values a code vector writes at a hit and at a miss.
struct Marks {
  int hit;
  int miss;
};

constexpr Marks kOne{1, 0};
constexpr Marks kTwo{2, 0};
constexpr Marks kNine{9, 0};
constexpr Marks kSentenceEnd{kSentenceEndHit, kSentenceEndMiss};

// The first index from `from` on whose entry is not below x, in an ascending
// list (its size when there is none): steps that double from `from` pass the
// smaller entries, and a binary search inside the last step finds the index.
std::size_t first_not_below(std::span<const int> list, std::size_t from, int x) {
  if (from >= list.size() || list[from] >= x) return from;
  std::size_t below = from;  // list[below] < x
  std::size_t step = 1;
  while (below + step < list.size() && list[below + step] < x) {
    below += step;
    step *= 2;
  }
  const auto first = list.begin() + static_cast<std::ptrdiff_t>(below + 1);
  const auto last = list.begin() + static_cast<std::ptrdiff_t>(std::min(below + step, list.size()));
  return static_cast<std::size_t>(std::lower_bound(first, last, x) - list.begin());
}

// Calls on_hit(t) for every entry t of the ascending `sel` that the ascending
// `pos` holds, in order of t: each entry of `pos` moves on to the first base
// entry not below it and takes the base entries equal to it. A repeated
// pattern entry finds the base already past it.
template <class OnHit>
void for_each_hit_ascending(std::span<const int> pos, std::span<const int> sel, OnHit&& on_hit) {
  std::size_t t = 0;
  for (std::size_t i = 0; i < pos.size() && t < sel.size(); ++i) {
    t = first_not_below(sel, t, pos[i]);
    for (; t < sel.size() && sel[t] == pos[i]; ++t) on_hit(t);
  }
}

// The same for a base list in any order, whose order the caller knows:
// along an ascending one the pattern is walked (sorted first when it is not
// ascending), others are answered by searching a sorted copy of `pos`.
template <class OnHit>
void for_each_hit(std::span<const int> pos, std::span<const int> sel, bool sel_ascending, OnHit&& on_hit) {
  if (pos.empty()) return;
  if (sel_ascending) {
    with_ascending(pos, [&](std::span<const int> sorted) { for_each_hit_ascending(sorted, sel, on_hit); });
    return;
  }
  const PositionSet hits(pos);
  for (std::size_t t = 0; t < sel.size(); ++t) {
    if (hits.contains(sel[t])) on_hit(t);
  }
}

template <class OnHit>
void for_each_hit(std::span<const int> pos, std::span<const int> sel, OnHit&& on_hit) {
  for_each_hit(pos, sel, is_ascending(sel), on_hit);
}

std::vector<int> mark_at_hits(std::span<const int> pos, std::span<const int> sel, Marks marks) {
  std::vector<int> out(sel.size(), marks.miss);
  for_each_hit(pos, sel, [&](std::size_t t) { out[t] = marks.hit; });
  return out;
}

// The number of entries of the sorted list strictly between lo and hi.
int count_between(std::span<const int> sorted, int lo, int hi) {
  if (lo >= hi) return 0;
  const auto first = std::upper_bound(sorted.begin(), sorted.end(), lo);
  const auto last = std::lower_bound(first, sorted.end(), hi);
  return static_cast<int>(last - first);
}

// Per sentence, the number of entries of the sorted pattern list inside it,
// capped at `cap`, into `out` (all 0). Sentences that follow one another
// from 0 on are walked along the list, entry by entry, up to its last one;
// others are searched.
void count_per_interval(std::span<const int> sorted, std::span<const int> bounds, int cap, std::vector<int>& out) {
  if (bounds.front() >= 0 && is_ascending(bounds)) {
    std::size_t i = 0;
    int lo = 0;
    for (std::size_t t = 0; t < bounds.size() && i < sorted.size(); ++t) {
      while (i < sorted.size() && sorted[i] <= lo) ++i;
      const std::size_t first = i;
      while (i < sorted.size() && sorted[i] < bounds[t]) ++i;
      out[t] = std::min(static_cast<int>(i - first), cap);
      lo = bounds[t];
    }
    return;
  }
  int lo = 0;
  for (std::size_t t = 0; t < bounds.size(); ++t) {
    out[t] = std::min(count_between(sorted, lo, bounds[t]), cap);
    lo = bounds[t];
  }
}

// Per sentence, the number of pattern entries inside it, capped at `cap`. An
// ascending pattern list is taken as it is, others as a sorted copy.
std::vector<int> per_interval(std::span<const int> pos, std::span<const int> bounds, int cap) {
  std::vector<int> out(bounds.size(), 0);
  if (pos.empty() || bounds.empty()) return out;
  with_ascending(pos, [&](std::span<const int> sorted) { count_per_interval(sorted, bounds, cap, out); });
  return out;
}

// 1 for every token on the end list, else 0.
std::vector<int> flags_of(std::span<const int> ends, std::span<const int> tokens) {
  return mark_at_hits(ends, tokens, kOne);
}

}  // namespace

CodeTotal::CodeTotal(std::span<const int> sel, int start)
    : sel_(sel), ascending_(is_ascending(sel)), sum_(sel.size(), start) {}

void CodeTotal::add_marks(std::span<const int> pos, int hit, int miss) {
  if (miss != 0) {
    for (int& value : sum_) value += miss;
  }
  for_each_hit(pos, sel_, ascending_, [&](std::size_t t) { sum_[t] += hit - miss; });
}

void CodeTotal::add(std::span<const int> vector) { add_code_vector(sum_, vector); }

std::vector<int> mark_code_at_hits(std::span<const int> pos, std::span<const int> sel, int code) {
  return mark_at_hits(pos, sel, {code, 0});
}

std::vector<int> mark_code_at_hits_text(std::span<const int> pos, std::span<const int> sel,
                                        TextView text, int code) {
  if (text.empty()) return {};
  return mark_at_hits(pos, sel, {code, 0});
}

std::vector<int> mark_code_at_hits_nonempty(std::span<const int> pos, std::span<const int> sel,
                                            TextView text, int code) {
  return mark_code_at_hits_text(pos, sel, text, code);
}

std::vector<int> mark_one_at_hits(std::span<const int> pos, std::span<const int> sel, TextView text) {
  if (text.empty()) return {};
  return mark_at_hits(pos, sel, kOne);
}

std::vector<int> mark_two_at_hits(std::span<const int> pos, std::span<const int> sel, TextView text) {
  if (text.empty()) return {};
  return mark_at_hits(pos, sel, kTwo);
}

std::vector<int> mark_nine_at_hits(std::span<const int> pos, std::span<const int> sel, TextView text) {
  if (text.empty()) return {};
  return mark_at_hits(pos, sel, kNine);
}

std::vector<int> mark_100_or_99_at_hits(std::span<const int> pos, std::span<const int> sel,
                                        TextView text) {
  if (text.empty()) return {};
  return mark_at_hits(pos, sel, kSentenceEnd);
}

std::vector<int> scatter_values_at_hits(std::span<const int> pos, std::span<const int> sel,
                                        std::span<const int> values) {
  std::vector<int> out(sel.size(), 0);
  std::size_t next = 0;
  for_each_hit(pos, sel, [&](std::size_t t) {
    if (next < values.size()) out[t] = values[next];
    ++next;
  });
  return out;
}

std::vector<int> fix_tail_codes(int count, std::span<const int> ends) {
  if (count <= 0) return {};
  std::vector<int> out(static_cast<std::size_t>(count), 0);
  if (count >= 2 && !ends.empty() && ends[0] != 0) out.back() = kTailCode;
  return out;
}

std::vector<int> tally_per_interval_cap9(std::span<const int> pos, std::span<const int> bounds) {
  return per_interval(pos, bounds, kIntervalCap);
}

std::vector<int> flag_per_interval(std::span<const int> pos, std::span<const int> bounds) {
  return per_interval(pos, bounds, 1);
}

std::vector<int> flag_positions_in_list(std::span<const int> ends, std::span<const int> tokens,
                                        TextView text) {
  if (ends.empty() || text.empty() || tokens.empty()) return {};
  std::vector<int> flags = flags_of(ends, tokens);
  flags.back() = 1;
  return flags;
}

std::vector<int> flag_positions_in_single_list(std::span<const int> ends,
                                               std::span<const int> tokens) {
  if (tokens.empty()) return {};
  std::vector<int> flags = flags_of(ends.first(std::min<std::size_t>(ends.size(), 1)), tokens);
  if (flags.size() >= 2) flags.back() = 1;
  return flags;
}

}  // namespace annotate
