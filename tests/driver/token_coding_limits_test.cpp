// Texts at the edges of the token coding: no token, one token, no sentence
// end, an end before the first token, and more sentences and tokens than a
// text of 1000 bytes usually holds. Every step runs through and every
// per-sentence array holds one entry per sentence.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/driver/token_coding_fixture.h"

namespace annotate {
namespace {

using token_coding::Coding;
using token_coding::repeated;

void expect_one_entry_per_sentence(const Run& run) {
  const auto sentences = static_cast<std::size_t>(run.ends.n036);
  EXPECT_EQ(run.ends.period_pos.size(), sentences);
  EXPECT_EQ(run.features.end_type1.size(), sentences);
  EXPECT_EQ(run.features.end_type2.size(), sentences);
  for (const std::vector<int>& digit : run.features.digits) EXPECT_EQ(digit.size(), sentences);
  EXPECT_EQ(run.pos_strings.fine_extra_total.size(), sentences);
  EXPECT_EQ(run.pos_strings.l036.size(), sentences);
  EXPECT_EQ(run.pos_strings.lin0.size(), sentences);
  EXPECT_EQ(run.pos_strings.l0i0.size(), sentences);
  EXPECT_EQ(run.pos_strings.ri036r.size(), sentences);
  EXPECT_EQ(run.query.sentence_span.size(), sentences);
  EXPECT_EQ(run.query.p003.size(), sentences);
  EXPECT_EQ(run.query.query_num_a.size(), sentences);
  EXPECT_EQ(run.query.query_num_b.size(), sentences);
  EXPECT_EQ(run.query.query_num_c.size(), sentences);
  for (std::size_t k = 0; k < run.query.query_num_a.size(); ++k) {
    for (const std::uint32_t number : {run.query.query_num_a[k], run.query.query_num_b[k], run.query.query_num_c[k]}) {
      EXPECT_GE(number, 1000000000u);  // ten digits
    }
  }
}

TEST(TokenCodingLimits, EmptySkeleton) {
  Coding coding("");
  coding.code_all();
  const auto& run = coding.run;
  EXPECT_EQ(run.ends.n036, 0);
  EXPECT_TRUE(run.tokens.tok_pos.empty());
  EXPECT_TRUE(run.tokens.prz036.empty());
  EXPECT_TRUE(run.pos_strings.coarse_ends.empty());
  EXPECT_EQ(run.pos_strings.str0a0, "");
  EXPECT_EQ(run.pos_strings.str0i0, "");
  expect_one_entry_per_sentence(run);
}

TEST(TokenCodingLimits, OneTokenWithoutSentenceEnd) {
  Coding coding("/n");
  coding.code_all();
  const auto& run = coding.run;
  EXPECT_EQ(run.ends.n036, 0);
  EXPECT_EQ(run.tokens.prz036, std::vector<int>{3});
  EXPECT_EQ(run.pos_strings.str0a0, "tt");
  EXPECT_EQ(run.pos_strings.str0i0, "tt");
  expect_one_entry_per_sentence(run);
}

TEST(TokenCodingLimits, OneTokenThatEndsTheSentence) {
  Coding coding("/wj$7$");
  coding.code_all();
  const auto& run = coding.run;
  EXPECT_EQ(run.tokens.prz036, std::vector<int>{101});
  EXPECT_EQ(run.pos_strings.coarse_ends, std::vector<int>{0});
  EXPECT_EQ(run.pos_strings.str0a0, "##");
  EXPECT_EQ(run.pos_strings.str0i0, "##");
  EXPECT_EQ(run.pos_strings.fine_extra_total, std::vector<int>{0});
  EXPECT_EQ(run.pos_strings.ri036r, std::vector<int>{0});
  EXPECT_EQ(run.query.sentence_span, std::vector<int>{14});
  EXPECT_EQ(run.query.p003, std::vector<int>{0});
  expect_one_entry_per_sentence(run);
}

TEST(TokenCodingLimits, NoSentenceEnd) {
  Coding coding("/ri$/v$/wd$7$");
  coding.code_all();
  EXPECT_EQ(coding.run.ends.n036, 0);
  EXPECT_EQ(coding.run.tokens.prz036, (std::vector<int>{11, 7, 80}));
  expect_one_entry_per_sentence(coding.run);
}

// A text that opens with a line end and five blanks.
TEST(TokenCodingLimits, GapBeforeTheFirstToken) {
  Coding coding("\n$2$/ri$/wj$7$");
  coding.code_all();
  const auto& run = coding.run;
  EXPECT_EQ(run.ends.period_pos, Positions{25});
  EXPECT_EQ(run.tokens.prz036, (std::vector<int>{110, 155}));
  EXPECT_EQ(run.pos_strings.str0a0, "r##");
  EXPECT_EQ(run.query.p003, std::vector<int>{1});
  expect_one_entry_per_sentence(run);
}

// 250 full stops without words: 1000 bytes of input.
TEST(TokenCodingLimits, TwoHundredFiftySentences) {
  Coding coding(repeated("/wj$", 249, "/wj$7$"));
  coding.code_all();
  const auto& run = coding.run;
  ASSERT_EQ(run.ends.n036, 250);
  expect_one_entry_per_sentence(run);
  EXPECT_EQ(run.tokens.prz036.size(), 250u);
  EXPECT_EQ(run.tokens.prz036.back(), 155);
  EXPECT_EQ(run.pos_strings.str0a0, std::string(251, '#'));
  // Every sentence ends on its only token; the first is taken in at token 1,
  // each later one a token on, the last at the last token.
  EXPECT_EQ(run.pos_strings.coarse_ends.front(), 1);
  EXPECT_EQ(run.pos_strings.coarse_ends.back(), 249);
  EXPECT_EQ(run.query.query_num_b.front(), 1014100000u);
  EXPECT_EQ(run.query.query_num_b.back(), 1012100000u);
  EXPECT_EQ(run.query.query_num_c.back(), 1010000000u);
}

// 333 nouns without words: 999 bytes of input, one sentence whose span and
// token count field go beyond ten digits.
TEST(TokenCodingLimits, ThreeHundredThirtyThreeTokens) {
  Coding coding(repeated("/n$", 332, "/n$7$"));
  coding.code_all();
  const auto& run = coding.run;
  ASSERT_EQ(run.ends.n036, 1);
  expect_one_entry_per_sentence(run);
  EXPECT_EQ(run.tokens.prz036.size(), 334u);
  EXPECT_EQ(run.pos_strings.str0a0, std::string(333, 'n') + "##");
  EXPECT_EQ(run.query.sentence_span, std::vector<int>{3667});
  EXPECT_EQ(run.query.p003, std::vector<int>{332});
  EXPECT_EQ(run.query.query_num_a, std::vector<std::uint32_t>{1000000000u});
  EXPECT_EQ(run.query.query_num_b, std::vector<std::uint32_t>{kQueryNumberLimit});
  EXPECT_EQ(run.query.query_num_c, std::vector<std::uint32_t>{kQueryNumberLimit});
}

}  // namespace
}  // namespace annotate
