/*
 * Turns nineteen .def tables into finder functions and joins their rows into one list. Each block
 * names a table and its accessor in two macros and then includes finder_table.inc.
 * item_classes.cpp reads the eighteen class tables one by one, while item_finders() copies the
 * rows of all nineteen into one vector on its first call. A new table needs a block here, a block
 * and a declaration in items.h, and an entry in the list inside item_finders().
 */
#include "finders/items/items.h"

#include <vector>

#include "finders/items/item_classes.h"

namespace annotate {

// Both macros must be set before the include. No #undef follows here, so the include has to leave
// both names undefined, or the next block would redefine them with other values.
#define ANNOTATE_FINDER_TABLE "finders/items/circled_direct.def"
#define ANNOTATE_FINDER_ENTRIES circled_direct_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/numdot_direct.def"
#define ANNOTATE_FINDER_ENTRIES numdot_direct_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/paren_direct.def"
#define ANNOTATE_FINDER_ENTRIES paren_direct_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/parencn_direct.def"
#define ANNOTATE_FINDER_ENTRIES parencn_direct_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/roman_direct.def"
#define ANNOTATE_FINDER_ENTRIES roman_direct_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/smallroman_direct.def"
#define ANNOTATE_FINDER_ENTRIES smallroman_direct_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/stem_direct.def"
#define ANNOTATE_FINDER_ENTRIES stem_direct_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/lower_direct.def"
#define ANNOTATE_FINDER_ENTRIES lower_direct_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/upper_direct.def"
#define ANNOTATE_FINDER_ENTRIES upper_direct_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/circled_three_space.def"
#define ANNOTATE_FINDER_ENTRIES circled_three_space_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/numdot_three_space.def"
#define ANNOTATE_FINDER_ENTRIES numdot_three_space_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/paren_three_space.def"
#define ANNOTATE_FINDER_ENTRIES paren_three_space_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/parencn_three_space.def"
#define ANNOTATE_FINDER_ENTRIES parencn_three_space_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/roman_three_space.def"
#define ANNOTATE_FINDER_ENTRIES roman_three_space_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/smallroman_three_space.def"
#define ANNOTATE_FINDER_ENTRIES smallroman_three_space_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/stem_three_space.def"
#define ANNOTATE_FINDER_ENTRIES stem_three_space_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/lower_three_space.def"
#define ANNOTATE_FINDER_ENTRIES lower_three_space_finders
#include "core/finder_table.inc"

#define ANNOTATE_FINDER_TABLE "finders/items/upper_three_space.def"
#define ANNOTATE_FINDER_ENTRIES upper_three_space_finders
#include "core/finder_table.inc"

// This table belongs to no item class: build() in item_classes.cpp does not read it, and its pairs
// join the others only in item_finders().
#define ANNOTATE_FINDER_TABLE "finders/items/enumeration_lists.def"
#define ANNOTATE_FINDER_ENTRIES enumeration_lists_finders
#include "core/finder_table.inc"

// The one-item pairs of the three-space stem list test the item, "/", "r" and
// kStemSingleSeparatorRun "$" before their window.
static_assert(finder_patterns::find_stem1_r_dollar4_mark2to6.alternatives[0].head ==
              3 + kStemSingleSeparatorRun);
// Item 14 is the last stem item, so the two checks cover the ends of the list and not items 2 to
// 13. With a run of 4 the head is 3 + 4 = 7; changing the constant without the patterns stops the
// build.
static_assert(finder_patterns::find_stem14_r_dollar4_mark2to6.alternatives[0].head ==
              3 + kStemSingleSeparatorRun);

std::span<const scan::FinderEntry> item_finders() {
  // Filled once and not changed afterwards, so the returned span keeps pointing at live rows.
  static const std::vector<scan::FinderEntry> all = [] {
    std::vector<scan::FinderEntry> entries;
    // The order here is the order of the result: direct classes, three-space classes, then the
    // enumeration lists. A table left out would also be missing from all_finders(), which takes
    // the item pairs from here.
    const std::span<const scan::FinderEntry> tables[] = {
        circled_direct_finders(),
        numdot_direct_finders(),
        paren_direct_finders(),
        parencn_direct_finders(),
        roman_direct_finders(),
        smallroman_direct_finders(),
        stem_direct_finders(),
        lower_direct_finders(),
        upper_direct_finders(),
        circled_three_space_finders(),
        numdot_three_space_finders(),
        paren_three_space_finders(),
        parencn_three_space_finders(),
        roman_three_space_finders(),
        smallroman_three_space_finders(),
        stem_three_space_finders(),
        lower_three_space_finders(),
        upper_three_space_finders(),
        enumeration_lists_finders(),
    };
    // Taking `table` by value copies only the span; insert copies the rows, and an empty table
    // adds none.
    for (auto table : tables) entries.insert(entries.end(), table.begin(), table.end());
    return entries;
  }();
  return all;
}

}  // namespace annotate
