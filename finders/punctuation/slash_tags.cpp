/*
 * Produces slash_tag_finders() from slash_tags.def through the shared finder_table.inc.
 */
#include "finders/punctuation/slash_tags.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/punctuation/slash_tags.def"
#define ANNOTATE_FINDER_ENTRIES slash_tag_finders
#include "core/finder_table.inc"
}  // namespace annotate
