// Letter-inside-tag finders of the tag skeleton, and the two combiners built
// on them.
#pragma once

#include <span>

#include "core/finder_rows.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/tokens/letters.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE

// The "b", "k", "m" or "p" after the "w" of every "wb", "wky", "wkz", "wm" and
// "wp", ascending. Its count is count_wb_or_wky_or_wkz_or_wm_or_wp.
Positions find_second_letter_in_wb_wky_wkz_wm_wp(TextView text);

// Every "z" that is the second or the third letter of a tag: the two z lists
// joined in ascending order (no position is in both: the byte before the "z"
// differs), and their number.
Positions find_z_in_tags(TextView text);
int count_z_in_tags(TextView text);

// The table's pairs, then the combiners.
std::span<const scan::FinderEntry> letter_finders();
}  // namespace annotate
