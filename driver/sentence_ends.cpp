#include "driver/sentence_ends.h"

#include <vector>

#include "core/positions.h"
#include "finders/tokens/gaps.h"
#include "finders/tokens/marks.h"

namespace annotate {
namespace {

using Finder = Positions (*)(TextView);
using List = Positions SkeletonLists::*;

// Lists taken by one finder each over the skeleton.
struct FoundList {
  List list;
  Finder find;
};

constexpr FoundList kFoundLists[] = {
    {&SkeletonLists::wd_pos, &find_wd},
    {&SkeletonLists::wn_pos, &find_wn},
    {&SkeletonLists::wf_pos, &find_wf},
    {&SkeletonLists::wm_pos, &find_wm},
    {&SkeletonLists::wp_pos, &find_wp},
    {&SkeletonLists::ws_pos, &find_ws},
    {&SkeletonLists::quote_pos, &find_wiy_or_wyz},
    {&SkeletonLists::wj_pos, &find_wj},
    {&SkeletonLists::ww_pos, &find_ww},
    {&SkeletonLists::wt_pos, &find_wt},
    {&SkeletonLists::nest_8j_pos, &find_8j},
    {&SkeletonLists::nest_2j_pos, &find_2j},
    {&SkeletonLists::nest_9w_pos, &find_9w},
    {&SkeletonLists::nest_5w_pos, &find_5w},
    {&SkeletonLists::nest_6t_pos, &find_6t},
    {&SkeletonLists::nest_7t_pos, &find_7t},
    {&SkeletonLists::book_pos, &find_wfy_or_wfz},
    {&SkeletonLists::nest_gmark_pos, &find_gmark1to7},
    // Every digit 1 to 7 after the "i": an "i2$" inside quotation marks is a
    // nested gap like any other.
    {&SkeletonLists::nest_imark_pos, &find_imark1to7},
    {&SkeletonLists::nest_quote_pos, &find_0iy_or_0yz},
    {&SkeletonLists::nest_0yz_pos, &find_0yz},
    {&SkeletonLists::nest_0iy_pos, &find_0iy},
    {&SkeletonLists::wf_long_pos, &find_wf_mark4to7},
    {&SkeletonLists::wm_end_pos, &find_wm_for_ends},
    {&SkeletonLists::round_pos, &find_wky_or_wkz},
    {&SkeletonLists::wkz_pos, &find_wkz},
    {&SkeletonLists::wky_pos, &find_wky},
    {&SkeletonLists::wky_long_pos, &find_wky_mark4to7},
    {&SkeletonLists::square_pos, &find_wiz_or_wzy},
    {&SkeletonLists::wiz_pos, &find_wiz},
    {&SkeletonLists::wzy_pos, &find_wzy},
    {&SkeletonLists::wzy_long_pos, &find_wzy_mark4to7},
    {&SkeletonLists::curly_pos, &find_wly_or_wlz},
    {&SkeletonLists::wlz_pos, &find_wlz},
    {&SkeletonLists::wly_pos, &find_wly},
    {&SkeletonLists::wly_long_pos, &find_wly_mark4to7},
    {&SkeletonLists::wfz_pos, &find_wfz},
    {&SkeletonLists::wfy_pos, &find_wfy},
    {&SkeletonLists::wfy_long_pos, &find_wfy_mark4to7},
    {&SkeletonLists::wyz_pos, &find_wyz},
    {&SkeletonLists::wiy_pos, &find_wiy},
    {&SkeletonLists::wiy_long_pos, &find_wiy_mark4to7},
    {&SkeletonLists::ws_long_pos, &find_ws_mark4to7},
    {&SkeletonLists::wp_long_pos, &find_wp_mark4to7},
    {&SkeletonLists::nest_bracket_pos, &find_digit_bracket_tags},
    {&SkeletonLists::nest_round_pos, &find_1ky_or_1kz},
    {&SkeletonLists::nest_square_pos, &find_3iz_or_3zy},
    {&SkeletonLists::nest_curly_pos, &find_4ly_or_4lz},
    {&SkeletonLists::nest_1kz_pos, &find_1kz},
    {&SkeletonLists::nest_1ky_pos, &find_1ky},
    {&SkeletonLists::nest_3iz_pos, &find_3iz},
    {&SkeletonLists::nest_3zy_pos, &find_3zy},
    {&SkeletonLists::nest_4lz_pos, &find_4lz},
    {&SkeletonLists::nest_4ly_pos, &find_4ly},
    {&SkeletonLists::clause_end_pos, &find_end_punct_or_wm_or_tag_mark4to7},
    {&SkeletonLists::class_total_pos, &find_class_total_codes},
};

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
struct GapEnds {
  List list;
  Finder gaps;
  Finder after_punct;
  Finder after_closer;
  Finder after_opener;
};

constexpr GapEnds kGapEnds[] = {
    {&SkeletonLists::short_gap_end_pos, &find_mark2_or_3, &find_mark2_or_3_after_punct,
     &find_mark2_or_3_after_closer, &find_mark2_or_3_after_opener},
    {&SkeletonLists::long_gap_end_pos, &find_mark4to7, &find_mark4to7_after_punct,
     &find_mark4to7_after_closer, &find_mark4to7_after_opener},
};

}  // namespace

SentenceEnds find_sentence_ends(TextView skeleton, std::span<const int> slash_pos) {
  SentenceEnds ends;
  SkeletonLists& lists = ends.lists;

  for (const FoundList& row : kFoundLists) lists.*row.list = row.find(skeleton);
  lists.nest_mark_pos = sorted_union(lists.nest_gmark_pos, lists.nest_imark_pos);
  for (const Difference& row : kDifferences) {
    lists.*row.list = remove_listed_positions(lists.*row.from, lists.*row.less);
  }
  for (const GapEnds& row : kGapEnds) {
    const Positions tagged = sorted_union(
        row.after_punct(skeleton), sorted_union(row.after_closer(skeleton), row.after_opener(skeleton)));
    lists.*row.list = remove_listed_positions(row.gaps(skeleton), tagged);
  }
  lists.tail_pos = append_last_plus_13(slash_pos, {});

  Positions found = keep_positive(sorted_union(
      sorted_union(lists.long_gap_end_pos, lists.short_gap_end_pos), lists.clause_end_pos));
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
