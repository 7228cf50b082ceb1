// Every library row a sentence can reach, reached: a tagged sentence per row
// (tests/data/library_sentences.txt) goes through the built program, whose
// lookup must find the row's template and whose annotated text must show each
// word right before its own element.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/library.h"
#include "tests/support/gbk.h"
#include "tests/support/program.h"

namespace annotate {
namespace {

using test_support::gbk;

// ---- the table

struct Token {
  std::string word;  // UTF-8
  std::string tag;
};

struct Reached {
  int row = 0;
  bool coarse = false;  // found by the coarse pass
  bool fine = false;    // found by the fine pass
};

struct Sentence {
  int line = 0;
  std::vector<Reached> rows;
  std::vector<Token> tokens;
};

std::vector<std::string> split_blanks(std::string_view s) {
  std::vector<std::string> out;
  std::istringstream in{std::string(s)};
  std::string item;
  while (in >> item) out.push_back(item);
  return out;
}

std::vector<Sentence> read_table() {
  std::ifstream in(std::string(ANNOTATE_TEST_DATA) + "/library_sentences.txt");
  std::vector<Sentence> out;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    if (text.empty() || text[0] == '#') continue;
    const std::size_t bar = text.find(" | ");
    if (bar == std::string::npos) {
      ADD_FAILURE() << "line " << line << " has no \" | \"";
      continue;
    }
    Sentence s;
    s.line = line;
    for (const std::string& mark : split_blanks(std::string_view(text).substr(0, bar))) {
      Reached r;
      std::size_t digits = 0;
      r.row = std::stoi(mark, &digits);
      const std::string passes = mark.substr(digits);
      r.coarse = passes.find('c') != std::string::npos;
      r.fine = passes.find('f') != std::string::npos;
      EXPECT_TRUE(passes == "c" || passes == "f" || passes == "cf") << "line " << line << ": " << mark;
      s.rows.push_back(r);
    }
    std::string_view tokens = std::string_view(text).substr(bar + 3);
    tokens = tokens.substr(0, tokens.find('#'));
    for (const std::string& t : split_blanks(tokens)) {
      const std::size_t slash = t.rfind('/');
      EXPECT_NE(slash, std::string::npos) << "line " << line << ": " << t;
      if (slash != std::string::npos) s.tokens.push_back({t.substr(0, slash), t.substr(slash + 1)});
    }
    out.push_back(s);
  }
  EXPECT_FALSE(out.empty()) << "no sentences read";
  return out;
}

// The sentence that follows every sentence of the table: its key is that of
// rows 45 and 52.
const std::vector<Token>& following_sentence() {
  static const std::vector<Token> tokens = {{"书", "n"}, {"。", "wj"}};
  return tokens;
}

const LibraryRow& row(int number) { return library_rows()[static_cast<std::size_t>(number - 1)]; }

// The key one pass of the lookup gives the sentence: that of its rows.
std::string key_of(const Sentence& s, bool fine) {
  std::string key;
  for (const Reached& r : s.rows) {
    if (fine ? r.fine : r.coarse) {
      const std::string_view k = row(r.row).key;
      EXPECT_TRUE(key.empty() || key == k) << "line " << s.line << ": rows of one pass with two keys";
      key = std::string(k);
    }
  }
  return key;
}

// ---- the table itself, checked now

bool is_end_tag(std::string_view tag) { return tag == "wj" || tag == "ww" || tag == "wt" || tag == "wm"; }

// The POS letters a token gives, coarse and fine, for the tags the table
// uses: a comma is ",", an end mark "#", a numeral with its classifier (mq)
// the two letters "mq", a tag of one letter that letter; a longer tag gives its
// first letter, and in the fine letters its letters joined by "*", but for the
// numeral morpheme mg, which has no detailed tag in its family.
std::string letters(std::string_view tag, bool fine) {
  if (tag == "wd") return ",";
  if (is_end_tag(tag)) return "#";
  if (tag == "mq") return "mq";
  if (!fine || tag.size() == 1 || tag == "mg") return std::string(1, tag[0]);
  std::string out(1, tag[0]);
  for (std::size_t i = 1; i < tag.size(); ++i) (out += '*') += tag[i];
  return out;
}

TEST(LibraryRoundTripTable, ReachesEveryRowButTheTwoSpelledMq) {
  std::map<int, int> seen;  // row -> line
  for (const Sentence& s : read_table()) {
    for (const Reached& r : s.rows) {
      ASSERT_TRUE(r.row >= 1 && r.row <= 177) << "line " << s.line;
      EXPECT_TRUE(seen.emplace(r.row, s.line).second) << "row " << r.row << " on two lines";
    }
  }
  for (int number = 1; number <= 177; ++number) {
    EXPECT_EQ(seen.count(number), number == 168 || number == 170 ? 0u : 1u) << "row " << number;
  }
}

// How each sentence's tokens give its rows' keys: the span (14 + the sum of
// 12 + tag length over the tokens before the end mark, with three blanks
// between tokens), the token count field (every "/", the end mark's
// included), the end type and the POS letters of each pass.
TEST(LibraryRoundTripTable, EachSentenceGivesItsRowsKeys) {
  for (const Sentence& s : read_table()) {
    SCOPED_TRACE("line " + std::to_string(s.line));
    ASSERT_GE(s.tokens.size(), 2u);
    int span = 14;
    for (std::size_t i = 0; i + 1 < s.tokens.size(); ++i) span += 12 + static_cast<int>(s.tokens[i].tag.size());
    const std::string& end = s.tokens.back().tag;
    ASSERT_TRUE(is_end_tag(end));
    const std::string end_digits = end == "wj" ? "10" : end == "ww" ? "20" : end == "wt" ? "30" : "02";
    int commas = 0;
    for (const Token& t : s.tokens) commas += t.tag == "wd" ? 1 : 0;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "10000000001%03d%s%d0001%02d0000000", span, end_digits.c_str(), commas,
                  static_cast<int>(s.tokens.size()));
    const std::string digits = std::string(buffer).substr(0, 30);
    for (const bool fine : {false, true}) {
      std::string pos;
      for (const Token& t : s.tokens) pos += letters(t.tag, fine);
      const std::string key = key_of(s, fine);
      if (!key.empty()) {
        EXPECT_EQ(key, digits + " " + pos);
      }
    }
    EXPECT_FALSE(key_of(s, false).empty()) << "every sentence is found by the coarse pass";
  }
}

