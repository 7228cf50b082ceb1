// Step 5: what lies inside brackets and quotation marks gets its nesting mark.
#pragma once

#include "core/text.h"

namespace annotate {

struct BracketMarks {
  // Every "/" and every "$" of the retagged working string, taken before any
  // span is marked.
  Positions p1;
  Positions dollar_pos;
  // The working string with its nesting marks.
  Text marked;
};

// Takes `p1` and `dollar_pos` of the retagged working string, then runs the
// four bracket groups in order (round, square, curly, quotation). A group's
// lists are taken on the string as the groups before it left it; a group
// without openers is skipped; each member's result is taken before the next
// member runs, so a target inside spans of two kinds gets the mark of the
// first group whose span holds it.
BracketMarks mark_bracket_spans(TextView retagged);

}  // namespace annotate
