/*
 * Checks retag_tags in two ways: on fixed texts with their results written out, and on random
 * texts against a plain model that applies the rules of kRules one after another. Both ways go
 * through retagged, which turns the string into bytes and the result back. kRules is the model's
 * own copy of the renamings, so a changed rule has to be changed here too.
 */
#include "driver/retag.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "tests/support/plain_replace.h"
#include "tests/support/text_case.h"

namespace annotate {
namespace {

// In kRules both texts of a pair have the same length, so a renaming never moves the bytes after
// it.
struct Rule {
  std::string from, to;
};

// The renamings in the order they are made, as the step's table has them.
const Rule kRules[] = {
    {"[/wkz", "[/wiz"},         {"\xA1\xBE/wkz", "\xA1\xBE/wiz"}, {"]/wky", "]/wzy"},
    {"\xA1\xBF/wky", "\xA1\xBF/wzy"}, {"{/wkz", "{/wlz"},         {"}/wky", "}/wly"},
    {"\xA1\xB6/wkz", "\xA1\xB6/wfz"}, {"\xA1\xB7/wky", "\xA1\xB7/wfy"}, {"/wyy", "/wiy"},
    {"/rr", "/ri"},             {"/cc", "/ci"},             {"/uyy", "/uyi"},
    {"/xx", "/xi"},
};

using test_support::replace_from_start;

// The retagging as its replacements, one rule after another.
std::string retagged_rule_by_rule(std::string s) {
  // Each rule works on the result of the rule before it, so the order of kRules is part of the
  // model.
  for (const Rule& rule : kRules) s = replace_from_start(s, rule.from, rule.to);
  return s;
}

std::string retagged(const std::string& s) { return to_string(retag_tags(as_bytes(s))); }

using RetagCase = test_support::TextCase;

class RetagTest : public ::testing::TestWithParam<RetagCase> {};

TEST_P(RetagTest, RenamesTheTagsOfItsRules) {
  const RetagCase& c = GetParam();
  EXPECT_EQ(retagged(c.text), c.expected) << c.what;
}

// A bracketed rule needs its whole bracket right before the "/", both bytes of it in GBK. Rules
// match the start of a tag, so "/rrr" becomes "/rir" with its last r kept. When adding cases, note
// that a hex escape takes in every hex digit after it: a letter a to f must not follow one
// directly.
const RetagCase kRetagCases[] = {
    {"the empty text", "", ""},
    {"a text of one \"/\"", "/", "/"},
    {"a round bracket keeps its tag", "(/wkz$a/n$)/wky", "(/wkz$a/n$)/wky"},
    {"square brackets at both ends of the text", "[/wkz$]/wky", "[/wiz$]/wzy"},
    {"GBK brackets", "\xA1\xBE/wkz$\xA1\xB6/wkz$\xA1\xB7/wky$\xA1\xBF/wky",
     "\xA1\xBE/wiz$\xA1\xB6/wfz$\xA1\xB7/wfy$\xA1\xBF/wzy"},
    {"half a GBK bracket is none", "\xA1/wkz$\xBE/wkz", "\xA1/wkz$\xBE/wkz"},
    {"curly brackets", "{/wkz}/wky", "{/wlz}/wly"},
    {"doubled tags", "a/rr$b/cc$c/uyy$d/xx$e/wyy", "a/ri$b/ci$c/uyi$d/xi$e/wiy"},
    {"only the first two letters of a longer tag", "a/rrr$b/xxx", "a/rir$b/xix"},
    {"a rule cut by the end of the text", "[/wk", "[/wk"},
    {"a tag that ends the text", "a/r", "a/r"},
    {"a bracket that is itself a word's last byte", "a[/wkz", "a[/wiz"},
    {"a rule without a bracket at the text's start", "/rr$/wyy", "/ri$/wiy"},
    {"a bracketed rule's tag without its bracket", "a/wkz$(/wky", "a/wkz$(/wky"},
};
INSTANTIATE_TEST_SUITE_P(Cases, RetagTest, ::testing::ValuesIn(kRetagCases));

// Random texts of the rules' texts, whole, cut short or cut at the front,
// brackets, "/", letters of the tags and "$": renaming at each "/" gives what
// the rules one after another give.
TEST(Retag, RandomTextsAsTheRulesOneAfterAnother) {
  std::vector<std::string> fragments = {"[", "]", "{", "}", "(", "\xA1", "\xBE", "\xBF", "\xB6", "\xB7",
                                        "/", "w", "k", "z", "y", "r", "c", "u", "x", "i",
                                        "$", "$7$", "\r\n", "\xCE\xD2"};
  // Each rule adds six pieces: both its texts whole, without the last byte and without the first.
  // "[/wkz" gives "[/wk" and "/wkz", near misses that single letters would seldom form. The result
  // texts are there to show up any renaming of what is already renamed.
  for (const Rule& rule : kRules) {
    for (const std::string& text : {rule.from, rule.to}) {
      fragments.push_back(text);
      fragments.push_back(text.substr(0, text.size() - 1));
      fragments.push_back(text.substr(1));
    }
  }
  // The fixed seed makes a failing text come up again on the next run of the same build.
  std::mt19937 rng(3301);
  // Both ends of the range can be drawn, hence the size less one.
  std::uniform_int_distribution<std::size_t> pick(0, fragments.size() - 1);
  std::uniform_int_distribution<int> count(0, 30);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    // The count is drawn once per text, and 0 gives the empty text.
    for (int i = count(rng); i > 0; --i) text += fragments[pick(rng)];
    ASSERT_EQ(retagged(text), retagged_rule_by_rule(text)) << "text \"" << text << "\"";
  }
}

}  // namespace
}  // namespace annotate
