// The slash-tag and byte finders of the working string.
#include "finders/punctuation/slash_tags.h"

#include <gtest/gtest.h>

#include "tests/finders/finder_cases.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace annotate {
namespace {

// Every tag the slash-tag finders look for, each as its own token, with
// decoys around them: a tag the retagging removes, marked tags, and tags cut
// short.
const std::string kEveryTag =
    "a/wj$b/ww$c/wt$d/wkz$e/wky$f/wiz$g/wzy$h/wlz$i/wly$j/wyz$k/wiy$"
    "l/wyy$m/8j$n/0yz$o/1kz$p/wf$q/wk$r/w$s/wi$t/wl";

// The tags a slash-tag finder names: "find_slash_wiy_or_wkz_or_wyz" names
// wiy, wkz and wyz; a role word at the end names no tag.
std::vector<std::string> tags_named_by(std::string_view name) {
  name.remove_prefix(std::string_view("find_slash_").size());
  for (std::string_view role : {"_for_round", "_for_marks"}) {
    if (name.ends_with(role)) name.remove_suffix(role.size());
  }
  std::vector<std::string> tags;
  for (std::size_t at = 0;;) {
    const std::size_t next = name.find("_or_", at);
    tags.emplace_back(name.substr(at, next - at));
    if (next == std::string_view::npos) break;
    at = next + 4;
  }
  return tags;
}

// Each slash-tag finder lists the "w" of exactly the tags of its name, in
// text order, and of no longer, shorter or marked tag.
TEST(SlashTagFinders, ListTheWOfTheTagsTheirNameSays) {
  int slash_tag_pairs = 0;
  for (const scan::FinderEntry& finder : slash_tag_finders()) {
    const std::string_view name = finder.find_name;
    if (!name.starts_with("find_slash_")) continue;
    ++slash_tag_pairs;
    Positions expected;
    for (const std::string& tag : tags_named_by(name)) {
      const std::size_t at = kEveryTag.find("/" + tag + "$");
      ASSERT_NE(at, std::string::npos) << name << " names " << tag;
      expected.push_back(static_cast<int>(at) + 1);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(finder.find(as_bytes(kEveryTag)), expected) << name;
    EXPECT_EQ(finder.count(as_bytes(kEveryTag)), static_cast<int>(expected.size())) << name;
  }
  EXPECT_EQ(slash_tag_pairs, 43);
  EXPECT_EQ(slash_tag_finders().size(), 46u);
}

TEST(SlashTagFinders, ATagCutShortByTheEndOfTheTextIsNoMatch) {
  for (const std::string text : {"a/w", "a/wk", "a/wi", "a/wl", "a/wy", "a/wz"}) {
    for (const scan::FinderEntry& finder : slash_tag_finders()) {
      if (std::string_view(finder.find_name).starts_with("find_slash_")) {
        EXPECT_EQ(finder.count(as_bytes(text)), 0) << finder.find_name << " on " << text;
      }
    }
  }
}

class SlashAndByteFinderTest : public ::testing::TestWithParam<finder_cases::Case> {};

TEST_P(SlashAndByteFinderTest, ListsEveryMatchAndCountsThem) { finder_cases::expect_case(GetParam()); }

const finder_cases::Case kCases[] = {
    {"a slash tag records its \"w\"", "a/wj", {{FINDER_PAIR(slash_wj), {2}}}},
    {"a byte finder records its byte", "a/wj", {{FINDER_PAIR(slash), {1}}}},
    {"the byte after the tag is not examined", "/wjx$/wj", {{FINDER_PAIR(slash_wj), {1, 6}}}},
    {"nor after a three-letter tag", "/wkzq$/wj", {{FINDER_PAIR(slash_wj_or_wkz), {1, 7}}}},
    {"opening and closing tag in text order", "/wkz$a/wky", {{FINDER_PAIR(slash_wky_or_wkz), {1, 7}}}},
    {"the opening tag alone", "/wkz$a/wky", {{FINDER_PAIR(slash_wkz), {1}}}},
    {"the closing tag alone", "/wkz$a/wky", {{FINDER_PAIR(slash_wky), {7}}}},
    {"a gap marker holds two \"$\"", "a$3$b", {{FINDER_PAIR(dollar), {1, 3}}}},
    {"a run of three \"$\"", "$$$", {{FINDER_PAIR(dollar), {0, 1, 2}}}},
    {"0xA3 ending the ideographic full stop", "\xA1\xA3", {{FINDER_PAIR(fullwidth_lead), {1}}}},
    {"0xA3 leading the full-width comma", "\xA3\xAC", {{FINDER_PAIR(fullwidth_lead), {0}}}},
    {"a marked tag is no longer an opener", "/wkz$/0yz$/wiy$/wky$/wyz", {{FINDER_PAIR(slash_wyz), {21}}}},
};

INSTANTIATE_TEST_SUITE_P(Edges, SlashAndByteFinderTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace annotate
