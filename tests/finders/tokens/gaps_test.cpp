// Gap-marker and sentence-end finders: gap markers after tags, the colon form,
// the tag classes, markers cut by the end of the text, and the tail position.
#include "finders/tokens/gaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/finders/finder_cases.h"

namespace annotate {
namespace {

using finder_cases::Case;
using finder_cases::Pair;
using finder_cases::token;

// A row names just the finders it is about, each with the full list expected from it; an empty
// list says that the finder must find nothing in that text.
class GapCases : public ::testing::TestWithParam<Case> {};

TEST_P(GapCases, ListTheMarkerOrTheTag) { finder_cases::expect_case(GetParam()); }

// Finders named after a marker list the marker's first "$", while those for sentence ends list the
// tag's first byte: "wky$5$" gives 3 for the one and 0 for the other. In the colon form "wm15$2$"
// the finder for gaps after punctuation gives 2, the digit "1", though the marker's "$" is at 4.
// With a slash and four "@" the "/" is listed, so the three tokens of that row give 0, 8 and 16.
const Case kCases[] = {
    {"wj then a short gap: no sentence end",
     "wj$2$",
     {{FINDER_PAIR(mark2_or_3), {2}}, {FINDER_PAIR(mark2_or_3_after_punct), {2}}}},
    {"n then a short gap: a sentence end",
     "n$2$",
     {{FINDER_PAIR(mark2_or_3), {1}},
      {FINDER_PAIR(mark2_or_3_after_punct), {}},
      {FINDER_PAIR(mark2_or_3_after_closer), {}},
      {FINDER_PAIR(mark2_or_3_after_opener), {}},
      {FINDER_PAIR(mark4to7_after_punct), {}},
      {FINDER_PAIR(mark4to7_after_closer), {}},
      {FINDER_PAIR(mark4to7_after_opener), {}}}},
    {"wky then a long gap ends a sentence",
     "wky$5$",
     {{FINDER_PAIR(mark4to7), {3}},
      {FINDER_PAIR(mark4to7_after_closer), {3}},
      {FINDER_PAIR(wky_mark4to7), {0}},
      {FINDER_PAIR(end_punct_or_wm_or_tag_mark4to7), {0}}}},
    {"wkz then a long gap does not",
     "wkz$5$",
     {{FINDER_PAIR(mark4to7_after_opener), {3}},
      {FINDER_PAIR(mark4to7_after_closer), {}},
      {FINDER_PAIR(end_punct_or_wm_or_tag_mark4to7), {}}}},
    {"wf then three separators",
     "wf$$$",
     {{FINDER_PAIR(wf_mark4to7), {}}, {FINDER_PAIR(end_punct_or_wm_or_tag_mark4to7), {}}}},
    {"wf then a long gap",
     "wf$4$",
     {{FINDER_PAIR(wf_mark4to7), {0}}, {FINDER_PAIR(end_punct_or_wm_or_tag_mark4to7), {0}}}},
    {"wm ends a sentence whatever follows",
     "wm$$$",
     {{FINDER_PAIR(wm_for_ends), {0}}, {FINDER_PAIR(end_punct_or_wm_or_tag_mark4to7), {0}}}},
    {"wfy then $7$", "wfy$7$", {{FINDER_PAIR(end_punct_or_wm_or_tag_mark4to7), {0}}}},
    {"wfz then $7$", "wfz$7$", {{FINDER_PAIR(end_punct_or_wm_or_tag_mark4to7), {}}}},
    {"wj, wt and ww at the end of the text",
     "wj$wt$ww",
     {{FINDER_PAIR(end_punct_or_wm_or_tag_mark4to7), {0, 3, 6}},
      {FINDER_PAIR(wj_mark4to7), {}},
      {FINDER_PAIR(wt_mark4to7), {}},
      {FINDER_PAIR(ww_mark4to7), {}}}},
    {"colon form, short gap: the first digit is recorded",
     "wm15$2$",
     {{FINDER_PAIR(mark2_or_3_after_punct), {2}},
      {FINDER_PAIR(mark2_or_3), {4}},
      {FINDER_PAIR(mark4to7_after_punct), {}}}},
    {"colon form, long gap",
     "wm15$5$",
     {{FINDER_PAIR(mark4to7_after_punct), {2}},
      {FINDER_PAIR(mark4to7), {4}},
      {FINDER_PAIR(mark2_or_3_after_punct), {}}}},
    {"colon form: the gap class is the marker's, not the digits'",
     "wm14$2$",
     {{FINDER_PAIR(mark4to7_after_punct), {}}, {FINDER_PAIR(mark2_or_3_after_punct), {2}}}},
    {"colon form: first digit 2 and 9 as the second",
     "wm29$3$",
     {{FINDER_PAIR(mark2_or_3_after_punct), {2}}}},
    {"colon form: first digit 3 or 0 is none",
     "wm35$3$wm05$6$",
     {{FINDER_PAIR(mark2_or_3_after_punct), {}}, {FINDER_PAIR(mark4to7_after_punct), {}}}},
    {"colon form cut before its closing $",
     "wm15$2",
     {{FINDER_PAIR(mark2_or_3_after_punct), {}}}},
    {"a tag and a long gap cut before its closing $",
     "wky$5",
     {{FINDER_PAIR(mark4to7_after_closer), {}},
      {FINDER_PAIR(wky_mark4to7), {}},
      {FINDER_PAIR(end_punct_or_wm_or_tag_mark4to7), {}}}},
    {"slash and four @ before end punctuation",
     "/@@@@wj$/@@@@wt$/@@@@ww",
     {{FINDER_PAIR(mark2to7_or_slash_at4_end_punct), {0, 8, 16}}}},
    {"slash and eight @: only the gap markers",
     token("wj") + "$3$" + token("wm"),
     {{FINDER_PAIR(mark2to7_or_slash_at4_end_punct), {11}}}},
    {"slash and four @ before another tag", "/@@@@wm", {{FINDER_PAIR(mark2to7_or_slash_at4_end_punct), {}}}},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, GapCases, ::testing::ValuesIn(kCases));

// These finders need no particular tag before the marker. The last one also takes a "/" and four
// "@" before end punctuation, so a text meant to give nothing for the whole table must avoid that
// form as well.
const Pair kMarkerFinders[] = {
    FINDER_PAIR(mark2to7),        FINDER_PAIR(mark2to7_for_round),
    FINDER_PAIR(mark2to7_for_ends), FINDER_PAIR(mark2_or_3),
    FINDER_PAIR(mark4to7),        FINDER_PAIR(mark2to7_or_slash_at4_end_punct),
};

// Every digit between two "$": "$2$" and "$3$" are short gaps, "$4$" to "$7$"
// long ones; "$0$", "$1$", "$8$" and "$9$" are no gap markers.
TEST(GapMarkers, ShortAndLongGapsByDigit) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    // The first "$" has to be a std::string: adding a char to a plain literal would move a pointer
    // instead of joining text.
    const std::string marker = std::string("$") + digit + "$";
    const bool is_short = digit == '2' || digit == '3';
    const bool is_long = digit >= '4' && digit <= '7';
    // Positions{0} is a list with the single entry 0, the offset of the opening "$", and
    // Positions{} is an empty list. For the digit 3 the combined and the short finders give {0}
    // and the long one nothing; for 8 all of them give nothing.
    const Positions at0 = (is_short || is_long) ? Positions{0} : Positions{};
    EXPECT_EQ(find_mark2to7(as_bytes(marker)), at0) << marker;
    EXPECT_EQ(find_mark2to7_for_round(as_bytes(marker)), at0) << marker;
    EXPECT_EQ(find_mark2_or_3(as_bytes(marker)), is_short ? Positions{0} : Positions{}) << marker;
    EXPECT_EQ(find_mark4to7(as_bytes(marker)), is_long ? Positions{0} : Positions{}) << marker;
  }
}

