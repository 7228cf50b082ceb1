// Step 11: every sentence's query keys are looked up in the grammar library.
#pragma once

#include <string>

#include "driver/library.h"
#include "driver/run.h"

namespace annotate {

// Prints the three query numbers of every sentence.
void print_query_numbers(Run& run);

// The query key of sentence k: its 30 query digits, a blank and its part of
// `pos_string`, from after the previous sentence's end mark (or the start)
// to its own, both cut within the string.
std::string query_key(const Run& run, const std::string& pos_string, const std::vector<int>& ends, int k);

// How many "x" stand for sentence k when its key is missing (always 1 or more).
int placeholder_length(const Run& run, int k);

// The fine pass over `str0i0`, then the coarse pass over `str0a0`: each
// appends the found template, or a placeholder, of every sentence to its
// syntax string and lists the keys the library lacks. A text without a
// sentence end looks nothing up.
void look_up_sentences(Run& run, const GrammarLibrary& library);

}  // namespace annotate
