#include "finders/tokens/pos_tags.h"

#include "finders/tokens/marks.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/tokens/pos_tags.def"
#include "core/finder_define.inc"

std::span<const scan::FinderEntry> pos_tag_finders() {
  static const scan::FinderEntry entries[] = {
#include "core/finder_entries.inc"
  };
  return entries;
}
#undef ANNOTATE_FINDER_TABLE
}  // namespace annotate
