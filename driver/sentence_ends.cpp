#include "driver/sentence_ends.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/positions.h"
#include "core/scan.h"
#include "finders/tokens/gaps.h"
#include "finders/tokens/marks.h"

namespace annotate {
namespace {

using List = Positions SkeletonLists::*;

// Lists taken by one finder each over the skeleton, the finder named: its row
// of the mark or gap table is found by its name when the program is compiled.
struct FoundList {
  List list;
  std::string_view finder;
};

#define FOUND(list, finder) {&SkeletonLists::list, #finder}
constexpr FoundList kFoundLists[] = {
    FOUND(wd_pos, find_wd),
    FOUND(wn_pos, find_wn),
    FOUND(wf_pos, find_wf),
    FOUND(wm_pos, find_wm),
    FOUND(wp_pos, find_wp),
    FOUND(ws_pos, find_ws),
    FOUND(quote_pos, find_wiy_or_wyz),
    FOUND(wj_pos, find_wj),
    FOUND(ww_pos, find_ww),
    FOUND(wt_pos, find_wt),
    FOUND(nest_8j_pos, find_8j),
    FOUND(nest_2j_pos, find_2j),
    FOUND(nest_9w_pos, find_9w),
    FOUND(nest_5w_pos, find_5w),
    FOUND(nest_6t_pos, find_6t),
    FOUND(nest_7t_pos, find_7t),
    FOUND(book_pos, find_wfy_or_wfz),
    FOUND(nest_gmark_pos, find_gmark1to7),
    // Every digit 1 to 7 after the "i": an "i2$" inside quotation marks is a
    // nested gap like any other.
    FOUND(nest_imark_pos, find_imark1to7),
    FOUND(nest_quote_pos, find_0iy_or_0yz),
    FOUND(nest_0yz_pos, find_0yz),
    FOUND(nest_0iy_pos, find_0iy),
    FOUND(wf_long_pos, find_wf_mark4to7),
    FOUND(wm_end_pos, find_wm_for_ends),
    FOUND(round_pos, find_wky_or_wkz),
    FOUND(wkz_pos, find_wkz),
    FOUND(wky_pos, find_wky),
    FOUND(wky_long_pos, find_wky_mark4to7),
    FOUND(square_pos, find_wiz_or_wzy),
    FOUND(wiz_pos, find_wiz),
    FOUND(wzy_pos, find_wzy),
    FOUND(wzy_long_pos, find_wzy_mark4to7),
    FOUND(curly_pos, find_wly_or_wlz),
    FOUND(wlz_pos, find_wlz),
    FOUND(wly_pos, find_wly),
    FOUND(wly_long_pos, find_wly_mark4to7),
    FOUND(wfz_pos, find_wfz),
    FOUND(wfy_pos, find_wfy),
    FOUND(wfy_long_pos, find_wfy_mark4to7),
    FOUND(wyz_pos, find_wyz),
    FOUND(wiy_pos, find_wiy),
    FOUND(wiy_long_pos, find_wiy_mark4to7),
    FOUND(ws_long_pos, find_ws_mark4to7),
    FOUND(wp_long_pos, find_wp_mark4to7),
    FOUND(nest_bracket_pos, find_digit_bracket_tags),
    FOUND(nest_round_pos, find_1ky_or_1kz),
    FOUND(nest_square_pos, find_3iz_or_3zy),
    FOUND(nest_curly_pos, find_4ly_or_4lz),
    FOUND(nest_1kz_pos, find_1kz),
    FOUND(nest_1ky_pos, find_1ky),
    FOUND(nest_3iz_pos, find_3iz),
    FOUND(nest_3zy_pos, find_3zy),
    FOUND(nest_4lz_pos, find_4lz),
    FOUND(nest_4ly_pos, find_4ly),
    FOUND(clause_end_pos, find_end_punct_or_wm_or_tag_mark4to7),
    FOUND(class_total_pos, find_class_total_codes),
};
#undef FOUND

// Lists made as one list less another (a subset of it), in this order: a
// later row may subtract from an earlier one.
struct Difference {
  List list;
  List from;
  List less;
};

constexpr Difference kDifferences[] = {
    {&SkeletonLists::wf_plain_pos, &SkeletonLists::wf_pos, &SkeletonLists::book_pos},
    {&SkeletonLists::wf_mid_pos, &SkeletonLists::wf_plain_pos, &SkeletonLists::wf_long_pos},
    {&SkeletonLists::wm_mid_pos, &SkeletonLists::wm_pos, &SkeletonLists::wm_end_pos},
    {&SkeletonLists::wky_mid_pos, &SkeletonLists::wky_pos, &SkeletonLists::wky_long_pos},
    {&SkeletonLists::round_mid_pos, &SkeletonLists::round_pos, &SkeletonLists::wky_long_pos},
    {&SkeletonLists::wzy_mid_pos, &SkeletonLists::wzy_pos, &SkeletonLists::wzy_long_pos},
    {&SkeletonLists::square_mid_pos, &SkeletonLists::square_pos, &SkeletonLists::wzy_long_pos},
    {&SkeletonLists::wly_mid_pos, &SkeletonLists::wly_pos, &SkeletonLists::wly_long_pos},
    {&SkeletonLists::curly_mid_pos, &SkeletonLists::curly_pos, &SkeletonLists::wly_long_pos},
    {&SkeletonLists::wfy_mid_pos, &SkeletonLists::wfy_pos, &SkeletonLists::wfy_long_pos},
    {&SkeletonLists::wiy_mid_pos, &SkeletonLists::wiy_pos, &SkeletonLists::wiy_long_pos},
    {&SkeletonLists::quote_mid_pos, &SkeletonLists::quote_pos, &SkeletonLists::wiy_long_pos},
    {&SkeletonLists::ws_mid_pos, &SkeletonLists::ws_pos, &SkeletonLists::ws_long_pos},
    {&SkeletonLists::wp_mid_pos, &SkeletonLists::wp_pos, &SkeletonLists::wp_long_pos},
};

// Gaps that end a sentence: every gap of one kind less those right after a
// punctuation, closing or opening tag.
// The finders are named: the gaps, then those after a punctuation, a closing
// and an opening tag.
struct GapEnds {
  List list;
  std::array<std::string_view, 4> finders;
};

constexpr GapEnds kGapEnds[] = {
    {&SkeletonLists::short_gap_end_pos,
     {"find_mark2_or_3", "find_mark2_or_3_after_punct", "find_mark2_or_3_after_closer",
      "find_mark2_or_3_after_opener"}},
    {&SkeletonLists::long_gap_end_pos,
     {"find_mark4to7", "find_mark4to7_after_punct", "find_mark4to7_after_closer", "find_mark4to7_after_opener"}},
};

// Every finder of the mark and gap tables with its name and its compiled
// test, and the one alias the step reads (the gap table's others stand for
// finders of other tables), with its target's test.
struct TableRow {
  std::string_view name;
  scan::PatternView pattern;
};

constexpr TableRow kTableRows[] = {
#define FINDER(find_name, count_name, shift, ...) {#find_name, finder_patterns::find_name.view()},
#define FIND_ONLY(find_name, shift, ...) {#find_name, finder_patterns::find_name.view()},
#include "finders/tokens/marks.def"
#define FINDER(find_name, count_name, shift, ...) {#find_name, finder_patterns::find_name.view()},
#include "finders/tokens/gaps.def"
    {"find_wm_for_ends", finder_patterns::find_wm.view()},
};

// How many times the step reads the list of the finder `name`.
constexpr int uses_of(std::string_view name) {
  int n = 0;
  for (const FoundList& row : kFoundLists) n += row.finder == name ? 1 : 0;
  for (const GapEnds& row : kGapEnds) {
    for (const std::string_view finder : row.finders) n += finder == name ? 1 : 0;
  }
  return n;
}

constexpr bool read_by_step(std::string_view name) { return uses_of(name) > 0; }

// The patterns of the rows the step reads, in table order, and their
// one-pass set.
constexpr auto kTakenRows = scan::rows_read<kTableRows, read_by_step>();
constexpr std::size_t kRowCount = kTakenRows.size();
constexpr auto kTakenPatterns = scan::patterns_of(kTakenRows);

constexpr auto kSkeletonRows = scan::index_rows(kTakenPatterns);

// The row of the finder `name`. Every list is read once, so that the step
// can take the row's list as it is.
constexpr std::size_t row_of(std::string_view name) {
  scan::detail::require(uses_of(name) == 1, "the step reads every finder's list once");
  for (std::size_t r = 0; r < kRowCount; ++r) {
    if (kTakenRows[r].name == name) return r;
  }
  scan::detail::require(false, "every finder the step reads must be a row of the mark or gap table");
  return 0;
}

constexpr auto kFoundRows = [] {
  std::array<std::size_t, std::size(kFoundLists)> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = row_of(kFoundLists[i].finder);
  return rows;
}();

constexpr auto kGapEndRows = [] {
  std::array<std::array<std::size_t, 4>, std::size(kGapEnds)> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t k = 0; k < 4; ++k) rows[i][k] = row_of(kGapEnds[i].finders[k]);
  }
  return rows;
}();

}  // namespace

