#include "driver/families.h"

#include <algorithm>
#include <iterator>

#include "core/codes.h"
#include "core/positions.h"
#include "finders/tokens/letters.h"
#include "finders/tokens/pos_tags.h"

namespace annotate {
namespace {

// The families in the order of their codes, from the POS-code scheme.
constexpr Family kFamilies[] = {
#define POS_FAMILY(code, letter, selection, fine, letters, ...) \
  {letter, code, &letters, {__VA_ARGS__}, &FamilyLists::selection, fine},
#include "driver/pos_codes.def"
};
static_assert(std::size(kFamilies) == 21, "the families have the codes 2 to 22");

constexpr FineTag kFineTags[] = {
    {'n', 1, &find_nr, {&find_nr1, &find_nr2, &find_nrj, &find_nrf}, "n*r"},
    {'n', 2, &find_nr1, {}, "n*r*1"},
    {'n', 3, &find_nr2, {}, "n*r*2"},
    {'n', 4, &find_nrj, {}, "n*r*j"},
    {'n', 5, &find_nrf, {}, "n*r*f"},
    {'n', 6, &find_ns, {&find_nsf}, "n*s"},
    {'n', 7, &find_nsf, {}, "n*s*f"},
    {'n', 8, &find_nt, {}, "n*t"},
    {'n', 9, &find_nz, {}, "n*z"},
    {'n', 10, &find_nl, {}, "n*l"},
    {'n', 11, &find_ng, {}, "n*g"},
    {'n', 12, &find_nw, {}, "n*w"},
    {'v', 1, &find_vd, {}, "v*d"},
    {'v', 2, &find_vn, {}, "v*n"},
    {'v', 3, &find_vshi, {}, "v*s*h*i"},
    {'v', 4, &find_vyou, {}, "v*y*o*u"},
    {'v', 5, &find_vf, {}, "v*f"},
    {'v', 6, &find_vx, {}, "v*x"},
    {'v', 7, &find_vi, {}, "v*i"},
    {'v', 8, &find_vl, {}, "v*l"},
    {'v', 9, &find_vg, {}, "v*g"},
    {'a', 1, &find_ad, {}, "a*d"},
    {'a', 2, &find_an, {}, "a*n"},
    {'a', 3, &find_ag, {}, "a*g"},
    {'a', 4, &find_al, {}, "a*l"},
    {'r', 1, &find_ri_or_rr, {}, "r*r"},
    {'r', 2, &find_rz, {&find_rzt, &find_rzs, &find_rzv}, "r*z"},
    {'r', 3, &find_rzt, {}, "r*z*t"},
    {'r', 4, &find_rzs, {}, "r*z*s"},
    {'r', 5, &find_rzv, {}, "r*z*v"},
    {'r', 6, &find_ry, {&find_ryt, &find_rys, &find_ryv}, "r*y"},
    {'r', 7, &find_ryt, {}, "r*y*t"},
    {'r', 8, &find_rys, {}, "r*y*s"},
    {'r', 9, &find_ryv, {}, "r*y*v"},
    {'r', 10, &find_rg, {}, "r*g"},
    {'q', 1, &find_qt, {}, "q*t"},
    {'q', 2, &find_qv, {}, "q*v"},
    {'p', 1, &find_pba, {}, "p*b*a"},
    {'p', 2, &find_pbei, {}, "p*b*e*i"},
    {'c', 1, &find_cc_or_ci, {}, "c*c"},
    {'u', 1, &find_uzhe, {}, "u*z*h*e"},
    {'u', 2, &find_ule, {}, "u*l*e"},
    {'u', 3, &find_uguo, {}, "u*g*u*o"},
    {'u', 4, &find_ude1, {}, "u*d*e*1"},
    {'u', 5, &find_ude2, {}, "u*d*e*2"},
    {'u', 6, &find_ude3, {}, "u*d*e*3"},
    {'u', 7, &find_usuo, {}, "u*s*u*o"},
    {'u', 8, &find_udeng, {}, "u*d*e*n*g"},
    {'u', 9, &find_uyi_or_uyy, {}, "u*y*y"},
    {'u', 10, &find_udh, {}, "u*d*h"},
    {'u', 11, &find_uls, {}, "u*l*s"},
    {'u', 12, &find_uzhi, {}, "u*z*h*i"},
    {'u', 13, &find_ulian, {}, "u*l*i*a*n"},
    {'x', 1, &find_xi_or_xx, {}, "x*x"},
    {'x', 2, &find_xu, {}, "x*u"},
};

// The sorted union of the lists of every finder named.
template <std::size_t N>
Positions union_of(const std::array<PositionFinder, N>& finders, TextView skeleton) {
  Positions all;
  for (const PositionFinder find : finders) {
    if (find != nullptr) all = sorted_union(all, find(skeleton));
  }
  return all;
}

}  // namespace

std::span<const Family> families() { return kFamilies; }

std::span<const FineTag> fine_tags() { return kFineTags; }

const Family* family_with_code(int pos_code) {
  const auto* found = std::find_if(std::begin(kFamilies), std::end(kFamilies),
                                   [pos_code](const Family& f) { return f.pos_code == pos_code; });
  return found == std::end(kFamilies) ? nullptr : found;
}

std::string_view spelled_fine_tag(char family, int code) {
  const auto* found = std::find_if(std::begin(kFineTags), std::end(kFineTags), [&](const FineTag& t) {
    return t.family == family && t.code == code;
  });
  return found == std::end(kFineTags) ? std::string_view{} : found->spelled;
}

FamilyLists select_families(TextView skeleton) {
  FamilyLists lists;

  // A selection keeps the letters that are in no inner-letter list; its count
  // is the number it keeps (a letter two inner lists hold, such as the "n" of
  // "ulian", goes once).
  for (const Family& family : kFamilies) {
    lists.*family.selection =
        remove_listed_positions(family.letters(skeleton), union_of(family.inner, skeleton));
  }
  lists.wh_pos = find_wh(skeleton);
  lists.wb_pos = find_wb(skeleton);

  for (const Family& family : kFamilies) {
    if (family.fine == nullptr) continue;
    const Positions& selection = lists.*family.selection;
    std::vector<int>& fine = lists.*family.fine;
    fine.assign(selection.size(), 0);
    for (const FineTag& tag : kFineTags) {
      if (tag.family != family.letter) continue;
      const Positions tag_list = remove_listed_positions(tag.tag(skeleton), union_of(tag.longer, skeleton));
      const std::vector<int> codes = mark_code_at_hits_text(tag_list, selection, skeleton, tag.code);
      add_code_vector(fine, codes);
    }
  }
  return lists;
}

}  // namespace annotate
