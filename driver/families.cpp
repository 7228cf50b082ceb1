#include "driver/families.h"

#include <algorithm>
#include <iterator>

#include "core/codes.h"
#include "core/positions.h"
#include "driver/run.h"
#include "finders/tokens/letters.h"
#include "finders/tokens/pos_tags.h"

namespace annotate {
namespace {

// A family's tags begin with its letter; the same letter inside other tags
// (the "n" of "an", the "e" of "ule", the "d" of "delete") is no token of it.
// Exceptions that follow from these lists: "delete" is a y token at its "d";
// "url" and "URL" are x tokens at their first letter and the "r" of "url" is
// an r token too; the "x" of "vx" is an x token, the "o" and "u" of "vyou"
// are o and u tokens; "XU" and the other upper-case tags are in no family.
constexpr Family kFamilies[] = {
    {'n', 2, &find_n_family, {&find_n_in_an_vn_wn, &find_n_in_udeng, &find_n_in_ulian},
     &FamilyLists::sel_n, &FamilyLists::fine_n},
    {'t', 3, &find_t, {&find_t_second_in_tags, &find_t_in_ryt_rzt, &find_t_in_delete},
     &FamilyLists::sel_t, nullptr},
    {'s', 4, &find_s, {&find_s_in_ns_usuo_vshi_ws, &find_s_in_rys_rzs_uls}, &FamilyLists::sel_s, nullptr},
    {'f', 5, &find_f, {&find_f_in_vf_wf, &find_f_in_nrf_nsf}, &FamilyLists::sel_f, nullptr},
    {'v', 6, &find_v_family, {&find_v_in_ryv_rzv, &find_v_in_qv}, &FamilyLists::sel_v, &FamilyLists::fine_v},
    {'a', 7, &find_a_family, {&find_a_in_pba, &find_a_in_ulian}, &FamilyLists::sel_a, &FamilyLists::fine_a},
    {'b', 8, &find_b, {&find_b_in_pba_pbei_wb}, &FamilyLists::sel_b, nullptr},
    {'z', 9, &find_z, {&find_z_in_tags}, &FamilyLists::sel_z, nullptr},
    {'r', 10, &find_r, {&find_r_second_in_nr_rr}, &FamilyLists::sel_r, &FamilyLists::fine_r},
    {'m', 11, &find_m, {&find_m_in_wm}, &FamilyLists::sel_m, nullptr},
    {'q', 12, &find_q_family, {}, &FamilyLists::sel_q, &FamilyLists::fine_q},
    {'d', 13, &find_d, {&find_d_second_in_tags, &find_d_in_delete}, &FamilyLists::sel_d, nullptr},
    {'p', 14, &find_p, {&find_p_in_wp}, &FamilyLists::sel_p, &FamilyLists::fine_p},
    {'c', 15, &find_c, {&find_c_second_in_cc}, &FamilyLists::sel_c, &FamilyLists::fine_c},
    {'u', 16, &find_u_family, {&find_u_in_url, &find_u_in_xu, &find_u_third_in_uguo_usuo},
     &FamilyLists::sel_u, &FamilyLists::fine_u},
    {'e', 17, &find_e,
     {&find_e_in_ude1_ude2_ude3, &find_e_in_uzhe, &find_e_in_pbei_udeng_ule, &find_e_second_in_delete,
      &find_e_fourth_in_delete, &find_e_sixth_in_delete},
     &FamilyLists::sel_e, nullptr},
    {'y', 18, &find_y_family_or_delete, {&find_y_second_in_tags, &find_y_third_in_tags},
     &FamilyLists::sel_y, nullptr},
    {'o', 19, &find_o, {&find_o_in_uguo_usuo}, &FamilyLists::sel_o, nullptr},
    {'h', 20, &find_h, {&find_h_in_udh_uzhe_uzhi_vshi, &find_h_in_wh}, &FamilyLists::sel_h, nullptr},
    {'k', 21, &find_k, {&find_k_in_1ky_1kz_wky_wkz}, &FamilyLists::sel_k, nullptr},
    {'x', 22, &find_x_family_or_url, {&find_x_second_in_xx}, &FamilyLists::sel_x, &FamilyLists::fine_x},
};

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

void select_families(Run& run) {
  const TextView skeleton = run.skeleton;
  FamilyLists& lists = run.families;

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
}

}  // namespace annotate
