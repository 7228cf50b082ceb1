// Punctuation-tag, bracket-tag, nesting-mark and class-total finders: tags
// inside longer tags, nested forms, marked gap markers and the class totals.
#include "finders/tokens/marks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "finders/tokens/pos_tags.h"
#include "tests/finders/finder_cases.h"

namespace annotate {
namespace {

using finder_cases::Case;
using finder_cases::Pair;
using finder_cases::token;

// The fixture adds nothing to TestWithParam; it gives the TEST_P body and the instantiation
// further down one name to meet under. The table has no effect until that instantiation hands it
// over.
class MarkCases : public ::testing::TestWithParam<Case> {};

TEST_P(MarkCases, ListTheFirstByteOfTheLiteral) { finder_cases::expect_case(GetParam()); }

// A row holds a description, a text, and finder pairs with the positions wanted from them; an
// empty list asks for no match. token() puts nine bytes before the tag, so the tag's first letter
// stands at 9. In token("n") + "g3$" the n is at 9 and the g at 10, hence 9 for ng and 10 for
// gmark1to7. Texts written without token() count from 0.
const Case kCases[] = {
    {"wfy: a wf that the book-title list takes out again",
     token("wfy") + "$",
     {{FINDER_PAIR(wf), {9}},
      {FINDER_PAIR(wfy), {9}},
      {FINDER_PAIR(wfy_or_wfz), {9}},
      {FINDER_PAIR(bracket_tags), {9}}}},
    {"8j is no wj", token("8j"), {{FINDER_PAIR(8j), {9}}, {FINDER_PAIR(wj), {}}}},
    {"wj is no 8j", token("wj"), {{FINDER_PAIR(wj), {9}}, {FINDER_PAIR(8j), {}}}},
    {"www: overlapping matches", "www", {{FINDER_PAIR(ww), {0, 1}}}},
    {"wk at the end",
     token("wk"),
     {{FINDER_PAIR(wkz), {}}, {FINDER_PAIR(wky), {}}, {FINDER_PAIR(wky_or_wkz), {}}}},
    {"wiy is no bracket of the bracket list",
     "wiy",
     {{FINDER_PAIR(wiy), {0}}, {FINDER_PAIR(wiy_or_wyz), {0}}, {FINDER_PAIR(bracket_tags), {}}}},
    {"wyz is no bracket of the bracket list",
     "wyz",
     {{FINDER_PAIR(wyz), {0}}, {FINDER_PAIR(wiy_or_wyz), {0}}, {FINDER_PAIR(bracket_tags), {}}}},
    {"0yz", "0yz", {{FINDER_PAIR(0yz), {0}}, {FINDER_PAIR(0iy_or_0yz), {0}}, {FINDER_PAIR(wyz), {}}}},
    {"1kz",
     "1kz",
     {{FINDER_PAIR(1kz), {0}},
      {FINDER_PAIR(1ky_or_1kz), {0}},
      {FINDER_PAIR(digit_bracket_tags), {0}},
      {FINDER_PAIR(wkz), {}}}},
    {"n before a gap marker marked g",
     token("n") + "g3$",
     {{FINDER_PAIR(gmark1to7), {10}},
      {FINDER_PAIR(gmark2to7_or_imark2to7), {10}},
      {FINDER_PAIR(imark1to7), {}},
      {FINDER_PAIR(ng), {9}}}},
    {"i2$ at the start",
     "i2$",
     {{FINDER_PAIR(imark1to7), {0}}, {FINDER_PAIR(gmark2to7_or_imark2to7), {0}}, {FINDER_PAIR(gmark1to7), {}}}},
    {"g1$: a digit that is never marked",
     "g1$",
     {{FINDER_PAIR(gmark1to7), {0}}, {FINDER_PAIR(gmark2to7_or_imark2to7), {}}}},
    {"i1$: a digit that is never marked",
     "i1$",
     {{FINDER_PAIR(imark1to7), {0}}, {FINDER_PAIR(gmark2to7_or_imark2to7), {}}}},
    {"g8$, i0$ and a g2 cut by the end",
     "g8$i0$g2",
     {{FINDER_PAIR(gmark1to7), {}}, {FINDER_PAIR(imark1to7), {}}, {FINDER_PAIR(gmark2to7_or_imark2to7), {}}}},
    {"$0$", "$0$", {{FINDER_PAIR(mark0), {0}}}},
    {"$1$ and $00$", "$1$$00$", {{FINDER_PAIR(mark0), {}}}},
    {"a class total after the tag m, before a gap marker",
     "m1180$2$",
     {{FINDER_PAIR(class_total_codes), {1}}}},
    {"two class totals in a row", "11801280", {{FINDER_PAIR(class_total_codes), {0, 4}}}},
    {"a class total inside a longer run of digits", "11180", {{FINDER_PAIR(class_total_codes), {1}}}},
    {"no item class, or not ending in 80",
     "1780$3180$7180$1181$1118",
     {{FINDER_PAIR(class_total_codes), {}}}},
    {"the first three digits of a total at the end", "m118", {{FINDER_PAIR(class_total_codes), {}}}},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, MarkCases, ::testing::ValuesIn(kCases));

// A nesting mark replaces the "w" of its tag: the nested form is found by its
// own finder and never by the plain tag's.
TEST(NestingMarks, NestedTagIsNoPlainTag) {
  // A plain tag may serve several rows, as wj does for 8j and 2j, so a plain finder is tried
  // against different digits in the place of its w.
  const struct {
    const char* nested;
    Pair nested_pair;
    Pair plain_pair;
  } kForms[] = {
      {"8j", FINDER_PAIR(8j), FINDER_PAIR(wj)},   {"5w", FINDER_PAIR(5w), FINDER_PAIR(ww)},
      {"7t", FINDER_PAIR(7t), FINDER_PAIR(wt)},   {"2j", FINDER_PAIR(2j), FINDER_PAIR(wj)},
      {"9w", FINDER_PAIR(9w), FINDER_PAIR(ww)},   {"6t", FINDER_PAIR(6t), FINDER_PAIR(wt)},
      {"0yz", FINDER_PAIR(0yz), FINDER_PAIR(wyz)}, {"0iy", FINDER_PAIR(0iy), FINDER_PAIR(wiy)},
      {"1kz", FINDER_PAIR(1kz), FINDER_PAIR(wkz)}, {"1ky", FINDER_PAIR(1ky), FINDER_PAIR(wky)},
      {"3iz", FINDER_PAIR(3iz), FINDER_PAIR(wiz)}, {"3zy", FINDER_PAIR(3zy), FINDER_PAIR(wzy)},
      {"4lz", FINDER_PAIR(4lz), FINDER_PAIR(wlz)}, {"4ly", FINDER_PAIR(4ly), FINDER_PAIR(wly)},
  };
  for (const auto& f : kForms) {
    const std::string text = token(f.nested) + "$";
    // f.nested + 1 is pointer arithmetic on the literal and skips its first byte: "8j" leaves "j"
    // and gives "wj", "0yz" gives "wyz". A form added to the table must therefore have exactly one
    // byte where the plain tag has its w.
    const std::string plain = token(std::string("w") + (f.nested + 1)) + "$";
    // Both finders run over both texts. A finder that accepted the digit and the w alike would
    // pass the two position checks and fail the two counts of 0.
    EXPECT_EQ(f.nested_pair.find(as_bytes(text)), Positions{9}) << f.nested;
    EXPECT_EQ(f.plain_pair.count(as_bytes(text)), 0) << f.nested;
    EXPECT_EQ(f.plain_pair.find(as_bytes(plain)), Positions{9}) << plain;
    EXPECT_EQ(f.nested_pair.count(as_bytes(plain)), 0) << plain;
  }
}

// The nested bracket tags inside quotation marks, and only they, carry a
// digit the bracket-digit list takes.
TEST(NestingMarks, DigitBracketTagsAreTheBracketsInsideQuotationMarks) {
  for (const std::string form : {"1ky", "1kz", "3iz", "3zy", "4ly", "4lz"}) {
    EXPECT_EQ(find_digit_bracket_tags(as_bytes(form)), Positions{0}) << form;
  }
  // 0yz and 0iy are bracket forms with another digit. 1kk, 3zz and 4ll start with a digit and
  // letter that the list takes but end in a wrong letter, so a finder that looked at two bytes
  // alone would be caught.
  for (const std::string form : {"0yz", "0iy", "8j", "2j", "1kk", "3zz", "4ll"}) {
    EXPECT_EQ(count_digit_bracket_tags(as_bytes(form)), 0) << form;
  }
}

// The gap markers marked inside brackets or quotation marks, digit by digit.
TEST(NestingMarks, MarkedGapMarkersByDigit) {
  // One digit is tried on both sides of each range: 0 and 8 lie just outside 1 to 7, and 1
  // separates that range from 2 to 7. For '1' the one-letter finders count 1 and the combined
  // finder counts 0.
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string g = std::string("g") + digit + "$";
    const std::string i = std::string("i") + digit + "$";
    const bool one_to_seven = digit >= '1' && digit <= '7';
    const bool two_to_seven = digit >= '2' && digit <= '7';
    EXPECT_EQ(count_gmark1to7(as_bytes(g)), one_to_seven ? 1 : 0) << g;
    EXPECT_EQ(count_imark1to7(as_bytes(i)), one_to_seven ? 1 : 0) << i;
    EXPECT_EQ(count_gmark1to7(as_bytes(i)), 0) << i;
    EXPECT_EQ(count_imark1to7(as_bytes(g)), 0) << g;
    EXPECT_EQ(count_gmark2to7_or_imark2to7(as_bytes(g)), two_to_seven ? 1 : 0) << g;
    EXPECT_EQ(count_gmark2to7_or_imark2to7(as_bytes(i)), two_to_seven ? 1 : 0) << i;
    // The first two bytes without the closing "$", such as "g3", must not count even for a digit
    // in the range, so a finder may not read past the end or assume the "$".
    EXPECT_EQ(count_gmark1to7(as_bytes(g.substr(0, 2))), 0) << g;
  }
}

// The class totals are class x 100 + 80 for the 18 item classes; no other
// "dd80" is one.
TEST(ClassTotals, EveryItemClassAndNothingElse) {
  // The set is written out instead of being computed, so that the finder is compared with an
  // independent list. A new item class has to be added here as well.
  const std::set<int> classes = {11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26, 30, 40, 51, 52, 61, 62};
  for (int first_two = 0; first_two <= 99; ++first_two) {
    const int total = first_two * 100 + 80;
    std::string digits = std::to_string(total);
    // to_string gives fewer than four digits for a small number, and the code is a four-byte text.
    // For first_two = 0 the total is 80 and becomes "0080"; for 3 it is 380 and becomes "0380".
    digits.insert(0, 4 - digits.size(), '0');
    const bool is_class = classes.count(first_two) == 1;
    // The m before the digits moves a match to position 1, so a finder that reported 0 for any hit
    // would fail.
    EXPECT_EQ(find_class_total_codes(as_bytes("m" + digits + "$2$")), is_class ? Positions{1} : Positions{})
        << digits;
    std::string other = digits;
    // Changing the last digit turns "1180" into "1181": the first two digits still name a class,
    // but the ending is no longer 80.
    other[3] = '1';
    EXPECT_EQ(count_class_total_codes(as_bytes(other)), 0) << other;
  }
}

}  // namespace
}  // namespace annotate
