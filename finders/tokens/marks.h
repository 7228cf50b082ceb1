// Punctuation-tag, bracket-tag, nesting-mark and class-total finders of the
// tag skeleton.
#pragma once

#include <span>

#include "core/finder_rows.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/tokens/marks.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE

std::span<const scan::FinderEntry> mark_finders();
}  // namespace annotate
