// POS-tag finders of the tag skeleton: one pair per tag of the tagset, the
// family finders and the letter sets the token coding reads.
#pragma once

#include <span>

#include "core/finder_rows.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/tokens/pos_tags.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE

std::span<const scan::FinderEntry> pos_tag_finders();
}  // namespace annotate
