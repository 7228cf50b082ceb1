#include "driver/families.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/codes.h"
#include "core/positions.h"
#include "core/table_index.h"
#include "core/scan.h"
#include "finders/tokens/letters.h"
#include "finders/tokens/marks.h"
#include "finders/tokens/pos_tags.h"

namespace annotate {
namespace {

// The families in the order of their codes, from the POS-code scheme.
constexpr Family kFamilies[] = {
#define POS_FAMILY(code, letter, selection, fine, letters, ...) {letter, code, &FamilyLists::selection, fine},
#include "driver/pos_codes.def"
};
static_assert(std::size(kFamilies) == 21, "the families have the codes 2 to 22");

constexpr FineTag kFineTags[] = {
#define FINE_TAG(family, code, tag, spelled, ...) {family, code, spelled},
#include "driver/fine_tags.def"
};

// The finders the families and the finer tags read, by name: the rows of the
// one pass are found by these names when the program is compiled. A list of
// names written "find_a, find_b" is split at its commas into at most
// kMaxInnerLists or kMaxLongerTags places; unused places are empty.
constexpr std::size_t kMaxInnerLists = 6;
constexpr std::size_t kMaxLongerTags = 4;

template <std::size_t N>
constexpr std::array<std::string_view, N> finder_names(std::string_view list) {
  std::array<std::string_view, N> names{};
  std::size_t n = 0;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    scan::detail::require(n < N && !name.empty(), "a list of finders must fit its places");
    names[n++] = name;
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
  }
  return names;
}

struct FamilyNames {
  std::string_view letters;
  std::string_view inner;  // "find_a, find_b"
};

constexpr FamilyNames kFamilyNames[] = {
#define POS_FAMILY(code, letter, selection, fine, letters, ...) \
  {#letters, #__VA_ARGS__},
#include "driver/pos_codes.def"
};
static_assert(std::size(kFamilyNames) == std::size(kFamilies), "one name row per family");

struct FineTagNames {
  std::string_view tag;
  std::string_view longer;  // "find_a, find_b"
};

constexpr FineTagNames kFineTagNames[] = {
#define FINE_TAG(family, code, tag, spelled, ...) {#tag, #__VA_ARGS__},
#include "driver/fine_tags.def"
};
static_assert(std::size(kFineTagNames) == std::size(kFineTags), "one name row per finer tag");

// Every finder of the tag and letter tables with its name and its compiled
// test (an alias with its target's), and the one finder written by hand that
// the families read: the "z" inside tags, the two rows it joins.
struct TableRow {
  std::string_view name;
  PositionFinder find;
  scan::PatternView pattern;
};

constexpr TableRow kTableRows[] = {
#define FINDER(find_name, count_name, shift, ...) {#find_name, &find_name, finder_patterns::find_name.view()},
#define LETTER_FINDER(find_name, count_name, letter, shift, ...) \
  {#find_name, &find_name, finder_patterns::find_name.view()},
#define FINDER_ALIAS(find_name, count_name, find_target, count_target) \
  {#find_name, &find_name, finder_patterns::find_target.view()},
#include "finders/tokens/pos_tags.def"
#define FINDER(find_name, count_name, shift, ...) {#find_name, &find_name, finder_patterns::find_name.view()},
#define LETTER_FINDER(find_name, count_name, letter, shift, ...) \
  {#find_name, &find_name, finder_patterns::find_name.view()},
#define FINDER_ALIAS(find_name, count_name, find_target, count_target) \
  {#find_name, &find_name, finder_patterns::find_target.view()},
#include "finders/tokens/letters.def"
    {"find_z_in_tags", &find_z_in_tags, finder_patterns::find_z_second_in_tags.view()},
    {"find_z_in_tags", &find_z_in_tags, finder_patterns::find_z_third_in_tags.view()},
};

// Whether the step takes the list of the finder `name`.
constexpr bool taken(std::string_view name) {
  if (name == "find_wh" || name == "find_wb") return true;
  for (const FamilyNames& family : kFamilyNames) {
    if (family.letters == name) return true;
    for (const std::string_view inner : finder_names<kMaxInnerLists>(family.inner)) {
      if (inner == name) return true;
    }
  }
  for (const FineTagNames& tag : kFineTagNames) {
    if (tag.tag == name) return true;
    for (const std::string_view longer : finder_names<kMaxLongerTags>(tag.longer)) {
      if (longer == name) return true;
    }
  }
  return false;
}

// The rows the step takes, in table order (the rows of one finder stand
// together), and their one-pass set.
constexpr auto kTakenRows = scan::rows_read<kTableRows, taken>();
constexpr std::size_t kRowCount = kTakenRows.size();
constexpr auto kTakenPatterns = scan::patterns_of(kTakenRows);

constexpr auto kSkeletonRows = scan::index_rows(kTakenPatterns);

// The rows of one finder: kTakenRows[first] up to kTakenRows[first + count].
struct RowRange {
  std::uint16_t first = 0;
  std::uint16_t count = 0;
};

constexpr RowRange rows_of(std::string_view name) {
  RowRange range;
  if (name.empty()) return range;
  for (std::size_t r = 0; r < kRowCount; ++r) {
    if (kTakenRows[r].name != name) continue;
    scan::detail::require(range.count == 0 || range.first + range.count == r,
                          "the rows of one finder must stand together");
    if (range.count == 0) range.first = static_cast<std::uint16_t>(r);
    ++range.count;
  }
  scan::detail::require(range.count > 0, "every finder the families read must have a row");
  return range;
}

template <std::size_t N>
constexpr std::array<RowRange, N> rows_of_each(const std::array<std::string_view, N>& names) {
  std::array<RowRange, N> ranges{};
  for (std::size_t i = 0; i < N; ++i) ranges[i] = rows_of(names[i]);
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
  for (std::size_t f = 0; f < rows.size(); ++f) {
    rows[f] = {rows_of(kFamilyNames[f].letters), rows_of_each(finder_names<kMaxInnerLists>(kFamilyNames[f].inner))};
  }
  return rows;
}();

constexpr auto kFineTagRows = [] {
  std::array<FineTagRows, std::size(kFineTags)> rows{};
  for (std::size_t t = 0; t < rows.size(); ++t) {
    rows[t] = {rows_of(kFineTagNames[t].tag), rows_of_each(finder_names<kMaxLongerTags>(kFineTagNames[t].longer))};
  }
  return rows;
}();

// Per family, where its finer tags stand in the fine-tag table (none for a
// family without finer tags).
constexpr auto kFineTagsOf = [] {
  std::array<RowRange, std::size(kFamilies)> ranges{};
  for (std::size_t f = 0; f < ranges.size(); ++f) {
    for (std::size_t t = 0; t < std::size(kFineTags); ++t) {
      if (kFineTags[t].family != kFamilies[f].letter) continue;
      scan::detail::require(ranges[f].count == 0 || ranges[f].first + ranges[f].count == t,
                            "the finer tags of one family must stand together");
      if (ranges[f].count == 0) ranges[f].first = static_cast<std::uint16_t>(t);
      ++ranges[f].count;
    }
  }
  return ranges;
}();

constexpr RowRange kWhRows = rows_of("find_wh");
constexpr RowRange kWbRows = rows_of("find_wb");

// The lists of every row over one skeleton.
using RowLists = std::array<Positions, kRowCount>;

// The list of a finder of one row.
const Positions& single_list(const RowLists& lists, RowRange range) { return lists[range.first]; }

// The sorted union of the lists of every range named, written into `all`;
// `parts` is scratch for the lists taken. Both keep their storage from one
// union to the next.
template <std::size_t N>
void union_of(const std::array<RowRange, N>& ranges, const RowLists& lists,
              std::vector<std::span<const int>>& parts, Positions& all) {
  parts.clear();
  for (const RowRange range : ranges) {
    for (std::size_t r = range.first; r < std::size_t{range.first} + range.count; ++r) parts.emplace_back(lists[r]);
  }
  sorted_union_of(parts, all);
}

// Per POS code, the family that has it (-1 for none; the first of the table
// when two would), so that a token finds its family at once.
constexpr std::size_t kMaxFamilyCode = largest_key(kFamilies, [](const Family& f) { return f.pos_code; });
constexpr auto kFamilyByCode =
    first_rows_by_key<kMaxFamilyCode + 1>(kFamilies, [](const Family& f) { return f.pos_code; });

// Per family letter and fine code (letter * kFineCodes + code), the finer tag
// that has it (-1 for none); the first of the table when two would.
constexpr std::size_t kFineCodes = largest_key(kFineTags, [](const FineTag& t) { return t.code; }) + 1;
constexpr long fine_key(char family, int code) {
  return static_cast<long>(static_cast<unsigned char>(family)) * static_cast<long>(kFineCodes) + code;
}
constexpr auto kFineTagByCode = first_rows_by_key<256 * kFineCodes>(
    kFineTags, [](const FineTag& t) { return t.code < 0 ? -1L : fine_key(t.family, t.code); });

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
  if (pos_code < 0 || static_cast<std::size_t>(pos_code) > kMaxFamilyCode) return nullptr;
  const int f = kFamilyByCode[static_cast<std::size_t>(pos_code)];
  return f < 0 ? nullptr : &kFamilies[f];
}

std::string_view spelled_fine_tag(char family, int code) {
  if (code < 0 || static_cast<std::size_t>(code) >= kFineCodes) return {};
  const int t = kFineTagByCode[static_cast<std::size_t>(fine_key(family, code))];
  return t < 0 ? std::string_view{} : kFineTags[t].spelled;
}

FamilyLists select_families(TextView skeleton) {
  FamilyLists lists;
  // Every list the step reads, from one pass over the skeleton.
  RowLists rows;
  kSkeletonRows.find_all(skeleton, rows);

  std::vector<std::span<const int>> parts;
  Positions listed;

  // A selection keeps the letters that are in no inner-letter list; its count
  // is the number it keeps (a letter two inner lists hold, such as the "n" of
  // "ulian", goes once).
  // A family without letters keeps none, whatever its inner lists hold.
  for (std::size_t f = 0; f < std::size(kFamilies); ++f) {
    const FamilyRows& at = kFamilyRows[f];
    const Positions& letters = single_list(rows, at.letters);
    if (letters.empty()) continue;
    union_of(at.inner, rows, parts, listed);
    lists.*kFamilies[f].selection = remove_listed_positions(letters, listed);
  }

  for (std::size_t f = 0; f < std::size(kFamilies); ++f) {
    const Family& family = kFamilies[f];
    if (family.fine == nullptr) continue;
    // The codes are guarded by the skeleton: an empty one leaves every fine
    // code 0.
    CodeTotal fine(lists.*family.selection, 0);
    const RowRange tags = skeleton.empty() ? RowRange{} : kFineTagsOf[f];
    for (std::size_t t = tags.first; t < std::size_t{tags.first} + tags.count; ++t) {
      const FineTagRows& at = kFineTagRows[t];
      // A tag that does not stand in the skeleton adds no code.
      const Positions& tag_list = single_list(rows, at.tag);
      if (tag_list.empty()) continue;
      union_of(at.longer, rows, parts, listed);
      fine.add_marks(remove_listed_positions(tag_list, listed), kFineTags[t].code);
    }
    lists.*family.fine = std::move(fine).take();
  }
  // The step reads no row after this: wh and wb take theirs as they are.
  lists.wh_pos = std::move(rows[kWhRows.first]);
  lists.wb_pos = std::move(rows[kWbRows.first]);
  return lists;
}

}  // namespace annotate
