// The console trace: one function per step, each printing what its step made.
// The steps themselves print nothing; the pipeline calls each trace function
// right after its step.
#pragma once

#include <span>
#include <string_view>

#include "core/text.h"
#include "driver/annotation.h"
#include "driver/bracket_marks.h"
#include "driver/lookup.h"
#include "driver/pos_strings.h"
#include "driver/sentence_features.h"
#include "driver/skeleton.h"
#include "platform/console.h"

namespace annotate {

// Every value followed by `separator`, as "%d," prints a list with ",".
inline void print_values(platform::Console& console, std::span<const int> values, std::string_view separator) {
  for (int v : values) {
    console.number(v);
    console.label(separator);
  }
}

// Step 1: its banner and the loaded text.
void trace_load(platform::Console& console, TextView str1);

// Step 2: its banner and the normalised text.
void trace_normalisation(platform::Console& console, TextView str);

// Step 3: the banner of the enumeration step, without a line end. The step
// prints nothing else: its selections and the coded copy are not shown.
void trace_enumeration(platform::Console& console);

// Step 5: the label of the length taken before the marking.
void trace_bracket_marks(platform::Console& console, const BracketMarks& marks);

// Step 6: `p1` and the slash check of the tag skeleton.
void trace_tag_skeleton(platform::Console& console, std::span<const int> p1, const TagSkeleton& skeleton);

// The slash check: "oK" when every "/" of the working string reached the tag
// skeleton, else how many did not, then "处错误！".
void print_slash_check(platform::Console& console, int text_slashes, int skeleton_slashes);

// Step 7: the POS code array.
void trace_pos_codes(platform::Console& console, std::span<const int> prz036);

// Step 8: both POS strings, the sentence lengths and every sentence's part of
// each string.
void trace_pos_strings(platform::Console& console, const PosStrings& strings);

// Step 10: the label of the library.
void trace_library(platform::Console& console);

// Step 9, shown after the library's label: the three query numbers of every
// sentence.
void trace_query_numbers(platform::Console& console, const QueryNumbers& numbers, int n036);

// Step 11: the first query number of every sentence from the third on (as
// the fine pass begins its key), the fine syntax string, and with two
// sentences or more what the coarse pass found for the first two.
void trace_lookup(platform::Console& console, const QueryNumbers& numbers, const SentenceLookup& lookup, int n036);

// Step 12: the coarse syntax string and the problem keys of both passes, the
// banner of the annotation, both merges and the token count fields.
void trace_annotation(platform::Console& console, const SentenceLookup& lookup, const Annotation& annotation,
                      std::span<const int> p003, int n036);

}  // namespace annotate
