/*
 * Tests the marking of what lies between an opening and a closing tag: inside such a span the "w"
 * of certain tags, or the first "$" of a gap marker, is overwritten by one byte. Bytes are
 * replaced and not inserted, so positions taken before the marking still fit the marked string.
 * Whole sentences reach the marking through StepRun, while short strings go to mark_bracket_spans
 * directly. The model plain_marking takes the groups in order, each on the text as the groups
 * before it left it, and random strings compare the two.
 */
#include "driver/bracket_marks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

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

// In these rows a gap of four or more blanks arrives as their number less 3 between two "$": five
// blanks give "$2$", ten give "$7$". The "$7$" that closes each row comes from the end fill and
// lies outside the spans, so it keeps its "$".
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
  // Offsets count GBK bytes from 0, two for each Chinese character: "我" fills 0 and 1, so the
  // first "/" is at 2. The last two "$", at 40 and 42, belong to the end fill's "$7$".
  EXPECT_EQ(s.run.marks.p1, (Positions{2, 8, 13, 20, 25, 32, 37}));
  EXPECT_EQ(s.run.marks.dollar_pos, (Positions{5, 10, 17, 22, 27, 34, 40, 42}));
  // A gap marker marked inside brackets is still in the "$" list.
  StepRun g("（/wkz 好/a     坏/a ）/wky", UpTo::marked);
  // Entry 0 is the "$" at 6 behind "wkz", entry 1 the gap marker's at 11, which the marking has
  // overwritten. Code that uses this list on the marked string must not expect a "$" at each
  // position.
  EXPECT_EQ(g.text()[g.run.marks.dollar_pos[1]], 'g');
}

TEST(BracketMarking, PrintsTheLengthLabel) {
  StepRun s("好/a", UpTo::marked);
  // The label has to be the last thing printed up to this step, with no line end after it.
  EXPECT_TRUE(s.console.captured().ends_with("--------更新字符串长度数值（r0)----------"));
}

// --- against a plain reading of the marking --------------------------------

// The marking written out plainly: every list by a byte-by-byte search of
// the whole string, every target against every pair of an opener and the
// closer that closes it, the groups in their order.
struct PlainMember {
  // Written over the target byte: the "w" of a tag, or the leading "$" of a gap marker.
  char mark;
  std::vector<std::string_view> tags;  // none: the gap markers "$2$" to "$7$"
};

struct PlainGroup {
  std::string_view opener;
  std::string_view closer;
  std::vector<PlainMember> members;
};

const std::vector<PlainGroup>& plain_groups() {
  static const std::vector<PlainGroup> groups = [] {
    // The three kinds of brackets share their members and marks, so a mark alone does not tell
    // which kind of bracket encloses it. The views point at string literals, which outlive the
    // static list.
    const auto bracket = [](std::string_view o, std::string_view c) {
      return PlainGroup{o, c, {{'0', {"wiy", "wyz"}}, {'g', {}}, {'8', {"wj"}}, {'5', {"ww"}}, {'7', {"wt"}}}};
    };
    // The bracket groups must come before the quotation group. In "/wkz/wyz/wj/wky/wt/wiy" the
    // round pair turns "/wyz" into "/0yz", so the quotation group finds no opener and "/wt" stays.
    // With the quotation group first, the full stop would get 2 instead of 8.
    return std::vector<PlainGroup>{
        bracket("wkz", "wky"), bracket("wiz", "wzy"), bracket("wlz", "wly"),
        {"wyz",
         "wiy",
         {{'i', {}},
          {'2', {"wj"}},
          {'9', {"ww"}},
          {'6', {"wt"}},
          {'1', {"wky", "wkz"}},
          {'3', {"wiz", "wzy"}},
          {'4', {"wly", "wlz"}}}},
    };
  }();
  return groups;
}

// The "w" of every "/" followed by one of the tags.
std::vector<int> plain_tag_positions(const std::string& text, const std::vector<std::string_view>& tags) {
  std::vector<int> at;
  for (std::size_t j = 0; j < text.size(); ++j) {
    for (const std::string_view tag : tags) {
      // compare cuts its range at the end of the string, so a tag that would run past it simply
      // differs. What follows the tag is not looked at: "/wiyz" counts as "/wiy".
      if (text.compare(j, tag.size() + 1, '/' + std::string(tag)) == 0) {
        at.push_back(static_cast<int>(j + 1));
        break;
      }
    }
  }
  return at;
}

std::vector<int> plain_gap_markers(const std::string& text) {
  std::vector<int> at;
  // Adding 2 to j, rather than taking 2 from the size, keeps the unsigned arithmetic from wrapping
  // on very short strings. The search moves on by one byte, so markers that share a "$", as in
  // "$2$3$", are both found.
  for (std::size_t j = 0; j + 2 < text.size(); ++j) {
    if (text[j] == '$' && text[j + 1] >= '2' && text[j + 1] <= '7' && text[j + 2] == '$') at.push_back(static_cast<int>(j));
  }
  return at;
}

std::vector<int> plain_byte_positions(const std::string& text, char byte) {
  std::vector<int> at;
  for (std::size_t j = 0; j < text.size(); ++j) {
    if (text[j] == byte) at.push_back(static_cast<int>(j));
  }
  return at;
}

struct PlainPair {
  int opener, closer;
};

