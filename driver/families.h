// Step 7, third part: the POS family selections and the fine codes inside the
// families.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/scan.h"
#include "core/text.h"

namespace annotate {

// Per family, the skeleton positions of the first letters of its tags, and for
// the nine families with finer tags the fine code of each of those tags, in
// the same order (0 for the plain family tag).
struct FamilyLists {
  Positions sel_n, sel_t, sel_s, sel_f, sel_v, sel_a, sel_b, sel_z, sel_r, sel_m, sel_q;
  Positions sel_d, sel_p, sel_c, sel_u, sel_e, sel_y, sel_o, sel_h, sel_k, sel_x;
  // wh and wb are no family but have POS codes of their own.
  Positions wh_pos;
  Positions wb_pos;
  std::vector<int> fine_n, fine_v, fine_a, fine_r, fine_q, fine_p, fine_c, fine_u, fine_x;
};

using PositionFinder = Positions (*)(TextView);

// A POS family: its letter, its POS code, its selection and, for a family with
// finer tags, its fine codes. The finders of its letters and of the letter
// inside other tags (the inner letters) are named in its row of
// driver/pos_codes.def, and select_families reads their lists by those names.
struct Family {
  char letter;
  int pos_code;
  Positions FamilyLists::*selection;
  std::vector<int> FamilyLists::*fine;  // null for a family without finer tags
};

// The 21 families in the order of their POS codes, 2 (n) to 22 (x), as the
// POS-code scheme (driver/pos_codes.def) gives them.
std::span<const Family> families();

// A finer tag of a family: its code and the tag as the fine POS string spells
// it: the input tag's letters joined by "*" (a tag retagged ri, ci, uyi or xi
// is spelled as rr, cc, uyy or xx). The finder of the tag and those of the
// longer tags it begins (taken out of its list, so that "nr" does not count
// the "nr" of "nr1") are named in its row of driver/fine_tags.def, and
// select_families reads their lists by those names.
struct FineTag {
  char family;
  int code;
  std::string_view spelled;
};

std::span<const FineTag> fine_tags();

// The family of a POS code from 2 to 22, or null.
const Family* family_with_code(int pos_code);

// How the fine POS string spells the tag of `code` in `family`; empty for
// code 0 and for a code the family does not have.
std::string_view spelled_fine_tag(char family, int code);

// The rows select_families scans the skeleton with in one pass, and per row
// the finder whose list it gives (a finder of two rows, the "z" inside tags,
// gives the union of theirs).
scan::RowIndexView family_row_set();
std::span<const PositionFinder> family_row_finders();

// Takes the 21 family selections of the tag skeleton, wh_pos and wb_pos, and
// the fine codes of the families n, v, a, r, q, p, c, u and x.
FamilyLists select_families(TextView skeleton);

}  // namespace annotate
