/*
 * Defines the pos_tags.def finders and pos_tag_finders; both macros must precede the table
 * include.
 */
#include "finders/tokens/pos_tags.h"

#include "finders/tokens/marks.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/tokens/pos_tags.def"
#define ANNOTATE_FINDER_ENTRIES pos_tag_finders
#include "core/finder_table.inc"
}  // namespace annotate
