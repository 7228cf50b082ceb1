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
constexpr Marks kSentenceEnd{100, 99};

bool ascending(std::span<const int> list) { return std::is_sorted(list.begin(), list.end()); }

// Calls on_hit(t) for every entry t of `sel` that `pos` holds, in order of t.
// Two ascending lists are walked side by side; others are answered by
// searching a sorted copy of `pos`.
template <class OnHit>
void for_each_hit(std::span<const int> pos, std::span<const int> sel, OnHit&& on_hit) {
  if (pos.empty()) return;
  if (ascending(pos) && ascending(sel)) {
    std::size_t i = 0;
    for (std::size_t t = 0; t < sel.size(); ++t) {
      while (i < pos.size() && pos[i] < sel[t]) ++i;
      if (i == pos.size()) return;
      if (pos[i] == sel[t]) on_hit(t);
    }
    return;
  }
  const PositionSet hits(pos);
  for (std::size_t t = 0; t < sel.size(); ++t) {
    if (hits.contains(sel[t])) on_hit(t);
  }
}

std::vector<int> mark_at_hits(std::span<const int> pos, std::span<const int> sel, Marks marks) {
  std::vector<int> out(sel.size(), marks.miss);
  for_each_hit(pos, sel, [&](std::size_t t) { out[t] = marks.hit; });
  return out;
}

// The number of entries of the sorted list strictly between lo and hi.
int count_between(const std::vector<int>& sorted, int lo, int hi) {
  if (lo >= hi) return 0;
  const auto first = std::upper_bound(sorted.begin(), sorted.end(), lo);
  const auto last = std::lower_bound(first, sorted.end(), hi);
  return static_cast<int>(last - first);
}

// Per sentence, the number of pattern entries inside it, capped at `cap`.
std::vector<int> per_interval(std::span<const int> pos, std::span<const int> bounds, int cap) {
  std::vector<int> sorted(pos.begin(), pos.end());
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> out(bounds.size(), 0);
  int lo = 0;
  for (std::size_t t = 0; t < bounds.size(); ++t) {
    out[t] = std::min(count_between(sorted, lo, bounds[t]), cap);
    lo = bounds[t];
  }
  return out;
}

// 1 for every token on the end list, else 0.
std::vector<int> flags_of(const PositionSet& ends, std::span<const int> tokens) {
  std::vector<int> flags(tokens.size(), 0);
  for (std::size_t t = 0; t < tokens.size(); ++t) flags[t] = ends.contains(tokens[t]) ? 1 : 0;
  return flags;
}

}  // namespace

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
  std::vector<int> flags = flags_of(PositionSet(ends), tokens);
  flags.back() = 1;
  return flags;
}

std::vector<int> flag_positions_in_single_list(std::span<const int> ends,
                                               std::span<const int> tokens) {
  if (tokens.empty()) return {};
  const PositionSet first_end(ends.first(std::min<std::size_t>(ends.size(), 1)));
  std::vector<int> flags = flags_of(first_end, tokens);
  if (flags.size() >= 2) flags.back() = 1;
  return flags;
}

}  // namespace annotate