// A "$" and a digit at the end of the text, or before a "/" (a separator
// before a token whose word is that digit), are no gap marker.
TEST(GapMarkers, NoMarkerWithoutItsClosingDollar) {
  // In the last text the "$" at 1 and the digit at 2 are followed by the "/" at 3. That token has
  // eight "@", not four, so the finder that also takes slashes stays empty as well. Find and count
  // are separate functions, hence a check of each.
  for (const std::string text : {"$3", "$3/", "n$7", "$$6/@@@@@@@@m"}) {
    for (const Pair& pair : kMarkerFinders) {
      EXPECT_EQ(pair.find(as_bytes(text)), Positions{}) << pair.name << " on " << text;
      EXPECT_EQ(pair.count(as_bytes(text)), 0) << pair.name << " on " << text;
    }
  }
}

// The tag classes: a gap right after a punctuation tag, a closing tag or an
// opening tag is no sentence end; a long gap after "wf", "wp", "ws" or a
// closing tag ends one, after the other punctuation tags "wj", "wm", "wt",
// "ww" end one by themselves.
TEST(GapMarkers, GapAfterEachTagClass) {
  // These tags are two bytes long, which puts the marker's "$" at 2. The last check keeps the
  // classes apart: a gap after plain punctuation must not be listed as one after a closing tag.
  for (const std::string tag : {"wd", "wf", "wj", "wm", "wn", "wp", "ws", "wt", "ww"}) {
    EXPECT_EQ(find_mark2_or_3_after_punct(as_bytes(tag + "$3$")), Positions{2}) << tag;
    EXPECT_EQ(find_mark4to7_after_punct(as_bytes(tag + "$6$")), Positions{2}) << tag;
    EXPECT_EQ(find_mark4to7_after_closer(as_bytes(tag + "$6$")), Positions{}) << tag;
  }
  // None of these belongs to the plain punctuation class, although "wk" and "wy" are the first two
  // letters of tags in the closing and opening classes. The length varies here ("n" is one byte),
  // but a count of 0 needs no offset.
  for (const std::string tag : {"wh", "wb", "wk", "wy", "n"}) {
    EXPECT_EQ(count_mark2_or_3_after_punct(as_bytes(tag + "$3$")), 0) << tag;
    EXPECT_EQ(count_mark4to7_after_punct(as_bytes(tag + "$6$")), 0) << tag;
    EXPECT_EQ(count_end_punct_or_wm_or_tag_mark4to7(as_bytes(tag + "$6$")), 0) << tag;
  }
  // Closing tags have three bytes, so the marker is at 3, while the sentence end is recorded at
  // the tag, at 0. The same tag before "$3$" gives no sentence end.
  for (const std::string tag : {"wfy", "wiy", "wky", "wly", "wzy"}) {
    EXPECT_EQ(find_mark2_or_3_after_closer(as_bytes(tag + "$2$")), Positions{3}) << tag;
    EXPECT_EQ(find_mark4to7_after_closer(as_bytes(tag + "$7$")), Positions{3}) << tag;
    EXPECT_EQ(count_mark4to7_after_opener(as_bytes(tag + "$7$")), 0) << tag;
    EXPECT_EQ(find_end_punct_or_wm_or_tag_mark4to7(as_bytes(tag + "$7$")), Positions{0}) << tag;
    EXPECT_EQ(count_end_punct_or_wm_or_tag_mark4to7(as_bytes(tag + "$3$")), 0) << tag;
  }
  // An opening tag differs from its closing partner in the last letter alone, as in "wkz" and
  // "wky", except for "wyz" and "wzy", where the last two letters change places. Even "$7$" after
  // an opening tag ends no sentence.
  for (const std::string tag : {"wfz", "wiz", "wkz", "wlz", "wyz"}) {
    EXPECT_EQ(find_mark2_or_3_after_opener(as_bytes(tag + "$2$")), Positions{3}) << tag;
    EXPECT_EQ(find_mark4to7_after_opener(as_bytes(tag + "$7$")), Positions{3}) << tag;
    EXPECT_EQ(count_mark4to7_after_closer(as_bytes(tag + "$7$")), 0) << tag;
    EXPECT_EQ(count_end_punct_or_wm_or_tag_mark4to7(as_bytes(tag + "$7$")), 0) << tag;
  }
  // The digits 4 and 3 stand on either side of the limit between long and short gaps, so a limit
  // moved by one makes one of these two checks fail.
  for (const std::string tag : {"wf", "wp", "ws"}) {
    EXPECT_EQ(find_end_punct_or_wm_or_tag_mark4to7(as_bytes(tag + "$4$")), Positions{0}) << tag;
    EXPECT_EQ(count_end_punct_or_wm_or_tag_mark4to7(as_bytes(tag + "$3$")), 0) << tag;
  }
}

