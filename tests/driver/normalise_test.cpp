/*
 * Checks the step that turns tagged GBK text into the form with "$" as separator. Blanks, "//" and
 * "./" are replaced first, then the end of the text is filled with separators, and last the long
 * separator runs become markers with a digit. The fill and the markers are tested alone from
 * tables, and the whole step from example sentences. As a second opinion, the same results are
 * built by plain replacements, one after another, and compared over many run lengths and random
 * texts.
 */
#include "driver/normalise.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "tests/support/gbk.h"
#include "tests/support/plain_replace.h"
#include "tests/support/text_case.h"

namespace annotate {
namespace {

using test_support::gbk;

std::string dollars(std::size_t n) { return std::string(n, '$'); }

// The working string after the normalisation step.
std::string normalised(const std::string& text) {
  return to_string(normalise_text(to_text(text)));
}

// The end fill for a text ending in "/", a tag of t bytes and exactly r
// separators, for t from 1 to 5 and r from 0 to 13.
TEST(EndFill, ByTagLengthAndTrailingSeparators) {
  constexpr int kLongest = 13;
  // Each nonzero entry brings the trailing run to twelve separators or more, which the markers
  // later turn into "$7$": for t = 1 and r = 4, 4 + 8 = 12. Where the entry is 0, the run stays as
  // the input had it, as for t = 4 and r = 6.
  const int expected[6][kLongest + 1] = {
      //  r: 0   1   2   3  4  5  6  7  8  9 10 11 12 13
      {},                                                    // t = 0: not in this table
      {14, 14, 10, 10, 8, 8, 6, 6, 5, 5, 5, 5, 8, 8},        // t = 1
      {14, 14, 10, 10, 8, 8, 6, 6, 5, 5, 5, 5, 8, 8},        // t = 2
      {14, 14, 10, 10, 8, 8, 6, 6, 5, 5, 5, 5, 8, 3},        // t = 3
      {14, 14, 10, 10, 8, 8, 0, 6, 5, 5, 5, 5, 3, 3},        // t = 4
      {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},           // t = 5
  };
  // Row 0 only keeps the index equal to the tag length, so the loop starts at 1.
  for (int t = 1; t <= 5; ++t) {
    for (int r = 0; r <= kLongest; ++r) {
      // The two bytes before the slash are one GBK character, so the slash is not the first byte
      // of the text.
      const std::string text = "\xCE\xD2/" + std::string(static_cast<std::size_t>(t), 'n') +
                               dollars(static_cast<std::size_t>(r));
      EXPECT_EQ(end_fill_length(as_bytes(text)), expected[t][r]) << "t = " << t << ", r = " << r;
    }
  }
}

struct FillCase {
  const char* what;
  std::string text;
  int fill;
  friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.what; }
};

class EndFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(EndFillTest, AppendsWhatTheRulesGive) {
  const FillCase& c = GetParam();
  EXPECT_EQ(end_fill_length(as_bytes(c.text)), c.fill) << c.what;
}

// These are the edges that the table leaves out: texts too short to look back into, a missing
// slash, and bytes that the rules pass over. In "a/$n$$" two bytes lie between the slash and the
// last two separators, so it counts as t = 2, r = 2 and gets 10. A sum of 3 + 5 means that two
// groups of rules both add their fill.
const FillCase kFillCases[] = {
    {"the empty text", "", 0},
    {"a text of one \"/\"", "/", 0},
    {"a text that ends in \"/\"", "a/", 0},
    {"no \"/\" at all", "abc$", 0},
    {"\"/\" and twelve separators: both groups", "/" + dollars(12), 3 + 5},
    {"\"/\" and thirteen separators", "/" + dollars(13), 3 + 5},
    {"the bytes between \"/\" and the end are not examined", "a/b$c", 14},
    {"separators between \"/\" and the last ones are not examined", "a/$n$$", 10},
    {"a text exactly as long as the rule's distance", "/ab", 14},
    {"a text shorter than every rule's distance", "wj", 0},
    {"a six-letter tag", "a/nnnnnn", 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, EndFillTest, ::testing::ValuesIn(kFillCases));

struct NormaliseCase {
  const char* what;
  std::string text;      // UTF-8, converted to GBK for the run
  std::string expected;  // UTF-8
  friend void PrintTo(const NormaliseCase& c, std::ostream* os) { *os << c.what; }
};

class NormaliseTest : public ::testing::TestWithParam<NormaliseCase> {};

// Both sides are converted to GBK, so the comparison is between the bytes that the program works
// on.
TEST_P(NormaliseTest, GivesTheFormEveryLaterStepScans) {
  const NormaliseCase& c = GetParam();
  EXPECT_EQ(normalised(gbk(c.text)), gbk(c.expected)) << c.what;
}

// The order of the replacements shows in these cases. "1.//w" becomes "1.~/w" because "//" goes
// first and leaves no "./" behind. "3./m" loses its only slash to "^" and therefore gets no fill.
// In "a/n $$ b/v" the blanks turn into separators before runs are counted, so the gap is four long
// and becomes "$1$".
const NormaliseCase kNormaliseCases[] = {
    {"one sentence, single blanks, no line end", "我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj",
     "我/rr$吃/v$了/ule$一/m$个/q$苹果/n$。/wj$7$"},
    {"a line end stays and the fill goes after it", "我/rr 吃/v 。/wj\r\n", "我/rr$吃/v$。/wj\r\n$7$"},
    {"a five-letter tag at the end: no fill", "等/udeng", "等/udeng"},
    {"a five-letter tag and one blank", "等/udeng ", "等/udeng$"},
    {"a five-letter tag and two blanks", "等/udeng  ", "等/udeng$7$"},
    {"\"/\" and twelve blanks", "/            ", "/$7$"},
    {"three slashes", "a///wj", "a~~/wj$7$"},
    {"a dot before a slash", "3./m 个/q", "3^m$个/q$7$"},
    {"a dot before a slash ends the text", "3./m", "3^m"},
    {"slashes before dots", "1.//w", "1.~/w$7$"},
    {"only the one-byte blank becomes \"$\"", "我/r\t你/r　他/r\n", "我/r\t你/r　他/r\n$7$"},
    {"separators in the input count with the blanks", "a/n $$ b/v", "a/n$1$b/v$7$"},
    {"the empty text", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, NormaliseTest, ::testing::ValuesIn(kNormaliseCases));

struct GapCase {
  std::size_t blanks;
  std::string separator;
  friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.blanks << " blanks"; }
};

class GapMarkerTest : public ::testing::TestWithParam<GapCase> {};

// The closing "$7$" comes from the end fill after "b/v", not from the gap under test.
TEST_P(GapMarkerTest, BlanksBetweenTokens) {
  const GapCase& c = GetParam();
  EXPECT_EQ(normalised("a/n" + std::string(c.blanks, ' ') + "b/v"), "a/n" + c.separator + "b/v$7$")
      << c.blanks << " blanks";
}

// Up to three separators stay as they are. From four to ten the digit is the length less 3, so 8
// gives 5, and longer gaps stop at 7.
const GapCase kGapCases[] = {
    {1, "$"},    {2, "$$"},    {3, "$$$"},   {4, "$1$"},   {5, "$2$"},   {8, "$5$"},
    {9, "$6$"}, {10, "$7$"}, {11, "$7$"}, {15, "$7$"}, {25, "$7$"},
};
INSTANTIATE_TEST_SUITE_P(Cases, GapMarkerTest, ::testing::ValuesIn(kGapCases));

using test_support::replace_from_start;

// The gap markers as the replacements they are made of, one after another:
// runs of eleven shrink to ten, then ten to four become "$7$" to "$1$".
std::string gap_markers_by_replacing(std::string s) {
  // Shrinking has to come first: a run of 40 must be down to ten before the loop looks for runs of
  // ten.
  s = replace_from_start(s, dollars(11), dollars(10));
  // Longest first, since replacing runs of four first would break a run of ten into pieces marked
  // "$1$".
  for (int run = 10; run >= 4; --run) {
    s = replace_from_start(s, dollars(static_cast<std::size_t>(run)), '$' + std::to_string(run - 3) + '$');
  }
  return s;
}

// The whole normalisation as its replacements one after another, the end
// fill in between.
std::string normalised_by_replacing(std::string s) {
  s = replace_from_start(s, " ", "$");
  s = replace_from_start(s, "//", "~/");
  s = replace_from_start(s, "./", "^");
  // The fill is measured here because it depends on the slashes and separators that the
  // replacements above leave, and the markers below must still see the filled run.
  s.append(static_cast<std::size_t>(end_fill_length(as_bytes(s))), '$');
  return gap_markers_by_replacing(s);
}

std::string gap_markers(const std::string& s) {
  Text text = to_text(s);
  // Works on the text in place, hence the copy made above.
  make_gap_markers(text);
  return to_string(text);
}

using MarkerCase = test_support::TextCase;

class GapMarkersTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(GapMarkersTest, MarkRunsOfFourOrMore) {
  const MarkerCase& c = GetParam();
  EXPECT_EQ(gap_markers(c.text), c.expected) << c.what;
}

// A separator that closes an earlier marker counts toward the run after it: "$7$$$$$" holds five
// separators after the 7, so it ends as "$7$2$". The explicit lengths keep the bytes after the
// NUL, where a plain literal would stop.
const MarkerCase kMarkerCases[] = {
    {"the empty text", "", ""},
    {"no separator", "a/n", "a/n"},
    {"three stay", "$$$", "$$$"},
    {"four at the start", "$$$$a", "$1$a"},
    {"ten at the end", "a" + dollars(10), "a$7$"},
    {"eleven and more shrink to ten", dollars(11) + "a" + dollars(40), "$7$a$7$"},
    {"runs beside digits keep their digits", "7$$$$7$$$$$$$$$3", "7$1$7$6$3"},
    {"a marker already in the text stays", "$7$$$$$", "$7$2$"},
    {"a NUL byte parts runs", std::string("$$\0$$", 5), std::string("$$\0$$", 5)},
    {"one of each", "a$b$$c$$$d$$$$$$e", "a$b$$c$$$d$3$e"},
};
INSTANTIATE_TEST_SUITE_P(Cases, GapMarkersTest, ::testing::ValuesIn(kMarkerCases));

// Runs of every length alone, between other bytes and next to markers' own
// digits give what the replacements one after another give.
TEST(GapMarkers, EveryRunLengthAsTheReplacementsGive) {
  // With "$1$" on the right, the run joins the neighbour's first separator and is one longer than
  // the loop count.
  const std::string sides[][2] = {{"", ""}, {"a", "b"}, {"7", "$1$"}, {"$3$x", "4"}, {"/", "\r\n"}};
  for (std::size_t run = 0; run <= 200; ++run) {
    for (const auto& side : sides) {
      const std::string text = side[0] + dollars(run) + side[1];
      EXPECT_EQ(gap_markers(text), gap_markers_by_replacing(text)) << run << " \"$\" in \"" << text << "\"";
    }
  }
}

// Random texts of separator runs, digits, slashes, dots, blanks and NUL: the
// markers and the whole normalisation give what the replacements give.
TEST(Normalise, RandomTextsAsTheReplacementsGive) {
  using namespace std::string_literals;
  // The s suffix makes "\0" a string of one byte; as a plain literal it would be empty.
  const std::string fragments[] = {"$",  "$$", "$$$$", dollars(9), dollars(12), " ",    "   ",  "/",
                                   "//", ".",  "./",   "1",        "7",         "$7$", "\0"s, "\xCE\xD2",
                                   "n",  "wj", "\r\n", "?"};
  // A fixed seed gives the same texts on each run with the same standard library, so a failure can
  // be repeated.
  std::mt19937 rng(4409);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1);
  std::uniform_int_distribution<int> count(0, 40);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    for (int i = count(rng); i > 0; --i) text += fragments[pick(rng)];
    // The markers are tried on the raw text, blanks included, before the whole step is. The first
    // mismatch ends the test.
    ASSERT_EQ(gap_markers(text), gap_markers_by_replacing(text)) << "markers of \"" << text << "\"";
    ASSERT_EQ(normalised(text), normalised_by_replacing(text)) << "normalising \"" << text << "\"";
  }
}

}  // namespace
}  // namespace annotate
