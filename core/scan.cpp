#include "core/scan.h"

namespace annotate::scan {

Positions find_all(const PatternView& pattern, TextView text) {
  // The matches are gathered in a list kept for the thread and copied out at
  // their final size: one allocation per list found, none for no list.
  thread_local Positions gathered;
  gathered.clear();
  scan(pattern, text, [](int position) { gathered.push_back(position); });
  return Positions(gathered.begin(), gathered.end());
}

int count_all(const PatternView& pattern, TextView text) {
  int n = 0;
  scan(pattern, text, [&n](int) { ++n; });
  return n;
}

RowSet::RowSet(std::span<const PatternView> rows) : rows_(rows.begin(), rows.end()) {
  for (int b = 0; b < 256; ++b) {
    starts_[static_cast<std::size_t>(b)] = static_cast<std::uint32_t>(by_first_.size());
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      if (rows_[r].first->has(static_cast<Byte>(b))) by_first_.push_back(static_cast<std::uint32_t>(r));
    }
  }
  starts_[256] = static_cast<std::uint32_t>(by_first_.size());
}

void RowSet::find_all(TextView text, std::span<Positions> out) const {
  for (Positions& list : out) list.clear();
  const Byte* const begin = text.data();
  const int len = length_of(text);
  for (int j = 0; j < len; ++j) {
    const Byte b = begin[j];
    const std::uint32_t to = starts_[b + 1u];
    for (std::uint32_t k = starts_[b]; k < to; ++k) {
      const std::uint32_t r = by_first_[k];
      const PatternView& row = rows_[r];
      if (r < out.size() && detail::holds_at(row, begin, len, j)) out[r].push_back(j + row.shift);
    }
  }
}

std::vector<Positions> RowSet::find_all(TextView text) const {
  std::vector<Positions> out(rows_.size());
  find_all(text, out);
  return out;
}

}  // namespace annotate::scan
