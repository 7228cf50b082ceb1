#include "finders/tokens/gaps.h"

#include <optional>

#include "finders/punctuation/slash_tags.h"
#include "finders/tokens/marks.h"

namespace annotate {
#define ANNOTATE_FINDER_TABLE "finders/tokens/gaps.def"
#define ANNOTATE_FINDER_ENTRIES gap_finders
#include "core/finder_table.inc"

namespace {

// The entry append_last_plus_13 adds, if any. `values` are offsets into a
// text, so adding 13 stays within an int.
std::optional<int> last_plus_13(std::span<const int> values) {
  if (values.empty()) return std::nullopt;
  const int entry = values.back() + 13;
  if (entry == 0) return std::nullopt;
  return entry;
}

}  // namespace

Positions append_last_plus_13(std::span<const int> values, std::span<const int> list) {
  Positions grown(list.begin(), list.end());
  if (const std::optional<int> entry = last_plus_13(values)) grown.push_back(*entry);
  return grown;
}

int append_last_plus_13_count(std::span<const int> values, std::span<const int> list) {
  return static_cast<int>(list.size()) + (last_plus_13(values) ? 1 : 0);
}

}  // namespace annotate
