#include "finders/punctuation/slash_tags.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/punctuation/slash_tags.def"
#include "core/finder_define.inc"

std::span<const scan::FinderEntry> slash_tag_finders() {
  static const scan::FinderEntry entries[] = {
#include "core/finder_entries.inc"
  };
  return entries;
}
#undef ANNOTATE_FINDER_TABLE
}  // namespace annotate
