// Every finder pair of every table against a second matcher.
//
// Each row of a finder table is run, on random texts made from fragments of
// the rows themselves, through the engines that answer for it (its find and
// its count over the scan engine) and through the reference matcher of
// tests/support, which reads the row's pattern texts itself and tries every
// offset and alternative byte by byte; all must agree. An alias row answers
// for its target's pattern. The finders written by hand beside the tables
// keep the finder rule on the same texts.
#include "finders/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/support/fragment_texts.h"
#include "tests/support/reference_matcher.h"

namespace annotate {
namespace {

using test_support::FragmentTexts;
using test_support::printable;
using test_support::ReferencePattern;

// A registered row with the pattern that answers for it.
struct Row {
  const scan::FinderEntry* entry;
  ReferencePattern pattern;
};

// The entry whose pattern an entry has: itself, or the end of its alias chain.
const scan::FinderEntry* pattern_owner(const scan::FinderEntry& entry,
                                       const std::map<std::string, const scan::FinderEntry*>& by_name) {
  const scan::FinderEntry* at = &entry;
  for (std::size_t hops = 0; at != nullptr && at->alias_of != nullptr && hops <= by_name.size(); ++hops) {
    const auto target = by_name.find(at->alias_of);
    at = target == by_name.end() ? nullptr : target->second;
  }
  return at != nullptr && !at->pattern.alternatives.empty() ? at : nullptr;
}

std::map<std::string, const scan::FinderEntry*> entries_by_name() {
  std::map<std::string, const scan::FinderEntry*> by_name;
  for (const scan::FinderEntry& entry : all_finders()) by_name[entry.find_name] = &entry;
  return by_name;
}

std::vector<Row> rows() {
  const auto by_name = entries_by_name();
  std::vector<Row> out;
  for (const scan::FinderEntry& entry : all_finders()) {
    if (const scan::FinderEntry* owner = pattern_owner(entry, by_name)) {
      out.push_back({&entry, test_support::read_reference_pattern(owner->pattern.shift, owner->pattern.alternatives)});
    }
  }
  return out;
}

// The text as a block of its own size, so that a read past its end is a read
// outside the block.
Text exact_copy(const std::string& text) { return Text(text.begin(), text.end()); }

// One text through every engine of a row; false when one disagrees with the
// reference.
bool agrees(const Row& row, const std::string& text, const Positions& expected) {
  const Text bytes = exact_copy(text);
  const Positions found = row.entry->find(bytes);
  EXPECT_EQ(found, expected) << row.entry->find_name << " on \"" << printable(text) << "\"";
  bool same = found == expected;
  if (row.entry->count != nullptr) {
    const int count = row.entry->count(bytes);
    EXPECT_EQ(count, static_cast<int>(expected.size())) << row.entry->count_name << " on \"" << printable(text) << "\"";
    same = same && count == static_cast<int>(expected.size());
  }
  return same;
}

TEST(AllFinders, EveryAliasNamesARowWithAPattern) {
  const auto by_name = entries_by_name();
  for (const scan::FinderEntry& entry : all_finders()) {
    if (entry.alias_of == nullptr) continue;
    EXPECT_TRUE(entry.pattern.alternatives.empty()) << entry.find_name;
    EXPECT_NE(pattern_owner(entry, by_name), nullptr) << entry.find_name << " -> " << entry.alias_of;
  }
}

TEST(AllFinders, EveryRowFindsWhatTheReferenceMatcherFinds) {
  const std::vector<Row> all = rows();
  // Every entry but the few finders written by hand has a pattern.
  ASSERT_GE(all.size() + 4, all_finders().size());
  std::vector<const ReferencePattern*> patterns;
  for (const Row& row : all) patterns.push_back(&row.pattern);

  FragmentTexts texts(20261221);
  constexpr int kTextsPerRow = 64;
  for (const Row& row : all) {
    int texts_with_a_match = 0;
    std::vector<bool> alternative_matched(row.pattern.alternatives.size(), false);
    for (int round = 0; round < kTextsPerRow; ++round) {
      const std::string text = texts.text(row.pattern, patterns, 96);
      const Positions expected = test_support::reference_find(row.pattern, as_bytes(text));
      ASSERT_TRUE(agrees(row, text, expected));
      if (!expected.empty()) ++texts_with_a_match;
      for (std::size_t a = 0; a < row.pattern.alternatives.size(); ++a) {
        for (int j = 0; j < static_cast<int>(text.size()); ++j) {
          if (test_support::reference_matches_at(row.pattern.alternatives[a], as_bytes(text), j)) {
            alternative_matched[a] = true;
          }
        }
      }
    }
    // The texts must find the row often, through every one of its alternatives.
    EXPECT_GE(texts_with_a_match, kTextsPerRow / 4) << row.entry->find_name;
    for (std::size_t a = 0; a < alternative_matched.size(); ++a) {
      EXPECT_TRUE(alternative_matched[a]) << row.entry->find_name << ", alternative " << a;
    }
  }
}

TEST(AllFinders, HandWrittenFindersCountTheirListAndListInOrderWithinTheText) {
  const auto by_name = entries_by_name();
  const std::vector<Row> all = rows();
  std::vector<const ReferencePattern*> patterns;
  for (const Row& row : all) patterns.push_back(&row.pattern);
  FragmentTexts texts(20261222);
  int checked = 0;
  for (const scan::FinderEntry& finder : all_finders()) {
    if (pattern_owner(finder, by_name) != nullptr) continue;
    ++checked;
    for (int round = 0; round < 400; ++round) {
      const std::string text = texts.text(*patterns[static_cast<std::size_t>(round) % patterns.size()], patterns, 96);
      const Text bytes = exact_copy(text);
      const Positions list = finder.find(bytes);
      if (finder.count != nullptr) {
        ASSERT_EQ(finder.count(bytes), static_cast<int>(list.size())) << finder.find_name;
      }
      ASSERT_TRUE(std::adjacent_find(list.begin(), list.end(), std::greater_equal<int>()) == list.end())
          << finder.find_name << " on \"" << printable(text) << "\"";
      for (int p : list) {
        ASSERT_GE(p, 0) << finder.find_name;
        ASSERT_LT(p, static_cast<int>(text.size())) << finder.find_name;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(AllFinders, EmptyTextGivesNoListAndZero) {
  for (const scan::FinderEntry& finder : all_finders()) {
    EXPECT_TRUE(finder.find(TextView{}).empty()) << finder.find_name;
    if (finder.count != nullptr) {
      EXPECT_EQ(finder.count(TextView{}), 0) << finder.find_name;
    }
  }
}

TEST(AllFinders, NamesAreUnique) {
  std::vector<std::string> names;
  for (const scan::FinderEntry& finder : all_finders()) names.emplace_back(finder.find_name);
  std::sort(names.begin(), names.end());
  EXPECT_TRUE(std::adjacent_find(names.begin(), names.end()) == names.end());
}

}  // namespace
}  // namespace annotate
