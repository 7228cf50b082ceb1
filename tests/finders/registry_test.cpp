// Properties every finder pair of every table keeps, on random byte strings
// drawn from the bytes the tables look for.
#include "finders/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace annotate {
namespace {

std::string random_text(std::mt19937& rng, std::size_t length) {
  static const std::string alphabet =
      "/$@wjmtdfnpsykzilxyabceghoqruv0123456789URLX?^~ \r\n\xA1\xA2\xA3\xC5\xD9";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string s(length, ' ');
  for (char& c : s) c = alphabet[pick(rng)];
  return s;
}

TEST(AllFinders, CountIsListLengthAndListsAscendWithinTheText) {
  std::mt19937 rng(20261221);
  ASSERT_FALSE(all_finders().empty());
  for (int round = 0; round < 200; ++round) {
    const std::string text = random_text(rng, static_cast<std::size_t>(round % 64));
    for (const scan::FinderEntry& finder : all_finders()) {
      const Positions list = finder.find(as_bytes(text));
      if (finder.count != nullptr) {
        ASSERT_EQ(finder.count(as_bytes(text)), static_cast<int>(list.size())) << finder.find_name;
      }
      ASSERT_TRUE(std::adjacent_find(list.begin(), list.end(), std::greater_equal<int>()) == list.end())
          << finder.find_name << " on " << text;
      for (int p : list) {
        ASSERT_GE(p, 0) << finder.find_name;
        ASSERT_LT(p, static_cast<int>(text.size())) << finder.find_name;
      }
    }
  }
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
