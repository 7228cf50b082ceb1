// The lists the enumeration step holds its items against: gap markers "$2$"
// to "$7$" at their first "$", end marks before three separators at the "w"
// of their tag (the mark decides the tag), and colons tagged wm at their "/",
// before a gap marker or before three separators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finders/items/items.h"
#include "tests/finders/finder_cases.h"

namespace annotate {
namespace {

using finder_cases::Case;

class EnumerationListCases : public ::testing::TestWithParam<Case> {};

TEST_P(EnumerationListCases, ListTheRecordedByte) { finder_cases::expect_case(GetParam()); }

const Case kCases[] = {
    {"gap markers of the digits 1, 2 and 7",
     "a/n$1$b/n$2$c/n$7$",
     {{FINDER_PAIR(mark2to7_for_items), {9, 15}}}},
    {"gap markers sharing a $", "$2$3$", {{FINDER_PAIR(mark2to7_for_items), {0, 2}}}},
    {"a gap marker cut before its closing $", "n$5", {{FINDER_PAIR(mark2to7_for_items), {}}}},
    {"three separators are no gap marker", "n$$$", {{FINDER_PAIR(mark2to7_for_items), {}}}},
    {"。 tagged wj before three separators",
     "\xA1\xA3/wj$$$",
     {{FINDER_PAIR(end_punct_dollar3), {3}}, {FINDER_PAIR(mark2to7_for_items), {}}}},
    {"? tagged ww before three separators", "?/ww$$$", {{FINDER_PAIR(end_punct_dollar3), {2}}}},
    {"？ tagged ww and ！ tagged wt",
     "\xA3\xBF/ww$$$\xA3\xA1/wt$$$",
     {{FINDER_PAIR(end_punct_dollar3), {3, 11}}}},
    {"! tagged wt, then . tagged wj", "!/wt$$$./wj$$$", {{FINDER_PAIR(end_punct_dollar3), {2, 9}}}},
    {"a mark with another mark's tag", "?/wj$$$!/ww$$$./wt$$$", {{FINDER_PAIR(end_punct_dollar3), {}}}},
    {"？ before a gap marker",
     "\xA3\xBF/ww$2$",
     {{FINDER_PAIR(end_punct_dollar3), {}}, {FINDER_PAIR(mark2to7_for_items), {5}}}},
    {"? before two separators and a letter", "?/ww$$a", {{FINDER_PAIR(end_punct_dollar3), {}}}},
    {"the full-width full stop ． (0xA3 0xAE) is no end mark",
     "\xA3\xAE/wj$$$",
     {{FINDER_PAIR(end_punct_dollar3), {}}}},
    {"the byte after the three separators is not examined",
     "?/ww$$$$",
     {{FINDER_PAIR(end_punct_dollar3), {2}}}},
    {"： before a gap marker",
     "\xA3\xBA/wm$3$",
     {{FINDER_PAIR(colon_wm_mark2to7), {2}},
      {FINDER_PAIR(colon_wm_dollar3), {}},
      {FINDER_PAIR(mark2to7_for_items), {5}}}},
    {"： before three separators",
     "\xA3\xBA/wm$$$",
     {{FINDER_PAIR(colon_wm_mark2to7), {}}, {FINDER_PAIR(colon_wm_dollar3), {2}}}},
    {": before the gap markers $2$ and $7$",
     ":/wm$2$:/wm$7$",
     {{FINDER_PAIR(colon_wm_mark2to7), {1, 8}}, {FINDER_PAIR(colon_wm_dollar3), {}}}},
    {": before $1$ or $8$",
     ":/wm$1$:/wm$8$",
     {{FINDER_PAIR(colon_wm_mark2to7), {}}, {FINDER_PAIR(colon_wm_dollar3), {}}}},
    {": with another or a shorter tag",
     ":/w$$$:/wp$$$:/wmq$2$",
     {{FINDER_PAIR(colon_wm_mark2to7), {}}, {FINDER_PAIR(colon_wm_dollar3), {}}}},
    {": before two separators and a letter",
     ":/wm$$a",
     {{FINDER_PAIR(colon_wm_mark2to7), {}}, {FINDER_PAIR(colon_wm_dollar3), {}}}},
    {"a colon cut inside its gap marker", ":/wm$3", {{FINDER_PAIR(colon_wm_mark2to7), {}}}},
    {"the empty text",
     "",
     {{FINDER_PAIR(mark2to7_for_items), {}},
      {FINDER_PAIR(end_punct_dollar3), {}},
      {FINDER_PAIR(colon_wm_mark2to7), {}},
      {FINDER_PAIR(colon_wm_dollar3), {}}}},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, EnumerationListCases, ::testing::ValuesIn(kCases));

// Of the ten digits between two "$", 2 to 7 make a gap marker for the items
// and close a colon's gap marker; 0, 1, 8 and 9 do not.
TEST(EnumerationLists, GapMarkerDigitsTwoToSeven) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    const bool marker = digit >= '2' && digit <= '7';
    const std::string gap = std::string("$") + digit + "$";
    EXPECT_EQ(find_mark2to7_for_items(as_bytes(gap)), marker ? Positions{0} : Positions{}) << gap;
    EXPECT_EQ(count_mark2to7_for_items(as_bytes(gap)), marker ? 1 : 0) << gap;
    const std::string colon = ":/wm" + gap;
    EXPECT_EQ(find_colon_wm_mark2to7(as_bytes(colon)), marker ? Positions{1} : Positions{}) << colon;
    EXPECT_EQ(count_colon_wm_mark2to7(as_bytes(colon)), marker ? 1 : 0) << colon;
  }
}