SentenceEnds find_sentence_ends(TextView skeleton, std::span<const int> slash_pos) {
  SentenceEnds ends;
  SkeletonLists& lists = ends.lists;

  // Every list the step reads, from one pass over the skeleton.
  std::array<Positions, kRowCount> rows;
  kSkeletonRows.find_all(skeleton, rows);

  for (std::size_t i = 0; i < std::size(kFoundLists); ++i) lists.*kFoundLists[i].list = std::move(rows[kFoundRows[i]]);
  lists.nest_mark_pos = sorted_union(lists.nest_gmark_pos, lists.nest_imark_pos);
  for (const Difference& row : kDifferences) {
    lists.*row.list = remove_listed_positions(lists.*row.from, lists.*row.less);
  }
  Positions joined;
  for (std::size_t i = 0; i < std::size(kGapEnds); ++i) {
    const auto& at = kGapEndRows[i];
    const std::span<const int> after_tags[] = {rows[at[1]], rows[at[2]], rows[at[3]]};
    sorted_union_of(after_tags, joined);
    lists.*kGapEnds[i].list = remove_listed_positions(rows[at[0]], joined);
  }
  lists.tail_pos = append_last_plus_13(slash_pos, {});

  const std::span<const int> end_lists[] = {lists.long_gap_end_pos, lists.short_gap_end_pos, lists.clause_end_pos};
  sorted_union_of(end_lists, joined);
  Positions found = keep_positive(joined);
  // An end before the first "/" (a text that opens with a line end and a gap)
  // would make a sentence without tokens.
  if (!slash_pos.empty()) {
    const int first_slash = slash_pos.front();
    std::erase_if(found, [first_slash](int end) { return end < first_slash; });
  }
  ends.period_pos = std::move(found);
  ends.n036 = static_cast<int>(ends.period_pos.size());
  return ends;
}

}  // namespace annotate
