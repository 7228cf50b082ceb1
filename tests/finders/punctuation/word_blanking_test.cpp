// Word blanking: the words of the working string become blanks, everything
// else stays at its offset.
#include "finders/punctuation/word_blanking.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "finders/punctuation/slash_tags.h"

namespace annotate {
namespace {

// Both position lists come from the slash and dollar finders run over the same view, so a case
// chooses only the text and the spans. A test that needs position lists unrelated to the text has
// to call blank_word_ranges directly.
std::string blank(const std::string& text, const std::vector<int>& starts, const std::vector<int>& lengths) {
  const TextView t = as_bytes(text);
  return to_string(blank_word_ranges(t, starts, lengths, find_dollar(t), find_slash(t)));
}

// A start is the offset of the "$" just before the word, not of the word itself. Only where the
// text begins with a word is the first start 0, the word's own first byte. Lengths count bytes, so
// a two-byte character has length 2.
struct Case {
  const char* what;
  std::string text;
  std::vector<int> starts;
  std::vector<int> lengths;
  std::string expected;
};

class WordBlankingTest : public ::testing::TestWithParam<Case> {};

// The second check compares with the input and not with the expected string, so it tests the kept
// length even where a row's expected text is mistyped.
TEST_P(WordBlankingTest, BlanksTheWordsAndKeepsTheRest) {
  const Case& c = GetParam();
  const std::string result = blank(c.text, c.starts, c.lengths);
  EXPECT_EQ(result, c.expected) << c.what;
  EXPECT_EQ(result.size(), c.text.size()) << c.what;
}

// 我, 吃 and the ideographic full stop: two bytes each.
#define WO "\xCE\xD2"
// As a macro it joins with the string literals beside it in the table, which a constant could not
// do.
#define CHI "\xB3\xD4"
#define STOP "\xA1\xA3"

// In the first row the start 5 is the "$" after "/ri", so the blanks go to offsets 6 and 7. In
// "a/n$1/2/m$7$" both spans start at the "$" at 3: length 1 covers the first "1", and length 3
// covers "1/2" with its inner "/".
const Case kCases[] = {
    {"text beginning with a word, ending in a gap marker", WO "/ri$" CHI "/v$" STOP "/wj$7$", {0, 5, 10}, {2, 2, 2},
     "  /ri$  /v$  /wj$7$"},
    {"text beginning with a gap marker", "$1$" WO "/ri$" CHI "/v$" STOP "/wj$7$", {2, 8, 13}, {2, 2, 2},
     "$1$  /ri$  /v$  /wj$7$"},
    {"separators after the last tag stay", "ab/n$cd/v$$$", {0, 4}, {2, 2}, "  /n$  /v$$$"},
    {"one-byte words and an empty word", "a/n$/v$b/wj", {0, 3, 6}, {1, 0, 1}, " /n$/v$ /wj"},
    {"a one-byte first word, text beginning with a word", "a/n$b/v", {0, 3}, {1, 1}, " /n$ /v"},
    {"a one-byte first word, text beginning with a separator", "$1$a/n$b/v", {2, 6}, {1, 1}, "$1$ /n$ /v"},
    {"nesting marks are copied as they stand", "a/8j$b/ng3$c/0yz$7$", {0, 4, 10}, {1, 1, 1},
     " /8j$ /ng3$ /0yz$7$"},
    {"one token", "ab/n$7$", {0}, {2}, "  /n$7$"},
    {"a text without \"$\" begins with a word", "ab/n", {0}, {2}, "  /n"},
    {"no \"/\": no words, whatever the spans say", "$1$ab$7$", {0}, {5}, "$1$ab$7$"},
    // A "/" inside a word: the word of the second "/" holds the first one.
    {"1/2/m beginning with a word", "1/2/m$7$", {0, 0}, {1, 3}, "   /m$7$"},
    {"1/2/m after a token", "a/n$1/2/m$7$", {0, 3, 3}, {1, 1, 3}, " /n$   /m$7$"},
    {"1/2/m after a gap marker", "$1$1/2/m$7$", {2, 2}, {1, 3}, "$1$   /m$7$"},
    // Spans that no text gives: each is clamped to the text.
    {"spans past either end of the text", "a/n$b/v", {0, 3}, {100, -7}, "       "},
    {"negative and huge starts", "$a/n$b/v", {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}, "$a/n$b/v"},
    {"fewer spans than \"/\"", "$a/n$b/v", {0}, {1}, "$ /n$b/v"},
    {"no spans at all", "a/n$b/v", {}, {}, "a/n$b/v"},
};

INSTANTIATE_TEST_SUITE_P(Texts, WordBlankingTest, ::testing::ValuesIn(kCases));

// Random texts of well-formed tokens, beginning with a word or with a gap
// marker: exactly the word bytes become blanks.
TEST(WordBlanking, WellFormedTokensLoseExactlyTheirWords) {
  // The seed is fixed, so each run tests the same 300 texts and a failure can be repeated.
  std::mt19937 rng(4104);
  // Neither "/" nor "$" is among these bytes. A word holding one of them would add a position to
  // the lists and break the rule of one span for one "/".
  const std::string word_bytes = "ab?~\xCE\xD2\xA1\xA3";
  const std::vector<std::string> tags = {"n", "wj", "8j", "ule", "wkz", "0yz"};
  // Every separator ends in "$", which lets the next word's start be taken as the last byte
  // written so far. "g3$" joins the tag before it, as in "/ng3$".
  const std::vector<std::string> separators = {"$", "$$", "$$$", "$2$", "g3$", "$7$"};
  const auto pick = [&rng](const auto& v) { return v[rng() % v.size()]; };
  for (int round = 0; round < 300; ++round) {
    std::string text, expected;
    std::vector<int> starts, lengths;
    if (rng() % 2 == 0) text = expected = pick(separators);
    const int tokens = static_cast<int>(rng() % 6);
    for (int k = 0; k < tokens; ++k) {
      if (k > 0) {
        const std::string sep = pick(separators);
        text += sep;
        expected += sep;
      }
      // This has to be taken before the word is appended. After "$2$" the size is 3, so the start
      // is 2 and the word begins at 3; with nothing written yet the start is 0.
      starts.push_back(text.empty() ? 0 : static_cast<int>(text.size()) - 1);
      // Lengths run from 0 to 3, and a zero gives an empty word whose span must blank nothing.
      const std::size_t length = rng() % 4;
      for (std::size_t b = 0; b < length; ++b) text += word_bytes[rng() % word_bytes.size()];
      expected += std::string(length, ' ');
      lengths.push_back(static_cast<int>(length));
      const std::string tag = '/' + pick(tags);
      text += tag;
      expected += tag;
    }
    const std::string tail = pick(separators);
    text += tail;
    expected += tail;
    EXPECT_EQ(blank(text, starts, lengths), expected) << text;
  }
}

// Whatever the spans and lists, the result has the text's length and every
// byte either unchanged or a blank.
TEST(WordBlanking, AnySpansKeepTheLengthAndWriteOnlyBlanks) {
  std::mt19937 rng(1);
  // Values run from -10 to hi + 9, in no order and with repeats, and the four lists may differ in
  // length. The remainder becomes an int before 10 is taken off, so small values turn negative
  // instead of wrapping round.
  const auto random_list = [&rng](int hi) {
    std::vector<int> list(rng() % 5);
    for (int& p : list) p = static_cast<int>(rng() % static_cast<unsigned>(hi + 20)) - 10;
    return list;
  };
  for (int round = 0; round < 1000; ++round) {
    // The text holds no "/" or "$", so the random position lists describe nothing in it. With a
    // single byte value throughout, a wrong write shows up as neither "x" nor a blank. Length 0
    // occurs too.
    const std::string text(rng() % 20, 'x');
    const int len = static_cast<int>(text.size());
    const std::vector<int> starts = random_list(len), lengths = random_list(len);
    const std::vector<int> dollars = random_list(len), slashes = random_list(len);
    const Text result = blank_word_ranges(as_bytes(text), starts, lengths, dollars, slashes);
    ASSERT_EQ(result.size(), text.size());
    for (Byte b : result) ASSERT_TRUE(b == 'x' || b == ' ');
  }
}

}  // namespace
}  // namespace annotate
