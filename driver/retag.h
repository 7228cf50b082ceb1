// Step 4: tags are renamed before the bracket marking.
#pragma once

#include "driver/run.h"

namespace annotate {

// Square, curly and book-title brackets get tags of their own, the closing
// quotation tag its canonical form, and the doubled tags rr, cc, uyy, xx the
// forms the letter tables expect; every rule replaces every occurrence in the
// working string and keeps its length.
void retag_tags(Run& run);

}  // namespace annotate
