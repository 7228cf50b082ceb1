#include "finders/registry.h"

#include <vector>

#include "finders/items/items.h"
#include "finders/punctuation/slash_tags.h"
#include "finders/tokens/gaps.h"
#include "finders/tokens/letters.h"
#include "finders/tokens/marks.h"
#include "finders/tokens/pos_tags.h"

namespace annotate {
namespace {

// Each finder table lists its entries here, in the order of the tables.
std::vector<scan::FinderEntry> collect() {
  std::vector<scan::FinderEntry> all;
  const std::span<const scan::FinderEntry> tables[] = {
      slash_tag_finders(), pos_tag_finders(), letter_finders(), gap_finders(), mark_finders(),
      item_finders(),
  };
  for (auto table : tables) all.insert(all.end(), table.begin(), table.end());
  return all;
}

}  // namespace

std::span<const scan::FinderEntry> all_finders() {
  static const std::vector<scan::FinderEntry> entries = collect();
  return entries;
}

}  // namespace annotate
