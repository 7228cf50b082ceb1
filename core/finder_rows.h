// The row kinds of a finder table.
//
// A finder table is a .def file with one row per finder pair, in the style of
// an X-macro table: the file is included several times with the row macros
// defined differently (declarations, definitions, the list of entries). Each
// row carries the full names of its pair, so a name is found next to its
// pattern:
//
//   FINDER(find_nr1, count_nr1, 0, "nr1")
//       a pair with its shift and its alternatives (pattern texts, core/scan.h)
//   LETTER_FINDER(find_a_in_pba, count_a_in_pba, 'a', 2, "pba")
//       a pair that locates one letter inside longer tags; the shift is checked
//       to land on that letter in every alternative
//   FINDER_ALIAS(find_n_family, count_n_family, find_n, count_n)
//       a pair under a second name with the same test as another pair
//   FIND_ONLY(find_wp, 0, "wp")
//       a positions finder whose count is taken from another pair
//   ITEM_AGGREGATE(find_any_paren_m_mark2to6, count_any_paren_m_mark2to6, 0,
//                  "[\xC5-\xD8]/m$[2-6]$")
//   ITEM_FINDER(find_paren1_m_mark2to6, count_paren1_m_mark2to6, 0,
//               "\xC5/m$[2-6]$")
//       the class aggregate and the one-item pairs of an enumeration item
//       table (finders/items/): pairs like FINDER, kept apart so that the
//       enumeration step can list a class's one-item pairs in item order
//
// A table gives every row macro it uses a default (empty) at its top and
// undefines them at its end, so an includer defines only what it expands.
//
// A table is expanded by defining ANNOTATE_FINDER_TABLE as its path and
// including, inside namespace annotate, core/finder_declare.inc in its header
// and core/finder_table.inc in its source (the definitions over the scan
// engine, and the list of its entries under the name ANNOTATE_FINDER_ENTRIES);
// core/finder_define.inc and core/finder_entries.inc are the two halves. An
// entry carries its row's shift and pattern texts as the table writes them
// (an alias row: the find name of its target), so that a check can hold every
// row against a matcher of its own.
#pragma once

#include "core/scan.h"
#include "core/text.h"
