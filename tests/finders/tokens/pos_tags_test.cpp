// POS-tag finders over small tag skeletons: longer tags inside shorter ones,
// letter pairs with nesting marks, "delete" and the url tag's two cases.
#include "finders/tokens/pos_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/finders/finder_cases.h"

namespace annotate {
namespace {

using finder_cases::Case;
using finder_cases::skeleton;
using finder_cases::token;

// An empty fixture whose name ties the TEST_P body to its table; the values come from
// TestWithParam.
class PosTagCases : public ::testing::TestWithParam<Case> {};

TEST_P(PosTagCases, ListEveryMatchAtTheTagsFirstLetter) { finder_cases::expect_case(GetParam()); }

// The tag starts at 9, so a letter inside it is found at 9 plus its index: in "ulian" the a is at
// 12 and the n at 13. A row lists finders that match inside a longer tag next to finders that must
// not. The nine bytes token() puts first hold none of the letters looked for here; a change to
// them could shift the positions wanted.
const Case kCases[] = {
    {"nr1: the shorter tags match at its first letter",
     token("nr1") + "$",
     {{FINDER_PAIR(n), {9}},
      {FINDER_PAIR(n_family), {9}},
      {FINDER_PAIR(nr), {9}},
      {FINDER_PAIR(nr1), {9}},
      {FINDER_PAIR(nr2), {}},
      {FINDER_PAIR(nrj), {}},
      {FINDER_PAIR(nrf), {}},
      {FINDER_PAIR(r), {10}}}},
    {"ulian holds an a, an an and an n",
     token("ulian") + "$",
     {{FINDER_PAIR(u), {9}},
      {FINDER_PAIR(u_family), {9}},
      {FINDER_PAIR(ulian), {9}},
      {FINDER_PAIR(a), {12}},
      {FINDER_PAIR(an), {12}},
      {FINDER_PAIR(n), {13}},
      {FINDER_PAIR(ng), {}}}},
    {"udeng ends in ng",
     token("udeng") + "$",
     {{FINDER_PAIR(udeng), {9}}, {FINDER_PAIR(ng), {12}}, {FINDER_PAIR(ude1), {}}}},
    {"delete: one y-family token at its d, and its letters",
     token("delete") + "$",
     {{FINDER_PAIR(y_family_or_delete), {9}},
      {FINDER_PAIR(d), {9}},
      {FINDER_PAIR(e), {10, 12, 14}},
      {FINDER_PAIR(t), {13}}}},
    {"delete cut short is no y-family token",
     token("delet"),
     {{FINDER_PAIR(y_family_or_delete), {}}, {FINDER_PAIR(d), {9}}}},
    {"url in lower case",
     token("url") + "$",
     {{FINDER_PAIR(url), {9}}, {FINDER_PAIR(x_family_or_url), {9}}, {FINDER_PAIR(u), {9}}}},
    {"URL in upper case: no u",
     token("URL") + "$",
     {{FINDER_PAIR(url), {9}}, {FINDER_PAIR(x_family_or_url), {9}}, {FINDER_PAIR(u), {}}}},
    {"Url with mixed case is no url tag",
     token("Url") + "$",
     {{FINDER_PAIR(url), {}}, {FINDER_PAIR(x_family_or_url), {}}, {FINDER_PAIR(u), {}}}},
    {"uRL with mixed case is no url tag",
     token("uRL") + "$",
     {{FINDER_PAIR(url), {}}, {FINDER_PAIR(x_family_or_url), {}}, {FINDER_PAIR(u), {9}}}},
    {"a lone n", "n", {{FINDER_PAIR(n), {0}}, {FINDER_PAIR(nr), {}}}},
    {"xxi: overlapping alternatives", "xxi", {{FINDER_PAIR(xi_or_xx), {0, 1}}}},
    {"rrr: overlapping matches", "rrr", {{FINDER_PAIR(ri_or_rr), {0, 1}}}},
    {"wky, wkz, and wk cut by the end",
     token("wky") + "$" + token("wkz") + "$" + token("wk"),
     {{FINDER_PAIR(wky_or_wkz_for_families), {9, 22}}}},
    {"every b, k, m and p, inside tags too",
     "wb$wky$wkz$wm$wp$pba$pbei",
     {{FINDER_PAIR(b_or_k_or_m_or_p), {1, 4, 8, 12, 15, 17, 18, 21, 22}}}},
    {"wh and wb are tags of their own",
     skeleton({"wh", "wb"}),
     {{FINDER_PAIR(wh), {9}}, {FINDER_PAIR(wb), {21}}, {FINDER_PAIR(h), {10}}, {FINDER_PAIR(b), {22}}}},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, PosTagCases, ::testing::ValuesIn(kCases));

// A tag's last letter followed at once by the nesting mark of a gap marker
// ("g3$" inside brackets, "i3$" inside quotation marks) reads as a two-letter
// tag; the unmarked gap marker does not.
struct MarkPair {
  // The tag goes before the mark in the text, and the pair is the finder of the two letters they
  // form together. Where a finder takes two alternatives, as ri_or_rr does, the row reaches it
  // through the one ending in the mark.
  const char* tag;
  char mark;
  finder_cases::Pair pair;
};

const MarkPair kMarkPairs[] = {
    {"n", 'g', FINDER_PAIR(ng)},        {"v", 'g', FINDER_PAIR(vg)},
    {"a", 'g', FINDER_PAIR(ag)},        {"t", 'g', FINDER_PAIR(tg)},
    {"m", 'g', FINDER_PAIR(mg)},        {"r", 'g', FINDER_PAIR(rg)},
    {"r", 'i', FINDER_PAIR(ri_or_rr)},  {"v", 'i', FINDER_PAIR(vi)},
    {"x", 'i', FINDER_PAIR(xi_or_xx)},  {"c", 'i', FINDER_PAIR(cc_or_ci)},
};

TEST(PosTagFinders, TagBeforeANestedGapMarkerFormsALetterPair) {
  for (const MarkPair& m : kMarkPairs) {
    // For "n" and 'g' the marked text has n at 9 and g at 10, then "3$" and a second token. That
    // token ends the text with an n that nothing follows, so it cannot add a second ng.
    const std::string marked = token(m.tag) + m.mark + "3$" + token("n");
    // The "$" between the tag and the digit keeps the letters apart, which is the sole difference
    // from the marked text that matters to the finder.
    const std::string plain = token(m.tag) + "$3$" + token("n");
    EXPECT_EQ(m.pair.find(as_bytes(marked)), Positions{9}) << m.pair.name << " on " << marked;
    // The count is checked apart from the positions, because finding and counting are separate
    // functions of the pair and could disagree.
    EXPECT_EQ(m.pair.count(as_bytes(marked)), 1) << m.pair.name << " on " << marked;
    EXPECT_EQ(m.pair.find(as_bytes(plain)), Positions{}) << m.pair.name << " on " << plain;
  }
}

}  // namespace
}  // namespace annotate
