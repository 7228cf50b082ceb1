// The stem list as its tables hold it: entry 2 is 0xD1 (so 乙, 0xD2 0xD2, is
// no item), entry 10 repeats entry 3's 0xFB, the direct-form one-item pairs
// want the tag rz where their aggregate wants r, and the three-space one-item
// pairs want four "$", which a normalised text never holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "finders/items/item_classes.h"
#include "finders/items/items.h"
#include "tests/finders/finder_cases.h"
#include "tests/support/gbk.h"

namespace annotate {
namespace {

using test_support::gbk;

// Every pair of classes 30 and 40 that lists something on text.
std::vector<std::string> finders_with_hits(const std::string& text) {
  std::vector<std::string> names;
  for (int number : {30, 40}) {
    const ItemClass& c = item_class(number);
    if (c.aggregate.count(as_bytes(text)) > 0) names.emplace_back(c.aggregate.find_name);
    for (const scan::FinderEntry& row : c.items) {
      if (row.count(as_bytes(text)) > 0) names.emplace_back(row.find_name);
    }
  }
  return names;
}

// 乙 ends in 0xD2, which the list does not hold; a character ending in 0xD1
// in the same place is entry 2.
TEST(StemList, EntryTwoIsD1SoD2IsNoItem) {
  const struct {
    const char* shape;  // after the item character
    std::vector<std::string> with_d1;
  } kShapes[] = {
      {"/r$2$", {"find_any_stem_r_mark2to6"}},
      {"/rz$2$", {"find_stem2_rz_mark2to6"}},
      {"/r$$$项目/n$3$", {"find_any_stem_r_dollar3_mark2to6"}},
      {"/r$$$$项目/n$3$", {"find_any_stem_r_dollar3_mark2to6", "find_stem2_r_dollar4_mark2to6"}},
  };
  for (const auto& s : kShapes) {
    const std::string tail = gbk(s.shape);
    EXPECT_EQ(finders_with_hits(gbk("乙") + tail), std::vector<std::string>{}) << s.shape;
    EXPECT_EQ(finders_with_hits("\xB0\xD1" + tail), s.with_d1) << s.shape;
  }
}

// Entries 3 and 10 test one byte, 0xFB (丙), so their lists are equal.
TEST(StemList, EntriesThreeAndTenGiveEqualLists) {
  const std::string direct = gbk("丙/rz$4$甲/rz$2$丙/rz$6$");
  EXPECT_EQ(find_stem3_rz_mark2to6(as_bytes(direct)), (Positions{1, 17}));
  EXPECT_EQ(find_stem10_rz_mark2to6(as_bytes(direct)), (Positions{1, 17}));
  EXPECT_EQ(count_stem10_rz_mark2to6(as_bytes(direct)), 2);

  const std::string three_space = gbk("丙/r$$$$项目/n$3$甲/r$$$$丙/r$$$$好/a$2$");
  EXPECT_EQ(find_stem3_r_dollar4_mark2to6(as_bytes(three_space)), (Positions{1, 26}));
  EXPECT_EQ(find_stem10_r_dollar4_mark2to6(as_bytes(three_space)), (Positions{1, 26}));
  EXPECT_EQ(find_stem1_r_dollar4_mark2to6(as_bytes(three_space)), (Positions{18}));
}

// In the direct form the one-item pairs want rz and the aggregate r: no
// offset is listed by both, so class 30 never codes an item.
TEST(StemList, DirectSinglesWantRzWhereTheAggregateWantsR) {
  const std::string text = gbk("甲/r$2$甲/rz$3$丙/rz$4$丙/r$5$");
  EXPECT_EQ(find_any_stem_r_mark2to6(as_bytes(text)), (Positions{1, 24}));
  EXPECT_EQ(find_stem1_rz_mark2to6(as_bytes(text)), (Positions{8}));
  EXPECT_EQ(find_stem3_rz_mark2to6(as_bytes(text)), (Positions{16}));
  const Positions aggregate = find_any_stem_r_mark2to6(as_bytes(text));
  for (const scan::FinderEntry& row : item_class(30).items) {
    for (int p : row.find(as_bytes(text))) {
      EXPECT_EQ(std::count(aggregate.begin(), aggregate.end(), p), 0) << row.find_name << " at " << p;
    }
  }
}

// In the three-space form the one-item pairs want four "$": on "$$$" only the
// aggregate lists the item, on "$$$$" both do.
TEST(StemList, ThreeSpaceSinglesWantFourDollars) {
  ASSERT_EQ(kStemSingleSeparatorRun, 4);
  const std::string three = gbk("甲/r$$$项目/n$3$");
  EXPECT_EQ(finders_with_hits(three), std::vector<std::string>{"find_any_stem_r_dollar3_mark2to6"});
  const std::string four = gbk("甲/r$$$$项目/n$3$");
  EXPECT_EQ(finders_with_hits(four),
            (std::vector<std::string>{"find_any_stem_r_dollar3_mark2to6", "find_stem1_r_dollar4_mark2to6"}));
  EXPECT_EQ(find_stem1_r_dollar4_mark2to6(as_bytes(four)), Positions{1});
  // Five "$": the aggregate and the single pass over the extra ones.
  const std::string five = gbk("甲/r$$$$$项目/n$3$");
  EXPECT_EQ(find_any_stem_r_dollar3_mark2to6(as_bytes(five)), Positions{1});
  EXPECT_EQ(find_stem1_r_dollar4_mark2to6(as_bytes(five)), Positions{1});
}

}  // namespace
}  // namespace annotate
