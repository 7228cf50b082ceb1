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
constexpr auto kSet = scan::index_rows<scan::first_byte_entries(kRows)>(kRows);

scan::RowIndexView test_row_set() { return kSet.view(); }

std::vector<Positions> set_lists(TextView text) {
  const scan::RowIndexView set = test_row_set();
  std::vector<Positions> lists(set.rows.size(), Positions{-1});  // stale contents must go
  scan::find_all_rows(set, text, lists);
  return lists;
}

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
