#include "core/scan.h"

#include <gtest/gtest.h>

#include "tests/finders/finder_cases.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/finder_rows.h"
#include "tests/support/fragment_texts.h"
#include "tests/support/reference_matcher.h"

// The example rows live in a namespace of their own: the program's finder tables
// use some of the same names.
namespace annotate::scan_examples {
#define ANNOTATE_FINDER_TABLE "tests/core/scan_examples.def"
#include "core/finder_declare.inc"
#include "core/finder_define.inc"
const scan::FinderEntry example_entries[] = {
#include "core/finder_entries.inc"
};
#undef ANNOTATE_FINDER_TABLE

namespace {

// The view of a text that ends where the string ends: what lies after it is
// never part of the scan.
TextView view(const std::string& s) { return as_bytes(s); }

class FinderRuleTest : public ::testing::TestWithParam<finder_cases::Case> {};

TEST_P(FinderRuleTest, ListsEveryMatchAndCountsThem) { finder_cases::expect_case(GetParam()); }

// A three-space item: "A/x$$$", five bytes nobody reads, then the gap digit
// and "$" at a distance K from the item.
std::string three_space(int k, const std::string& after = "$") {
  std::string s = "A/x$$$";
  s.resize(static_cast<std::size_t>(k), '@');
  return s + "3" + after;
}

const finder_cases::Case kCases[] = {
    {"overlapping runs all count", "$$$$$", {{FINDER_PAIR(dollar3), {0, 1, 2}}}},
    {"two matches in four bytes", "$$$$", {{FINDER_PAIR(dollar3), {0, 1}}}},
    {"a run one byte short", "$$", {{FINDER_PAIR(dollar3), {}}}},
    {"the empty text", "", {{FINDER_PAIR(dollar3), {}}}},
    {"alternatives overlap", "rrri", {{FINDER_PAIR(ri_or_rr), {0, 1, 2}}}},
    {"first letter is the last byte", "nr", {{FINDER_PAIR(ri_or_rr), {}}}},
    {"shift names the tag's letter", "a/wj$b/wj", {{FINDER_PAIR(slash_wj), {2, 7}}}},
    {"letter inside a tag", "/pba$pb", {{FINDER_PAIR(a_in_pba), {3}}}},
    {"letter at one offset in a set", "0yz$wkz$wmz$wyz", {{FINDER_PAIR(z_third_in_tags), {2, 6, 14}}}},
    {"tag, then a long gap", "wky$5$wfy$3$wzy$7", {{FINDER_PAIR(mark4to7_after_closer), {3}}}},
    {"escaped bytes are literals", "[<\\[<", {{FINDER_PAIR(escaped), {0}}}},
    {"direct form: the range's ends", "\xA2\xC5/m$2$\xA2\xD8/m$6$\xA2\xC4/m$6$\xA2\xD9/m$6$", {{FINDER_PAIR(any_paren_m_mark2to6), {1, 8}}}},
    {"direct form: gap digit 1 or 7, three-space, longer tag", "\xA2\xC5/m$1$\xA2\xC5/m$7$\xA2\xC5/m$$$\xA2\xC5/mq$2$", {{FINDER_PAIR(any_paren_m_mark2to6), {}}}},
    {"direct form cut at the end", "\xA2\xC5/m$2", {{FINDER_PAIR(any_paren_m_mark2to6), {}}}},
    {"three-space: nearest window", three_space(11), {{FINDER_PAIR(upper_a_x_dollar3_mark2to6), {0}}}},
    {"three-space: farthest window", three_space(20), {{FINDER_PAIR(upper_a_x_dollar3_mark2to6), {0}}}},
    {"three-space: one byte too far", three_space(21), {{FINDER_PAIR(upper_a_x_dollar3_mark2to6), {}}}},
    {"three-space: digit at the end, no \"$\" after it", three_space(12, ""), {{FINDER_PAIR(upper_a_x_dollar3_mark2to6), {}}}},
    {"three-space: digit inside the unread bytes", "A/x$$$3$@@@@@@", {{FINDER_PAIR(upper_a_x_dollar3_mark2to6), {}}}},
    {"three-space: recorded once for several windows", "A/x$$$@@@@@2$4$6$", {{FINDER_PAIR(upper_a_x_dollar3_mark2to6), {0}}}},
    {"alias row has its target's test", "$$$$", {{FINDER_PAIR(dollar3_again), {0, 1}}}},
    // A test that fails at j must not make the scan skip j + 1, whose byte is
    // the one the test begins with.
    {"failed test right before a match on the same first byte", "$$3$", {{FINDER_PAIR(mark2_or_3), {1}}}},
    {"two failed tests before each match", "$$$2$$3$", {{FINDER_PAIR(mark2_or_3), {2, 5}}}},
    {"failed letter right before its match", "nnr", {{FINDER_PAIR(nr), {1}}}},
    {"failed letters before and after a match", "nnrnn", {{FINDER_PAIR(nr), {1}}}},
    {"first byte from a set: failed test right before a match", "\xC5\xC5/m$2$",
     {{FINDER_PAIR(any_paren_m_mark2to6), {1}}}},
};

INSTANTIATE_TEST_SUITE_P(Examples, FinderRuleTest, ::testing::ValuesIn(kCases));

TEST(FinderRule, NeverReadsPastTheText) {
  // The text is the first four bytes of a longer buffer; the fifth would
  // complete the match.
  const std::string buffer = "ab$$$";
  const TextView four = as_bytes(buffer).first(4);
  EXPECT_EQ(find_dollar3(four), Positions{});
  EXPECT_EQ(count_dollar3(four), 0);
  const std::string item = "A/x$$$@@@@@@3$";
  EXPECT_EQ(count_upper_a_x_dollar3_mark2to6(as_bytes(item).first(item.size() - 1)), 0);
  EXPECT_EQ(count_upper_a_x_dollar3_mark2to6(as_bytes(item)), 1);
}

TEST(FinderRule, FindOnlyRowHasNoCountTwin) {
  EXPECT_EQ(find_wp(view("/wp$wp")), (Positions{1, 4}));
  const scan::FinderEntry& last = example_entries[std::size(example_entries) - 1];
  EXPECT_STREQ(last.find_name, "find_wp");
  EXPECT_EQ(last.count, nullptr);
}

TEST(FinderRule, EntriesCarryTheRowNames) {
  EXPECT_STREQ(example_entries[0].find_name, "find_dollar3");
  EXPECT_STREQ(example_entries[0].count_name, "count_dollar3");
  EXPECT_EQ(example_entries[0].count(view("$$$$$")), 3);
}

// The entry named `find_name` among the examples.
const scan::FinderEntry& example(std::string_view find_name) {
  for (const scan::FinderEntry& entry : example_entries) {
    if (entry.find_name == find_name) return entry;
  }
  throw std::out_of_range(std::string(find_name));
}

std::vector<std::string_view> texts_of(const scan::FinderEntry& entry) {
  return {entry.pattern.alternatives.begin(), entry.pattern.alternatives.end()};
}

TEST(FinderRule, EntriesCarryTheirRowsPatternAsWritten) {
  using Texts = std::vector<std::string_view>;
  struct Expected {
    const char* find_name;
    int shift;
    Texts texts;
  };
  const Expected rows[] = {
      {"find_ri_or_rr", 0, {"ri", "rr"}},
      {"find_slash_wj", 1, {"/wj"}},
      {"find_z_third_in_tags", 2, {"0yz", "w[fiklwy]z"}},
      {"find_escaped", 0, {"\\[\\<\\\\"}},
      {"find_any_paren_m_mark2to6", 0, {"[\xC5-\xD8]/m$[2-6]$"}},
      {"find_upper_a_x_dollar3_mark2to6", 0, {"A/x$$$<11-20>[2-6]$"}},
      {"find_wp", 0, {"wp"}},
  };
  for (const Expected& row : rows) {
    const scan::FinderEntry& entry = example(row.find_name);
    EXPECT_EQ(entry.pattern.shift, row.shift) << row.find_name;
    EXPECT_EQ(texts_of(entry), row.texts) << row.find_name;
    EXPECT_EQ(entry.alias_of, nullptr) << row.find_name;
  }
  // An alias has no pattern of its own: it names the pair whose test it has.
  const scan::FinderEntry& alias = example("find_dollar3_again");
  EXPECT_TRUE(alias.pattern.alternatives.empty());
  EXPECT_STREQ(alias.alias_of, "find_dollar3");
}

// Every example row, on random texts made from fragments of the rows, finds
// and counts what the reference matcher finds in them.
TEST(FinderRule, ExampleRowsAgreeWithTheReferenceMatcher) {
  struct Row {
    const scan::FinderEntry* entry;
    test_support::ReferencePattern pattern;
  };
  std::vector<Row> rows;
  for (const scan::FinderEntry& entry : example_entries) {
    const scan::FinderEntry& owner = entry.alias_of != nullptr ? example(entry.alias_of) : entry;
    rows.push_back({&entry, test_support::read_reference_pattern(owner.pattern.shift, owner.pattern.alternatives)});
  }
  std::vector<const test_support::ReferencePattern*> patterns;
  for (const Row& row : rows) patterns.push_back(&row.pattern);

  test_support::FragmentTexts texts(7);
  for (const Row& row : rows) {
    int texts_with_a_match = 0;
    for (int round = 0; round < 500; ++round) {
      const std::string text = texts.text(row.pattern, patterns, 64);
      const Text bytes(text.begin(), text.end());  // a block of the text's own size
      const Positions expected = test_support::reference_find(row.pattern, bytes);
      ASSERT_EQ(row.entry->find(bytes), expected) << row.entry->find_name << " on " << test_support::printable(text);
      if (row.entry->count != nullptr) {
        ASSERT_EQ(row.entry->count(bytes), static_cast<int>(expected.size())) << row.entry->count_name;
      }
      if (!expected.empty()) ++texts_with_a_match;
    }
    EXPECT_GE(texts_with_a_match, 100) << row.entry->find_name;
  }
}

// What the compiler rejects is shown by tests/compile_fail; this is what it
// builds from a pattern text.
TEST(PatternCompile, SetsRangesAndWindows) {
  constexpr auto p = scan::compile(1, "[a-c$]x", "q\\\\<3-5>[0-9]$");
  static_assert(p.elements[0].size() == 4);
  static_assert(p.alternatives[0].head == 2 && p.alternatives[0].window_hi == 0);
  static_assert(p.alternatives[1].head == 2 && p.alternatives[1].tail == 2);
  static_assert(p.alternatives[1].window_lo == 3 && p.alternatives[1].window_hi == 5);
  static_assert(p.first.has('a') && p.first.has('$') && p.first.has('q') && !p.first.has('x'));
  EXPECT_TRUE(scan::matches_at(p.view(), as_bytes("q\\@7$"), 0));
  EXPECT_FALSE(scan::matches_at(p.view(), as_bytes("q\\@@@@7$"), 0));
}

}  // namespace
}  // namespace annotate::scan_examples
