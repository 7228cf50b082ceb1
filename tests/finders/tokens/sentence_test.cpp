// The tag skeleton of the seven tokens 我/rr 吃/v 了/ule 一/m 个/q 苹果/n 。/wj
// (rr retagged ri) through the token-coding finders.
#include <gtest/gtest.h>

#include "finders/tokens/gaps.h"
#include "finders/tokens/letters.h"
#include "finders/tokens/marks.h"
#include "finders/tokens/pos_tags.h"
#include "tests/finders/finder_cases.h"

namespace annotate {
namespace {

using finder_cases::Case;

// Nine bytes, the tag and a "$" make up a token, so a token with a two-letter tag takes 12 bytes.
// The slashes are thus at 0, 12, 23, 36, 47, 58 and 69, with the tag nine bytes after its slash.
const std::string kSentence = finder_cases::skeleton({"ri", "v", "ule", "m", "q", "n", "wj"});

TEST(SevenTokenSentence, TokensFamiliesAndItsEnd) {
  finder_cases::expect_case(
      {"the seven-token sentence",
       kSentence,
       {{FINDER_PAIR(slash_for_tokens), {0, 12, 23, 36, 47, 58, 69}},
        {FINDER_PAIR(end_punct_or_wm_or_tag_mark4to7), {78}},
        {FINDER_PAIR(wj), {78}},
        {FINDER_PAIR(r), {9}},
        {FINDER_PAIR(ri_or_rr), {9}},
        {FINDER_PAIR(r_second_in_nr_rr), {}},
        {FINDER_PAIR(v_family), {21}},
        {FINDER_PAIR(u_family), {32}},
        {FINDER_PAIR(ule), {32}},
        {FINDER_PAIR(m), {45}},
        {FINDER_PAIR(q_family), {56}},
        {FINDER_PAIR(n_family), {67}},
        {FINDER_PAIR(e), {34}},
        {FINDER_PAIR(e_in_pbei_udeng_ule), {34}},
        {FINDER_PAIR(mark2_or_3), {}},
        {FINDER_PAIR(mark4to7), {}}}});
}

TEST(SevenTokenSentence, TailTokenFourBytesAfterTheLastTagsFirstLetter) {
  const Positions slash_pos = find_slash_for_tokens(as_bytes(kSentence));
  // The last slash is at 69, and 69 + 13 = 82. The last tag begins at 69 + 9 = 78, four bytes
  // earlier. The second argument is an empty list, so the result holds the appended position
  // alone.
  EXPECT_EQ(append_last_plus_13(slash_pos, {}), Positions{82});
  EXPECT_EQ(append_last_plus_13_count(slash_pos, {}), 1);
}

}  // namespace
}  // namespace annotate
