// Every finder pair of every table on any byte string: the count is the
// list's length and the list ascends within the string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "finders/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const annotate::TextView text(data, size);
  for (const annotate::scan::FinderEntry& finder : annotate::all_finders()) {
    const annotate::Positions list = finder.find(text);
    if (finder.count != nullptr && finder.count(text) != static_cast<int>(list.size())) std::abort();
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] < 0 || static_cast<std::size_t>(list[i]) >= size) std::abort();
      if (i > 0 && list[i] <= list[i - 1]) std::abort();
    }
  }
  return 0;
}
