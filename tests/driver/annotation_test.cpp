#include "driver/annotation.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace annotate {
namespace {

TEST(BlankFill, PutsBlanksWhereTheExpandedTextHasItsWords) {
  std::string syntax(83, '#');
  fill_word_blanks(syntax, std::vector<int>{0, 12, 23, 36, 47, 58, 69}, std::vector<int>{2, 2, 2, 2, 2, 4, 2});
  ASSERT_EQ(syntax.size(), 99u);
  for (int at : {0, 14, 27, 42, 55, 83}) EXPECT_EQ(syntax.substr(static_cast<std::size_t>(at), 2), "  ") << at;
  EXPECT_EQ(syntax.substr(68, 4), "    ");
  EXPECT_EQ(syntax.substr(85), std::string(14, '#'));
  EXPECT_EQ(std::count(syntax.begin(), syntax.end(), ' '), 16);
}

TEST(BlankFill, PadsAnInsertionBeyondTheEnd) {
  std::string syntax = "xxxx";
  fill_word_blanks(syntax, std::vector<int>{0, 10}, std::vector<int>{1, 2});
  EXPECT_EQ(syntax, " xxxx" + std::string(6, ' ') + "  ");
}

TEST(BlankFill, ReadsNoTokenThatOneListLacks) {
  std::string syntax = "ab";
  fill_word_blanks(syntax, std::vector<int>{0, 1, 2}, std::vector<int>{1});
  EXPECT_EQ(syntax, " ab");
  fill_word_blanks(syntax, std::vector<int>{-5}, std::vector<int>{3});
  EXPECT_EQ(syntax, " ab");
}

}  // namespace
}  // namespace annotate
