// The enumeration step: which colons and items every item class selects in
// the normalised working string, their class totals and the coded copy.
//
// Texts are written as the normalisation leaves them ("$" between tokens, gap
// markers "$2$" to "$7$"), in UTF-8 and turned into GBK; every Chinese
// character is two bytes, so an item's position is the offset of its second
// byte and a colon's that of the "/" after it.
#include "driver/enumeration.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "driver/trace.h"
#include "finders/items/items.h"
#include "platform/console.h"
#include "tests/support/gbk.h"
#include "tests/support/program.h"

namespace annotate {
namespace {

using test_support::gbk;

const char kBanner[] = "☆☆☆☆☆☆☆编程顺序： 3， 对字符串文件str中的冒号标志序号进行预处理 ☆☆☆☆☆☆☆☆";

// Two circled items under a colon: the colon's "/" at 9, ① at 15-16 and ② at 31-32, gap
// markers at 12, 19, 28, 35 and 44; 47 bytes.
const char kWorked[] = "要求/v$：/wm$2$①/m$2$内容/n$2$②/m$2$说明/n$7$";

EnumerationResult select(const std::string& gbk_text) { return select_enumeration_items(as_bytes(gbk_text)); }

struct Selected {
  int class_number;
  Positions positions;
  int colon_count;
};

struct SelectionCase {
  const char* what;
  std::string text;  // GBK
  std::vector<Selected> selected;  // every class not named selects nothing
  friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.what; }
};

std::vector<SelectionCase> selection_cases() {
  return {
      {"two items under a colon", gbk(kWorked), {{11, {9, 16, 32}, 1}}},
      {"an ASCII colon", gbk("要求/v$:/wm$2$①/m$2$内容/n$2$②/m$2$说明/n$7$"), {{11, {8, 15, 31}, 1}}},
      {"③ in place of ②: the codes do not rise by one", gbk("要求/v$：/wm$2$①/m$2$内容/n$2$③/m$2$说明/n$7$"), {}},
      {"① then ①", gbk("要求/v$：/wm$2$①/m$2$内容/n$2$①/m$2$说明/n$7$"), {}},
      {"a colon before \"$$$\" is never selected: the item after it is at no line start",
       gbk("要求/v$：/wm$$$①/m$2$内容/n$2$②/m$2$说明/n$7$"), {}},
      {"items 7 bytes apart", gbk("要求/v$：/wm$2$①/m$2$②/m$2$③/m$2$说明/n$7$"), {}},
      {"two runs: the last item of the first is dropped",
       gbk("：/wm$2$①/m$2$甲/n$2$②/m$2$乙/n$2$③/m$2$丙/n$2$①/m$2$丁/n$2$②/m$2$戊/n$7$"),
       {{11, {2, 9, 23, 51, 65}, 1}}},
      {"six line-start items, none 7 bytes from the next",
       gbk("：/wm$2$①/m$2$甲/n$2$②/m$2$乙/n$2$③/m$2$丙/n$2$④/m$2$丁/n$2$⑤/m$2$戊/n$2$⑥/m$2$己/n$7$"),
       {{11, {2, 9, 23, 37, 51, 65, 79}, 1}}},
      {"class 61", gbk("：/wm$2$a/x$$$内容/n$2$b/x$$$说明/n$2$完/v$7$"), {{61, {2, 8, 23}, 1}}},
      {"\"$1$\" before ②", gbk("要求/v$：/wm$2$①/m$2$内容/n$1$②/m$2$说明/n$7$"), {}},
      {"\"$$\" before ②", gbk("要求/v$：/wm$2$①/m$2$内容/n$$②/m$2$说明/n$7$"), {}},
      {"\"$$$\" before ②", gbk("要求/v$：/wm$2$①/m$2$内容/n$$$②/m$2$说明/n$7$"), {}},
      {"\"$7$\" before ②", gbk("要求/v$：/wm$2$①/m$2$内容/n$7$②/m$2$说明/n$7$"), {{11, {9, 16, 32}, 1}}},
      {"\"$7$\" after ②: a single item is found", gbk("要求/v$：/wm$2$①/m$2$内容/n$2$②/m$7$"), {}},
      {"a single item", gbk("要求/v$：/wm$2$①/m$2$说明/n$7$"), {}},
      {"a colon before the first and one before the second item",
       gbk("：/wm$2$①/m$2$甲/n$2$：/wm$2$②/m$2$乙/n$7$"), {{11, {2, 9, 24, 31}, 2}}},
      {"a colon before the second item only", gbk("要求/v$2$①/m$2$甲/n$2$：/wm$2$②/m$2$乙/n$7$"),
       {{11, {10, 25, 32}, 1}}},
      {"the list without its colon", gbk("要求/v$2$①/m$2$内容/n$2$②/m$2$说明/n$7$"), {}},
      {"a colon tagged wp", gbk("要求/v$：/wp$2$①/m$2$内容/n$2$②/m$2$说明/n$7$"), {}},
      {"no enumeration", gbk("我/rr$吃/v$了/ule$一/m$个/q$苹果/n$。/wj$7$"), {}},
      {"an empty text", "", {}},
      // The letter classes of the direct form and class 62 select with the
      // colon 6 bytes before the letter, as class 61 does.
      {"class 51", gbk("：/wm$2$a/x$2$甲/n$2$b/x$2$乙/n$7$"), {{51, {2, 8, 21}, 1}}},
      {"class 52", gbk("：/wm$2$A/x$2$甲/n$2$B/x$2$乙/n$7$"), {{52, {2, 8, 21}, 1}}},
      {"class 62", gbk("：/wm$2$A/x$$$内容/n$2$B/x$$$说明/n$2$完/v$7$"), {{62, {2, 8, 23}, 1}}},
      {"a and c", gbk("：/wm$2$a/x$2$甲/n$2$c/x$2$乙/n$7$"), {}},
      // The stem list: its aggregate wants the tag r, its items one by one rz
      // (direct) or four "$" (three-space), so neither class selects.
      {"stem items tagged r", gbk("：/wm$2$甲/r$2$内容/n$2$") + "\xB0\xD1" + "/r$2$" + gbk("说明/n$7$"), {}},
      {"stem items tagged rz", gbk("：/wm$2$甲/rz$2$内容/n$2$") + "\xB0\xD1" + "/rz$2$" + gbk("说明/n$7$"), {}},
      {"stem items, three-space form",
       gbk("：/wm$2$甲/r$$$苹果/n$2$") + "\xB0\xD1" + "/r$$$" + gbk("香蕉/n$2$完/v$7$"), {}},
      // Four "$" in a row, which no normalised text holds, meet both the
      // aggregate's "$$$" and the items' "$$$$". 丙 ends in 0xFB, the byte of
      // stem entries 3 and 10, 丁 in 0xA1, entry 4; with entry 10 left out of
      // the code row they read 4003 and 4004, a run. The items stand at 9 and
      // 26, each after a "$2$" (at 5 and 22) and with a "$2$" digit 14 bytes
      // on; the colon's "/" at 2 lies 7 bytes before the first.
      {"stem items before four \"$\": entry 10 is not summed",
       gbk("：/wm$2$丙/r$$$$内容/n$2$丁/r$$$$说明/n$2$"), {{40, {2, 9, 26}, 1}}},
      // The first two items of every other two-byte class under a colon.
      {"class 12", gbk("：/wm$2$⒈/m$2$甲/n$2$⒉/m$2$乙/n$7$"), {{12, {2, 9, 23}, 1}}},
      {"class 13", gbk("：/wm$2$⑴/m$2$甲/n$2$⑵/m$2$乙/n$7$"), {{13, {2, 9, 23}, 1}}},
      {"class 14", gbk("：/wm$2$㈠/m$2$甲/n$2$㈡/m$2$乙/n$7$"), {{14, {2, 9, 23}, 1}}},
      {"class 15", gbk("：/wm$2$Ⅰ/m$2$甲/n$2$Ⅱ/m$2$乙/n$7$"), {{15, {2, 9, 23}, 1}}},
      {"class 16", gbk("：/wm$2$ⅰ/m$2$甲/n$2$ⅱ/m$2$乙/n$7$"), {{16, {2, 9, 23}, 1}}},
      {"class 21", gbk("：/wm$2$①/m$$$苹果/n$2$②/m$$$香蕉/n$2$"), {{21, {2, 9, 25}, 1}}},
      {"class 22", gbk("：/wm$2$⒈/m$$$苹果/n$2$⒉/m$$$香蕉/n$2$"), {{22, {2, 9, 25}, 1}}},
      {"class 23", gbk("：/wm$2$⑴/m$$$苹果/n$2$⑵/m$$$香蕉/n$2$"), {{23, {2, 9, 25}, 1}}},
      {"class 24", gbk("：/wm$2$㈠/m$$$苹果/n$2$㈡/m$$$香蕉/n$2$"), {{24, {2, 9, 25}, 1}}},
      {"class 25", gbk("：/wm$2$Ⅰ/m$$$苹果/n$2$Ⅱ/m$$$香蕉/n$2$"), {{25, {2, 9, 25}, 1}}},
      {"class 26", gbk("：/wm$2$ⅰ/m$$$苹果/n$2$ⅱ/m$$$香蕉/n$2$"), {{26, {2, 9, 25}, 1}}},
      {"⒐ and ⒑ (codes 1209 and 1210)", gbk("：/wm$2$⒐/m$2$甲/n$2$⒑/m$2$乙/n$7$"), {{12, {2, 9, 23}, 1}}},
      {"y and z (codes 6125 and 6126)", gbk("：/wm$2$y/x$$$内容/n$2$z/x$$$说明/n$2$完/v$7$"),
       {{61, {2, 8, 23}, 1}}},
  };
}

class Selection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(Selection, EveryClassGivesItsResultAndColonCount) {
  const SelectionCase& c = GetParam();
  const EnumerationResult result = select(c.text);
  ASSERT_EQ(result.classes.size(), 18u);
  for (const ClassResult& got : result.classes) {
    Selected want{got.class_number, {}, 0};
    for (const Selected& s : c.selected) {
      if (s.class_number == got.class_number) want = s;
    }
    EXPECT_EQ(got.positions, want.positions) << "class " << got.class_number;
    EXPECT_EQ(got.colon_count, want.colon_count) << "class " << got.class_number;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, Selection, ::testing::ValuesIn(selection_cases()));

TEST(ClassResults, ComeInBlockOrder) {
  std::vector<int> numbers;
  for (const ClassResult& c : select(gbk(kWorked)).classes) numbers.push_back(c.class_number);
  EXPECT_EQ(numbers, (std::vector<int>{11, 12, 13, 14, 15, 16, 30, 51, 52, 21, 22, 23, 24, 25, 26, 40, 61, 62}));
  EXPECT_EQ(select(gbk(kWorked)).of(11).positions, (Positions{9, 16, 32}));
}

TEST(NeighbourFilter, DropsEveryItemSevenBytesFromTheNextOrThePrevious) {
  EXPECT_EQ(drop_close_neighbours(Positions{10, 17, 30, 44, 51, 58, 70}), (Positions{30, 70}));
  EXPECT_EQ(drop_close_neighbours(Positions{9, 23, 37, 51, 65, 79}), (Positions{9, 23, 37, 51, 65, 79}));
  // Only neighbours on the list count: 16 and 30 lie 14 bytes apart.
  EXPECT_EQ(drop_close_neighbours(Positions{16, 30}), (Positions{16, 30}));
  EXPECT_EQ(drop_close_neighbours(Positions{5}), (Positions{5}));
  EXPECT_EQ(drop_close_neighbours(Positions{}), (Positions{}));
  constexpr int kLowest = std::numeric_limits<int>::min();
  constexpr int kHighest = std::numeric_limits<int>::max();
  EXPECT_EQ(drop_close_neighbours(Positions{kLowest, kHighest}), (Positions{kLowest, kHighest}));
}

TEST(RunChain, PairsOfRisingCodes) {
  const Positions items = {10, 20, 30, 40, 50, 60, 70, 80};
  // Runs 1 2 3, 1 2, 1 2 3: the first two runs lose their last items.
  EXPECT_EQ(chain_runs(items, std::vector<int>{1101, 1102, 1103, 1101, 1102, 1101, 1102, 1103}),
            (Positions{10, 20, 40, 60, 70, 80}));
  EXPECT_EQ(chain_runs(Positions{9, 23, 37, 51, 65}, std::vector<int>{1101, 1102, 1103, 1101, 1102}),
            (Positions{9, 23, 51, 65}));
  // A position that is on no one-item list (code 0) is in no pair.
  EXPECT_EQ(chain_runs(Positions{1, 2, 3}, std::vector<int>{0, 1101, 1102}), (Positions{2, 3}));
  EXPECT_EQ(chain_runs(Positions{1, 2, 3}, std::vector<int>{1101, 0, 1102}), (Positions{}));
  EXPECT_EQ(chain_runs(Positions{1, 2}, std::vector<int>{0, 1}), (Positions{}));
  // Codes must rise by exactly one.
  EXPECT_EQ(chain_runs(Positions{1, 2}, std::vector<int>{1101, 1101}), (Positions{}));
  EXPECT_EQ(chain_runs(Positions{1, 2}, std::vector<int>{1102, 1101}), (Positions{}));
  EXPECT_EQ(chain_runs(Positions{1, 2}, std::vector<int>{1101, 1103}), (Positions{}));
  EXPECT_EQ(chain_runs(Positions{4}, std::vector<int>{1101}), (Positions{}));
  EXPECT_EQ(chain_runs(Positions{1, 2}, std::vector<int>{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}),
            (Positions{}));
}

// Coded copies.

CodedCopy coded_copy(const std::string& gbk_text) {
  return build_coded_copy(as_bytes(gbk_text), select(gbk_text));
}

TEST(CodedCopy, ThreeSpaceListUnderOneColon) {
  const CodedCopy coded = coded_copy(gbk("：/wm$2$①/m$$$苹果/n$2$②/m$$$香蕉/n$2$"));
  EXPECT_EQ(coded.selected_pos, (Positions{2, 9, 25}));
  EXPECT_EQ(coded.selected_codes, (std::vector<int>{2180, 2180, 2180}));
  EXPECT_EQ(coded.colon_total, 1);
  EXPECT_EQ(coded.codes_text, "218021802180");
  EXPECT_EQ(to_string(coded.coded), gbk("：/wm2180$2$①/m2180$$$苹果/n$2$②/m2180$$$香蕉/n$2$"));
}

TEST(CodedCopy, TwoClassesInTextOrder) {
  // The ①② list (class 21) under the colon at 2, the a b list (class 61)
  // under the colon at 42.
  const CodedCopy coded = coded_copy(
      gbk("：/wm$2$①/m$$$苹果/n$2$②/m$$$香蕉/n$2$：/wm$2$a/x$$$内容/n$2$b/x$$$说明/n$2$完/v$7$"));
  EXPECT_EQ(coded.selected_pos, (Positions{2, 9, 25, 42, 48, 63}));
  EXPECT_EQ(coded.selected_codes, (std::vector<int>{2180, 2180, 2180, 6180, 6180, 6180}));
  EXPECT_EQ(coded.colon_total, 2);
  EXPECT_EQ(coded.codes_text, "218021802180618061806180");
  EXPECT_EQ(to_string(coded.coded),
            gbk("：/wm2180$2$①/m2180$$$苹果/n$2$②/m2180$$$香蕉/n$2$：/wm6180$2$a/x6180$$$内容/n$2$b/x6180$$$说明/n$2$"
                "完/v$7$"));
}

TEST(CodedCopy, TheSmallestListMakesTheCopyTwelveBytesLonger) {
  const std::string text = gbk(kWorked);
  const CodedCopy coded = coded_copy(text);
  EXPECT_EQ(coded.selected_pos, (Positions{9, 16, 32}));
  EXPECT_EQ(coded.codes_text, "118011801180");
  EXPECT_EQ(coded.coded.size(), 47u + 12u);
  EXPECT_EQ(to_string(coded.coded), gbk("要求/v$：/wm1180$2$①/m1180$2$内容/n$2$②/m1180$2$说明/n$7$"));
}

TEST(CodedCopy, NothingIsMadeWithoutEnumerations) {
  for (const std::string& text : {gbk("我/rr$吃/v$了/ule$一/m$个/q$苹果/n$。/wj$7$"), std::string()}) {
    const CodedCopy coded = coded_copy(text);
    EXPECT_TRUE(coded.selected_pos.empty());
    EXPECT_TRUE(coded.selected_codes.empty());
    EXPECT_EQ(coded.colon_total, 0);
    EXPECT_EQ(coded.codes_text, "");
    EXPECT_TRUE(coded.coded.empty());
  }
}

TEST(CodedCopy, TheGateWantsTwoPositionsAndAColon) {
  const std::string text = gbk(kWorked);
  // Two items and no colon: totals, but no codes text and no copy.
  EnumerationResult no_colon;
  no_colon.classes = {{11, {16, 32}, 0}};
  const CodedCopy without = build_coded_copy(as_bytes(text), no_colon);
  EXPECT_EQ(without.selected_codes, (std::vector<int>{1180, 1180}));
  EXPECT_EQ(without.codes_text, "");
  EXPECT_TRUE(without.coded.empty());
  // One position, counted as a colon.
  EnumerationResult one;
  one.classes = {{11, {9}, 1}};
  const CodedCopy single = build_coded_copy(as_bytes(text), one);
  EXPECT_EQ(single.colon_total, 1);
  EXPECT_EQ(single.codes_text, "");
  EXPECT_TRUE(single.coded.empty());
  // Two positions and a colon open it.
  EnumerationResult two;
  two.classes = {{11, {9, 16}, 1}};
  EXPECT_EQ(to_string(build_coded_copy(as_bytes(text), two).coded),
            gbk("要求/v$：/wm1180$2$①/m1180$2$内容/n$2$②/m$2$说明/n$7$"));
}

TEST(CodesText, FourCharactersOfEachCodeAndNothingBeyondItsDigits) {
  EXPECT_EQ(codes_text_of(std::vector<int>{1180, 6280, 2180}), "118062802180");
  EXPECT_EQ(codes_text_of(std::vector<int>{12345, 1180}), "12341180");
  EXPECT_EQ(codes_text_of(std::vector<int>{7, 1180}), "71180");
  EXPECT_EQ(codes_text_of(std::vector<int>{}), "");
}

// Longer lists than the step was first laid out for.

// A colon, then `count` items ①, ②, ..., ⑩, ①, ... each on a line of its
// own with `words` words after it; then four more gap markers. Item i (from
// 0) stands at 9 + i * line, line = 7 + 7 * words bytes.
std::string numbered_lines(int count, int words) {
  const char* const circled[] = {"①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩"};
  std::string text = "：/wm$2$";
  for (int i = 0; i < count; ++i) {
    text += std::string(circled[i % 10]) + "/m$2$";
    for (int w = 0; w < words; ++w) text += "甲/n$2$";
  }
  return gbk(text + "完/v$2$完/v$2$完/v$2$完/v$7$");
}

TEST(LongLists, FortyItemsAndOneHundredTwentyFiveGapMarkers) {
  const std::string text = numbered_lines(40, 2);
  ASSERT_EQ(count_mark2to7_for_items(as_bytes(text)), 125);
  // Four runs of ten: the tenth items of the first three (i = 9, 19, 29) are
  // dropped by the run chain.
  Positions want = {2};
  for (int i = 0; i < 40; ++i) {
    if (i != 9 && i != 19 && i != 29) want.push_back(9 + 21 * i);
  }
  ASSERT_EQ(want.size(), 38u);
  const EnumerationResult result = select(text);
  EXPECT_EQ(result.of(11).positions, want);
  EXPECT_EQ(result.of(11).colon_count, 1);
  for (const ClassResult& c : result.classes) {
    if (c.class_number != 11) {
      EXPECT_TRUE(c.positions.empty()) << c.class_number;
    }
  }
}

TEST(LongLists, MoreThanOneHundredSelectedPositions) {
  // Eleven runs of ten: 10 x 9 + 10 items and the colon.
  const std::string text = numbered_lines(110, 1);
  const CodedCopy coded = build_coded_copy(as_bytes(text), select(text));
  ASSERT_EQ(coded.selected_pos.size(), 101u);
  EXPECT_EQ(coded.selected_pos.front(), 2);
  EXPECT_EQ(coded.selected_pos.back(), 9 + 14 * 109);
  EXPECT_EQ(coded.selected_codes, std::vector<int>(101, 1180));
  EXPECT_EQ(coded.codes_text.size(), 404u);
  ASSERT_EQ(coded.coded.size(), text.size() + 404);
  // Every code stands right after its tag: 3 bytes after its position, moved
  // on by the codes before it.
  for (std::size_t t = 0; t < coded.selected_pos.size(); ++t) {
    const std::size_t at = static_cast<std::size_t>(coded.selected_pos[t]) + 3 + 4 * t;
    EXPECT_EQ(as_chars(coded.coded).substr(at, 5), "1180$") << "position " << coded.selected_pos[t];
  }
}

// The trace.

TEST(EnumerationTrace, PrintsTheBannerAndNothingElse) {
  auto console = platform::Console::in_memory();
  trace_enumeration(console);
  EXPECT_EQ(console.captured(), kBanner);
}

TEST(EnumerationTrace, StandsRightAfterTheNormalisedText) {
  const test_support::ProgramRun run =
      test_support::run_program(gbk("要求/v ：/wm     ①/m     内容/n     ②/m     说明/n"));
  const std::string normalised = "---------原字符串-------------：要求/v$：/wm$2$①/m$2$内容/n$2$②/m$2$说明/n$7$\n";
  const auto at = run.out.find(normalised);
  ASSERT_NE(at, std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(at + normalised.size(), sizeof kBanner - 1), kBanner);
  EXPECT_EQ(run.out.find(kBanner), run.out.rfind(kBanner));
}

// Through the program: the step changes no output file.

// Lists of three classes, ①② (11, direct), a b (61, three-space) and ⑴⑵ (13,
// direct), each under its colon: the input with blanks, or the working string
// as the normalisation leaves it (`normalised`).
std::string three_lists(const char* second_circled, const char* second_letter, const char* second_paren,
                        bool normalised) {
  const std::string gap = normalised ? "$2$" : "     ";
  const std::string three = normalised ? "$$$" : "   ";
  const std::string one = normalised ? "$" : " ";
  const std::string end = normalised ? "$7$" : "";
  return gbk("要求/v" + one + "：/wm" + gap + "①/m" + gap + "内容/n" + gap + second_circled + "/m" + gap + "说明/n" +
             one + "：/wm" + gap + "a/x" + three + "苹果/n" + gap + second_letter + "/x" + three + "香蕉/n" + gap +
             "完/v" + one + "：/wm" + gap + "⑴/m" + gap + "甲/n" + gap + second_paren + "/m" + gap + "乙/n" + one +
             "。/wj" + end);
}

TEST(EnumerationEndToEnd, OutputFilesAreThoseOfTheTextWithoutLists) {
  // The same text with every second item made the first again selects
  // nothing: the step then does nothing, and what it made for the lists must
  // not reach the files. The two texts differ in three word bytes, which the
  // annotated text copies; everything else must be the same.
  const EnumerationResult selected = select(three_lists("②", "b", "⑵", true));
  EXPECT_EQ(selected.of(11).positions.size(), 3u);
  EXPECT_EQ(selected.of(61).positions.size(), 3u);
  EXPECT_EQ(selected.of(13).positions.size(), 3u);
  for (const ClassResult& c : select(three_lists("①", "a", "⑴", true)).classes) {
    EXPECT_TRUE(c.positions.empty()) << c.class_number;
  }

  const test_support::ProgramRun a = test_support::run_program(three_lists("②", "b", "⑵", false));
  const test_support::ProgramRun b = test_support::run_program(three_lists("①", "a", "⑴", false));
  EXPECT_EQ(a.status, 0);
  // 要求/v is bytes 1 to 6, one blank before ：/wm.
  EXPECT_EQ(a.err,
            "annotate: the input file ./分词文件d.txt has one blank between two tokens at byte 7, the first place "
            "with fewer than three, but the library's patterns have three blanks between tokens: a sentence with "
            "fewer is not found, or only by chance; write three blanks between tokens\n");
  EXPECT_EQ(a.parameters, b.parameters);
  EXPECT_EQ(a.response, b.response);
  ASSERT_TRUE(a.annotated.has_value());
  ASSERT_TRUE(b.annotated.has_value());
  ASSERT_EQ(a.annotated->size(), b.annotated->size());
  std::vector<std::pair<int, int>> differing;  // (without lists, with lists)
  for (std::size_t i = 0; i < a.annotated->size(); ++i) {
    const auto with_byte = static_cast<unsigned char>((*a.annotated)[i]);
    const auto without_byte = static_cast<unsigned char>((*b.annotated)[i]);
    if (with_byte != without_byte) differing.emplace_back(without_byte, with_byte);
  }
  EXPECT_EQ(differing, (std::vector<std::pair<int, int>>{{0xD9, 0xDA}, {'a', 'b'}, {0xC5, 0xC6}}));
}

}  // namespace
}  // namespace annotate
