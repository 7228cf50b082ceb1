#include "driver/bracket_marks.h"

#include <gtest/gtest.h>

#include "tests/driver/step_fixture.h"

namespace annotate {
namespace {

using test_support::gbk;
using test_support::StepRun;
using test_support::UpTo;

struct MarkCase {
  const char* what;
  const char* input;   // as the user writes it (UTF-8 here, GBK in the file)
  const char* marked;  // the working string after the marking
};

class BracketMarking : public ::testing::TestWithParam<MarkCase> {};

TEST_P(BracketMarking, MarksWhatLiesInsideTheSpans) {
  const MarkCase& c = GetParam();
  EXPECT_EQ(StepRun(c.input, UpTo::marked).text(), gbk(c.marked)) << c.what;
}

const MarkCase kMarkCases[] = {
    {"no bracket: only the doubled tag is retagged", "我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj",
     "我/ri$吃/v$了/ule$一/m$个/q$苹果/n$。/wj$7$"},
    {"full stop in round brackets", "（/wkz 好/a 。/wj ）/wky", "（/wkz$好/a$。/8j$）/wky$7$"},
    {"question and exclamation in round brackets", "(/wkz 好/a ？/ww ！/wt )/wky",
     "(/wkz$好/a$？/5w$！/7t$)/wky$7$"},
    {"【】 become square brackets", "【/wkz 好/a 。/wj 】/wky", "【/wiz$好/a$。/8j$】/wzy$7$"},
    {"[] become square brackets", "[/wkz 好/a 。/wj ]/wky", "[/wiz$好/a$。/8j$]/wzy$7$"},
    {"{} become curly brackets", "{/wkz 好/a 。/wj }/wky", "{/wlz$好/a$。/8j$}/wly$7$"},
    {"《》 form no span", "《/wkz 好/a 。/wj 》/wky", "《/wfz$好/a$。/wj$》/wfy$7$"},
    {"a 】 anywhere is a square closer", "好/a 】/wky", "好/a$】/wzy$7$"},
    {"full stop in quotation marks", "“/wyz 好/a 。/wj ”/wyy", "“/wyz$好/a$。/2j$”/wiy$7$"},
    {"question and exclamation in quotation marks", "“/wyz 好/a ？/ww ！/wt ”/wyy",
     "“/wyz$好/a$？/9w$！/6t$”/wiy$7$"},
    {"quotation in round brackets is marked, its group skipped",
     "（/wkz “/wyz 好/a 。/wj ”/wyy ）/wky", "（/wkz$“/0yz$好/a$。/8j$”/0iy$）/wky$7$"},
    {"quotation in square brackets", "【/wkz “/wyz 好/a ”/wyy 】/wky", "【/wiz$“/0yz$好/a$”/0iy$】/wzy$7$"},
    {"round brackets in quotation marks; the full stop is the round group's",
     "“/wyz （/wkz 好/a 。/wj ）/wky ”/wyy", "“/wyz$（/1kz$好/a$。/8j$）/1ky$”/wiy$7$"},
    {"square and curly brackets in quotation marks", "“/wyz 【/wkz 好/a 】/wky {/wkz 好/a }/wky ”/wyy",
     "“/wyz$【/3iz$好/a$】/3zy${/4lz$好/a$}/4ly$”/wiy$7$"},
    {"gap markers in round brackets", "（/wkz 好/a     坏/a          坏/a ）/wky",
     "（/wkz$好/ag2$坏/ag7$坏/a$）/wky$7$"},
    {"gap markers in quotation marks", "“/wyz 好/a      坏/a       坏/a ”/wyy",
     "“/wyz$好/ai3$坏/ai4$坏/a$”/wiy$7$"},
    {"a gap of four blanks is never a target", "（/wkz 好/a    坏/a ）/wky", "（/wkz$好/a$1$坏/a$）/wky$7$"},
    {"the end fill's gap after the closer stays", "“/wyz 好/a ”/wyy", "“/wyz$好/a$”/wiy$7$"},
    {"two square spans are both marked", "[/wkz 甲/n 。/wj ]/wky 乙/n [/wkz 丙/n 。/wj ]/wky",
     "[/wiz$甲/n$。/8j$]/wzy$乙/n$[/wiz$丙/n$。/8j$]/wzy$7$"},
    {"nested round brackets give one outer span", "（/wkz （/wkz 。/wj ）/wky 。/wj ）/wky 。/wj",
     "（/wkz$（/wkz$。/8j$）/wky$。/8j$）/wky$。/wj$7$"},
    {"an opener that never closes opens no span", "（/wkz 好/a 。/wj 坏/a 。/wj",
     "（/wkz$好/a$。/wj$坏/a$。/wj$7$"},
    {"a stray closer is ignored", "好/a ）/wky 。/wj （/wkz 坏/a 。/wj ）/wky",
     "好/a$）/wky$。/wj$（/wkz$坏/a$。/8j$）/wky$7$"},
    // The closer becomes 0iy inside the round brackets; its opener then never
    // closes and marks nothing, not the later full stop nor the end fill.
    {"a quotation closer marked inside brackets leaves its opener unclosed",
     "“/wyz （/wkz ”/wyy ）/wky 。/wj", "“/wyz$（/wkz$”/0iy$）/wky$。/wj$7$"},
};

INSTANTIATE_TEST_SUITE_P(Groups, BracketMarking, ::testing::ValuesIn(kMarkCases));

TEST(BracketMarking, TakesSlashAndDollarListsBeforeMarking) {
  StepRun s("我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj", UpTo::marked);
  EXPECT_EQ(s.run.marks.p1, (Positions{2, 8, 13, 20, 25, 32, 37}));
  EXPECT_EQ(s.run.marks.dollar_pos, (Positions{5, 10, 17, 22, 27, 34, 40, 42}));
  // A gap marker marked inside brackets is still in the "$" list.
  StepRun g("（/wkz 好/a     坏/a ）/wky", UpTo::marked);
  EXPECT_EQ(g.text()[g.run.marks.dollar_pos[1]], 'g');
}

TEST(BracketMarking, PrintsTheLengthLabel) {
  StepRun s("好/a", UpTo::marked);
  EXPECT_TRUE(s.console.captured().ends_with("--------更新字符串长度数值（r0)----------"));
}

}  // namespace
}  // namespace annotate
