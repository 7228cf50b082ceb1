/*
 * Builds the letter finders from their table and adds two combiners that rework other finders'
 * position lists instead of scanning the text.
 */
#include "finders/tokens/letters.h"

#include <algorithm>
#include <iterator>

#include "finders/tokens/pos_tags.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/tokens/letters.def"
#define ANNOTATE_FINDER_ENTRIES letter_finders
// A null count means the row has only a list; callers test for it before calling.
#define ANNOTATE_FINDER_EXTRA_ENTRIES                                                 \
  {"find_z_in_tags", "count_z_in_tags", &find_z_in_tags, &count_z_in_tags},          \
      {"find_second_letter_in_wb_wky_wkz_wm_wp", nullptr, &find_second_letter_in_wb_wky_wkz_wm_wp, nullptr},
#include "core/finder_table.inc"

Positions find_second_letter_in_wb_wky_wkz_wm_wp(TextView text) {
  Positions letters = find_wb_or_wky_or_wkz_or_wm_or_wp(text);
  // Moves from the "w" to the letter after it: 5 becomes 6, order kept.
  for (int& position : letters) ++position;
  return letters;
}

Positions find_z_in_tags(TextView text) {
  const Positions second = find_z_second_in_tags(text);
  const Positions third = find_z_third_in_tags(text);
  Positions all;
  all.reserve(second.size() + third.size());
  // Needs both inputs ascending; it drops nothing, so the length equals count_z_in_tags's sum.
  std::merge(second.begin(), second.end(), third.begin(), third.end(), std::back_inserter(all));
  return all;
}

int count_z_in_tags(TextView text) { return count_z_second_in_tags(text) + count_z_third_in_tags(text); }

}  // namespace annotate
