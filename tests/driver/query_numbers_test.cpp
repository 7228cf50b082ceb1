// Interval digits, spans, token count fields and the three query numbers of
// every sentence.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/driver/token_coding_fixture.h"

namespace annotate {
namespace {

using token_coding::Coding;
using token_coding::repeated;

struct Sentence {
  int span;
  int p003;
  std::uint32_t a;
  std::uint32_t b;
  std::uint32_t c;
  bool operator==(const Sentence&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Sentence& s) {
  return os << "{span " << s.span << ", p003 " << s.p003 << ", " << s.a << ", " << s.b << ", " << s.c << "}";
}

std::vector<Sentence> sentences_of(const Run& run) {
  std::vector<Sentence> out;
  for (std::size_t k = 0; k < run.query.query_num_a.size(); ++k) {
    out.push_back({run.query.sentence_span[k], run.query.p003[k], run.query.query_num_a[k], run.query.query_num_b[k],
                   run.query.query_num_c[k]});
  }
  return out;
}

struct QueryCase {
  const char* what;
  std::string form;
  std::vector<Sentence> sentences;
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.what; }

std::string query_case_name(const testing::TestParamInfo<QueryCase>& param) {
  return "case" + std::to_string(param.index);
}

class QueryNumbers : public testing::TestWithParam<QueryCase> {};

TEST_P(QueryNumbers, OfEverySentence) {
  Coding coding(GetParam().form);
  coding.code_all();
  EXPECT_EQ(sentences_of(coding.run), GetParam().sentences);
  // The numbers are made for every sentence, and the blank fill takes the
  // first "/" at 0.
  EXPECT_EQ(coding.run.query.query_num_a.size(), static_cast<std::size_t>(coding.run.ends.n036));
  EXPECT_EQ(coding.blank_fill_slashes().front(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedTexts, QueryNumbers,
    testing::Values(
        QueryCase{"two sentences of three tokens",
                  "/ri$/v$/wj$/ri$/v$/wj$7$",
                  {{37, 3, 1000000000u, 1037100000u, 1030000000u},
                   {35, 3, 1000000000u, 1035100000u, 1030000000u}}},
        QueryCase{"a short gap after two tokens, then a full stop",
                  "/ri$/v$2$/ri$/v$/wj$7$",
                  {{27, 2, 1000000000u, 1027400000u, 1020000000u},
                   {35, 3, 1000000000u, 1035100000u, 1030000000u}}},
        QueryCase{"no end punctuation", "/ri$/v$/n$7$", {{38, 2, 1000000000u, 1038500000u, 1020000000u}}},
        QueryCase{"a colon ends the first sentence",
                  "/ri$/wm$/n$/wj$7$",
                  {{26, 2, 1000000000u, 1026020000u, 1020000000u},
                   {23, 2, 1000000000u, 1023100000u, 1020000000u}}},
        // With two ends the tokens after the last one count in the last
        // sentence; with a single end they count nowhere.
        QueryCase{"tokens after the last of two ends",
                  "/ri$/wj$/ri$/wj$/n$/wd",
                  {{26, 2, 1000000000u, 1026100000u, 1020000000u},
                   {24, 4, 1000000000u, 1024100000u, 1040000000u}}},
        QueryCase{"tokens after a single end", "/ri$/wj$/n$/wd", {{26, 1, 1000000000u, 1026100000u, 1010000000u}}},
        QueryCase{"a span of 1004 adds into the leading digit",
                  repeated("/n$", 90, "/wj$7$"),
                  {{1004, 90, 1000000000u, 2004100000u, 1900000000u}}},
        QueryCase{"a token count field of 101 adds into the leading digit",
                  repeated("/n$", 101, "/wj$7$"),
                  {{1125, 101, 1000000000u, 2125100000u, 2010000000u}}},
        QueryCase{"a gap before the first slash is no sentence",
                  "\n$2$/n$/wj$7$",
                  {{29, 1, 1000000000u, 1029100000u, 1010000000u}}}),
    query_case_name);

TEST(QueryNumbersWithout, SentenceEndOrSlash) {
  Coding no_end("$1$/ri$/wd$7$");
  no_end.code_all();
  EXPECT_EQ(no_end.run.ends.n036, 0);
  EXPECT_TRUE(no_end.run.query.query_num_a.empty());
  EXPECT_TRUE(no_end.run.query.p003.empty());
  EXPECT_EQ(no_end.blank_fill_slashes().front(), 3);

  Coding no_slash("a|wj");
  no_slash.code_all();
  EXPECT_EQ(no_slash.run.ends.period_pos, no_slash.marks);
  EXPECT_TRUE(no_slash.run.query.query_num_a.empty());
  EXPECT_TRUE(no_slash.run.query.sentence_span.empty());
}

// The largest query number, ten digits: a sum that reaches it exactly is a
// number like any other, one more is beyond it and kept at it.
constexpr std::uint32_t kLargest = 4294967295u;

// A digit of the sentence features by its place in its number, as the digit
// table lays them out: a1 to a10, then b7 to b10, then c4 to c10.
struct FeatureDigit {
  char number;
  int place;
  int value;
};

std::size_t digit_index(const FeatureDigit& d) {
  const int first = d.number == 'a' ? 1 : d.number == 'b' ? 7 : 4;
  const int before = d.number == 'a' ? 0 : d.number == 'b' ? 10 : 14;
  return static_cast<std::size_t>(before + d.place - first);
}

struct LimitCase {
  const char* what;
  int slashes;  // the "/" at 0, 1, 2, ... before the one sentence end
  int end;
  int end_type1;
  int end_type2;
  std::vector<FeatureDigit> digits;
  std::uint32_t b;
  std::uint32_t c;
  bool beyond;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.what; }

class QueryNumberLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(QueryNumberLimit, ASumUpToTheLargestNumberIsKept) {
  const LimitCase& c = GetParam();
  std::vector<int> slash_pos;
  for (int s = 0; s < c.slashes; ++s) slash_pos.push_back(s);
  const std::vector<int> period_pos = {c.end};
  SentenceFeatures features;
  features.end_type1 = {c.end_type1};
  features.end_type2 = {c.end_type2};
  for (std::vector<int>& digit : features.digits) digit = {0};
  for (const FeatureDigit& d : c.digits) features.digits[digit_index(d)] = {d.value};

  const annotate::QueryNumbers numbers = make_query_numbers(slash_pos, period_pos, features);
  EXPECT_EQ(numbers.query_num_a, std::vector<std::uint32_t>{1000000000u});
  EXPECT_EQ(numbers.query_num_b, std::vector<std::uint32_t>{c.b});
  EXPECT_EQ(numbers.query_num_c, std::vector<std::uint32_t>{c.c});
  EXPECT_EQ(numbers.beyond_limit, c.beyond);
}

// The span of a first sentence is its end plus 5; the token count field of a
// lone sentence the "/" before its end less one.
INSTANTIATE_TEST_SUITE_P(
    Sums, QueryNumberLimit,
    testing::Values(
        // 10^9 + 3294 x 10^6 + 9 x 10^5 + 6 x 10^4 + 7 x 10^3 + 2 x 100 + 9 x 10
        // + 5 = 4294967295; the token count field is 0.
        LimitCase{"the span's number at the largest",
                  1, 3289, 9, 6, {{'b', 7, 7}, {'b', 8, 2}, {'b', 9, 9}, {'b', 10, 5}},
                  kLargest, 1000000000u, false},
        // The same with digit 10 one more: 4294967296.
        LimitCase{"the span's number one beyond",
                  1, 3289, 9, 6, {{'b', 7, 7}, {'b', 8, 2}, {'b', 9, 9}, {'b', 10, 6}},
                  kLargest, 1000000000u, true},
        // 330 "/" before the end at 330: a token count field of 329 and a
        // span of 335. 10^9 + 329 x 10^7 + 4 x 10^6 + 9 x 10^5 + 6 x 10^4
        // + 7 x 10^3 + 2 x 100 + 9 x 10 + 5 = 4294967295.
        LimitCase{"the token count's number at the largest",
                  330, 330, 0, 0,
                  {{'c', 4, 4}, {'c', 5, 9}, {'c', 6, 6}, {'c', 7, 7}, {'c', 8, 2}, {'c', 9, 9}, {'c', 10, 5}},
                  1335000000u, kLargest, false},
        // The same with digit 10 one more: 4294967296.
        LimitCase{"the token count's number one beyond",
                  330, 330, 0, 0,
                  {{'c', 4, 4}, {'c', 5, 9}, {'c', 6, 6}, {'c', 7, 7}, {'c', 8, 2}, {'c', 9, 9}, {'c', 10, 6}},
                  1335000000u, kLargest, true}));

// One digit of a sentence's query number: its place from the left (1 to 10).
struct DigitCase {
  const char* what;
  std::string form;
  char number;  // 'a', 'b' or 'c'
  int place;
  int digit;
  std::size_t sentence = 0;
};

void PrintTo(const DigitCase& c, std::ostream* os) { *os << c.what; }

std::string digit_case_name(const testing::TestParamInfo<DigitCase>& param) {
  return "case" + std::to_string(param.index);
}

int digit_at(std::uint32_t number, int place) {
  for (int p = place; p < 10; ++p) number /= 10;
  return static_cast<int>(number % 10);
}

class QueryDigits : public testing::TestWithParam<DigitCase> {};

TEST_P(QueryDigits, CountWhatLiesInsideTheSentence) {
  const DigitCase& c = GetParam();
  Coding coding(c.form);
  coding.code_all();
  const auto& run = coding.run;
  ASSERT_LT(c.sentence, run.query.query_num_a.size());
  const std::uint32_t number = c.number == 'a'   ? run.query.query_num_a[c.sentence]
                               : c.number == 'b' ? run.query.query_num_b[c.sentence]
                                                 : run.query.query_num_c[c.sentence];
  EXPECT_EQ(digit_at(number, c.place), c.digit) << number;
}

INSTANTIATE_TEST_SUITE_P(
    Digits, QueryDigits,
    testing::Values(
        DigitCase{"no nested gap", "/wyz$/n$/n$/wiy$/wj$7$", 'a', 1, 1},
        DigitCase{"i2$ in quotation marks", "/wyz$/ni2$/n$/wiy$/wj$7$", 'a', 1, 2},
        DigitCase{"i3$ in quotation marks", "/wyz$/ni3$/n$/wiy$/wj$7$", 'a', 1, 2},
        DigitCase{"g2$ in brackets", "/wkz$/ng2$/n$/wky$/wj$7$", 'a', 1, 2},
        DigitCase{"quotation tags in brackets", "/wkz$/0yz$/n$/0iy$/wky$/wj$7$", 'a', 2, 2},
        DigitCase{"exclamation mark in brackets", "/wkz$/n$/7t$/wky$/wj$7$", 'a', 3, 1},
        DigitCase{"question mark in brackets", "/wkz$/n$/5w$/wky$/wj$7$", 'a', 4, 1},
        DigitCase{"full stop in brackets", "/wkz$/n$/8j$/wky$/wj$7$", 'a', 5, 1},
        DigitCase{"brackets in quotation marks", "/wyz$/1kz$/n$/1ky$/wiy$/wj$7$", 'a', 6, 2},
        DigitCase{"exclamation mark in quotation marks", "/wyz$/n$/6t$/wiy$/wj$7$", 'a', 7, 1},
        DigitCase{"question mark in quotation marks", "/wyz$/n$/9w$/wiy$/wj$7$", 'a', 8, 1},
        DigitCase{"full stop in quotation marks", "/wyz$/n$/2j$/wiy$/wj$7$", 'a', 9, 1},
        DigitCase{"a class total", "/m1180$/n$/wj$7$", 'a', 10, 1},
        DigitCase{"twelve commas", repeated("/n$/wd$", 12, "/n$/wj$7$"), 'b', 7, 9},
        DigitCase{"twelve commas carry nothing", repeated("/n$/wd$", 12, "/n$/wj$7$"), 'b', 6, 0},
        DigitCase{"two enumeration commas", "/n$/wn$/n$/wn$/n$/wj$7$", 'b', 8, 2},
        DigitCase{"semicolons beside book-title marks", "/n$/wf$/n$/wfz$/n$/wfy$/wj$7$", 'b', 9, 1},
        DigitCase{"the colon that ends a sentence", "/n$/wm$/n$/wj$7$", 'b', 10, 0},
        DigitCase{"the colon that ends the sentence before", "/n$/wm$/n$/wj$7$", 'b', 10, 0, 1},
        DigitCase{"book-title marks", "/wfz$/n$/wfy$/wj$7$", 'c', 4, 2},
        DigitCase{"a dash", "/n$/wp$/n$/wj$7$", 'c', 5, 1},
        DigitCase{"an ellipsis", "/n$/ws$/n$/wj$7$", 'c', 6, 1},
        DigitCase{"round brackets", "/wkz$/n$/wky$/wj$7$", 'c', 7, 2},
        DigitCase{"a closing bracket that ends the sentence", "/wkz$/n$/wky$7$", 'c', 7, 1},
        DigitCase{"square brackets", "/wiz$/n$/wzy$/wj$7$", 'c', 8, 2},
        DigitCase{"curly brackets", "/wlz$/n$/wly$/wj$7$", 'c', 9, 2},
        DigitCase{"quotation marks", "/wyz$/n$/wiy$/wj$7$", 'c', 10, 2},
        DigitCase{"a comma ends in the sentence after it", "/n$/wj$/wd$/n$/wj$7$", 'b', 7, 1, 1}),
    digit_case_name);

}  // namespace
}  // namespace annotate
