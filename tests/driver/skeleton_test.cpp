/*
 * Checks how marked text becomes a tag skeleton: a slot fill goes in after each tag's "/", then
 * the words are dropped so that tags, separators and gap markers remain. Most tests run the steps
 * through StepRun up to a chosen point and read the products from its run; the word spans, the
 * slot fill and the slash count check are also called directly. Word spans count bytes in the
 * marked text, before the fill, while the two slash lists count in the expanded text and in the
 * skeleton. The last test runs the whole program and compares the start of its output with a
 * stored trace.
 */
#include "driver/skeleton.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "tests/driver/step_fixture.h"
#include "tests/support/files.h"
#include "tests/support/program.h"

namespace annotate {
namespace {

using test_support::gbk;
using test_support::StepRun;
using test_support::UpTo;
using ::testing::StartsWith;

// StepRun takes this literal as it stands, while run_program gets it through gbk. The expected
// lengths are those of GBK, two bytes to a character, so "苹果" counts 4.
const char kOverview[] = "我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj";

// The numbers hang together. The slashes at 2, 8, 13 of the marked text move by 8 for each fill
// before them, to 2, 16, 29. Dropping the words takes out 16 bytes, so 99 becomes 83, and the
// slash at 16 moves to 12 because the two words up to it held 4 bytes.
TEST(Skeleton, OverviewSentence) {
  StepRun s(kOverview, UpTo::skeleton);
  const TagSkeleton& r = s.run.tag_skeleton;
  EXPECT_EQ(to_string(r.expanded),
            gbk("我/@@@@@@@@ri$吃/@@@@@@@@v$了/@@@@@@@@ule$一/@@@@@@@@m$个/@@@@@@@@q$苹果/@@@@@@@@n$。/@@@@@@@@wj$7$"));
  EXPECT_EQ(r.expanded.size(), 99u);
  EXPECT_EQ(r.expanded_slash_pos, (Positions{2, 16, 29, 44, 57, 72, 85}));
  EXPECT_EQ(r.word_start, (std::vector<int>{0, 5, 10, 17, 22, 27, 34}));
  EXPECT_EQ(r.word_len, (std::vector<int>{2, 2, 2, 2, 2, 4, 2}));
  EXPECT_EQ(s.skeleton(), "/@@@@@@@@ri$/@@@@@@@@v$/@@@@@@@@ule$/@@@@@@@@m$/@@@@@@@@q$/@@@@@@@@n$/@@@@@@@@wj$7$");
  EXPECT_EQ(r.skeleton.size(), 83u);
  EXPECT_EQ(r.slash_pos, (Positions{0, 12, 23, 36, 47, 58, 69}));
  // The last "/" is at 69 and its fill takes 70 to 77, so the tag itself begins at 78.
  EXPECT_EQ(r.skeleton[78], 'w');
  EXPECT_TRUE(s.console.captured().ends_with(
      "------括充前的分格符数组p1[]：---------------2,8,13,20,25,32,37,-------字符替换是否出错?---：oK"));
}

// A word_start of 0 for the first word is the word's own first byte. Otherwise the start is the
// byte before the word, so start + 1 + length gives the position of its "/".
struct SkeletonCase {
  const char* what;
  const char* input;
  const char* skeleton;
  std::vector<int> word_start;
  std::vector<int> word_len;
};

class Skeletons : public ::testing::TestWithParam<SkeletonCase> {};

// Besides the expected texts, this holds the skeleton to one "/" for each position in p1, so a "/"
// that is itself a word must vanish with the words.
TEST_P(Skeletons, KeepTagsSeparatorsAndWhatFollowsTheLastTag) {
  const SkeletonCase& c = GetParam();
  StepRun s(c.input, UpTo::skeleton);
  EXPECT_EQ(s.skeleton(), gbk(c.skeleton)) << c.what;
  EXPECT_EQ(s.run.tag_skeleton.word_start, c.word_start) << c.what;
  EXPECT_EQ(s.run.tag_skeleton.word_len, c.word_len) << c.what;
  EXPECT_EQ(s.run.tag_skeleton.slash_pos.size(), s.run.marks.p1.size()) << c.what;
}

// Without a "$" since the tag before, a word starts at that tag's last byte. In "a/nb/v" the
// second start is 3, the "b", and the length is 0 because the next "/" follows at 4.
const SkeletonCase kSkeletonCases[] = {
    {"one token", "我/r", "/@@@@@@@@r$7$", {0}, {2}},
    {"four leading blanks", "    我/rr 。/wj", "$1$/@@@@@@@@ri$/@@@@@@@@wj$7$", {2, 8}, {2, 2}},
    {"a lone \"?\" between separators goes with its \"$\"", "好/a ? 吗/y", "/@@@@@@@@a$/@@@@@@@@y$7$", {0, 6},
     {2, 2}},
    {"a word that is a \"/\"", "//w", "/@@@@@@@@w$7$", {0}, {1}},
    {"a last tag of five letters gets no end fill", "我/r 们/udeng", "/@@@@@@@@r$/@@@@@@@@udeng", {0, 4}, {2, 2}},
    {"nesting marks stay in the tags", "（/wkz 好/a 。/wj ）/wky",
     "/@@@@@@@@wkz$/@@@@@@@@a$/@@@@@@@@8j$/@@@@@@@@wky$7$", {0, 6, 11, 17}, {2, 2, 2, 2}},
    {"a marked gap marker follows its tag", "（/wkz 好/a     坏/a ）/wky",
     "/@@@@@@@@wkz$/@@@@@@@@ag2$/@@@@@@@@a$/@@@@@@@@wky$7$", {0, 6, 13, 18}, {2, 2, 2, 2}},
    // Tokens parted by a line end alone: the next word starts after the tag,
    // taking the line end with it, so the wj stays in the skeleton.
    {"two lines", "。/wj\r\n他/r 来/v", "/@@@@@@@@wj/@@@@@@@@r$/@@@@@@@@v$7$", {0, 4, 11}, {2, 4, 2}},
    {"a tab between tokens", "好/a\t坏/a", "/@@@@@@@@a/@@@@@@@@a$7$", {0, 3}, {2, 3}},
    {"no \"$\" before a later \"/\"", "a/nb/v", "/@@@@@@@@nb/@@@@@@@@v$7$", {0, 3}, {1, 0}},
    {"a text that starts with a line end", "x/w\r\n他/r", "/@@@@@@@@w/@@@@@@@@r$7$", {0, 2}, {1, 4}},
    {"a fraction word", "1/2/m", "/@@@@@@@@2/@@@@@@@@m$7$", {0, 2}, {1, 0}},
    {"no \"/\" at all: no end fill, no word", "你好  吗", "你好$$吗", {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Texts, Skeletons, ::testing::ValuesIn(kSkeletonCases));

// The trace is still printed for an empty text: the list of positions between the dashes is empty,
// and no slashes against no slashes counts as correct.
TEST(Skeleton, EmptyTextGivesEmptyProducts) {
  StepRun s("", UpTo::skeleton);
  EXPECT_TRUE(s.run.tag_skeleton.expanded.empty());
  EXPECT_TRUE(s.run.tag_skeleton.skeleton.empty());
  EXPECT_TRUE(s.run.tag_skeleton.word_len.empty());
  EXPECT_TRUE(s.run.tag_skeleton.slash_pos.empty());
  EXPECT_TRUE(s.console.captured().ends_with("---------------" "-------字符替换是否出错?---：oK"));
}

// Stops at the marked text and calls word_spans itself, with gaps of two, three and seven blanks
// between the words.
TEST(WordSpans, BlankSeparatedWordsStartAtTheLastDollar) {
  // Blank-separated text: every word starts at the last "$" before its "/".
  StepRun s("甲/n  乙/v   丙/n       丁/wj", UpTo::marked);
  const BracketMarks& m = s.run.marks;
  const WordSpans spans = word_spans(m.marked, m.dollar_pos, m.p1);
  for (std::size_t k = 0; k < m.p1.size(); ++k) {
    int last = 0;
    // Keeps the last match in list order, which is the nearest "$" only while dollar_pos is
    // ascending.
    for (int d : m.dollar_pos) {
      if (d < m.p1[k]) last = d;
    }
    EXPECT_EQ(spans.start[k], k == 0 ? 0 : last);
    // The extra 1 is the "$" at which a later word's span starts; the first word has none before
    // it.
    EXPECT_EQ(spans.start[k] + spans.length[k] + (k == 0 ? 0 : 1), m.p1[k]);
  }
}

// Equal counts print oK, and 7 against 5 prints the difference, 2. No line end is written, so the
// two messages run together in the captured text.
TEST(SlashCheck, SaysHowManySlashesTheSkeletonLost) {
  auto console = platform::Console::in_memory();
  print_slash_check(console, 7, 7);
  print_slash_check(console, 7, 5);
  EXPECT_EQ(console.captured(), "-------字符替换是否出错?---：oK-------字符替换是否出错?---：2处错误！");
}

TEST(SlotFill, SkipsPositionsOutsideTheText) {
  EXPECT_EQ(to_string(insert_slot_fill(as_bytes("a/b"), std::vector<int>{1, 7, -1})), "a/@@@@@@@@b");
  EXPECT_EQ(to_string(insert_slot_fill(as_bytes("ab"), std::vector<int>{})), "ab");
}

// The slot fill by its definition: after each "/" position of the list that
// lies in the text and not before the last one taken, the fill goes in.
std::string slot_filled(const std::string& text, const std::vector<int>& slashes) {
  std::string out;
  // First byte not yet copied. A position below it is a repeat or out of order and is skipped:
  // with "a/b/" and {3, 1}, the 3 copies all four bytes and the 1 then adds nothing.
  std::size_t from = 0;
  for (int slash : slashes) {
    if (slash < 0 || static_cast<std::size_t>(slash) >= text.size() || static_cast<std::size_t>(slash) < from) {
      continue;
    }
    out += text.substr(from, static_cast<std::size_t>(slash) + 1 - from);
    out += kSlotFill;
    from = static_cast<std::size_t>(slash) + 1;
  }
  // When the last byte was taken, `from` equals the size, for which substr gives an empty string
  // rather than throwing.
  return out + text.substr(from);
}

// The case "ab" with {0, 1} shows that the byte at a listed position need not be a "/": the list
// alone decides where the fill goes.
TEST(SlotFill, HandWorkedLists) {
  struct Case {
    std::string text;
    std::vector<int> slashes;
    std::string expected;
  };
  const Case cases[] = {
      {"", {0}, ""},
      {"a/", {1}, "a/@@@@@@@@"},
      {"/a/", {0, 2}, "/@@@@@@@@a/@@@@@@@@"},
      {"a/b/", {3, 1}, "a/b/@@@@@@@@"},
      {"a/b", {1, 1}, "a/@@@@@@@@b"},
      {"ab", {0, 1}, "a@@@@@@@@b@@@@@@@@"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(to_string(insert_slot_fill(as_bytes(c.text), c.slashes)), c.expected) << c.text;
  }
}

// Random texts and position lists, in order or not, repeated, negative or
// past the end: the fill goes where the definition puts it.
TEST(SlotFill, RandomPositionsAsTheDefinitionGives) {
  // The fixed seed repeats the same rounds on each run with the same standard library; the
  // distributions may give other values on another one.
  std::mt19937 rng(5101);
  std::uniform_int_distribution<int> length(0, 40);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 3000; ++round) {
    std::string text(static_cast<std::size_t>(length(rng)), '\0');
    for (char& ch : text) ch = static_cast<char>(byte(rng));
    // Reaches two below 0 and two past the size, so both bounds are tried even for an empty text.
    std::uniform_int_distribution<int> position(-2, static_cast<int>(text.size()) + 2);
    std::vector<int> slashes(static_cast<std::size_t>(length(rng) / 4));
    for (int& slash : slashes) slash = position(rng);
    // Even rounds test ascending lists, odd rounds keep the drawn order, where the rule about
    // earlier positions matters.
    if (round % 2 == 0) std::sort(slashes.begin(), slashes.end());
    EXPECT_EQ(to_string(insert_slot_fill(as_bytes(text), slashes)), slot_filled(text, slashes));
  }
}

TEST(Trace, StepsOneToSixOfTheOverviewSentence) {
  const auto golden = test_support::read_file(ANNOTATE_TEST_DATA "/trace_steps_1_6.txt");
  // Must stop the test here, since the golden text is dereferenced below.
  ASSERT_TRUE(golden.has_value());
  const test_support::ProgramRun run = test_support::run_program(gbk(kOverview));
  EXPECT_EQ(run.status, 0);
  // Only the beginning is compared, so output of later steps can change without touching the
  // stored trace.
  EXPECT_THAT(run.out, StartsWith(*golden));
}

}  // namespace
}  // namespace annotate
