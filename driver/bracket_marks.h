// Step 5: what lies inside brackets and quotation marks gets its nesting mark.
#pragma once

#include "driver/run.h"

namespace annotate {

// Takes `p1` and `dollar_pos` of the working string, then runs the four
// bracket groups in order (round, square, curly, quotation). A group's lists
// are taken on the working string as the groups before it left it; a group
// without openers is skipped; each member's result is copied back before the
// next member runs, so a target inside spans of two kinds gets the mark of the
// first group whose span holds it.
void mark_bracket_spans(Run& run);

}  // namespace annotate
