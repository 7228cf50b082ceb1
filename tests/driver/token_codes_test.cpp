// The token list and the POS code of every token, the sentence-end flags and
// the token indices of the sentence ends.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/driver/token_coding_fixture.h"

namespace annotate {
namespace {

using token_coding::Coding;

// One row of the table: a written skeleton and the two lists the coding must make of it. The view
// and the label point at string literals, so copies of a row stay valid for the whole run.
struct CodeCase {
  const char* what;
  std::string_view form;
  // One entry per code, not per "/": vyou alone yields 106, 119, 116, while tags such as i or j
  // yield none.
  std::vector<int> prz036;
  // Zero-based indices into prz036, so they shift with tags that yield several codes or none:
  // after vyou the end mark stands at 3, not 1.
  std::vector<int> rr036r;
};

// Found by argument-dependent lookup, so a failing case shows its label instead of raw bytes.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.what; }

// The labels hold blanks and commas, which GoogleTest does not accept in test names; the index is
// valid and unique. Inserting a row renumbers those after it.
std::string code_case_name(const testing::TestParamInfo<CodeCase>& param) {
  return "case" + std::to_string(param.index);
}

class PosCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(PosCodes, ValuesAndSentenceEnds) {
  const CodeCase& c = GetParam();
  Coding coding(c.form);
  // The constructor fills only the skeleton and its "/" list; the arrays compared below exist
  // after this call.
  coding.code_tokens_only();
  const auto& run = coding.run;
  EXPECT_EQ(run.tokens.prz036, c.prz036);
  EXPECT_EQ(run.tokens.tok_pos.size(), run.tokens.prz036.size());
  EXPECT_EQ(run.tokens.sentence_end_flags.size(), run.tokens.prz036.size());
  EXPECT_EQ(run.tokens.rr036r, c.rr036r);
}

// Codes depend on the whole text: n is 102 when a sentence end exists and 3 when none does. A
// final gap can add an entry, as "/n$7$" gives 102, 155, or turn a closing bracket into the end,
// as wky becomes 155 before "$7$" but stays 129 before wj.
INSTANTIATE_TEST_SUITE_P(
    Texts, PosCodes,
    testing::Values(
        CodeCase{"two sentences", "/ri$/v$/wj$/ri$/v$/wj$7$", {110, 106, 101, 110, 106, 155}, {2, 5}},
        CodeCase{"a noun and the final long gap", "/n$7$", {102, 155}, {1}},
        CodeCase{"noun, comma, noun, final long gap", "/n$/wd$/n$7$", {102, 125, 102, 155}, {3}},
        CodeCase{"a comma after the only sentence end", "/ri$/wj$/ri$/wd$7$", {110, 101, 110, 179}, {1, 3}},
        CodeCase{"no sentence end, a comma last", "/ri$/wd$7$", {11, 80}, {}},
        CodeCase{"no sentence end, an opening bracket last", "/n$/wkz$7$", {3, 103}, {}},
        CodeCase{"one token, a sentence end", "/wj$7$", {101}, {0}},
        CodeCase{"one token, no sentence end", "/n", {3}, {}},
        CodeCase{"an e token", "/e$/wj$7$", {117, 155}, {1}},
        CodeCase{"a dash before one separator", "/wp$/n$/wj$7$", {134, 102, 155}, {2}},
        CodeCase{"a colon ends a sentence", "/n$/wm$/n$/wj$7$", {102, 101, 102, 155}, {1, 3}},
        CodeCase{"tags of no family and no list", "/i$/j$/l$/g$/n$/wj$7$", {102, 155}, {1}},
        CodeCase{"vyou gives three tokens", "/vyou$/wj$7$", {106, 119, 116, 155}, {3}},
        CodeCase{"vx gives two tokens", "/vx$/wj$7$", {106, 122, 155}, {2}},
        CodeCase{"url gives two tokens", "/url$/wj$7$", {122, 110, 155}, {2}},
        CodeCase{"round brackets around a word", "/wkz$/n$/wky$/wj$7$", {148, 102, 129, 155}, {3}},
        CodeCase{"a closing bracket before the final gap", "/wkz$/n$/wky$7$", {148, 102, 155}, {2}},
        CodeCase{"a closing bracket before a long gap", "/wkz$/n$/wky$5$/n$/wj$7$", {148, 102, 101, 102, 155}, {2, 4}},
        CodeCase{"marks nested in quotation marks",
                 "/wyz$/2j$/9w$/6t$/1kz$/1ky$/3iz$/3zy$/4lz$/4ly$/wiy$/wj$7$",
                 {151, 136, 138, 140, 145, 145, 146, 146, 147, 147, 135, 155},
                 {11}},
        CodeCase{"marks nested in brackets",
                 "/wkz$/8j$/5w$/7t$/0yz$/0iy$/wky$/wj$7$",
                 {148, 137, 139, 141, 144, 144, 129, 155},
                 {7}},
        CodeCase{"the other punctuation and bracket tags",
                 "/wiz$/wzy$/wlz$/wly$/wfz$/wfy$/wf$/ws$/wp$/wn$/wd$/wj$7$",
                 {149, 130, 150, 131, 152, 132, 127, 133, 134, 126, 125, 155},
                 {11}},
        CodeCase{"empty skeleton", "", {}, {}}),
    code_case_name);

TEST(SentenceEndFlags, OfTwoSentencesAndOfNone) {
  Coding two("/ri$/v$/wj$/ri$/v$/wj$7$");
  two.code_tokens_only();
  // The ones stand at 2 and 5, the indices the first table row expects in rr036r.
  EXPECT_EQ(two.run.tokens.sentence_end_flags, (std::vector<int>{0, 0, 1, 0, 0, 1}));
  Coding none("/ri$/wd$7$");
  none.code_tokens_only();
  // Without a sentence end each token still has its flag, so the list holds two zeros rather than
  // being empty.
  EXPECT_EQ(none.run.tokens.sentence_end_flags, (std::vector<int>{0, 0}));
  EXPECT_EQ(none.run.ends.n036, 0);
}

TEST(PosCodeTrace, EmptyTokenListPrintsTheLabelAndTheDashes) {
  Coding coding("");
  coding.code_tokens_only();
  // The whole capture is compared, so output from any other step would fail this too.
  EXPECT_EQ(coding.trace(),
            "-----------prz036[]---------词性映射数据总数组："
            "------------------------------------------");
}

}  // namespace
}  // namespace annotate
