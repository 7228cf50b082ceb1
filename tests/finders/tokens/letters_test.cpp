// Letter-inside-tag finders and their combiners over small tag skeletons:
// "ulian" and "delete", the upper-case "URL" and "XU", letters that no list
// takes out, and the z and second-letter combiners.
#include "finders/tokens/letters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "finders/tokens/marks.h"
#include "finders/tokens/pos_tags.h"
#include "tests/finders/finder_cases.h"

namespace annotate {
namespace {

using finder_cases::Case;
using finder_cases::Pair;
using finder_cases::token;

// This finder has no count function, so the pair is written out with a null in its place. Code
// that calls the count of a pair has to test for null first.
const Pair kSecondLetter{"find_second_letter_in_wb_wky_wkz_wm_wp", &find_second_letter_in_wb_wky_wkz_wm_wp,
                         nullptr};

class LetterCases : public ::testing::TestWithParam<Case> {};

TEST_P(LetterCases, ListTheLetterInsideTheTag) { finder_cases::expect_case(GetParam()); }

// "/" at 0, the tag at 9; two tokens put the second "/" at 13.
const std::string kRztWkz = token("rzt") + "$" + token("wkz") + "$";

// In a row built with token the tag begins at 9, so the letters of "delete" are at 9 to 14. The
// second tag of the "rzt" and "wkz" row begins at 22, which puts its "k" at 23 and its "z" at 24.
// In "wkz$rz$0yz$nz" the third-place "z" gives 2 and 9 and the second-place one 5 and 12, and the
// combined list must ascend: 2, 5, 9, 12. In the row of five w tags each second letter is one past
// its tag, and the final "wk" gives none, having no "y" or "z" after it.
const Case kCases[] = {
    {"ulian: its n is listed twice",
     token("ulian") + "$",
     {{FINDER_PAIR(a_in_ulian), {12}},
      {FINDER_PAIR(n_in_ulian), {13}},
      {FINDER_PAIR(n_in_an_vn_wn), {13}},
      {FINDER_PAIR(a_in_pba), {}}}},
    {"delete: every family letter of the word",
     token("delete") + "$",
     {{FINDER_PAIR(d_in_delete), {9}},
      {FINDER_PAIR(e_second_in_delete), {10}},
      {FINDER_PAIR(e_fourth_in_delete), {12}},
      {FINDER_PAIR(t_in_delete), {13}},
      {FINDER_PAIR(e_sixth_in_delete), {14}}}},
    {"delete cut short gives no letter",
     token("delet"),
     {{FINDER_PAIR(d_in_delete), {}}, {FINDER_PAIR(e_second_in_delete), {}}, {FINDER_PAIR(t_in_delete), {}}}},
    {"uyy: a second and a third y",
     token("uyy") + "$",
     {{FINDER_PAIR(y_second_in_tags), {10}}, {FINDER_PAIR(y_third_in_tags), {11}}}},
    {"nrf: its r and its f",
     token("nrf") + "$",
     {{FINDER_PAIR(r_second_in_nr_rr), {10}}, {FINDER_PAIR(f_in_nrf_nsf), {11}}}},
    {"url", token("url") + "$", {{FINDER_PAIR(u_in_url), {9}}}},
    {"URL: a u that no POS-tag list holds",
     token("URL") + "$",
     {{FINDER_PAIR(u_in_url), {9}}, {FINDER_PAIR(u), {}}}},
    {"Url", token("Url") + "$", {{FINDER_PAIR(u_in_url), {}}}},
    {"xu", token("xu") + "$", {{FINDER_PAIR(u_in_xu), {10}}, {FINDER_PAIR(u), {10}}}},
    {"XU: a u that no POS-tag list holds",
     token("XU") + "$",
     {{FINDER_PAIR(u_in_xu), {10}}, {FINDER_PAIR(u), {}}, {FINDER_PAIR(xu), {}}}},
    {"Xu and xU", token("Xu") + "$" + token("xU"), {{FINDER_PAIR(u_in_xu), {}}}},
    {"ad running into elete: the d in two lists",
     "adelete",
     {{FINDER_PAIR(d_second_in_tags), {1}}, {FINDER_PAIR(d_in_delete), {1}}}},
    {"x running into url: the u in two lists",
     "xurl",
     {{FINDER_PAIR(u_in_xu), {1}}, {FINDER_PAIR(u_in_url), {1}}}},
    {"rzt and wkz: z in second and third place, the k after a w",
     kRztWkz,
     {{FINDER_PAIR(z_in_tags), {10, 24}},
      {kSecondLetter, {23}},
      {FINDER_PAIR(wb_or_wky_or_wkz_or_wm_or_wp), {22}}}},
    {"rzt and the nested 1kz: a k, but no w",
     token("rzt") + "$" + token("1kz") + "$",
     {{FINDER_PAIR(k_in_1ky_1kz_wky_wkz), {23}},
      {FINDER_PAIR(wb_or_wky_or_wkz_or_wm_or_wp), {}},
      {kSecondLetter, {}},
      {FINDER_PAIR(z_in_tags), {10, 24}}}},
    {"the two z lists interleave",
     "wkz$rz$0yz$nz",
     {{FINDER_PAIR(z_in_tags), {2, 5, 9, 12}}}},
    {"no z inside a tag",
     token("z") + "$" + token("n"),
     {{FINDER_PAIR(z_in_tags), {}}, {FINDER_PAIR(z), {9}}}},
    {"the five w tags",
     "wb$wky$wkz$wm$wp$wk",
     {{kSecondLetter, {1, 4, 8, 12, 15}}, {FINDER_PAIR(wb_or_wky_or_wkz_or_wm_or_wp), {0, 3, 7, 11, 14}}}},
    {"wk at the end",
     token("wk"),
     {{FINDER_PAIR(k_in_1ky_1kz_wky_wkz), {}}, {FINDER_PAIR(wb_or_wky_or_wkz_or_wm_or_wp), {}}}},
    {"ulia at the end",
     token("ulia"),
     {{FINDER_PAIR(a_in_ulian), {}}, {FINDER_PAIR(n_in_ulian), {}}, {FINDER_PAIR(ulian), {}}}},
    {"the empty text", "", {{FINDER_PAIR(z_in_tags), {}}, {kSecondLetter, {}}}},
};

INSTANTIATE_TEST_SUITE_P(EdgeCases, LetterCases, ::testing::ValuesIn(kCases));

// Runs every entry of the letter table over the whole text and looks for the offset in each
// result. Finders added to that table are covered without a change here.
bool some_letter_list_holds(const std::string& text, int position) {
  for (const scan::FinderEntry& finder : letter_finders()) {
    const Positions list = finder.find(as_bytes(text));
    if (std::find(list.begin(), list.end(), position) != list.end()) return true;
  }
  return false;
}

// The "l" is the third letter, so its offset is 9 + 2 = 11. The other five letters of the word
// each have a list of their own.
TEST(LetterFinders, NothingListsTheLOfDelete) {
  EXPECT_FALSE(some_letter_list_holds(token("delete") + "$", 11));
}

// Family letters inside these tags stay in the family's list: no
// letter-inside-tag list takes them out.
TEST(LetterFinders, SomeInnerLettersStayInTheirFamily) {
  // The family member is the finder of the single letter, and the position is the offset of that
  // letter in the text, not in the tag.
  struct Kept {
    std::string text;
    int position;
    Positions (*family)(TextView);
  };
  // With the tag at 9, the "o" of "vyou" is at 11 and its "u" at 12.
  const Kept kept[] = {
      {token("vx") + "$", 10, &find_x},      // the x of vx
      {token("vyou") + "$", 11, &find_o},    // the o of vyou
      {token("vyou") + "$", 12, &find_u},    // the u of vyou
      {token("url") + "$", 10, &find_r},     // the r of url
  };
  // Both checks are needed. The first shows that the family finder lists this one offset and no
  // other; the second shows that no list of the letter table holds it too. A new letter finder
  // matching one of these places would fail the second.
  for (const Kept& k : kept) {
    EXPECT_EQ(k.family(as_bytes(k.text)), Positions{k.position}) << k.text;
    EXPECT_FALSE(some_letter_list_holds(k.text, k.position)) << k.text << " at " << k.position;
  }
}

// The tags begin at 9, 22 and 35, and each "z" is two bytes further on. With no second-place "z"
// in the text, the combined list must equal the third-place list, with nothing added or lost.
TEST(LetterFinders, OnlyThirdPlaceZGivesTheThirdPlaceList) {
  const std::string text = token("wkz") + "$" + token("wyz") + "$" + token("0yz");
  const Positions third = find_z_third_in_tags(as_bytes(text));
  // This stops the test on failure because the list serves as the expected value below.
  ASSERT_EQ(third, (Positions{11, 24, 37}));
  EXPECT_EQ(find_z_in_tags(as_bytes(text)), third);
  EXPECT_EQ(count_z_in_tags(as_bytes(text)), 3);
}

// The "wp" tag's own finder has no count twin: its count is that of the "p"
// inside it, one byte further on.
TEST(LetterFinders, TheCountOfWpIsTheCountOfItsP) {
  // In "wp$wpwp" the tags are at 0, 3 and 5, two of them with no separator between, so the letters
  // must be at 1, 4 and 6. The lone "w" is a tag cut short, for which both lists must be empty and
  // the count 0.
  for (const std::string& text : {std::string("wp$wpwp"), token("wp") + "$" + token("wb"), std::string("w")}) {
    const Positions tags = find_wp(as_bytes(text));
    Positions letters = tags;
    // Moves each offset from the "w" to the "p"; the tag list itself stays as it was, since its
    // size is needed for the count.
    for (int& p : letters) ++p;
    EXPECT_EQ(find_p_in_wp(as_bytes(text)), letters) << text;
    EXPECT_EQ(count_p_in_wp(as_bytes(text)), static_cast<int>(tags.size())) << text;
  }
}

}  // namespace
}  // namespace annotate