// Every mark with every end tag: each mark takes its own tag only.
TEST(EnumerationLists, EachEndMarkTakesItsOwnTag) {
  const struct {
    const char* mark;
    char tag;  // the second letter of the mark's tag
  } kMarks[] = {
      {"?", 'w'}, {"\xA3\xBF", 'w'}, {".", 'j'}, {"\xA1\xA3", 'j'}, {"!", 't'}, {"\xA3\xA1", 't'},
  };
  for (const auto& m : kMarks) {
    for (char tag : {'w', 'j', 't'}) {
      const std::string text = std::string(m.mark) + "/w" + tag + "$$$";
      const int w = static_cast<int>(std::string(m.mark).size()) + 1;
      const bool own = tag == m.tag;
      EXPECT_EQ(find_end_punct_dollar3(as_bytes(text)), own ? Positions{w} : Positions{}) << text;
      EXPECT_EQ(count_end_punct_dollar3(as_bytes(text)), own ? 1 : 0) << text;
    }
  }
}

// Every byte of a listed text replaced by every byte value: the pair lists it
// exactly when the value is one its test takes at that byte.
TEST(EnumerationLists, EveryTestedByteTakesOnlyItsValues) {
  const struct {
    finder_cases::Pair pair;
    std::string text;
    std::vector<std::string> accepted;  // per byte of text
  } kLists[] = {
      {FINDER_PAIR(mark2to7_for_items), "$5$", {"$", "234567", "$"}},
      {FINDER_PAIR(end_punct_dollar3), "?/ww$$$", {"?\xBF", "/", "w", "w", "$", "$", "$"}},
      {FINDER_PAIR(end_punct_dollar3), "./wj$$$", {".\xA3", "/", "w", "j", "$", "$", "$"}},
      {FINDER_PAIR(end_punct_dollar3), "!/wt$$$", {"!\xA1", "/", "w", "t", "$", "$", "$"}},
      {FINDER_PAIR(colon_wm_mark2to7), ":/wm$7$", {":\xBA", "/", "w", "m", "$", "234567", "$"}},
      {FINDER_PAIR(colon_wm_dollar3), ":/wm$$$", {":\xBA", "/", "w", "m", "$", "$", "$"}},
  };
  for (const auto& list : kLists) {
    ASSERT_EQ(list.accepted.size(), list.text.size());
    for (std::size_t at = 0; at < list.text.size(); ++at) {
      for (int v = 0; v < 256; ++v) {
        std::string changed = list.text;
        changed[at] = static_cast<char>(v);
        const bool accepted = list.accepted[at].find(static_cast<char>(v)) != std::string::npos;
        ASSERT_EQ(list.pair.count(as_bytes(changed)), accepted ? 1 : 0)
            << list.pair.name << ": byte " << v << " at " << at << " of " << list.text;
      }
    }
  }
}

}  // namespace
}  // namespace annotate
