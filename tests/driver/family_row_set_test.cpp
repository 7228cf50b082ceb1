// The one pass of the family selections over the skeleton gives every row the
// list that the row's own scan gives, and every finder the family step reads
// the list that the finder itself gives: for random skeleton-like texts made
// of the tagset's tags, the separators and stray letters and digits.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/positions.h"
#include "core/scan.h"
#include "driver/families.h"
#include "tests/support/token_texts.h"

namespace annotate {
namespace {

using test_support::random_skeleton;
using test_support::view_of;

// The set's lists over `text`, one per row.
std::vector<Positions> set_lists(TextView text) { return test_support::row_set_lists(family_row_set(), text); }

TEST(FamilyRowSet, EveryRowGetsItsOwnListAndEveryFinderItsOwn) {
  const scan::RowIndexView set = family_row_set();
  const auto finders = family_row_finders();
  ASSERT_EQ(finders.size(), set.rows.size());
  std::mt19937 rng(9);
  std::size_t matched = 0;
  for (int round = 0; round < 300; ++round) {
    const std::string text = random_skeleton(static_cast<std::size_t>(round % 60), rng);
    const std::vector<Positions> lists = set_lists(view_of(text));
    std::set<PositionFinder> seen;
    for (std::size_t r = 0; r < set.rows.size(); ++r) {
      ASSERT_EQ(lists[r], scan::find_all(set.rows[r], view_of(text))) << "row " << r << " of \"" << text << "\"";
      matched += lists[r].size();
      if (!seen.insert(finders[r]).second) continue;
      // The union of the rows of this finder is what the finder gives.
      Positions joined;
      for (std::size_t s = r; s < set.rows.size() && finders[s] == finders[r]; ++s) {
        joined = sorted_union(joined, lists[s]);
      }
      Positions own = finders[r](view_of(text));
      own = sorted_union(own, {});
      ASSERT_EQ(joined, own) << "finder of row " << r << " on \"" << text << "\"";
    }
  }
  EXPECT_GT(matched, 10000u);  // the texts let the rows match
}

TEST(FamilyRowSet, ReadsNothingPastTheText) {
  // "nr1" and "ulian" cut short: the bytes after the text's end would
  // complete them.
  const std::string whole = "@nr1@ulian";
  for (const std::size_t cut : {std::size_t{2}, std::size_t{3}, std::size_t{6}, std::size_t{8}}) {
    const TextView text = view_of(whole).first(cut);
    const std::vector<Positions> lists = set_lists(text);
    const scan::RowIndexView set = family_row_set();
    for (std::size_t r = 0; r < set.rows.size(); ++r) {
      ASSERT_EQ(lists[r], scan::find_all(set.rows[r], text)) << "row " << r << " cut at " << cut;
    }
  }
  // By hand: in "@nr" the family letter "n" stands at 1, the "r" at 2; "nr"
  // holds at 1; "nr1" nowhere.
  const TextView text = view_of(whole).first(3);
  const FamilyLists lists = select_families(text);
  EXPECT_EQ(lists.sel_n, (Positions{1}));
  EXPECT_EQ(lists.sel_r, Positions{});
  EXPECT_EQ(lists.fine_n, (std::vector<int>{1}));
}

TEST(FamilyRowSet, AnEmptyTextGivesEmptyLists) {
  for (const Positions& list : set_lists(TextView{})) EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace annotate
