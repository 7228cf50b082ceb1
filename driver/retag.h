// Step 4: tags are renamed before the bracket marking.
#pragma once

#include "core/text.h"

namespace annotate {

// The working string with square, curly and book-title brackets given tags
// of their own, the closing quotation tag its canonical form, and the doubled
// tags rr, cc, uyy, xx the forms the letter tables expect; every rule
// replaces every occurrence and keeps the length.
Text retag_tags(TextView str);

}  // namespace annotate
