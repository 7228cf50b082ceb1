// The enumeration item finders: for each item class and form, its class
// aggregate and its one-item pairs (finders/items/<class>_<form>.def), and the
// gap-marker, end-mark and colon lists of the enumeration step
// (finders/items/enumeration_lists.def).
#pragma once

#include <span>

#include "core/finder_rows.h"

namespace annotate {
// The table path reaches the include through the macro, and the #undef frees the name for the next
// block, which defines it with another path. The includes stand inside namespace annotate, so
// whatever they declare lands there.
#define ANNOTATE_FINDER_TABLE "finders/items/circled_direct.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/numdot_direct.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/paren_direct.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/parencn_direct.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/roman_direct.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/smallroman_direct.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/stem_direct.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/lower_direct.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/upper_direct.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
// The three-space tables follow in the same order as the direct ones. Each class number is that of
// its direct counterpart plus 10: 11 and 21 for circled, 30 and 40 for stem, 51 and 61 for lower.
#define ANNOTATE_FINDER_TABLE "finders/items/circled_three_space.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/numdot_three_space.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/paren_three_space.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/parencn_three_space.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/roman_three_space.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/smallroman_three_space.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/stem_three_space.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/lower_three_space.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/upper_three_space.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE
#define ANNOTATE_FINDER_TABLE "finders/items/enumeration_lists.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE

// The pairs of one table, in its row order: for an item table the class
// aggregate first, then the one-item pairs in item order.
std::span<const scan::FinderEntry> circled_direct_finders();
// Row 0 is the aggregate and row n is item n: row 3 here becomes items[2] of class 12, with the
// item code 12 x 100 + 3 = 1203. Moving a row would break its match with the byte at the same
// place in item_bytes.
std::span<const scan::FinderEntry> numdot_direct_finders();
std::span<const scan::FinderEntry> paren_direct_finders();
std::span<const scan::FinderEntry> parencn_direct_finders();
std::span<const scan::FinderEntry> roman_direct_finders();
std::span<const scan::FinderEntry> smallroman_direct_finders();
// kStem has fourteen bytes, so the aggregate must be followed by fourteen pairs; make_class does
// not compare the two counts.
std::span<const scan::FinderEntry> stem_direct_finders();
// The letter classes are tested at the one-byte item itself, and their 26 pairs run in
// alphabetical order to match kLower and kUpper.
std::span<const scan::FinderEntry> lower_direct_finders();
std::span<const scan::FinderEntry> upper_direct_finders();
std::span<const scan::FinderEntry> circled_three_space_finders();
std::span<const scan::FinderEntry> numdot_three_space_finders();
std::span<const scan::FinderEntry> paren_three_space_finders();
std::span<const scan::FinderEntry> parencn_three_space_finders();
std::span<const scan::FinderEntry> roman_three_space_finders();
std::span<const scan::FinderEntry> smallroman_three_space_finders();
// The aggregate wants three "$" after the tag but the one-item pairs want four, so on a normalised
// text the aggregate can match where no one-item pair does.
std::span<const scan::FinderEntry> stem_three_space_finders();
std::span<const scan::FinderEntry> lower_three_space_finders();
std::span<const scan::FinderEntry> upper_three_space_finders();
// Holds lists rather than the items of one class, so the aggregate-first rule does not apply and
// its rows do not suit make_class.
std::span<const scan::FinderEntry> enumeration_lists_finders();

// Every pair of every table above.
std::span<const scan::FinderEntry> item_finders();
}  // namespace annotate