// Each tag's long-gap finder takes its own tag only, and only before a long
// gap.
TEST(GapMarkers, EachTagBeforeALongGap) {
  // A tag added here is also put into the text of every other row, so each finder is tried against
  // all the tags in the table.
  const struct {
    const char* tag;
    Pair pair;
  } kTags[] = {
      {"wf", FINDER_PAIR(wf_mark4to7)},   {"wky", FINDER_PAIR(wky_mark4to7)},
      {"wiy", FINDER_PAIR(wiy_mark4to7)}, {"ws", FINDER_PAIR(ws_mark4to7)},
      {"wp", FINDER_PAIR(wp_mark4to7)},   {"wzy", FINDER_PAIR(wzy_mark4to7)},
      {"wly", FINDER_PAIR(wly_mark4to7)}, {"wfy", FINDER_PAIR(wfy_mark4to7)},
      {"wj", FINDER_PAIR(wj_mark4to7)},   {"ww", FINDER_PAIR(ww_mark4to7)},
      {"wt", FINDER_PAIR(wt_mark4to7)},
  };
  for (const auto& t : kTags) {
    const std::string tag = t.tag;
    // The tag before a short and then a long gap, then every other tag
    // before a long gap.
    std::string text = token(tag) + "$3$" + token(tag) + "$7$";
    // This brings in tags that share a beginning: for "wf" the text also holds "wfy$5$", which
    // must not match because a "y" stands between "wf" and the marker.
    for (const auto& other : kTags) {
      if (std::string(other.tag) != tag) text += token(other.tag) + "$5$";
    }
    // The sum is the first token's nine bytes of "/" and "@", its tag, the three bytes of "$3$",
    // and the nine bytes before the second tag. For "wf" that is 9 + 2 + 3 + 9 = 23, and for "wky"
    // 24. The first token must not be listed, since its gap is short.
    const int second = 9 + static_cast<int>(tag.size()) + 3 + 9;
    EXPECT_EQ(t.pair.find(as_bytes(text)), Positions{second}) << t.pair.name;
  }
}

