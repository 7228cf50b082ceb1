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

namespace annotate {
namespace {

TextView view_of(const std::string& s) { return {reinterpret_cast<const Byte*>(s.data()), s.size()}; }

// Tags of the tagset and the longer words the letter lists pick inside, with
// the skeleton's separators; stray bytes between them.
const std::vector<std::string> kPieces = {
    "n",   "nr",  "nr1", "nr2",  "nrj",  "nrf",   "ns",    "nsf",  "nt",   "nz",  "nl",  "ng",  "nw",
    "t",   "tg",  "s",   "f",    "v",    "vd",    "vn",    "vshi", "vyou", "vf",  "vx",  "vi",  "vl",
    "vg",  "a",   "ad",  "an",   "ag",   "al",    "b",     "z",    "r",    "rr",  "ri",  "rz",  "rzt",
    "rzs", "rzv", "ry",  "ryt",  "rys",  "ryv",   "rg",    "m",    "q",    "qt",  "qv",  "d",   "p",
    "pba", "pbei", "c",  "cc",   "ci",   "u",     "uzhe",  "ule",  "uguo", "ude1", "ude2", "ude3", "usuo",
    "udeng", "uyy", "uyi", "udh", "uls", "uzhi",  "ulian", "e",    "y",    "o",   "h",   "k",   "x",
    "xx",  "xi",  "xu",  "wh",   "wb",   "wky",   "wkz",   "wm",   "wp",   "wf",  "ws",  "wn",  "1ky",
    "1kz", "delete", "url", "URL", "XU", "@",     "$",     "/",    "$2$",  "@@",
};
const std::string kStray = "abcdefghijklmnopqrstuvwxyz0123456789@$/XUR";

std::string random_skeleton(std::size_t pieces, std::mt19937& rng) {
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::uniform_int_distribution<std::size_t> stray(0, kStray.size() - 1);
  std::uniform_int_distribution<int> coin(0, 3);
  std::string text;
  for (std::size_t i = 0; i < pieces; ++i) {
    text += coin(rng) == 0 ? std::string(1, kStray[stray(rng)]) : kPieces[piece(rng)];
    if (coin(rng) != 0) text += '@';
  }
  return text;
}

// The set's lists over `text`, one per row.
std::vector<Positions> set_lists(TextView text) {
  const scan::RowIndexView set = family_row_set();
  std::vector<Positions> lists(set.rows.size(), Positions{-1});  // stale contents must go
  scan::find_all_rows(set, text, lists);
  return lists;
}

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