// ---- running the program

// The console text between two labels ("" when either is missing).
std::string between(const std::string& text, std::string_view from, std::string_view to) {
  const std::size_t start = text.find(from);
  if (start == std::string::npos) return {};
  const std::size_t begin = start + from.size();
  const std::size_t end = text.find(to, begin);
  return end == std::string::npos ? std::string() : text.substr(begin, end - begin);
}

constexpr std::string_view kNumbersLabel = "---------------（p036[]）各分句包含的查询数字------ ：           ";
constexpr std::string_view kFinePartsLabel =
    "---------------（p036[]）各分句在str0i0中包含的词性字符串(string str0f0)-- ：   ";
constexpr std::string_view kCoarsePartsLabel = "-------（p036[]）各分句在str0a0中包含的词性字符串(string str0b0)--：";
constexpr std::string_view kCoarseProblemsLabel = "---v07有问题的句字查询键值---：";
constexpr std::string_view kFineProblemsLabel = "---字符串str0i0中数组v07i有问题的句字查询键值--：";
constexpr std::string_view kCoarseProblemTextLabel = "-----v07有问题的句字查询键值存入到字符串str007中--：";
constexpr std::string_view kFineMergeLabel =
    "--------------------利用字符串str0i0中的查询数据查得的数据str08i进行汉语语法标注------------------：";
constexpr std::string_view kCountsLabel = "---------------------p003[]------------------";

// Each word followed by the element its template gives it (UTF-8).
std::string words_with_elements(const std::vector<Token>& tokens, std::string_view syntax) {
  std::string out;
  std::size_t at = 0;
  for (const Token& t : tokens) {
    const std::size_t end = syntax.find('$', at);
    if (end == std::string_view::npos) {
      ADD_FAILURE() << "fewer elements than tokens in " << syntax;
      return out;
    }
    out += t.word;
    out += syntax.substr(at, end + 1 - at);
    at = end + 1;
  }
  EXPECT_EQ(at, syntax.size()) << "more elements than tokens in " << syntax;
  return out;
}

std::string join_with_three_blanks(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    if (!out.empty()) out += "   ";
    out += t.word + "/" + t.tag;
  }
  return out;
}

TEST(LibraryRoundTrip, EveryRowsSentenceFindsItsTemplateWordByWord) {
  const GrammarLibrary library = build_grammar_library();
  const std::string following_key = std::string(row(45).key);
  const std::string* following = look_up(library, following_key);
  ASSERT_NE(following, nullptr);

  for (const Sentence& s : read_table()) {
    SCOPED_TRACE("line " + std::to_string(s.line));
    std::vector<Token> text = s.tokens;
    text.insert(text.end(), following_sentence().begin(), following_sentence().end());
    const test_support::ProgramRun o = test_support::run_program(gbk(join_with_three_blanks(text)));
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.response, "1");
    EXPECT_EQ(o.parameters, std::to_string(s.tokens.size()) + ",2,");

    const std::string coarse_key = key_of(s, false);
    const std::string fine_key = key_of(s, true);
    // The sentence's query numbers come first in their dump.
    EXPECT_EQ(between(o.out, kNumbersLabel, "---").substr(0, 30), coarse_key.substr(0, 30));

    if (!coarse_key.empty()) {
      SCOPED_TRACE("coarse pass, key " + coarse_key);
      EXPECT_EQ(between(o.out, kCoarsePartsLabel, "\n"), ' ' + coarse_key.substr(31) + ' ');
      EXPECT_EQ(between(o.out, kCoarseProblemsLabel, kFineProblemsLabel).find(coarse_key), std::string::npos);
      const std::string* syntax = look_up(library, coarse_key);
      ASSERT_NE(syntax, nullptr);
      const std::string expected =
          words_with_elements(s.tokens, *syntax) + words_with_elements(following_sentence(), *following);
      EXPECT_EQ(o.annotated, gbk(expected));
    }
    if (!fine_key.empty()) {
      SCOPED_TRACE("fine pass, key " + fine_key);
      EXPECT_EQ(between(o.out, kFinePartsLabel, "\n"), ' ' + fine_key.substr(31) + ' ');
      EXPECT_EQ(between(o.out, kFineProblemsLabel, kCoarseProblemTextLabel).find(fine_key), std::string::npos);
      const std::string* syntax = look_up(library, fine_key);
      ASSERT_NE(syntax, nullptr);
      const std::string expected =
          words_with_elements(s.tokens, *syntax) + words_with_elements(following_sentence(), *following);
      EXPECT_EQ(between(o.out, kFineMergeLabel, kCountsLabel), expected);
    }
  }
}

}  // namespace
}  // namespace annotate
