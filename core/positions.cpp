#include "core/positions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace annotate {
namespace {

// Merges the ascending runs that stand one after another in `list` (run r
// ends before ends[r]) into one ascending list: neighbouring runs are merged
// pairwise into `scratch`, and the two lists swap places after each level,
// so that every entry moves once per level.
void merge_runs(Positions& list, std::vector<std::size_t>& ends, Positions& scratch) {
  scratch.resize(list.size());
  while (ends.size() > 1) {
    std::size_t kept = 0;
    std::size_t begin = 0;
    for (std::size_t r = 0; r < ends.size(); r += 2) {
      const auto first = list.begin() + static_cast<std::ptrdiff_t>(begin);
      const auto middle = list.begin() + static_cast<std::ptrdiff_t>(ends[r]);
      const auto out = scratch.begin() + static_cast<std::ptrdiff_t>(begin);
      if (r + 1 == ends.size()) {
        std::copy(first, middle, out);
        ends[kept++] = ends[r];
        break;
      }
      const auto last = list.begin() + static_cast<std::ptrdiff_t>(ends[r + 1]);
      std::merge(first, middle, middle, last, out);
      ends[kept++] = ends[r + 1];
      begin = ends[r + 1];
    }
    ends.resize(kept);
    list.swap(scratch);
  }
}

}  // namespace

PositionSet::PositionSet(std::span<const int> list) : sorted_(list.begin(), list.end()) {
  if (!is_ascending(sorted_)) std::sort(sorted_.begin(), sorted_.end());
}

bool PositionSet::contains(int position) const {
  return std::binary_search(sorted_.begin(), sorted_.end(), position);
}

Positions merge_position_lists(std::span<const int> a, std::span<const int> b) {
  Positions out;
  out.reserve(a.size() + b.size());
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (b[j] < a[i]) {
      out.push_back(b[j++]);
    } else {
      out.push_back(a[i++]);
    }
  }
  out.insert(out.end(), a.begin() + static_cast<std::ptrdiff_t>(i), a.end());
  out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(j), b.end());
  return out;
}

// Equal offsets are interchangeable, so any ascending sort gives the same list.
void sort_positions(std::span<int> list) { std::sort(list.begin(), list.end()); }

bool is_ascending(std::span<const int> list) { return std::is_sorted(list.begin(), list.end()); }

Positions sorted_union(std::span<const int> a, std::span<const int> b) {
  if (a.empty()) return Positions(b.begin(), b.end());
  if (b.empty()) return Positions(a.begin(), a.end());
  // Two ascending operands merge into an ascending list; for others the sort
  // makes the union ascending whatever order they came in.
  Positions out = merge_position_lists(a, b);
  if (!is_ascending(a) || !is_ascending(b)) sort_positions(out);
  return out;
}

void sorted_union_of(std::span<const std::span<const int>> lists, Positions& out) {
  out.clear();
  std::vector<std::size_t> ends;
  bool all_ascending = true;
  for (const std::span<const int> list : lists) {
    if (list.empty()) continue;
    out.insert(out.end(), list.begin(), list.end());
    ends.push_back(out.size());
    all_ascending = all_ascending && is_ascending(list);
  }
  // A single list is what the fold leaves as it came.
  if (ends.size() <= 1) return;
  if (!all_ascending) {
    sort_positions(out);
    return;
  }
  Positions scratch;
  merge_runs(out, ends, scratch);
}

Positions remove_listed_positions(std::span<const int> s, std::span<const int> v) {
  Positions out;
  out.reserve(s.size());
  if (is_ascending(s) && is_ascending(v)) {
    // Both lists are walked side by side: v's entries below x are passed by,
    // and x goes when the next one equals it.
    std::size_t j = 0;
    for (const int x : s) {
      while (j < v.size() && v[j] < x) ++j;
      if (j == v.size() || v[j] != x) out.push_back(x);
    }
    return out;
  }
  const PositionSet listed(v);
  for (const int x : s) {
    if (!listed.contains(x)) out.push_back(x);
  }
  return out;
}

Positions filter_positions(std::span<const int> src, std::span<const int> aux, int d) {
  Positions out;
  if (src.empty() || aux.empty()) return out;
  const PositionSet targets(aux);
  const int lowest = *std::min_element(aux.begin(), aux.end());
  const int highest = *std::max_element(aux.begin(), aux.end());
  for (const int x : src) {
    // x - d is taken wide: for offsets far apart it need not fit an int, and
    // then it is on no list.
    const std::int64_t back = std::int64_t{x} - d;
    if (back < lowest || back > highest) continue;
    if (targets.contains(static_cast<int>(back))) out.push_back(x);
  }
  return out;
}

int filter_positions_count(std::span<const int> src, std::span<const int> aux, int d) {
  return static_cast<int>(filter_positions(src, aux, d).size());
}

Positions keep_positive(std::span<const int> list) {
  Positions out;
  out.reserve(list.size());
  std::copy_if(list.begin(), list.end(), std::back_inserter(out), [](int x) { return x >= 1; });
  return out;
}

}  // namespace annotate
