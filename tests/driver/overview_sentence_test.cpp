// The seven tokens 我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj, single blanks between
// them, through the whole token coding: every product and the trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/driver/token_coding_fixture.h"

namespace annotate {
namespace {

using token_coding::Coding;

// The tags alone, without their words, and with rr already written as ri.
constexpr std::string_view kSentence = "/ri$/v$/ule$/m$/q$/n$/wj$7$";

TEST(OverviewSentence, SentenceEndTokensAndCodes) {
  Coding c(kSentence);
  c.code_all();
  const auto& run = c.run;
  // The string above has 27 bytes. Eight more after each of the seven slashes make 27 + 7 * 8 =
  // 83, the layout that the lookup tests write out with "@". Byte 78 is then the w of wj and byte
  // 82 the last separator.
  EXPECT_EQ(run.tag_skeleton.skeleton.size(), 83u);
  EXPECT_EQ(run.ends.period_pos, Positions{78});
  EXPECT_EQ(run.ends.n036, 1);
  EXPECT_EQ(run.ends.lists.tail_pos, Positions{82});
  EXPECT_EQ(run.features.end_type1, std::vector<int>{1});
  EXPECT_EQ(run.features.end_type2, std::vector<int>{0});
  for (const std::vector<int>& digit : run.features.digits) EXPECT_EQ(digit, std::vector<int>{0});

  // Positions point at the first letter of a tag, nine bytes past its slash: the second token
  // starts at 12, so its v is at 21.
  EXPECT_EQ(run.families.sel_r, Positions{9});
  EXPECT_EQ(run.families.sel_v, Positions{21});
  EXPECT_EQ(run.families.sel_u, Positions{32});
  EXPECT_EQ(run.families.sel_m, Positions{45});
  EXPECT_EQ(run.families.sel_q, Positions{56});
  EXPECT_EQ(run.families.sel_n, Positions{67});
  EXPECT_TRUE(run.families.sel_e.empty());
  EXPECT_EQ(run.families.fine_r, std::vector<int>{1});
  EXPECT_EQ(run.families.fine_u, std::vector<int>{2});
  EXPECT_EQ(run.families.fine_q, std::vector<int>{0});
  EXPECT_EQ(run.families.fine_n, std::vector<int>{0});
  EXPECT_EQ(run.families.fine_v, std::vector<int>{0});
  EXPECT_TRUE(run.families.fine_a.empty());

  // The positions of all families merged in text order. The codes and the flags run parallel to
  // them, and rr036r holds the index of the flagged token, 6, not its byte position.
  EXPECT_EQ(run.tokens.tok_pos, (Positions{9, 21, 32, 45, 56, 67, 78}));
  EXPECT_EQ(run.tokens.prz036, (std::vector<int>{110, 106, 116, 111, 112, 102, 155}));
  EXPECT_EQ(run.tokens.sentence_end_flags, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(run.tokens.rr036r, std::vector<int>{6});
}

TEST(OverviewSentence, PosStringsAndSentenceArrays) {
  Coding c(kSentence);
  c.code_all();
  const auto& run = c.run;
  EXPECT_EQ(run.pos_strings.str0a0, "rvumqn##");
  // The fine string adds "*r" after r and "*l*e" after u, 2 + 4 = 6 bytes. So the sentence grows
  // from 6 letters to 12, and its end mark moves from 6 to 12.
  EXPECT_EQ(run.pos_strings.str0i0, "r*rvu*l*emqn##");
  EXPECT_EQ(run.pos_strings.fine_extra_total, std::vector<int>{6});
  EXPECT_EQ(run.pos_strings.l036, std::vector<int>{6});
  EXPECT_EQ(run.pos_strings.lin0, std::vector<int>{6});
  EXPECT_EQ(run.pos_strings.l0i0, std::vector<int>{12});
  EXPECT_EQ(run.pos_strings.ri036r, std::vector<int>{12});
}

// The lookup tests set these same numbers by hand in set_overview, so a change in the coding has
// to be carried over there.
TEST(OverviewSentence, QueryNumbers) {
  Coding c(kSentence);
  c.code_all();
  const auto& run = c.run;
  EXPECT_EQ(run.query.sentence_span, std::vector<int>{83});
  EXPECT_EQ(run.query.p003, std::vector<int>{6});
  EXPECT_EQ(run.query.query_num_a, std::vector<std::uint32_t>{1000000000u});
  EXPECT_EQ(run.query.query_num_b, std::vector<std::uint32_t>{1083100000u});
  EXPECT_EQ(run.query.query_num_c, std::vector<std::uint32_t>{1060000000u});
  EXPECT_EQ(c.blank_fill_slashes().front(), 0);
}

TEST(OverviewSentence, TraceOfTheCodesAndTheStrings) {
  Coding c(kSentence);
  c.code_all();
  // The comparison is exact, so blanks and line ends in the labels count too. For this one
  // sentence the labels of lin0, l0i0 and ri036r stand without a number, though the arrays are
  // filled. The last two lines show the sentence's part with a single "#", where the full strings
  // above end in two.
  EXPECT_EQ(c.trace(),
            "-----------prz036[]---------词性映射数据总数组："
            "110,106,116,111,112,102,155,"
            "------------------------------------------"
            "-----------------词性句点总数组转化为类型化词性字符串  string  str0a0--："
            "rvumqn##"
            "-----------------注：把词性字符串  string  str0a0中的词性类型进行细分后就变成一个新的字符串  string  str0i0----"
            "r*rvu*l*emqn##"
            "---------------相邻句点的字符长度可由句点（rr036r[])序号求出;用数组l036[]表示------：           "
            "6---"
            "-----------------词性句点总数组转化为类型细分词性字符串  string  str0i0--："
            "r*rvu*l*emqn##"
            "---------------字符串str0i0句点间字符长度相对于l036增加的长度(lin0[])--："
            "---------------字符串str0i0句点间字符实际长度(l0i0[])--： "
            "---------------句点在字符串str0i0中的数组(ri036r[])---： "
            "---------------（p036[]）各分句在str0i0中包含的词性字符串(string str0f0)-- ：   "
            " r*rvu*l*emqn# \n"
            "-------（p036[]）各分句在str0a0中包含的词性字符串(string str0b0)--："
            " rvumqn# \n");
}

}  // namespace
}  // namespace annotate