// Each closer closes the latest opener still open.
std::vector<PlainPair> plain_pairs(const std::vector<int>& openers, const std::vector<int>& closers) {
  // Both lists must ascend, and i runs on across the closers so that an opener is pushed only
  // once. In "/wkz/wkz/wj/wky/wt/wky/ww/wky/wt" the openers are 1 and 5, the closers 12, 19 and
  // 26: 12 takes 5, 19 takes 1, and 26 finds nothing open and is dropped. Openers left over give
  // no pair.
  std::vector<PlainPair> pairs;
  std::vector<int> open;
  std::size_t i = 0;
  for (const int c : closers) {
    while (i < openers.size() && openers[i] < c) open.push_back(openers[i++]);
    if (open.empty()) continue;
    pairs.push_back({open.back(), c});
    open.pop_back();
  }
  return pairs;
}

std::string plain_marking(std::string text) {
  for (const PlainGroup& group : plain_groups()) {
    // Searched anew for each group, since an earlier group may have overwritten the "w" of a tag,
    // which then no longer opens or closes a span.
    const std::vector<int> openers = plain_tag_positions(text, {group.opener});
    if (openers.empty()) continue;
    const std::vector<PlainPair> pairs = plain_pairs(openers, plain_tag_positions(text, {group.closer}));
    // The targets of the whole group are listed before its first byte is written, so its members
    // work from one reading of the text.
    std::vector<std::vector<int>> targets;
    for (const PlainMember& member : group.members) {
      targets.push_back(member.tags.empty() ? plain_gap_markers(text) : plain_tag_positions(text, member.tags));
    }
    for (std::size_t m = 0; m < group.members.size(); ++m) {
      for (const int t : targets[m]) {
        for (const PlainPair& pair : pairs) {
          // Both bounds are exclusive, so a pair does not mark its own tags. A target inside
          // nested pairs is written more than once, but with the same mark, so the order of the
          // pairs does not matter.
          if (pair.opener < t && t < pair.closer) text[static_cast<std::size_t>(t)] = group.members[m].mark;
        }
      }
    }
  }
  return text;
}

// A random working string: tokens of random tags and words, gap markers, or
// loose bytes of the tags and markers that run into each other.
std::string random_working_string(std::mt19937& rng) {
  // "$1$" and "$8$" lie just outside the range of gap markers and "/wfz" is a tag of no group; the
  // single bytes can join their neighbours into a tag.
  static const char* const kItems[] = {"/wj", "/ww", "/wt", "/wkz", "/wky", "/wiz", "/wzy", "/wlz", "/wly",
                                       "/wyz", "/wiy", "/n",  "/wfz", "$",    "$1$",  "$2$",  "$3$",  "$7$",
                                       "$8$", "a",   "ab",  "/",   "w",    "z",    "y"};
  static const char kLoose[] = "/wjktzyil$2378a";
  const auto below = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  std::string text;
  const bool loose = below(4) == 0;
  for (std::size_t n = below(40); n > 0; --n) {
    if (loose) {
      // The 1 leaves out the literal's closing null byte, which would otherwise get into the text.
      text += kLoose[below(sizeof kLoose - 1)];
    } else {
      text += kItems[below(std::size(kItems))];
    }
  }
  return text;
}

TEST(BracketMarking, AgreesWithThePlainMarkingOnRandomStrings) {
  std::mt19937 rng(5150);
  for (int round = 0; round < 4000; ++round) {
    const std::string text = random_working_string(rng);
    const BracketMarks marks = mark_bracket_spans(as_bytes(text));
    ASSERT_EQ(to_string(marks.marked), plain_marking(text)) << text;
    ASSERT_EQ(marks.p1, plain_byte_positions(text, '/')) << text;
    // Compared with the text before the marking, because the marked string may have lost some of
    // these "$" to a mark.
    ASSERT_EQ(marks.dollar_pos, plain_byte_positions(text, '$')) << text;
  }
}

// Hand cases at the edges of the spans and of the string.
TEST(BracketMarking, MarksAtTheEdgesOfSpansAndString) {
  // A span needs both tags whole: the "/ww" in "/wkz/ww/wk" stays because no closer follows, while
  // in "/wkz/ww/wky" it is marked although the closer ends the string.
  const struct {
    const char* what;
    std::string text;
    std::string expected;
  } cases[] = {
      {"the empty string", "", ""},
      {"an opener right before the closer", "/wkz/wky", "/wkz/wky"},
      {"a target right after the opener", "/wkz/wj/wky", "/wkz/8j/wky"},
      {"a gap marker right after the opener's tag", "/wkz$3$/wky", "/wkzg3$/wky"},
      {"a gap marker on the opener's last letter", "/wk$3$/wky", "/wk$3$/wky"},
      {"a gap marker that ends right before the closer's slash", "/wkz$3$a$3$/wky", "/wkzg3$ag3$/wky"},
      {"a span that ends the string", "/wkz/ww/wky", "/wkz/5w/wky"},
      {"a span cut by the end of the string", "/wkz/ww/wk", "/wkz/ww/wk"},
      {"a closer tag followed by more letters", "/wyz/wj/wiyz", "/wyz/2j/wiyz"},
      {"nested and unbalanced", "/wkz/wkz/wj/wky/wt/wky/ww/wky/wt", "/wkz/wkz/8j/wky/7t/wky/ww/wky/wt"},
      {"two kinds overlapping: the first group's mark", "/wkz/wyz/wj/wky/wt/wiy", "/wkz/0yz/8j/wky/wt/wiy"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_string(mark_bracket_spans(as_bytes(c.text)).marked), c.expected) << c.what;
    EXPECT_EQ(plain_marking(c.text), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace annotate
