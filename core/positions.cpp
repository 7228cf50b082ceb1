#include "core/positions.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace annotate {

PositionSet::PositionSet(std::span<const int> list) : sorted_(list.begin(), list.end()) {
  std::sort(sorted_.begin(), sorted_.end());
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

Positions sorted_union(std::span<const int> a, std::span<const int> b) {
  if (a.empty()) return Positions(b.begin(), b.end());
  if (b.empty()) return Positions(a.begin(), a.end());
  // The sort makes the union ascending whatever order the operands came in.
  Positions out = merge_position_lists(a, b);
  sort_positions(out);
  return out;
}

Positions remove_listed_positions(std::span<const int> s, std::span<const int> v) {
  const PositionSet listed(v);
  Positions out;
  out.reserve(s.size());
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
  std::copy_if(list.begin(), list.end(), std::back_inserter(out), [](int x) { return x >= 1; });
  return out;
}

}  // namespace annotate
