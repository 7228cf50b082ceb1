// Step 3: enumerations in the normalised working string.
//
// An enumeration is a run of list items of one item class, numbered one after
// another in text order (① ② ③, ⑴ ⑵, a b c), each at the start of a line
// (right after a gap marker "$2$" to "$7$") and followed by its gap, the run
// introduced by a colon tagged wm right before one of its items. The step
// finds, per item class, the selected colons and items (the class result) and
// the number of those colons (the class colon count), then gives every
// selected position its class total and builds the coded copy of the working
// string, in which the tag of every selected item and colon is followed by
// the four digits of its class total.
//
// The step reads the working string and changes nothing in it; the coded copy
// is kept beside it and no later step reads it, so the class-total flag of
// the first query number stays 0.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace annotate {

// What one item class selected.
struct ClassResult {
  int class_number = 0;
  // The selected colons (at the "/" before wm) and items (at the item byte),
  // ascending; empty when the class selected nothing.
  Positions positions;
  // How many of those positions are colons.
  int colon_count = 0;
};

struct EnumerationResult {
  // The 18 classes in block order: 11, 12, 13, 14, 15, 16, 30, 51, 52, 21,
  // 22, 23, 24, 25, 26, 40, 61, 62.
  std::vector<ClassResult> classes;

  // The result of the class of that number (every number above is one).
  const ClassResult& of(int class_number) const;
};

// The class totals of the selected positions and the coded copy.
struct CodedCopy {
  // Every position of every class result, ascending.
  Positions selected_pos;
  // Per selected position, the class total (class x 100 + 80) of its class.
  std::vector<int> selected_codes;
  // The sum of the class colon counts.
  int colon_total = 0;
  // The four digits of each class total, in the order of `selected_pos`; empty
  // when there are fewer than two selected positions or no selected colon.
  std::string codes_text;
  // The working string with the four digits of its class total after the tag
  // of every selected position; empty when `codes_text` is.
  Text coded;
};

struct Enumeration {
  EnumerationResult items;
  CodedCopy coded;
};

// The class results and colon counts of the 18 item classes in `text`.
EnumerationResult select_enumeration_items(TextView text);

// The class totals of what `items` selected in `text`, and the coded copy.
CodedCopy build_coded_copy(TextView text, const EnumerationResult& items);

// The whole step: the selection, then the coded copy.
Enumeration enumerate_items(TextView text);

// The steps of one class block that are more than a single call.

// The neighbour filter: every entry of the line-start list (in order) whose
// next entry does not lie exactly 7 bytes after it and whose previous entry
// does not lie exactly 7 bytes before it. Items that close are not list items
// of their own lines but items written one after another on one line.
Positions drop_close_neighbours(std::span<const int> line_starts);

// The run chain over the neighbour-filtered items and their code row: for
// every t from 1 on with codes[t - 1] and codes[t] not 0 and codes[t] =
// codes[t - 1] + 1, the pair (items[t - 1], items[t]) is written at entries
// r - 1 and r of the run list, r counting the pairs from 1. Consecutive pairs
// share their middle item; the first pair of a later run writes its first
// item over the last item of the run before, so only the final run keeps its
// last item. No pair: no list.
Positions chain_runs(std::span<const int> items, std::span<const int> codes);

// The four digits of every code, in order: the first four characters of its
// decimal text (every class total has exactly four).
std::string codes_text_of(std::span<const int> codes);

// `text` with the four characters of `codes_text` from offset 4t inserted 3
// bytes after selected position t (after the "/" and the one-letter tag of
// an item, after the "/wm" of a colon).
Text insert_class_totals(TextView text, std::span<const int> selected_pos, std::string_view codes_text);

}  // namespace annotate
