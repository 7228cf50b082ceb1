#include "finders/tokens/marks.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/tokens/marks.def"
#include "core/finder_define.inc"

std::span<const scan::FinderEntry> mark_finders() {
  static const scan::FinderEntry entries[] = {
#include "core/finder_entries.inc"
  };
  return entries;
}
#undef ANNOTATE_FINDER_TABLE
}  // namespace annotate