// Only the last value counts: 30 + 13 = 43, and the 0 and the 14 play no part. The entries already
// in the list stay in front, so the count is the list's length plus one.
TEST(TailPosition, LastEntryPlus13IsAppended) {
  const std::vector<int> values = {0, 14, 30};
  EXPECT_EQ(append_last_plus_13(values, {}), Positions{43});
  EXPECT_EQ(append_last_plus_13_count(values, {}), 1);
  const std::vector<int> list = {3, 8};
  EXPECT_EQ(append_last_plus_13(values, list), (Positions{3, 8, 43}));
  EXPECT_EQ(append_last_plus_13_count(values, list), 3);
}

// A sum of 0 is not appended: here -13 + 13 = 0, so the list comes back as it was. The 5 before it
// would give 18, which shows that no earlier value is used in its place. With no values there is
// no last entry to read, and the list again comes back unchanged.
TEST(TailPosition, NothingAppendedWithoutValuesOrForAZeroEntry) {
  const std::vector<int> list = {3, 8};
  const std::vector<int> minus13 = {5, -13};
  EXPECT_EQ(append_last_plus_13(minus13, list), (Positions{3, 8}));
  EXPECT_EQ(append_last_plus_13_count(minus13, list), 2);
  EXPECT_EQ(append_last_plus_13({}, list), (Positions{3, 8}));
  EXPECT_EQ(append_last_plus_13_count({}, list), 2);
  EXPECT_EQ(append_last_plus_13({}, {}), Positions{});
  EXPECT_EQ(append_last_plus_13_count({}, {}), 0);
}

}  // namespace
}  // namespace annotate
