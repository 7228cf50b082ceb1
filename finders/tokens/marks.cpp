/*
 * Defines the marks.def finders and mark_finders through the shared table include.
 */
#include "finders/tokens/marks.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/tokens/marks.def"
#define ANNOTATE_FINDER_ENTRIES mark_finders
#include "core/finder_table.inc"
}  // namespace annotate
