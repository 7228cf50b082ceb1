// Properties every finder pair of every table keeps, on random byte strings
// drawn from the bytes the tables look for.
#include "finders/registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "finders/items/items.h"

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

// As random_text, with the bytes of enumeration items added to the alphabet
// (the lead byte 0xA2, trail bytes of every item class, the capitals, the
// marks and colons of the item lists) and, for one pick in four, the run that
// follows an item's byte (a tag and its "$", three separators, a gap marker):
// the item tests run six bytes and more, which single bytes seldom build.
std::string random_item_text(std::mt19937& rng, std::size_t length) {
  static const std::string alphabet =
      "/$@wjmtdfnpsykzilxyabceghoqruv0123456789URLX?^~ \r\n\xA1\xA2\xA3\xC5\xD9"
      "ABCDEFGHIJKMNOPQSTVWYZ:.!\xA5\xB1\xBA\xBB\xBF\xC4\xCF\xD1\xD7\xE2\xE5\xEE\xF1\xFB\xFD";
  static const std::vector<std::string> runs = {"/m$",    "/m$$$",  "/m$4$", "/x$",  "/x$$$",  "/x$6$",
                                                "/r$",    "/r$$$",  "/r$3$", "/rz$", "/rz$2$", "/wm$",
                                                "/ww$$$", "/wj$$$", "$$$",   "$2$",  "$5$",    "2$"};
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<std::size_t> pick_run(0, runs.size() - 1);
  std::uniform_int_distribution<int> one_in_four(0, 3);
  std::string s;
  while (s.size() < length) {
    if (one_in_four(rng) == 0) {
      s += runs[pick_run(rng)];
    } else {
      s += alphabet[pick(rng)];
    }
  }
  s.resize(length);
  return s;
}

TEST(AllFinders, CountIsListLengthAndListsAscendWithinTheText) {
  std::mt19937 rng(20261221);
  ASSERT_FALSE(all_finders().empty());
  std::set<std::string> item_names;
  for (const scan::FinderEntry& finder : item_finders()) item_names.insert(finder.find_name);
  std::set<std::string> items_found;
  // 200 texts of the first alphabet, then 400 that reach the item tables too.
  for (int round = 0; round < 600; ++round) {
    const std::size_t length = static_cast<std::size_t>(round % 64);
    const std::string text = round < 200 ? random_text(rng, length) : random_item_text(rng, length);
    for (const scan::FinderEntry& finder : all_finders()) {
      const Positions list = finder.find(as_bytes(text));
      if (!list.empty() && item_names.count(finder.find_name) == 1) items_found.insert(finder.find_name);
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
  // The item tables match now and then: one in ten of their finders at least.
  EXPECT_GT(items_found.size() * 10, item_names.size()) << items_found.size() << " item finders matched";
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
