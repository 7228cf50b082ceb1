// Whole runs of the program on texts at the edges of the token form: no "/"
// at all, a sentence end with no "/" before it, a last tag too long for the
// end fill, a token after the last sentence end, and tokens with no blank
// between them. Each case pins the files and the parts of the trace where a
// fault of one step would show: the POS codes, the coarse sentence lines, the
// query numbers with the problem keys of both passes, and the sentence count;
// and standard error.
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

struct DegenerateCase {
  const char* what;
  const char* input;                      // UTF-8, written to the input file in GBK
  const char* pos_codes;                  // the prz036 dump
  std::vector<std::string> coarse_lines;  // the lines of str0b0
  std::vector<SentenceKey> keys;          // per sentence looked up
  int n036;
  std::vector<Stretch> annotated;
  const char* parameters;
  std::string err = "";  // standard error
};

void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.what; }

// What standard error says of a text with no "/".
const std::string kNoToken =
    "annotate: no word/tag token was found in the input file ./分词文件d.txt (a token is a word, an ASCII \"/\" and "
    "a tag, such as 我/rr); nothing could be annotated\n";

// What standard error says of the first gap of one blank between two tokens,
// at `byte`.
std::string one_blank_at(int byte) {
  return "annotate: the input file ./分词文件d.txt has one blank between two tokens at byte " + std::to_string(byte) +
         ", the first place with fewer than three, but the library's patterns have three blanks between tokens: a "
         "sentence with fewer is not found, or only by chance; write three blanks between tokens\n";
}

std::string case_name(const testing::TestParamInfo<DegenerateCase>& param) {
  return "case" + std::to_string(param.index);
}

// The coarse sentence lines, each on a line of its own, up to the library's
// line that follows them: no more lines than sentences.
std::string coarse_lines(const DegenerateCase& c) {
  std::string s = "-------（p036[]）各分句在str0a0中包含的词性字符串(string str0b0)--：";
  for (const std::string& line : c.coarse_lines) s += line + "\n";
  return s + "---ok--进入语法标注库---";
}

std::string sentence_count(const DegenerateCase& c) {
  return "-----------------n036-------------------" + std::to_string(c.n036) + "--------------把数组";
}

class DegenerateTexts : public testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateTexts, FilesAndTraceOfTheWholeRun) {
  const DegenerateCase& c = GetParam();
  const ProgramRun run = run_program(gbk(c.input));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, c.err);
  for (const std::string& fragment :
       {pos_code_dump(c.pos_codes), coarse_lines(c), query_number_dump(c.keys), problem_keys(c.keys), sentence_count(c)}) {
    EXPECT_NE(run.out.find(fragment), std::string::npos) << fragment;
  }
  EXPECT_EQ(run.annotated, annotated_text(c.annotated));
  EXPECT_EQ(run.parameters, c.parameters);
  EXPECT_EQ(run.response, "1");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DegenerateTexts,
    testing::Values(
        // No "/": the skeleton is the text itself, "wj", whose wj at 0 is no
        // sentence end (an end lies at 1 or beyond). No token, no sentence,
        // nothing looked up, empty files, and the line of a text with no
        // token.
        DegenerateCase{"a text without a slash", "wj", "", {}, {}, 0, {}, "", kNoToken},
        // One bare tag: the "n" at 0 is a letter of the n family, but a
        // token, too, lies at 1 or beyond; no token at all.
        DegenerateCase{"one bare tag", "n", "", {}, {}, 0, {}, "", kNoToken},
        // The wj at 1 ends a sentence, and the one token (the end, 101) is
        // cut as " # ". With no "/" there are no query numbers, so nothing is
        // looked up: no key, no placeholder, empty files.
        DegenerateCase{"a sentence end and no slash", "xwj", "101,", {" # "}, {}, 1, {}, "", kNoToken},
        // A tag of five letters takes no end fill: the skeleton
        // "/@@@@@@@@ri$/@@@@@@@@wjjwj" (26 bytes) ends with it, and both wj
        // of it end a sentence, at 21 and at 24, in its last two bytes, the
        // second on the last token. Spans 21 + 5 = 26, as long as the whole
        // skeleton, and 24 - 21 = 3; token count fields 2 (two "/" before the
        // first end) and 2 - 2 = 0: the second sentence is only its end mark.
        // Placeholders as long as the spans, 26 and 3 "x", under the blanks
        // of the two words: 33 bytes, of which the merge keeps the expanded
        // text's 30 (12 "x" for "/@@@@@@@@ri$", 14 for "/@@@@@@@@wjjwj").
        DegenerateCase{"a five-letter last tag holding two sentence ends",
                       "我/rr 。/wjjwj",
                       "110,101,155,",
                       {" r# ", " # "},
                       {{"100000000010261000001020000000", "r#", "r*r#"},
                        {"100000000010031000001000000000", "#", "#"}},
                       2,
                       {{"我", 12}, {"。", 14}},
                       "2,0,",
                       one_blank_at(6)},  // after 我/rr
        // "/xxxxx" is retagged "/xixxx", whose x at its start and the x after
        // the i are two x tokens (the others are second letters of "xx");
        // both follow the one sentence end, the second the last token
        // (1 + 22 + 54 + 99). They belong to no sentence: one coarse line,
        // one key. The end wj is at 23 in
        // "/@@@@@@@@ri$$$/@@@@@@@@wj$$$/@@@@@@@@xixxx": span 28, and the
        // token count field of a lone sentence leaves out the last of the
        // two "/" before its end: 1. The 28 "x" are the skeleton from the
        // first "/" to the third; the third word's blanks come after them.
        DegenerateCase{"a last token after the last end",
                       "我/rr   。/wj   你/xxxxx",
                       "110,101,122,176,",
                       {" r# "},
                       {{"100000000010281000001010000000", "r#", "r*r#"}},
                       1,
                       {{"我", 14}, {"。", 14}, {"你", 0}},
                       "1,"},
        // Without blanks each word begins after the tag before it. Inside the
        // round brackets the quotation tags become 0yz and 0iy, tags that
        // begin with the digit 0: "你" is the word after 0yz, not part of it.
        // Six tokens: ( 148, 0yz 144, ri 110, 0iy 144, ) 129, the end 155.
        // The two nested quotation tags give digit 2 of the first number,
        // the two round brackets digit 7 of the third; the skeleton's "/"
        // stand at 0, 12, 24, 35, 47 and 59, the end wj at 68: span 73, token
        // count field 6 - 1. Under each word's blanks the placeholder runs on
        // for its "/", slot fill and tag: 12 "x" with three letters, 11 with
        // ri, 14 with wj and the end fill's "$7$".
        DegenerateCase{"a nested quotation tag glued to the next word",
                       "（/wkz“/wyz你/rr”/wiy）/wky。/wj",
                       "148,144,110,144,129,155,",
                       {" (0r0)# "},
                       {{"120000000010731000001050002000", "(0r0)#", "(0r*r0)#"}},
                       1,
                       {{"（", 12}, {"“", 12}, {"你", 11}, {"”", 12}, {"）", 12}, {"。", 14}},
                       "5,"}),
    case_name);

}  // namespace
}  // namespace annotate
