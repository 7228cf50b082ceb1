// The sentence-end step takes its lists from one pass over the skeleton: every
// list it reads from a finder is the list the finder itself gives, and the gap
// ends and the sentence ends follow from those lists as written out plainly
// here, for random skeleton-like texts of punctuation and bracket tags, gap
// markers, nesting marks and class totals, and for texts cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "core/positions.h"
#include "driver/sentence_ends.h"
#include "finders/tokens/gaps.h"
#include "finders/tokens/marks.h"
#include "tests/support/token_texts.h"

namespace annotate {
namespace {

using test_support::view_of;

const std::vector<std::string> kTokens = {
    "wd",  "wf",  "wj",  "wm",   "wn",   "wp",   "ws",   "wt",   "ww",   "wfz",  "wfy",  "wyz", "wiy",
    "wkz", "wky", "wiz", "wzy",  "wlz",  "wly",  "8j",   "5w",   "7t",   "2j",   "9w",   "6t",  "0yz",
    "0iy", "1kz", "1ky", "3iz",  "3zy",  "4lz",  "4ly",  "g1$",  "g4$",  "i2$",  "i7$",  "$0$", "$1$",
    "$2$", "$3$", "$4$", "$7$",  "$8$",  "wm12", "wm29", "3080", "5180", "4080", "6280", "2680", "1180",
    "/",   "@",   "@@@@", "n",   "v",
};
const std::string kStray = "wfijklmnpstyz0123456789$/@gi";

// Tokens joined by "/" one time in four.
std::string random_skeleton(std::size_t count, std::mt19937& rng) {
  return test_support::random_tokens(kTokens, kStray, count, rng, '/', false);
}

struct FinderList {
  const char* name;
  Positions SkeletonLists::*list;
  Positions (*find)(TextView);
};

// The lists the step takes from one finder each.
const FinderList kFinderLists[] = {
    {"wd", &SkeletonLists::wd_pos, &find_wd},
    {"wn", &SkeletonLists::wn_pos, &find_wn},
    {"wf", &SkeletonLists::wf_pos, &find_wf},
    {"wm", &SkeletonLists::wm_pos, &find_wm},
    {"wp", &SkeletonLists::wp_pos, &find_wp},
    {"ws", &SkeletonLists::ws_pos, &find_ws},
    {"quote", &SkeletonLists::quote_pos, &find_wiy_or_wyz},
    {"wj", &SkeletonLists::wj_pos, &find_wj},
    {"ww", &SkeletonLists::ww_pos, &find_ww},
    {"wt", &SkeletonLists::wt_pos, &find_wt},
    {"8j", &SkeletonLists::nest_8j_pos, &find_8j},
    {"2j", &SkeletonLists::nest_2j_pos, &find_2j},
    {"9w", &SkeletonLists::nest_9w_pos, &find_9w},
    {"5w", &SkeletonLists::nest_5w_pos, &find_5w},
    {"6t", &SkeletonLists::nest_6t_pos, &find_6t},
    {"7t", &SkeletonLists::nest_7t_pos, &find_7t},
    {"book", &SkeletonLists::book_pos, &find_wfy_or_wfz},
    {"gmark", &SkeletonLists::nest_gmark_pos, &find_gmark1to7},
    {"imark", &SkeletonLists::nest_imark_pos, &find_imark1to7},
    {"nest quote", &SkeletonLists::nest_quote_pos, &find_0iy_or_0yz},
    {"0yz", &SkeletonLists::nest_0yz_pos, &find_0yz},
    {"0iy", &SkeletonLists::nest_0iy_pos, &find_0iy},
    {"wf long", &SkeletonLists::wf_long_pos, &find_wf_mark4to7},
    {"wm end", &SkeletonLists::wm_end_pos, &find_wm_for_ends},
    {"round", &SkeletonLists::round_pos, &find_wky_or_wkz},
    {"wkz", &SkeletonLists::wkz_pos, &find_wkz},
    {"wky", &SkeletonLists::wky_pos, &find_wky},
    {"wky long", &SkeletonLists::wky_long_pos, &find_wky_mark4to7},
    {"square", &SkeletonLists::square_pos, &find_wiz_or_wzy},
    {"wiz", &SkeletonLists::wiz_pos, &find_wiz},
    {"wzy", &SkeletonLists::wzy_pos, &find_wzy},
    {"wzy long", &SkeletonLists::wzy_long_pos, &find_wzy_mark4to7},
    {"curly", &SkeletonLists::curly_pos, &find_wly_or_wlz},
    {"wlz", &SkeletonLists::wlz_pos, &find_wlz},
    {"wly", &SkeletonLists::wly_pos, &find_wly},
    {"wly long", &SkeletonLists::wly_long_pos, &find_wly_mark4to7},
    {"wfz", &SkeletonLists::wfz_pos, &find_wfz},
    {"wfy", &SkeletonLists::wfy_pos, &find_wfy},
    {"wfy long", &SkeletonLists::wfy_long_pos, &find_wfy_mark4to7},
    {"wyz", &SkeletonLists::wyz_pos, &find_wyz},
    {"wiy", &SkeletonLists::wiy_pos, &find_wiy},
    {"wiy long", &SkeletonLists::wiy_long_pos, &find_wiy_mark4to7},
    {"ws long", &SkeletonLists::ws_long_pos, &find_ws_mark4to7},
    {"wp long", &SkeletonLists::wp_long_pos, &find_wp_mark4to7},
    {"nest bracket", &SkeletonLists::nest_bracket_pos, &find_digit_bracket_tags},
    {"nest round", &SkeletonLists::nest_round_pos, &find_1ky_or_1kz},
    {"nest square", &SkeletonLists::nest_square_pos, &find_3iz_or_3zy},
    {"nest curly", &SkeletonLists::nest_curly_pos, &find_4ly_or_4lz},
    {"1kz", &SkeletonLists::nest_1kz_pos, &find_1kz},
    {"1ky", &SkeletonLists::nest_1ky_pos, &find_1ky},
    {"3iz", &SkeletonLists::nest_3iz_pos, &find_3iz},
    {"3zy", &SkeletonLists::nest_3zy_pos, &find_3zy},
    {"4lz", &SkeletonLists::nest_4lz_pos, &find_4lz},
    {"4ly", &SkeletonLists::nest_4ly_pos, &find_4ly},
    {"clause end", &SkeletonLists::clause_end_pos, &find_end_punct_or_wm_or_tag_mark4to7},
    {"class total", &SkeletonLists::class_total_pos, &find_class_total_codes},
};

// The positions of `all` that `less` does not hold, written plainly.
Positions without(const Positions& all, const Positions& less) {
  Positions kept;
  for (const int p : all) {
    bool listed = false;
    for (const int q : less) listed = listed || q == p;
    if (!listed) kept.push_back(p);
  }
  return kept;
}

Positions joined(Positions a, const Positions& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end());
  a.erase(std::unique(a.begin(), a.end()), a.end());
  return a;
}

// Every list the step takes from a finder, and the gap ends it makes of them,
// as the finders give them one by one.
void expect_lists_of_own_finders(const std::string& whole, std::size_t cut, std::size_t* matched) {
  const TextView text = view_of(whole).first(cut);
  const SkeletonLists lists = find_sentence_ends(text, {}).lists;
  for (const FinderList& row : kFinderLists) {
    ASSERT_EQ(lists.*row.list, row.find(text)) << row.name << " of \"" << whole.substr(0, cut) << "\"";
    *matched += (lists.*row.list).size();
  }
  const Positions short_tagged =
      joined(joined(find_mark2_or_3_after_punct(text), find_mark2_or_3_after_closer(text)),
             find_mark2_or_3_after_opener(text));
  EXPECT_EQ(lists.short_gap_end_pos, without(find_mark2_or_3(text), short_tagged)) << whole.substr(0, cut);
  const Positions long_tagged = joined(
      joined(find_mark4to7_after_punct(text), find_mark4to7_after_closer(text)), find_mark4to7_after_opener(text));
  EXPECT_EQ(lists.long_gap_end_pos, without(find_mark4to7(text), long_tagged)) << whole.substr(0, cut);
}

TEST(SentenceEndRows, EveryListIsItsFindersOwn) {
  std::mt19937 rng(14);
  std::size_t matched = 0;
  for (int round = 0; round < 300; ++round) {
    const std::string text = random_skeleton(static_cast<std::size_t>(round % 50), rng);
    expect_lists_of_own_finders(text, text.size(), &matched);
  }
  EXPECT_GT(matched, 3000u);  // the texts let the finders match
}

TEST(SentenceEndRows, ReadsNothingPastTheText) {
  // Every cut of a text whose tags, gaps and totals the following bytes would
  // complete.
  const std::string whole = "wky$4$/wd$3$/3080/0iy/g4$";
  std::size_t matched = 0;
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) expect_lists_of_own_finders(whole, cut, &matched);
  // By hand, on the whole text: "wky" at 0 with its long gap at 3 and "wd" at
  // 7 with its short gap at 9, so neither gap ends a sentence; the class
  // total at 13, the "0iy" at 18, the nesting mark at 22.
  const SkeletonLists lists = find_sentence_ends(view_of(whole), {}).lists;
  EXPECT_EQ(lists.wky_long_pos, (Positions{0}));
  EXPECT_EQ(lists.wd_pos, (Positions{7}));
  EXPECT_EQ(lists.short_gap_end_pos, Positions{});
  EXPECT_EQ(lists.long_gap_end_pos, Positions{});
  EXPECT_EQ(lists.class_total_pos, (Positions{13}));
  EXPECT_EQ(lists.nest_0iy_pos, (Positions{18}));
  EXPECT_EQ(lists.nest_gmark_pos, (Positions{22}));
  // Cut before the long gap's closing "$": "wky" stays, its long form goes.
  const SkeletonLists cut = find_sentence_ends(view_of(whole).first(5), {}).lists;
  EXPECT_EQ(cut.wky_pos, (Positions{0}));
  EXPECT_EQ(cut.wky_long_pos, Positions{});
}

}  // namespace
}  // namespace annotate
