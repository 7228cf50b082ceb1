// Whole runs of the program on sentences whose keys the library does not
// hold, so that the trace shows every key in full: the POS codes of the
// tokens, the query numbers, the problem keys of both passes, the parameter
// file and the annotated text with its placeholders.
//
// The cases are sentences that end at a closing bracket, at the text's end or
// before a long gap (a closer ends its sentence once, and its end type names
// its kind), and sentences whose first query number carries two flags (two
// nested gap marks, two class totals: each flag is 0 or 1 however many there
// are).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/gbk.h"
#include "tests/support/program.h"
#include "tests/support/trace_fragments.h"

namespace annotate {
namespace {

using test_support::gbk;
using test_support::ProgramRun;
using test_support::run_program;
using test_support::SentenceKey;
using test_support::Stretch;
using test_support::annotated_text;
using test_support::pos_code_dump;
using test_support::problem_keys;
using test_support::query_number_dump;

struct KeyCase {
  const char* what;
  const char* input;                 // UTF-8, written to the input file in GBK
  const char* pos_codes;             // the prz036 dump
  std::vector<std::string> numbers;  // per sentence: the 30 digits of its key
  std::vector<std::string> coarse;   // per sentence: its part of str0a0
  std::vector<std::string> fine;     // per sentence: its part of str0i0
  const char* parameters;            // the parameter file
  std::vector<Stretch> annotated;    // the annotated text
  std::string err = "";              // standard error
};

// What standard error says of the first gap of one blank between two tokens,
// at `byte`.
std::string one_blank_at(int byte) {
  return "annotate: the input file ./分词文件d.txt has one blank between two tokens at byte " + std::to_string(byte) +
         ", the first place with fewer than three, but the library's patterns have three blanks between tokens: a "
         "sentence with fewer is not found, or only by chance; write three blanks between tokens\n";
}

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

std::string case_name(const testing::TestParamInfo<KeyCase>& param) { return "case" + std::to_string(param.index); }

// Every key of the case: all of them are missing.
std::vector<SentenceKey> keys_of(const KeyCase& c) {
  std::vector<SentenceKey> keys;
  for (std::size_t k = 0; k < c.numbers.size(); ++k) keys.push_back({c.numbers[k], c.coarse[k], c.fine[k]});
  return keys;
}

class SentenceKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(SentenceKeys, TraceFilesAndKeysOfTheWholeRun) {
  const KeyCase& c = GetParam();
  const ProgramRun run = run_program(gbk(c.input));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, c.err);
  const std::vector<SentenceKey> keys = keys_of(c);
  for (const std::string& fragment : {pos_code_dump(c.pos_codes), query_number_dump(keys), problem_keys(keys)}) {
    EXPECT_NE(run.out.find(fragment), std::string::npos) << fragment;
  }
  EXPECT_EQ(run.parameters, c.parameters);
  EXPECT_EQ(run.annotated, annotated_text(c.annotated));
}

// A closer retagged from wky (] to wzy, } to wly) and followed by the end
// fill or by a long gap (seven blanks) ends its sentence at its "w". It is one
// token: the sentence end (101, or 155 as the last token), not also a closer
// of its kind; its end type is (0, 7) for wzy, (0, 8) for wly, (0, 3) for the
// round closer; the opener before it is counted in its kind's digit of the
// third number. The tag skeleton of "[/wkz 好/a ]/wky" has its "/" at 0, 13,
// 24 and the "w" of wzy at 33: span 33 + 5 = 38, three "/" before the end, so
// a token count field of 2; the placeholder is as long as the span, 38 "x",
// 14 of them after the last word. Before a long gap, the second sentence
// "乙/n 。/wj" ends at 59: span 26, its two tokens after the first end.
INSTANTIATE_TEST_SUITE_P(
    ClosingBrackets, SentenceKeys,
    testing::Values(
        KeyCase{"square closer at the text's end",
                "[/wkz 好/a ]/wky",
                "149,107,155,",
                {"100000000010380700001020000100"},
                {"[a#"},
                {"[a#"},
                "2,",
                {{"[", 13}, {"好", 11}, {"]", 14}},
                one_blank_at(6)},
        KeyCase{"square closer before a long gap",
                "[/wkz 好/a ]/wky       乙/n 。/wj",
                "149,107,101,102,155,",
                {"100000000010380700001030000100", "100000000010261000001020000000"},
                {"[a#", "n#"},
                {"[a#", "n#"},
                "3,2,",
                {{"[", 13}, {"好", 11}, {"]", 15}, {"乙", 11}, {"。", 14}},
                one_blank_at(6)},
        KeyCase{"curly closer at the text's end",
                "{/wkz 好/a }/wky",
                "150,107,155,",
                {"100000000010380800001020000010"},
                {"{a#"},
                {"{a#"},
                "2,",
                {{"{", 13}, {"好", 11}, {"}", 14}},
                one_blank_at(6)},
        KeyCase{"curly closer before a long gap",
                "{/wkz 好/a }/wky       乙/n 。/wj",
                "150,107,101,102,155,",
                {"100000000010380800001030000010", "100000000010261000001020000000"},
                {"{a#", "n#"},
                {"{a#", "n#"},
                "3,2,",
                {{"{", 13}, {"好", 11}, {"}", 15}, {"乙", 11}, {"。", 14}},
                one_blank_at(6)},
        KeyCase{"round closer at the text's end",
                "(/wkz 好/a )/wky",
                "148,107,155,",
                {"100000000010380300001020001000"},
                {"(a#"},
                {"(a#"},
                "2,",
                {{"(", 13}, {"好", 11}, {")", 14}},
                one_blank_at(6)},
        KeyCase{"round closer before a long gap",
                "(/wkz 好/a )/wky       乙/n 。/wj",
                "148,107,101,102,155,",
                {"100000000010380300001030001000", "100000000010261000001020000000"},
                {"(a#", "n#"},
                {"(a#", "n#"},
                "3,2,",
                {{"(", 13}, {"好", 11}, {")", 15}, {"乙", 11}, {"。", 14}},
                one_blank_at(6)}),
    case_name);

// Digit 1 of the first number is 1 plus a flag of the gap marks nested in
// brackets ("g") or quotation marks ("i"), digit 10 a flag of the class
// totals: two of them in one sentence still give 2 and 1. In brackets, five
// blanks become "g2$" and the adjective before it reads "ag" (a*g in the fine
// string); in quotation marks six blanks become "i3$". A class total is the
// code that the enumeration step's coded copy writes after an item's tag
// (m1180). Each sentence ends at its wj, whose "$7$" closes the skeleton: its
// span, and so its placeholder, is the end's position plus 5, 14 "x" after
// the full stop.
INSTANTIATE_TEST_SUITE_P(
    FlagDigits, SentenceKeys,
    testing::Values(
        KeyCase{"two gap marks nested in round brackets",
                "（/wkz 好/a     坏/a     坏/a ）/wky 。/wj",
                "148,107,107,107,129,155,",
                {"200000000010771000001050002000"},
                {"(aaa)#"},
                {"(a*ga*ga)#"},
                "5,",
                {{"（", 13}, {"好", 13}, {"坏", 13}, {"坏", 11}, {"）", 13}, {"。", 14}},
                one_blank_at(7)},
        KeyCase{
            "a gap mark nested in quotation marks and one in brackets",
            "“/wyz 好/a      坏/a ”/wyy （/wkz 好/a     坏/a ）/wky 。/wj",
            "151,107,107,135,148,107,107,129,155,",
            {"200000000011141000001080002002"},
            {"'aa'(aa)#"},
            {"'aa'(a*ga)#"},
            "8,",
            {{"“", 13}, {"好", 13}, {"坏", 11}, {"”", 13}, {"（", 13}, {"好", 13}, {"坏", 11}, {"）", 13}, {"。", 14}},
            one_blank_at(7)},
        KeyCase{"two class totals",
                "一/m1180 二/m1280 。/wj",
                "111,111,155,",
                {"100000000110441000001020000000"},
                {"mm#"},
                {"mm#"},
                "2,",
                {{"一", 15}, {"二", 15}, {"。", 14}},
                one_blank_at(9)}),
    case_name);

}  // namespace
}  // namespace annotate
