// One pass over a text for a whole table of rows gives every row the list
// that a pass of its own gives it: for every table of the program, over
// random texts made of fragments that the table's own rows match.
#include "core/scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "finders/items/items.h"
#include "finders/punctuation/slash_tags.h"
#include "finders/registry.h"
#include "finders/tokens/gaps.h"
#include "finders/tokens/letters.h"
#include "finders/tokens/marks.h"
#include "finders/tokens/pos_tags.h"
#include "tests/support/fragment_texts.h"
#include "tests/support/reference_matcher.h"

namespace annotate {
namespace {

struct Table {
  const char* name;
  std::span<const scan::FinderEntry> entries;
};

std::vector<Table> tables() {
  return {
      {"slash tags", slash_tag_finders()},
      {"POS tags", pos_tag_finders()},
      {"letters", letter_finders()},
      {"gaps", gap_finders()},
      {"marks", mark_finders()},
      {"circled direct", circled_direct_finders()},
      {"numdot direct", numdot_direct_finders()},
      {"paren direct", paren_direct_finders()},
      {"parencn direct", parencn_direct_finders()},
      {"roman direct", roman_direct_finders()},
      {"smallroman direct", smallroman_direct_finders()},
      {"stem direct", stem_direct_finders()},
      {"lower direct", lower_direct_finders()},
      {"upper direct", upper_direct_finders()},
      {"circled three-space", circled_three_space_finders()},
      {"numdot three-space", numdot_three_space_finders()},
      {"paren three-space", paren_three_space_finders()},
      {"parencn three-space", parencn_three_space_finders()},
      {"roman three-space", roman_three_space_finders()},
      {"smallroman three-space", smallroman_three_space_finders()},
      {"stem three-space", stem_three_space_finders()},
      {"lower three-space", lower_three_space_finders()},
      {"upper three-space", upper_three_space_finders()},
      {"enumeration lists", enumeration_lists_finders()},
      {"every table at once", all_finders()},
  };
}

// The rows of a table that have a test of their own, and their entries.
struct Rows {
  std::vector<scan::PatternView> patterns;
  std::vector<const scan::FinderEntry*> entries;
  std::vector<test_support::ReferencePattern> written;  // each row's pattern as its table writes it
};

Rows rows_of(std::span<const scan::FinderEntry> entries) {
  Rows rows;
  for (const scan::FinderEntry& e : entries) {
    if (e.compiled.elements == nullptr) continue;
    rows.patterns.push_back(e.compiled);
    rows.entries.push_back(&e);
    rows.written.push_back(test_support::read_reference_pattern(e.pattern.shift, e.pattern.alternatives));
  }
  return rows;
}

// Fragments of the table's rows (whole, cut short or spoiled) and of every
// finder text, at most `length` bytes, favouring one row at random.
std::string random_text(const Rows& rows, std::size_t length, test_support::FragmentTexts& texts,
                        std::mt19937& rng) {
  std::vector<const test_support::ReferencePattern*> all;
  for (const auto& p : rows.written) all.push_back(&p);
  return texts.text(rows.written[rng() % rows.written.size()], all, length);
}

TEST(RowSet, OnePassGivesEveryRowItsOwnList) {
  std::mt19937 rng(14);
  for (const Table& table : tables()) {
    SCOPED_TRACE(table.name);
    const Rows rows = rows_of(table.entries);
    ASSERT_FALSE(rows.patterns.empty());
    const scan::RowSet set(rows.patterns);
    ASSERT_EQ(set.size(), rows.patterns.size());
    std::vector<Positions> reused(rows.patterns.size(), Positions{-1});
    int found = 0;
    test_support::FragmentTexts texts(14);
    for (int round = 0; round < 40; ++round) {
      const std::string text = random_text(rows, static_cast<std::size_t>(round * 7), texts, rng);
      const std::vector<Positions> lists = set.find_all(as_bytes(text));
      set.find_all(as_bytes(text), reused);
      ASSERT_EQ(lists.size(), rows.patterns.size());
      for (std::size_t r = 0; r < rows.patterns.size(); ++r) {
        const Positions alone = rows.entries[r]->find(as_bytes(text));
        ASSERT_EQ(lists[r], alone) << rows.entries[r]->find_name << " on " << text;
        ASSERT_EQ(lists[r], scan::find_all(rows.patterns[r], as_bytes(text))) << rows.entries[r]->find_name;
        ASSERT_EQ(reused[r], alone) << rows.entries[r]->find_name;
        found += static_cast<int>(alone.size());
      }
    }
    // The texts are made to hold matches: the comparison is not of empty lists.
    EXPECT_GT(found, 40) << "too few matches to compare";
  }
}

// A test whose alternatives share a byte past their first ("z" of every
// opening tag) is scanned from that byte; what it finds must not change.
TEST(ScanEngine, ALaterSharedByteFindsTheSameOffsets) {
  constexpr auto openers = scan::compile(0, "0yz", "wkz", "1kz");
  constexpr auto slash_letter = scan::compile(1, "/w[jm]");
  EXPECT_EQ(openers.anchor_offset, 2);
  struct Case {
    std::string text;
    Positions openers;
    Positions slash_letter;
  };
  const Case cases[] = {
      {"", {}, {}},
      {"yz", {}, {}},                       // shorter than the shared byte's offset
      {"kz", {}, {}},
      {"wkz", {0}, {}},
      {"zzwkzz0yz1kz", {2, 6, 9}, {}},
      {"/wj/wm/wk/w", {}, {1, 4}},          // cut after the "w"
      {"0yz/wm1kz", {0, 6}, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(scan::find_all(openers.view(), as_bytes(c.text)), c.openers);
    EXPECT_EQ(scan::count_all(openers.view(), as_bytes(c.text)), static_cast<int>(c.openers.size()));
    EXPECT_EQ(scan::find_all(slash_letter.view(), as_bytes(c.text)), c.slash_letter);
  }
}

TEST(RowSet, ScansWithinTheTextOnly) {
  // The fifth byte would complete "$$$"'s third match and "wj"'s second.
  constexpr auto dollars = scan::compile(0, "$$$");
  constexpr auto wj = scan::compile(1, "/wj");
  const scan::PatternView views[] = {dollars.view(), wj.view()};
  const scan::RowSet set(views);
  const std::string buffer = "$$$$/wj$$$";
  EXPECT_EQ(set.find_all(as_bytes(buffer).first(4)), (std::vector<Positions>{{0, 1}, {}}));
  EXPECT_EQ(set.find_all(as_bytes(buffer).first(6)), (std::vector<Positions>{{0, 1}, {}}));
  EXPECT_EQ(set.find_all(as_bytes(buffer)), (std::vector<Positions>{{0, 1, 7}, {5}}));
  EXPECT_EQ(set.find_all(TextView{}), (std::vector<Positions>{{}, {}}));
}

TEST(RowSet, FillsOnlyTheListsItIsGiven) {
  constexpr auto dollars = scan::compile(0, "$$");
  constexpr auto slash = scan::compile(0, "/");
  const scan::PatternView views[] = {dollars.view(), slash.view()};
  const scan::RowSet set(views);
  std::vector<Positions> one(1, Positions{9});
  set.find_all(as_bytes("$$/$$"), one);
  EXPECT_EQ(one, (std::vector<Positions>{{0, 3}}));
}

}  // namespace
}  // namespace annotate
