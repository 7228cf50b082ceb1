// POS families and fine codes: which tags count in which family, what fine code
// each gets, and how the two POS strings write it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/driver/token_coding_fixture.h"

namespace annotate {
namespace {

using token_coding::Coding;

// Looks a family up by its letter with a linear scan. On a miss it records a non-fatal failure and
// still hands back the first row, because a reference has to refer to something. The calling test
// therefore runs on, and its later comparisons then use the wrong family. The table must not be
// empty.
const Family& family_of(char letter) {
  for (const Family& f : families()) {
    if (f.letter == letter) return f;
  }
  ADD_FAILURE() << "no family " << letter;
  return families().front();
}

// Per family with entries: its fine codes, or for a family without finer tags
// a 0 per entry. Families not named have no entry.
using Entries = std::map<char, std::vector<int>>;

// Turns the lists of a run into one map that a test can compare in a single step. Each family row
// holds member pointers that say which lists of FamilyLists are its own, so the loop needs no case
// per family. Families with an empty selection are left out, which lets an expected map name just
// the families that count.
Entries entries_of(const FamilyLists& lists) {
  Entries out;
  for (const Family& f : families()) {
    const Positions& selection = lists.*f.selection;
    if (selection.empty()) continue;
    // A null fine pointer marks a family without finer tags. Two t tokens, for example, become {0,
    // 0}, so the number of entries is still compared.
    out[f.letter] = f.fine != nullptr ? lists.*f.fine : std::vector<int>(selection.size(), 0);
    // Positions and fine codes are parallel lists, one code per position. For a family without a
    // fine list this compares the selection with itself and holds trivially.
    EXPECT_EQ((f.fine != nullptr ? lists.*f.fine : selection).size(), selection.size()) << f.letter;
  }
  return out;
}

// One token of a finer tag, then a full stop.
struct FineTagCase {
  std::string_view tag;  // as the tag skeleton holds it
  char family;
  // 0 for the bare family letter, and for every tag of a family without finer tags.
  int code;
  // What str0i0 holds for the token, with a star between the characters. It follows the code and
  // not the tag, so ri is written r*r.
  std::string_view spelled;
};

// GoogleTest finds this by argument-dependent lookup and prints the tag in failure messages.
void PrintTo(const FineTagCase& c, std::ostream* os) { *os << c.tag; }

class FineTags : public testing::TestWithParam<FineTagCase> {};

TEST_P(FineTags, OneTokenOfItsFamilyWithItsCode) {
  const FineTagCase& c = GetParam();
  // The tag nr1 becomes "/nr1$/wj$7$", which codes as two tokens: the tag and the full stop. The
  // stop adds "##" to both strings and no entry to any family.
  Coding coding('/' + std::string(c.tag) + "$/wj$7$");
  coding.code_all();
  const auto& run = coding.run;
  EXPECT_EQ(entries_of(run.families), (Entries{{c.family, {c.code}}}));
  EXPECT_EQ(run.tokens.tok_pos.size(), 2u);
  EXPECT_EQ(run.pos_strings.str0a0, std::string(1, c.family) + "##");
  EXPECT_EQ(run.pos_strings.str0i0, std::string(c.spelled) + "##");
  // The characters that the fine spelling has beyond the single coarse letter: n*r*1 has five, so
  // the total is 4, and a bare n gives 0.
  EXPECT_EQ(run.pos_strings.fine_extra_total, std::vector<int>{static_cast<int>(c.spelled.size()) - 1});
  // A token's code in prz036 is its family's code plus 100. Family n has code 2, so its tokens
  // carry 102 whatever the finer tag is.
  EXPECT_EQ(family_of(c.family).pos_code + 100, run.tokens.prz036.front());
}

// Test names may hold only letters, digits and underscores, so other characters are replaced. They
// must also be unique, so two tags may not differ in replaced characters alone. The cast is needed
// because isalnum is undefined for negative char values.
std::string fine_tag_name(const testing::TestParamInfo<FineTagCase>& param) {
  std::string name;
  for (const char ch : param.param.tag) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// Tags that share a code also share a spelling, as uyi and uyy do with 9 and u*y*y. Codes 4 and 6
// of v are absent here because vyou and vx count in further families too, which the single entry
// expected by FineTags can't express; FamilyExceptions has them.
INSTANTIATE_TEST_SUITE_P(
    EveryFineTag, FineTags,
    testing::Values(
        FineTagCase{"n", 'n', 0, "n"}, FineTagCase{"nr", 'n', 1, "n*r"}, FineTagCase{"nr1", 'n', 2, "n*r*1"},
        FineTagCase{"nr2", 'n', 3, "n*r*2"}, FineTagCase{"nrj", 'n', 4, "n*r*j"},
        FineTagCase{"nrf", 'n', 5, "n*r*f"}, FineTagCase{"ns", 'n', 6, "n*s"}, FineTagCase{"nsf", 'n', 7, "n*s*f"},
        FineTagCase{"nt", 'n', 8, "n*t"}, FineTagCase{"nz", 'n', 9, "n*z"}, FineTagCase{"nl", 'n', 10, "n*l"},
        FineTagCase{"ng", 'n', 11, "n*g"}, FineTagCase{"nw", 'n', 12, "n*w"},
        FineTagCase{"v", 'v', 0, "v"}, FineTagCase{"vd", 'v', 1, "v*d"}, FineTagCase{"vn", 'v', 2, "v*n"},
        FineTagCase{"vshi", 'v', 3, "v*s*h*i"}, FineTagCase{"vf", 'v', 5, "v*f"}, FineTagCase{"vi", 'v', 7, "v*i"},
        FineTagCase{"vl", 'v', 8, "v*l"}, FineTagCase{"vg", 'v', 9, "v*g"},
        FineTagCase{"a", 'a', 0, "a"}, FineTagCase{"ad", 'a', 1, "a*d"}, FineTagCase{"an", 'a', 2, "a*n"},
        FineTagCase{"ag", 'a', 3, "a*g"}, FineTagCase{"al", 'a', 4, "a*l"},
        FineTagCase{"r", 'r', 0, "r"}, FineTagCase{"ri", 'r', 1, "r*r"}, FineTagCase{"rr", 'r', 1, "r*r"},
        FineTagCase{"rz", 'r', 2, "r*z"}, FineTagCase{"rzt", 'r', 3, "r*z*t"}, FineTagCase{"rzs", 'r', 4, "r*z*s"},
        FineTagCase{"rzv", 'r', 5, "r*z*v"}, FineTagCase{"ry", 'r', 6, "r*y"}, FineTagCase{"ryt", 'r', 7, "r*y*t"},
        FineTagCase{"rys", 'r', 8, "r*y*s"}, FineTagCase{"ryv", 'r', 9, "r*y*v"}, FineTagCase{"rg", 'r', 10, "r*g"},
        FineTagCase{"q", 'q', 0, "q"}, FineTagCase{"qt", 'q', 1, "q*t"}, FineTagCase{"qv", 'q', 2, "q*v"},
        FineTagCase{"p", 'p', 0, "p"}, FineTagCase{"pba", 'p', 1, "p*b*a"}, FineTagCase{"pbei", 'p', 2, "p*b*e*i"},
        FineTagCase{"c", 'c', 0, "c"}, FineTagCase{"ci", 'c', 1, "c*c"}, FineTagCase{"cc", 'c', 1, "c*c"},
        FineTagCase{"u", 'u', 0, "u"}, FineTagCase{"uzhe", 'u', 1, "u*z*h*e"}, FineTagCase{"ule", 'u', 2, "u*l*e"},
        FineTagCase{"uguo", 'u', 3, "u*g*u*o"}, FineTagCase{"ude1", 'u', 4, "u*d*e*1"},
        FineTagCase{"ude2", 'u', 5, "u*d*e*2"}, FineTagCase{"ude3", 'u', 6, "u*d*e*3"},
        FineTagCase{"usuo", 'u', 7, "u*s*u*o"}, FineTagCase{"udeng", 'u', 8, "u*d*e*n*g"},
        FineTagCase{"uyi", 'u', 9, "u*y*y"}, FineTagCase{"uyy", 'u', 9, "u*y*y"}, FineTagCase{"udh", 'u', 10, "u*d*h"},
        FineTagCase{"uls", 'u', 11, "u*l*s"}, FineTagCase{"uzhi", 'u', 12, "u*z*h*i"},
        FineTagCase{"ulian", 'u', 13, "u*l*i*a*n"},
        FineTagCase{"x", 'x', 0, "x"}, FineTagCase{"xi", 'x', 1, "x*x"}, FineTagCase{"xx", 'x', 1, "x*x"},
        FineTagCase{"xu", 'x', 2, "x*u"},
        // Families without finer tags: one letter, whatever the tag.
        FineTagCase{"t", 't', 0, "t"}, FineTagCase{"tg", 't', 0, "t"}, FineTagCase{"s", 's', 0, "s"},
        FineTagCase{"f", 'f', 0, "f"}, FineTagCase{"b", 'b', 0, "b"}, FineTagCase{"bl", 'b', 0, "b"},
        FineTagCase{"z", 'z', 0, "z"}, FineTagCase{"m", 'm', 0, "m"}, FineTagCase{"mg", 'm', 0, "m"},
        FineTagCase{"d", 'd', 0, "d"}, FineTagCase{"e", 'e', 0, "e"}, FineTagCase{"y", 'y', 0, "y"},
        FineTagCase{"o", 'o', 0, "o"}, FineTagCase{"h", 'h', 0, "h"}, FineTagCase{"k", 'k', 0, "k"},
        FineTagCase{"delete", 'y', 0, "y"}),
    fine_tag_name);

// Tags whose letters count in more families or in none, and tags that a
// nesting mark lengthens. Each form is followed by a full stop.
struct ExceptionCase {
  const char* what;
  // One or more tags joined by "$/", with a leading slash but no closing "$", since the test
  // appends that together with the full stop.
  std::string_view form;
  // Codes within a family stand in token order: "/nsf$/ns" gives {7, 6}. The map says nothing
  // about order between families; the two strings show that.
  Entries entries;
  std::string_view coarse;  // str0a0 before the full stop
  std::string_view fine;    // str0i0 before the full stop
};

void PrintTo(const ExceptionCase& c, std::ostream* os) { *os << c.what; }

// The descriptions contain spaces and can't serve as test names, so the index is used. Inserting a
// case renumbers those after it.
std::string exception_name(const testing::TestParamInfo<ExceptionCase>& param) {
  return "case" + std::to_string(param.index);
}

class FamilyExceptions : public testing::TestWithParam<ExceptionCase> {};

// Nothing separates tokens in the strings. For vyou the fine string is v*y*o*u followed by o and
// u, hence "v*y*o*uou", while the coarse one is "vou".
TEST_P(FamilyExceptions, EntriesAndCoarseString) {
  const ExceptionCase& c = GetParam();
  Coding coding(std::string(c.form) + "$/wj$7$");
  coding.code_all();
  EXPECT_EQ(entries_of(coding.run.families), c.entries);
  EXPECT_EQ(coding.run.pos_strings.str0a0, std::string(c.coarse) + "##");
  EXPECT_EQ(coding.run.pos_strings.str0i0, std::string(c.fine) + "##");
}

// Letter case matters: url counts in x and r, URL in x alone. Punctuation such as the dash or
// brackets appears in both strings without an entry. A digit after a nested tag leaves its code
// unchanged, so ng3 gets 11 just as ng does.
INSTANTIATE_TEST_SUITE_P(
    Tags, FamilyExceptions,
    testing::Values(
        ExceptionCase{"vyou is also an o and a u", "/vyou", {{'v', {4}}, {'o', {0}}, {'u', {0}}}, "vou", "v*y*o*uou"},
        ExceptionCase{"vx is also an x", "/vx", {{'v', {6}}, {'x', {0}}}, "vx", "v*xx"},
        ExceptionCase{"url is an x and an r", "/url", {{'x', {0}}, {'r', {0}}}, "xr", "xr"},
        ExceptionCase{"URL is an x", "/URL", {{'x', {0}}}, "x", "x"},
        ExceptionCase{"XU is in no family", "/XU", {}, "", ""},
        ExceptionCase{"ulian followed by n keeps the n", "/ulian$/n", {{'u', {13}}, {'n', {0}}}, "un", "u*l*i*a*nn"},
        ExceptionCase{"URL followed by u keeps the u", "/URL$/u", {{'x', {0}}, {'u', {0}}}, "xu", "xu"},
        ExceptionCase{"XU followed by u keeps the u", "/XU$/u", {{'u', {0}}}, "u", "u"},
        ExceptionCase{"delete is one y", "/delete", {{'y', {0}}}, "y", "y"},
        ExceptionCase{"nr beside nr1", "/nr$/nr1", {{'n', {1, 2}}}, "nn", "n*rn*r*1"},
        ExceptionCase{"nrj and nrf together", "/nrj$/nrf", {{'n', {4, 5}}}, "nn", "n*r*jn*r*f"},
        ExceptionCase{"ns beside nsf", "/nsf$/ns", {{'n', {7, 6}}}, "nn", "n*s*fn*s"},
        ExceptionCase{"rz beside its longer tags", "/rz$/rzt$/rzs$/rzv", {{'r', {2, 3, 4, 5}}}, "rrrr", "r*zr*z*tr*z*sr*z*v"},
        ExceptionCase{"ry beside its longer tags", "/ryv$/ry$/ryt$/rys", {{'r', {9, 6, 7, 8}}}, "rrrr", "r*y*vr*yr*y*tr*y*s"},
        ExceptionCase{"pba after a dash", "/wp$/pba", {{'p', {1}}}, "_p", "_p*b*a"},
        ExceptionCase{"qt and qv", "/qt$/qv", {{'q', {1, 2}}}, "qq", "q*tq*v"},
        ExceptionCase{"letters of no family", "/i$/j$/l$/g", {}, "", ""},
        ExceptionCase{"w tags other than wh and wb", "/wd$/wn", {}, ",.", ",."},
        ExceptionCase{"n before a gap nested in brackets reads ng", "/wkz$/ng3$/wky", {{'n', {11}}}, "(n)", "(n*g)"},
        ExceptionCase{"v before a gap nested in quotation marks reads vi", "/wyz$/vi3$/wiy", {{'v', {7}}}, "'v'", "'v*i'"},
        ExceptionCase{"r before a nested gap reads rg", "/wkz$/rg2$/wky", {{'r', {10}}}, "(r)", "(r*g)"},
        ExceptionCase{"x before a nested gap reads xi", "/wyz$/xi4$/wiy", {{'x', {1}}}, "'x'", "'x*x'"},
        ExceptionCase{"a before a nested gap reads ag", "/wkz$/ag5$/wky", {{'a', {3}}}, "(a)", "(a*g)"}),
    exception_name);

// wh and wb have position lists of their own that no row of families() selects, so entries_of
// stays empty. Their codes 123 and 124 follow directly on 122, the code of x tokens. In str0a0 wh
// is written x, the same letter as family x, so that string alone can't tell them apart.
TEST(FamilyWhAndWb, CodesOfTheirOwn) {
  Coding coding("/wh$/wb$/wj$7$");
  coding.code_all();
  EXPECT_EQ(coding.run.families.wh_pos.size(), 1u);
  EXPECT_EQ(coding.run.families.wb_pos.size(), 1u);
  EXPECT_TRUE(entries_of(coding.run.families).empty());
  EXPECT_EQ(coding.run.tokens.prz036, (std::vector<int>{123, 124, 155}));
  EXPECT_EQ(coding.run.pos_strings.str0a0, "x%##");
}

// The families by code and the fine tags by family and code, as a search of
// the tables from the first row finds them, for every letter and for codes
// below, inside and above the tables' ranges.
const Family* plain_family(int code) {
  const auto found =
      std::find_if(families().begin(), families().end(), [code](const Family& f) { return f.pos_code == code; });
  return found == families().end() ? nullptr : &*found;
}

// A miss gives an empty view, the same result that the tested lookup must give.
std::string_view plain_spelled(char family, int code) {
  const auto found = std::find_if(fine_tags().begin(), fine_tags().end(),
                                  [&](const FineTag& t) { return t.family == family && t.code == code; });
  return found == fine_tags().end() ? std::string_view{} : found->spelled;
}

TEST(FamilyLookups, AsASearchOfTheTablesFinds) {
  // The extreme values would expose a lookup that overflows while computing an index or skips a
  // bounds check. The loop below adds every code from -3 to 60.
  std::vector<int> codes = {INT_MIN, INT_MIN + 1, 100, 154, 1000, INT_MAX - 1, INT_MAX};
  for (int code = -3; code <= 60; ++code) codes.push_back(code);
  for (const int code : codes) {
    EXPECT_EQ(family_with_code(code), plain_family(code)) << code;
    // The counter is an int because a char could never reach 256 and the loop would not end. Where
    // char is signed, the cast turns 200 into -56, so negative letters are tried as well.
    for (int letter = 0; letter < 256; ++letter) {
      const char family = static_cast<char>(letter);
      // A mismatch ends the test here, which avoids thousands of repeated failures from over
      // 18,000 combinations.
      ASSERT_EQ(spelled_fine_tag(family, code), plain_spelled(family, code)) << letter << " " << code;
    }
  }
  // Literal expectations catch an error in the tables themselves, which the comparison above would
  // miss because both sides read the same rows. Code 0 has no spelling, as a bare letter needs
  // none.
  EXPECT_EQ(spelled_fine_tag('u', 2), "u*l*e");
  EXPECT_EQ(spelled_fine_tag('n', 12), "n*w");
  EXPECT_EQ(spelled_fine_tag('n', 0), "");
  EXPECT_EQ(spelled_fine_tag('n', 13), "");
  EXPECT_EQ(spelled_fine_tag('t', 1), "");
  // Family codes start at 2 and end at 22, so the neighbours 1 and 23 must give null.
  EXPECT_EQ(family_with_code(2)->letter, 'n');
  EXPECT_EQ(family_with_code(22)->letter, 'x');
  EXPECT_EQ(family_with_code(23), nullptr);
  EXPECT_EQ(family_with_code(1), nullptr);
}

}  // namespace
}  // namespace annotate
