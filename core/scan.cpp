#include "core/scan.h"

#include <algorithm>
#include <stdexcept>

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

RowSet::RowSet(std::span<const PatternView> rows)
    : rows_(rows.begin(), rows.end()), starts_(257), by_first_() {
  std::size_t entries = 0;
  for (const PatternView& row : rows_) entries += static_cast<std::size_t>(row.first->size());
  if (rows_.size() >= 65536 || entries >= 65536) throw std::length_error("a row set indexes its rows in 16 bits");
  by_first_.resize(entries);
  detail::fill_row_index(rows_, starts_.data(), by_first_.data());
}

void find_all_rows(const RowIndexView& set, TextView text, std::span<Positions> out) {
  // The matches of every row are gathered, row by row in text order, in one
  // list kept for the thread, then each row's are copied out at their final
  // size: one allocation per list found.
  struct Hit {
    std::uint32_t row;
    int position;
  };
  thread_local std::vector<Hit> hits;
  thread_local std::vector<std::uint32_t> per_row;
  hits.clear();
  per_row.assign(set.rows.size(), 0);
  const Byte* const begin = text.data();
  const int len = length_of(text);
  for (int j = 0; j < len; ++j) {
    const Byte b = begin[j];
    const std::uint16_t from = set.starts[b];
    const std::uint16_t to = set.starts[b + 1u];
    if (from == to) continue;
    const std::uint64_t word = detail::word_at(begin, len, j);
    for (std::uint16_t k = from; k < to; ++k) {
      const std::uint16_t r = set.by_first[k];
      const PatternView& row = set.rows[r];
      if (detail::holds_with_word(row, begin, len, j, word)) {
        hits.push_back({r, j + row.shift});
        ++per_row[r];
      }
    }
  }
  const std::size_t lists = std::min(out.size(), set.rows.size());
  for (std::size_t r = 0; r < lists; ++r) {
    out[r].clear();
    out[r].reserve(per_row[r]);
  }
  for (const Hit& hit : hits) {
    if (hit.row < lists) out[hit.row].push_back(hit.position);
  }
}

std::vector<Positions> RowSet::find_all(TextView text) const {
  std::vector<Positions> out(rows_.size());
  find_all(text, out);
  return out;
}

}  // namespace annotate::scan
