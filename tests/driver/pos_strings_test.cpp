// The coarse and the fine POS string, the sentence arrays and the sentence
// lines, made from POS code values and fine codes as the token coding leaves
// them.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/driver/token_coding_fixture.h"

namespace annotate {
namespace {

using token_coding::Coding;

struct StringCase {
  const char* what;
  std::vector<int> values;  // prz036
  std::vector<int> ends;    // rr036r as the token coding leaves it
  int n036;
  std::map<char, std::vector<int>> fine;  // fine codes of the families
  std::string coarse;
  std::string fine_string;
  std::vector<int> ends_after;  // rr036r as the POS strings cut it
  std::vector<int> extra_total;
  std::vector<std::string> fine_lines;
  std::vector<std::string> coarse_lines;
};

void PrintTo(const StringCase& c, std::ostream* os) { *os << c.what; }

std::string string_case_name(const testing::TestParamInfo<StringCase>& param) {
  return "case" + std::to_string(param.index);
}

// The POS strings of what the token coding would have left, traced.
using FineCodes = std::map<char, std::vector<int>>;

struct Coded : Coding {
  Coded(const std::vector<int>& values, const std::vector<int>& ends, int n036, const FineCodes& fine)
      : Coding("") {
    FamilyLists lists;
    for (const auto& [letter, codes] : fine) {
      for (const Family& f : families()) {
        if (f.letter == letter) lists.*f.fine = codes;
      }
    }
    run.pos_strings = build_pos_strings(values, ends, n036, lists);
    trace_pos_strings(console, run.pos_strings);
  }
};

// The sentence lines that follow a label in the trace, up to the next label.
std::vector<std::string> lines_after(const std::string& trace, std::string_view label) {
  std::vector<std::string> lines;
  std::size_t at = trace.find(label);
  if (at == std::string::npos) return lines;
  at += label.size();
  for (std::size_t end; (end = trace.find('\n', at)) != std::string::npos && trace.compare(at, 3, "---") != 0;
       at = end + 1) {
    lines.push_back(trace.substr(at, end - at));
  }
  return lines;
}

constexpr std::string_view kFineLines =
    "---------------（p036[]）各分句在str0i0中包含的词性字符串(string str0f0)-- ：   ";
constexpr std::string_view kCoarseLines =
    "-------（p036[]）各分句在str0a0中包含的词性字符串(string str0b0)--：";

class PosStrings : public testing::TestWithParam<StringCase> {};

TEST_P(PosStrings, StringsArraysAndLines) {
  const StringCase& c = GetParam();
  Coded coded(c.values, c.ends, c.n036, c.fine);
  const annotate::PosStrings& strings = coded.run.pos_strings;
  EXPECT_EQ(strings.str0a0, c.coarse);
  EXPECT_EQ(strings.str0i0, c.fine_string);
  EXPECT_EQ(strings.coarse_ends, c.ends_after);
  EXPECT_EQ(strings.fine_extra_total, c.extra_total);
  EXPECT_EQ(lines_after(coded.trace(), kFineLines), c.fine_lines);
  EXPECT_EQ(lines_after(coded.trace(), kCoarseLines), c.coarse_lines);
  // Every sentence's end mark is where the arrays say, in both strings.
  for (std::size_t k = 0; k < strings.ri036r.size(); ++k) {
    EXPECT_EQ(strings.ri036r[k], strings.coarse_ends[k] + strings.fine_extra_total[k]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, PosStrings,
    testing::Values(
        StringCase{"two sentences",
                   {110, 106, 116, 101, 107, 102, 155}, {3, 6}, 2,
                   {{'r', {1}}, {'v', {0}}, {'u', {2}}, {'a', {1}}, {'n', {0}}},
                   "rvu#an##", "r*rvu*l*e#a*dn##", {3, 6}, {6, 8},
                   {" r*rvu*l*e# ", " a*dn# "}, {" rvu# ", " an# "}},
        StringCase{"three sentences",
                   {110, 101, 106, 101, 102, 155}, {1, 3, 5}, 3,
                   {{'r', {0}}, {'v', {0}}, {'n', {0}}},
                   "r#v#n##", "r#v#n##", {1, 3, 5}, {0, 0, 0},
                   {" r# ", " v# ", " n# "}, {" r# ", " v# ", " n# "}},
        StringCase{"a sentence end on the first token takes in the second",
                   {101, 110, 106, 101, 107, 102, 155}, {0, 3, 6}, 3,
                   {{'r', {1}}, {'v', {0}}, {'a', {1}}, {'n', {0}}},
                   "#rv#an##", "#r*rv#a*dn##", {1, 3, 6}, {2, 2, 4},
                   {" #r*r ", " v# ", " a*dn# "}, {" #r ", " v# ", " an# "}},
        StringCase{"sentence ends on both of two tokens",
                   {101, 155}, {0, 1}, 2, {},
                   "###", "###", {1, 1}, {0, 0},
                   {" ## ", "  "}, {" ## ", "  "}},
        StringCase{"a token of no family",
                   {100, 102, 155}, {2}, 1, {{'n', {0}}},
                   "@n##", "#n##", {2}, {0},
                   {" #n# "}, {" @n# "}},
        // A token of no family after the first is "@" and "#" by its own
        // value, not the character before it again, and takes no fine code:
        // the r token after it reads the r family's second code, 3 (r*z*t).
        // Extra characters 2 + 4 at the end, 3 + 6 = 9 in the fine string.
        StringCase{"a token of no family between two of one family",
                   {110, 100, 110, 155}, {3}, 1, {{'r', {1, 3}}},
                   "r@r##", "r*r#r*z*t##", {3}, {6},
                   {" r*r#r*z*t# "}, {" r@r# "}},
        StringCase{"a value without a letter repeats the character before it",
                   {110, 142, 155}, {2}, 1, {{'r', {0}}},
                   "rr##", "r###", {2}, {0},
                   {" r## "}, {" rr# "}},
        StringCase{"a first value without a letter",
                   {142, 102, 155}, {2}, 1, {{'n', {0}}},
                   "@n##", "#n##", {2}, {0},
                   {" #n# "}, {" @n# "}},
        StringCase{"two tokens",
                   {110, 155}, {1}, 1, {{'r', {1}}},
                   "r##", "r*r##", {1}, {2},
                   {" r*r# "}, {" r# "}},
        StringCase{"a fine code in the second token",
                   {102, 110, 155}, {2}, 1, {{'n', {0}}, {'r', {3}}},
                   "nr##", "nr*z*t##", {2}, {4},
                   {" nr*z*t# "}, {" nr# "}},
        StringCase{"an xu token",
                   {122, 155}, {1}, 1, {{'x', {2}}},
                   "x##", "x*u##", {1}, {2},
                   {" x*u# "}, {" x# "}},
        StringCase{"one token",
                   {101}, {0}, 1, {},
                   "##", "##", {0}, {0},
                   {" # "}, {" # "}},
        StringCase{"no token", {}, {}, 0, {}, "", "", {}, {}, {}, {}},
        StringCase{"no sentence end",
                   {11, 80}, {}, 0, {},
                   "mmm", "m##", {}, {},
                   {}, {}},
        // A last token of the u family without the tail code: spelled by its
        // fine code, u*l*e, and its text once more before the string's last
        // character, "e", as the text it was (no second fine code read).
        StringCase{"a spelled-out last token",
                   {11, 16}, {}, 0, {{'u', {2}}},
                   "muu", "mu*l*u*l*ee", {}, {},
                   {}, {}},
        StringCase{"a family token beyond its fine codes",
                   {106, 155}, {1}, 1, {},
                   "v##", "v##", {1}, {0},
                   {" v# "}, {" v# "}},
        StringCase{"a fine code its family does not have",
                   {102, 155}, {1}, 1, {{'n', {13}}},
                   "n##", "n##", {1}, {0},
                   {" n# "}, {" n# "}}),
    string_case_name);

// The characters of one token by its value: a value and the same value plus
// 100 (a text with sentence ends) share their code, every value from the tail
// code on is "#", and a value without a letter is "@" as the first token and
// "#" in the fine string. The one character stands twice (the last again).
struct LetterCase {
  int value;
  char coarse;
  char fine;
};

const LetterCase kLetterCases[] = {
    {0, '@', '#'},   {1, '#', '#'},   {2, 'n', 'n'},   {102, 'n', 'n'}, {3, 't', 't'},    {23, 'x', 'x'},
    {24, '%', '%'},  {124, '%', '%'}, {44, '0', '0'},  {53, ' ', ' '},  {54, '#', '#'},   {154, '#', '#'},
    {1000, '#', '#'}, {42, '@', '#'}, {142, '@', '#'}, {-1, '@', '#'},  {55, '@', '#'},   {99, '@', '#'},
};

TEST(PosStringLetters, OneTokenByItsValue) {
  for (const LetterCase& c : kLetterCases) {
    const std::vector<int> values = {c.value};
    const annotate::PosStrings strings = build_pos_strings(values, {}, 0, FamilyLists{});
    EXPECT_EQ(strings.str0a0, std::string(2, c.coarse)) << c.value;
    EXPECT_EQ(strings.str0i0, std::string(2, c.fine)) << c.value;
  }
}

TEST(PosStringArrays, TwoSentences) {
  Coded coded({110, 106, 116, 101, 107, 102, 155}, {3, 6}, 2,
              {{'r', {1}}, {'v', {0}}, {'u', {2}}, {'a', {1}}, {'n', {0}}});
  const annotate::PosStrings& strings = coded.run.pos_strings;
  EXPECT_EQ(strings.l036, (std::vector<int>{3, 3}));
  EXPECT_EQ(strings.lin0, (std::vector<int>{6, 2}));
  EXPECT_EQ(strings.l0i0, (std::vector<int>{9, 5}));
  EXPECT_EQ(strings.ri036r, (std::vector<int>{9, 14}));
}

TEST(PosStringArrays, EndOnTheFirstToken) {
  Coded coded({101, 110, 106, 101, 107, 102, 155}, {0, 3, 6}, 3,
              {{'r', {1}}, {'v', {0}}, {'a', {1}}, {'n', {0}}});
  const annotate::PosStrings& strings = coded.run.pos_strings;
  EXPECT_EQ(strings.l036, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(strings.lin0, (std::vector<int>{2, 0, 2}));
  EXPECT_EQ(strings.l0i0, (std::vector<int>{3, 2, 5}));
  EXPECT_EQ(strings.ri036r, (std::vector<int>{3, 5, 10}));
}

TEST(PosStringTrace, WithoutSentenceEndOnlyTheLabels) {
  Coded coded({11, 80}, {}, 0, {});
  EXPECT_TRUE(coded.run.pos_strings.l036.empty());
  EXPECT_TRUE(coded.run.pos_strings.ri036r.empty());
  EXPECT_EQ(coded.trace(),
            "-----------------词性句点总数组转化为类型化词性字符串  string  str0a0--："
            "mmm"
            "-----------------注：把词性字符串  string  str0a0中的词性类型进行细分后就变成一个新的字符串  string  str0i0----"
            "m##"
            "---------------相邻句点的字符长度可由句点（rr036r[])序号求出;用数组l036[]表示------：           "
            "-----------------词性句点总数组转化为类型细分词性字符串  string  str0i0--："
            "m##"
            "---------------字符串str0i0句点间字符长度相对于l036增加的长度(lin0[])--："
            "---------------字符串str0i0句点间字符实际长度(l0i0[])--： "
            "---------------句点在字符串str0i0中的数组(ri036r[])---： "
            "---------------（p036[]）各分句在str0i0中包含的词性字符串(string str0f0)-- ：   "
            "-------（p036[]）各分句在str0a0中包含的词性字符串(string str0b0)--：");
}

TEST(PosStringTrace, EveryLengthFollowedByDashes) {
  Coded coded({110, 101, 106, 101, 102, 155}, {1, 3, 5}, 3, {});
  const std::string& trace = coded.trace();
  EXPECT_NE(trace.find("表示------：           1---2---2---"
                       "-----------------词性句点总数组转化为类型细分"),
            std::string::npos);
}

}  // namespace
}  // namespace annotate
