#include "core/scan.h"

#include <algorithm>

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
    : rows_(rows.begin(), rows.end()),
      at_first_(256 * mask_words(rows.size())),
      at_second_(257 * mask_words(rows.size())) {
  detail::fill_row_masks(rows_, mask_words(rows_.size()), at_first_.data(), at_second_.data(), starters_);
}

namespace {

struct Hit {
  std::uint32_t row;
  int position;
};

// Every match of every row of the set in the `len` bytes at `begin`, in text
// order, and their number per row. `Words` is the number of words of a row
// mask when it is known here (0: the set's own), so that the loop over the
// words of the common small sets is unrolled.
template <std::size_t Words>
void gather_hits(const RowIndexView& set, const Byte* begin, int len, std::vector<Hit>& hits,
                 std::vector<std::uint32_t>& per_row) {
  // Copies of the index, which the stores into the lists cannot change.
  const std::size_t words = Words != 0 ? Words : set.words;
  const PatternView* const rows = set.rows.data();
  const ByteClass starters = set.starters;
  for (int j = 0; j < len; ++j) {
    const Byte b = begin[j];
    if (!starters.has(b)) continue;
    const std::size_t next = j + 1 < len ? begin[j + 1] : 256;
    const std::uint64_t* const first = set.at_first + b * words;
    const std::uint64_t* const second = set.at_second + next * words;
    for (std::size_t w = 0; w < words; ++w) {
      for (std::uint64_t candidates = first[w] & second[w]; candidates != 0; candidates &= candidates - 1) {
        const std::size_t r = w * 64 + static_cast<std::size_t>(std::countr_zero(candidates));
        if (detail::holds_with_word(rows[r], begin, len, j, detail::word_at(begin, len, j))) {
          hits.push_back({static_cast<std::uint32_t>(r), j + rows[r].shift});
          ++per_row[r];
        }
      }
    }
  }
}

}  // namespace

void find_all_rows(const RowIndexView& set, TextView text, std::span<Positions> out) {
  // The matches of every row are gathered, row by row in text order, in one
  // list kept for the thread, then each row's are copied out at their final
  // size: one allocation per list found.
  thread_local std::vector<Hit> hits;
  thread_local std::vector<std::uint32_t> per_row;
  hits.clear();
  per_row.assign(set.rows.size(), 0);
  const Byte* const begin = text.data();
  const int len = length_of(text);
  switch (set.words) {
    case 1: gather_hits<1>(set, begin, len, hits, per_row); break;
    case 2: gather_hits<2>(set, begin, len, hits, per_row); break;
    default: gather_hits<0>(set, begin, len, hits, per_row); break;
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
