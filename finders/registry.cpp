#include "finders/registry.h"

#include <vector>

#include "finders/punctuation/slash_tags.h"

namespace annotate {
namespace {

// Each finder table lists its entries here, in the order of the tables.
std::vector<scan::FinderEntry> collect() {
  std::vector<scan::FinderEntry> all;
  const std::span<const scan::FinderEntry> tables[] = {
      slash_tag_finders(),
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
