#include "driver/families.h"

#include <algorithm>
#include <iterator>

#include "core/codes.h"
#include "core/positions.h"
#include "core/scan.h"
#include "finders/tokens/letters.h"
#include "finders/tokens/marks.h"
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

// Every finder of the tag and letter tables with its compiled test (an alias
// with its target's), and the one finder written by hand that the families
// read: the "z" inside tags, the two rows it joins.
struct TableRow {
  PositionFinder find;
  scan::PatternView pattern;
};

constexpr TableRow kTableRows[] = {
#define FINDER(find_name, count_name, shift, ...) {&find_name, finder_patterns::find_name.view()},
#define LETTER_FINDER(find_name, count_name, letter, shift, ...) {&find_name, finder_patterns::find_name.view()},
#define FINDER_ALIAS(find_name, count_name, find_target, count_target) \
  {&find_name, finder_patterns::find_target.view()},
#include "finders/tokens/pos_tags.def"
#define FINDER(find_name, count_name, shift, ...) {&find_name, finder_patterns::find_name.view()},
#define LETTER_FINDER(find_name, count_name, letter, shift, ...) {&find_name, finder_patterns::find_name.view()},
#define FINDER_ALIAS(find_name, count_name, find_target, count_target) \
  {&find_name, finder_patterns::find_target.view()},
#include "finders/tokens/letters.def"
    {&find_z_in_tags, finder_patterns::find_z_second_in_tags.view()},
    {&find_z_in_tags, finder_patterns::find_z_third_in_tags.view()},
};

// Whether the step takes the list of `find`.
constexpr bool taken(PositionFinder find) {
  if (find == &find_wh || find == &find_wb) return true;
  for (const Family& family : kFamilies) {
    if (family.letters == find) return true;
    for (const PositionFinder inner : family.inner) {
      if (inner == find) return true;
    }
  }
  for (const FineTag& tag : kFineTags) {
    if (tag.tag == find) return true;
    for (const PositionFinder longer : tag.longer) {
      if (longer == find) return true;
    }
  }
  return false;
}

constexpr std::size_t taken_row_count() {
  std::size_t n = 0;
  for (const TableRow& row : kTableRows) n += taken(row.find) ? 1 : 0;
  return n;
}

constexpr std::size_t kRowCount = taken_row_count();

// The rows the step takes, in table order (the rows of one finder stand
// together), and their one-pass set.
constexpr std::array<TableRow, kRowCount> kTakenRows = [] {
  std::array<TableRow, kRowCount> rows{};
  std::size_t n = 0;
  for (const TableRow& row : kTableRows) {
    if (taken(row.find)) rows[n++] = row;
  }
  return rows;
}();

constexpr std::array<scan::PatternView, kRowCount> kTakenPatterns = [] {
  std::array<scan::PatternView, kRowCount> patterns{};
  for (std::size_t r = 0; r < kRowCount; ++r) patterns[r] = kTakenRows[r].pattern;
  return patterns;
}();

constexpr auto kSkeletonRows = scan::index_rows<scan::first_byte_entries(kTakenPatterns)>(kTakenPatterns);

// The rows of one finder: kTakenRows[first] up to kTakenRows[first + count].
struct RowRange {
  std::uint16_t first = 0;
  std::uint16_t count = 0;
};

constexpr RowRange rows_of(PositionFinder find) {
  RowRange range;
  if (find == nullptr) return range;
  for (std::size_t r = 0; r < kRowCount; ++r) {
    if (kTakenRows[r].find != find) continue;
    if (range.count == 0) range.first = static_cast<std::uint16_t>(r);
    ++range.count;
  }
  scan::detail::require(range.count > 0, "every finder the families read must have a row");
  return range;
}

template <std::size_t N>
constexpr std::array<RowRange, N> rows_of_each(const std::array<PositionFinder, N>& finders) {
  std::array<RowRange, N> ranges{};
  for (std::size_t i = 0; i < N; ++i) ranges[i] = rows_of(finders[i]);
  return ranges;
}

// Per family and per fine tag, where its lists stand among the rows.
struct FamilyRows {
  RowRange letters;
  std::array<RowRange, kMaxInnerLists> inner;
};

struct FineTagRows {
  RowRange tag;
  std::array<RowRange, kMaxLongerTags> longer;
};

constexpr auto kFamilyRows = [] {
  std::array<FamilyRows, std::size(kFamilies)> rows{};
  for (std::size_t f = 0; f < rows.size(); ++f) rows[f] = {rows_of(kFamilies[f].letters), rows_of_each(kFamilies[f].inner)};
  return rows;
}();

constexpr auto kFineTagRows = [] {
  std::array<FineTagRows, std::size(kFineTags)> rows{};
  for (std::size_t t = 0; t < rows.size(); ++t) rows[t] = {rows_of(kFineTags[t].tag), rows_of_each(kFineTags[t].longer)};
  return rows;
}();

constexpr RowRange kWhRows = rows_of(&find_wh);
constexpr RowRange kWbRows = rows_of(&find_wb);

// The lists of every row over one skeleton.
using RowLists = std::array<Positions, kRowCount>;

// The list of a finder of one row.
const Positions& single_list(const RowLists& lists, RowRange range) { return lists[range.first]; }

// The sorted union of the lists of every range named.
template <std::size_t N>
Positions union_of(const std::array<RowRange, N>& ranges, const RowLists& lists) {
  Positions all;
  for (const RowRange range : ranges) {
    for (std::size_t r = range.first; r < std::size_t{range.first} + range.count; ++r) {
      all = sorted_union(all, lists[r]);
    }
  }
  return all;
}

}  // namespace

std::span<const Family> families() { return kFamilies; }

std::span<const FineTag> fine_tags() { return kFineTags; }

scan::RowIndexView family_row_set() { return kSkeletonRows.view(); }

std::span<const PositionFinder> family_row_finders() {
  static constexpr std::array<PositionFinder, kRowCount> finders = [] {
    std::array<PositionFinder, kRowCount> all{};
    for (std::size_t r = 0; r < kRowCount; ++r) all[r] = kTakenRows[r].find;
    return all;
  }();
  return finders;
}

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
  RowLists rows;
  kSkeletonRows.find_all(skeleton, rows);

  // A selection keeps the letters that are in no inner-letter list; its count
  // is the number it keeps (a letter two inner lists hold, such as the "n" of
  // "ulian", goes once).
  for (std::size_t f = 0; f < std::size(kFamilies); ++f) {
    const FamilyRows& at = kFamilyRows[f];
    lists.*kFamilies[f].selection = remove_listed_positions(single_list(rows, at.letters), union_of(at.inner, rows));
  }
  lists.wh_pos = single_list(rows, kWhRows);
  lists.wb_pos = single_list(rows, kWbRows);

  for (const Family& family : kFamilies) {
    if (family.fine == nullptr) continue;
    const Positions& selection = lists.*family.selection;
    std::vector<int>& fine = lists.*family.fine;
    fine.assign(selection.size(), 0);
    for (std::size_t t = 0; t < std::size(kFineTags); ++t) {
      const FineTag& tag = kFineTags[t];
      if (tag.family != family.letter) continue;
      const FineTagRows& at = kFineTagRows[t];
      const Positions tag_list = remove_listed_positions(single_list(rows, at.tag), union_of(at.longer, rows));
      const std::vector<int> codes = mark_code_at_hits_text(tag_list, selection, skeleton, tag.code);
      add_code_vector(fine, codes);
    }
  }
  return lists;
}

}  // namespace annotate
