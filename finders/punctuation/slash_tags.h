// Slash-tag and byte finders of the working string.
#pragma once

#include <span>

#include "core/finder_rows.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/punctuation/slash_tags.def"
#include "core/finder_declare.inc"
#undef ANNOTATE_FINDER_TABLE

std::span<const scan::FinderEntry> slash_tag_finders();
}  // namespace annotate
