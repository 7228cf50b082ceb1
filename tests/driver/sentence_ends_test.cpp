// Sentence ends and their end types over small tag skeletons. In each written
// form a "|" marks every expected sentence end.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "tests/driver/token_coding_fixture.h"

namespace annotate {
namespace {

using token_coding::Coding;

// One skeleton and what the step must find in it. A "|" is not a byte of the skeleton: it stands
// just before the byte where an end is expected, which is the "w" of a punctuation tag or, after a
// plain word, the "$" that opens the gap marker.
struct EndCase {
  const char* what;
  std::string_view form;
  std::vector<std::pair<int, int>> end_types;  // per sentence: first and second digit
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EndCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }

// GoogleTest allows only letters, digits and underscores here, so the descriptions with their
// blanks cannot serve as names. The index starts again at 0 in each instantiation, and the
// prefixes Tags and Gaps keep the names apart.
std::string case_name(const testing::TestParamInfo<EndCase>& param) {
  return "case" + std::to_string(param.index);
}

class SentenceEnds : public testing::TestWithParam<EndCase> {};

// Checks the positions first, then their count, then the digit pairs, so a failure shows whether
// an end was misplaced or only wrongly typed.
TEST_P(SentenceEnds, EndsAndEndTypes) {
  const EndCase& c = GetParam();
  Coding coding(c.form);
  coding.code_tokens_only();
  const auto& run = coding.run;
  EXPECT_EQ(run.ends.period_pos, coding.marks);
  EXPECT_EQ(run.ends.n036, static_cast<int>(coding.marks.size()));
  std::vector<std::pair<int, int>> types;
  // The length of end_type1 drives the loop, so end_type2 must be at least as long. Comparing
  // whole vectors afterwards also fails on a sentence too many or too few.
  for (std::size_t t = 0; t < run.features.end_type1.size(); ++t) {
    types.emplace_back(run.features.end_type1[t], run.features.end_type2[t]);
  }
  EXPECT_EQ(types, c.end_types);
}

// One digit of each pair is 0: the first digit is set for the full stop, question and exclamation
// marks and for bare gaps, the second for the other marks. A full stop or colon ends a sentence
// even before a single "$", while a semicolon or round closer needs a long gap such as "$4$". In
// the ellipsis case the "$7$" after the last noun is a gap of its own, hence the second pair {5,
// 0}.
INSTANTIATE_TEST_SUITE_P(
    Tags, SentenceEnds,
    testing::Values(
        EndCase{"full stop", "/ri$/v$/|wj$7$", {{1, 0}}},
        EndCase{"question mark", "/ri$/v$/|ww$7$", {{2, 0}}},
        EndCase{"exclamation mark", "/ri$/v$/|wt$7$", {{3, 0}}},
        EndCase{"two full stops in one paragraph", "/ri$/|wj$/ri$/|wj$7$", {{1, 0}, {1, 0}}},
        EndCase{"colon before one separator", "/ri$/|wm$/n$/|wj$7$", {{0, 2}, {1, 0}}},
        EndCase{"colon before a short gap", "/n$/|wm$2$/n$/|wj$7$", {{0, 2}, {1, 0}}},
        EndCase{"colon at the end", "/ri$/|wm$7$", {{0, 2}}},
        EndCase{"semicolon before one separator", "/n$/wf$/n$/|wj$7$", {{1, 0}}},
        EndCase{"semicolon before a long gap", "/n$/|wf$4$/n$/|wj$7$", {{0, 1}, {1, 0}}},
        EndCase{"closing round bracket before a long gap", "/wkz$/n$/|wky$5$/n$/|wj$7$", {{0, 3}, {1, 0}}},
        EndCase{"closing round bracket before one separator", "/wkz$/n$/wky$/n$/|wj$7$", {{1, 0}}},
        EndCase{"closing quotation mark at the end", "/wyz$/n$/|wiy$7$", {{0, 4}}},
        EndCase{"ellipsis before a long gap", "/n$/|ws$6$/n|$7$", {{0, 5}, {5, 0}}},
        EndCase{"dash before a long gap", "/n$/|wp$4$/n$/|wj$7$", {{0, 6}, {1, 0}}},
        EndCase{"closing square bracket at the end", "/wiz$/n$/|wzy$7$", {{0, 7}}},
        EndCase{"closing curly bracket at the end", "/wlz$/n$/|wly$7$", {{0, 8}}},
        EndCase{"closing book-title mark at the end", "/wfz$/n$/|wfy$7$", {{0, 9}}},
        EndCase{"full stop in quotation marks, then the closing mark", "/wyz$/n$/2j$/|wiy$7$", {{0, 4}}}),
    case_name);

// A gap right after a word ends a sentence with first digit 4 for "$2$" and "$3$", and 5 for "$4$"
// and "$7$". It ends none after an opening mark or a comma, at the start of the skeleton, or when
// nested as "g3$"; "$1$" is too short to count.
INSTANTIATE_TEST_SUITE_P(
    Gaps, SentenceEnds,
    testing::Values(
        EndCase{"short gap between two nouns", "/n|$2$/n$/|wj$7$", {{4, 0}, {1, 0}}},
        EndCase{"six blanks between two nouns", "/n|$3$/n$/|wj$7$", {{4, 0}, {1, 0}}},
        EndCase{"short gap after an opening book-title mark", "/wfz$2$/n$/wfy$/|wj$7$", {{1, 0}}},
        EndCase{"long gap after an opening bracket", "/n$/wkz$5$/n$/wky$/|wj$7$", {{1, 0}}},
        EndCase{"final long gap after a noun", "/ri$/v$/n|$7$", {{5, 0}}},
        EndCase{"long gap in the middle after a noun", "/n|$4$/n$/|wj$7$", {{5, 0}, {1, 0}}},
        EndCase{"comma before a long gap joins two parts", "/n$/wd$7$/n$/|wj$7$", {{1, 0}}},
        EndCase{"gap marker nested in brackets", "/wkz$/ng3$/n$/wky$/|wj$7$", {{1, 0}}},
        EndCase{"four blanks are no gap", "/n$1$/n$/|wj$7$", {{1, 0}}},
        EndCase{"skeleton that opens with a gap", "$2$/n$/|wj$7$", {{1, 0}}},
        EndCase{"gap before the first slash", "\n$2$/n$/|wj$7$", {{1, 0}}},
        EndCase{"no end at all", "/ri$/wd$7$", {}},
        EndCase{"empty skeleton", "", {}}),
    case_name);

// The "|" here points at the semicolon expected in wf_mid_pos, not at a sentence end. wf_pos holds
// four entries because "wfz" and "wfy" also begin with "wf"; the plain list drops those two, and
// the middle list also drops the semicolon before "$4$".
TEST(SentenceEndLists, SemicolonsBesideBookTitleMarks) {
  Coding coding("/wfz$/n$/wfy$/|wf$/n$/wf$4$/n$/wj$7$");
  coding.code_tokens_only();
  const SkeletonLists& lists = coding.run.ends.lists;
  EXPECT_EQ(lists.wf_pos.size(), 4u);
  EXPECT_EQ(lists.wf_plain_pos.size(), 2u);
  EXPECT_EQ(lists.wf_mid_pos, Positions{coding.marks[0]});
  EXPECT_TRUE(lists.wm_mid_pos.empty());
}

// As written, the last "/" is at 7; the slot fills of eight bytes after the two slashes before it
// move it to 23. Without a "/" there is no tail.
TEST(SentenceEndLists, TailIsTheLastSlashPlus13) {
  Coding coding("/ri$/n$/wd");
  coding.code_tokens_only();
  EXPECT_EQ(coding.run.ends.lists.tail_pos, Positions{23 + 13});
  Coding none("$7$");
  none.code_tokens_only();
  EXPECT_TRUE(none.run.ends.lists.tail_pos.empty());
}

}  // namespace
}  // namespace annotate
