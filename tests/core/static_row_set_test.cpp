// A row set made when the program is compiled gives, in one pass, every row
// the list that the row's own scan gives: for random skeleton-like texts made
// of the tagset's tags, the separators and stray letters and digits.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "core/positions.h"
#include "core/scan.h"
#include "finders/tokens/letters.h"
#include "finders/tokens/pos_tags.h"
#include "tests/support/token_texts.h"

namespace annotate {
namespace {

using test_support::random_skeleton;
using test_support::view_of;

// Rows of one, two and more bytes, with shared first bytes, several
// alternatives and letter rows with a shift.
constexpr std::array kRows = {
    finder_patterns::find_n.view(),          finder_patterns::find_nr.view(),
    finder_patterns::find_nr1.view(),        finder_patterns::find_ns.view(),
    finder_patterns::find_u.view(),          finder_patterns::find_ulian.view(),
    finder_patterns::find_uzhe.view(),       finder_patterns::find_url.view(),
    finder_patterns::find_wh.view(),         finder_patterns::find_wb.view(),
    finder_patterns::find_a_in_ulian.view(), finder_patterns::find_b_in_pba_pbei_wb.view(),
    finder_patterns::find_z_second_in_tags.view(), finder_patterns::find_c_second_in_cc.view(),
};
constexpr auto kSet = scan::index_rows(kRows);

scan::RowIndexView test_row_set() { return kSet.view(); }

std::vector<Positions> set_lists(TextView text) { return test_support::row_set_lists(test_row_set(), text); }

TEST(StaticRowSet, EveryRowGetsItsOwnList) {
  const scan::RowIndexView set = test_row_set();
  std::mt19937 rng(9);
  std::size_t matched = 0;
  for (int round = 0; round < 300; ++round) {
    const std::string text = random_skeleton(static_cast<std::size_t>(round % 60), rng);
    const std::vector<Positions> lists = set_lists(view_of(text));
    for (std::size_t r = 0; r < set.rows.size(); ++r) {
      ASSERT_EQ(lists[r], scan::find_all(set.rows[r], view_of(text))) << "row " << r << " of \"" << text << "\"";
      matched += lists[r].size();
    }
  }
  EXPECT_GT(matched, 1000u);  // the texts let the rows match
}

TEST(StaticRowSet, ReadsNothingPastTheText) {
  // "nr1" and "ulian" cut short: the bytes after the text's end would
  // complete them.
  const std::string whole = "@nr1@ulian";
  for (const std::size_t cut : {std::size_t{2}, std::size_t{3}, std::size_t{6}, std::size_t{8}}) {
    const TextView text = view_of(whole).first(cut);
    const std::vector<Positions> lists = set_lists(text);
    const scan::RowIndexView set = test_row_set();
    for (std::size_t r = 0; r < set.rows.size(); ++r) {
      ASSERT_EQ(lists[r], scan::find_all(set.rows[r], text)) << "row " << r << " cut at " << cut;
    }
  }
  // By hand: in "@nr" the "n" stands at 1 and "nr" holds at 1; "nr1" holds
  // nowhere.
  const std::vector<Positions> cut = set_lists(view_of(whole).first(3));
  EXPECT_EQ(cut[0], (Positions{1}));
  EXPECT_EQ(cut[1], (Positions{1}));
  EXPECT_EQ(cut[2], Positions{});
}

TEST(StaticRowSet, AnEmptyTextGivesEmptyLists) {
  for (const Positions& list : set_lists(TextView{})) EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace annotate
