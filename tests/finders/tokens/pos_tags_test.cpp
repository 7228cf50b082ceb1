// POS-tag finders over small tag skeletons: longer tags inside shorter ones,
// letter pairs with nesting marks, "delete" and the url tag's two cases.
#include "finders/tokens/pos_tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/finders/tokens/skeleton_cases.h"

namespace annotate {
namespace {

using skeleton_cases::Case;
using skeleton_cases::skeleton;
using skeleton_cases::token;

class PosTagCases : public ::testing::TestWithParam<Case> {};

TEST_P(PosTagCases, ListEveryMatchAtTheTagsFirstLetter) { skeleton_cases::expect_case(GetParam()); }

const Case kCases[] = {
    {"nr1: the shorter tags match at its first letter",
     token("nr1") + "$",
     {{SKELETON_PAIR(n), {9}},
      {SKELETON_PAIR(n_family), {9}},
      {SKELETON_PAIR(nr), {9}},
      {SKELETON_PAIR(nr1), {9}},
      {SKELETON_PAIR(nr2), {}},
      {SKELETON_PAIR(nrj), {}},
      {SKELETON_PAIR(nrf), {}},
      {SKELETON_PAIR(r), {10}}}},
    {"ulian holds an a, an an and an n",
     token("ulian") + "$",
     {{SKELETON_PAIR(u), {9}},
      {SKELETON_PAIR(u_family), {9}},
      {SKELETON_PAIR(ulian), {9}},
      {SKELETON_PAIR(a), {12}},
      {SKELETON_PAIR(an), {12}},
      {SKELETON_PAIR(n), {13}},
      {SKELETON_PAIR(ng), {}}}},
    {"udeng ends in ng",
     token("udeng") + "$",
     {{SKELETON_PAIR(udeng), {9}}, {SKELETON_PAIR(ng), {12}}, {SKELETON_PAIR(ude1), {}}}},
    {"delete: one y-family token at its d, and its letters",
     token("delete") + "$",
     {{SKELETON_PAIR(y_family_or_delete), {9}},
      {SKELETON_PAIR(d), {9}},
      {SKELETON_PAIR(e), {10, 12, 14}},
      {SKELETON_PAIR(t), {13}}}},
    {"delete cut short is no y-family token",
     token("delet"),
     {{SKELETON_PAIR(y_family_or_delete), {}}, {SKELETON_PAIR(d), {9}}}},
    {"url in lower case",
     token("url") + "$",
     {{SKELETON_PAIR(url), {9}}, {SKELETON_PAIR(x_family_or_url), {9}}, {SKELETON_PAIR(u), {9}}}},
    {"URL in upper case: no u",
     token("URL") + "$",
     {{SKELETON_PAIR(url), {9}}, {SKELETON_PAIR(x_family_or_url), {9}}, {SKELETON_PAIR(u), {}}}},
    {"Url with mixed case is no url tag",
     token("Url") + "$",
     {{SKELETON_PAIR(url), {}}, {SKELETON_PAIR(x_family_or_url), {}}, {SKELETON_PAIR(u), {}}}},
    {"uRL with mixed case is no url tag",
     token("uRL") + "$",
     {{SKELETON_PAIR(url), {}}, {SKELETON_PAIR(x_family_or_url), {}}, {SKELETON_PAIR(u), {9}}}},
    {"a lone n", "n", {{SKELETON_PAIR(n), {0}}, {SKELETON_PAIR(nr), {}}}},
    {"xxi: overlapping alternatives", "xxi", {{SKELETON_PAIR(xi_or_xx), {0, 1}}}},
    {"rrr: overlapping matches", "rrr", {{SKELETON_PAIR(ri_or_rr), {0, 1}}}},
    {"wky, wkz, and wk cut by the end",
     token("wky") + "$" + token("wkz") + "$" + token("wk"),
     {{SKELETON_PAIR(wky_or_wkz_for_families), {9, 22}}}},
    {"every b, k, m and p, inside tags too",
     "wb$wky$wkz$wm$wp$pba$pbei",
     {{SKELETON_PAIR(b_or_k_or_m_or_p), {1, 4, 8, 12, 15, 17, 18, 21, 22}}}},
    {"wh and wb are tags of their own",
     skeleton({"wh", "wb"}),
     {{SKELETON_PAIR(wh), {9}}, {SKELETON_PAIR(wb), {21}}, {SKELETON_PAIR(h), {10}}, {SKELETON_PAIR(b), {22}}}},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, PosTagCases, ::testing::ValuesIn(kCases));

// A tag's last letter followed at once by the nesting mark of a gap marker
// ("g3$" inside brackets, "i3$" inside quotation marks) reads as a two-letter
// tag; the unmarked gap marker does not.
struct MarkPair {
  const char* tag;
  char mark;
  skeleton_cases::Pair pair;
};

const MarkPair kMarkPairs[] = {
    {"n", 'g', SKELETON_PAIR(ng)},        {"v", 'g', SKELETON_PAIR(vg)},
    {"a", 'g', SKELETON_PAIR(ag)},        {"t", 'g', SKELETON_PAIR(tg)},
    {"m", 'g', SKELETON_PAIR(mg)},        {"r", 'g', SKELETON_PAIR(rg)},
    {"r", 'i', SKELETON_PAIR(ri_or_rr)},  {"v", 'i', SKELETON_PAIR(vi)},
    {"x", 'i', SKELETON_PAIR(xi_or_xx)},  {"c", 'i', SKELETON_PAIR(cc_or_ci)},
};

TEST(PosTagFinders, TagBeforeANestedGapMarkerFormsALetterPair) {
  for (const MarkPair& m : kMarkPairs) {
    const std::string marked = token(m.tag) + m.mark + "3$" + token("n");
    const std::string plain = token(m.tag) + "$3$" + token("n");
    EXPECT_EQ(m.pair.find(as_bytes(marked)), Positions{9}) << m.pair.name << " on " << marked;
    EXPECT_EQ(m.pair.count(as_bytes(marked)), 1) << m.pair.name << " on " << marked;
    EXPECT_EQ(m.pair.find(as_bytes(plain)), Positions{}) << m.pair.name << " on " << plain;
  }
}

}  // namespace
}  // namespace annotate
