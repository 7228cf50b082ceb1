/*
 * Checks fill_word_blanks, which edits a string in place: at each token's position it opens a run
 * of blanks as long as the token's word. Positions refer to the string before the first insertion,
 * so each is shifted by the blanks already put in for earlier words. Hand cases fix the edges, and
 * a slower fill made of plain inserts serves as a model. The model is held to the same hand cases,
 * and random lists compare the two.
 */
#include "driver/annotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace annotate {
namespace {

TEST(BlankFill, PutsBlanksWhereTheExpandedTextHasItsWords) {
  std::string syntax(83, '#');
  fill_word_blanks(syntax, std::vector<int>{0, 12, 23, 36, 47, 58, 69}, std::vector<int>{2, 2, 2, 2, 2, 4, 2});
  ASSERT_EQ(syntax.size(), 99u);
  // Each offset is a slash position plus the blanks before it: 12 + 2 = 14, 23 + 4 = 27, 36 + 6 =
  // 42, 47 + 8 = 55. The four-byte word lands at 58 + 10 = 68, which moves the last one to 69 + 14
  // = 83.
  for (int at : {0, 14, 27, 42, 55, 83}) EXPECT_EQ(syntax.substr(static_cast<std::size_t>(at), 2), "  ") << at;
  EXPECT_EQ(syntax.substr(68, 4), "    ");
  EXPECT_EQ(syntax.substr(85), std::string(14, '#'));
  EXPECT_EQ(std::count(syntax.begin(), syntax.end(), ' '), 16);
}

TEST(BlankFill, PadsAnInsertionBeyondTheEnd) {
  std::string syntax = "xxxx";
  fill_word_blanks(syntax, std::vector<int>{0, 10}, std::vector<int>{1, 2});
  // The first blank shifts position 10 to 11, but the string has only 5 bytes by then, so 6 blanks
  // of padding come before the 2 of the word.
  EXPECT_EQ(syntax, " xxxx" + std::string(6, ' ') + "  ");
}

TEST(BlankFill, ReadsNoTokenThatOneListLacks) {
  std::string syntax = "ab";
  fill_word_blanks(syntax, std::vector<int>{0, 1, 2}, std::vector<int>{1});
  EXPECT_EQ(syntax, " ab");
  fill_word_blanks(syntax, std::vector<int>{-5}, std::vector<int>{3});
  EXPECT_EQ(syntax, " ab");
}

// The blank fill as the step states it: every insertion moves the bytes after
// it, one beyond the end first pads the string up to it.
std::string blank_fill_by_inserting(std::string syntax, const std::vector<int>& slash_pos,
                                    const std::vector<int>& word_len) {
  // Counts the blanks of words but not the padding. With {4, 1} and {2, 1} the second insertion
  // into "abcdef" goes to 1 + 2 = 3.
  std::size_t cum = 0;
  for (std::size_t j = 0; j < slash_pos.size() && j < word_len.size(); ++j) {
    if (slash_pos[j] < 0 || word_len[j] <= 0) continue;
    const std::size_t at = static_cast<std::size_t>(slash_pos[j]) + cum;
    if (at > syntax.size()) syntax.resize(at, ' ');
    syntax.insert(at, static_cast<std::size_t>(word_len[j]), ' ');
    cum += static_cast<std::size_t>(word_len[j]);
  }
  return syntax;
}

struct BlankFillCase {
  const char* what;
  std::string syntax;
  std::vector<int> slash_pos;
  std::vector<int> word_len;
  std::string expected;
};

TEST(BlankFill, HandCases) {
  const BlankFillCase cases[] = {
      {"no tokens", "abc", {}, {}, "abc"},
      {"an empty string is padded", "", {2}, {1}, "   "},
      {"a list that steps back inserts inside the filled part", "abcdef", {4, 1}, {2, 1}, "abc d  ef"},
      {"two insertions at one place", "ab", {0, 0}, {1, 1}, "  ab"},
      {"a word of length 0 or less adds nothing", "abc", {1, 0, 1}, {0, -2, 2}, "a  bc"},
      {"an insertion right at the end", "ab", {2}, {2}, "ab  "},
      {"the last byte stays after the last insertion", "abcd", {1, 2}, {1, 1}, "a b cd"},
  };
  for (const BlankFillCase& c : cases) {
    std::string syntax = c.syntax;
    fill_word_blanks(syntax, c.slash_pos, c.word_len);
    EXPECT_EQ(syntax, c.expected) << c.what;
    // Holding the model to the same rows keeps a mistake in it from setting the standard for the
    // random test.
    EXPECT_EQ(blank_fill_by_inserting(c.syntax, c.slash_pos, c.word_len), c.expected) << c.what;
  }
}

TEST(BlankFill, AgreesWithInsertingOneTokenAfterAnother) {
  std::mt19937 rng(2027);
  const auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 3000; ++round) {
    std::string syntax(static_cast<std::size_t>(below(40)), 'a');
    for (char& ch : syntax) ch = static_cast<char>('a' + below(26));
    const int tokens = below(14);
    std::vector<int> slash_pos;
    std::vector<int> word_len;
    int at = 0;
    const bool ascending = below(4) != 0;
    for (int j = 0; j < tokens; ++j) {
      // Mostly the ascending lists of a text; also lists that step back or
      // run past the string, negative positions and lengths.
      at = ascending ? at + below(8) : below(60) - 5;
      slash_pos.push_back(at);
      // Lengths run from -1 to 5, so some tokens add nothing and must not shift the later ones.
      word_len.push_back(below(7) - 1);
    }
    // Leaves the last position without a length in some rounds, where both fills must stop at the
    // shorter list.
    if (below(5) == 0 && !word_len.empty()) word_len.pop_back();
    std::string filled = syntax;
    fill_word_blanks(filled, slash_pos, word_len);
    ASSERT_EQ(filled, blank_fill_by_inserting(syntax, slash_pos, word_len)) << "round " << round;
  }
}

}  // namespace
}  // namespace annotate
