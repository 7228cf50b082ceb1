// Step 2: the working string takes the form every later step scans.
#pragma once

#include "core/text.h"

namespace annotate {

// How many "$" the end fill appends to `text` (0 to 17), read off the two
// rule groups of the end-fill table.
int end_fill_length(TextView text);

// Turns every maximal run of four or more "$" into a gap marker "$1$" to
// "$7$" (a run of r gives the digit r - 3, ten or more give "$7$").
void make_gap_markers(Text& text);

// `str` of the loaded text `str1`: blanks become "$", "//" becomes "~/", "./"
// becomes "^", the end fill is appended and runs of separators become gap
// markers.
Text normalise_text(TextView str1);

}  // namespace annotate
