// The busiest table (the POS tags over the tag skeleton of the 1000-byte
// library text) scanned in one pass, against BM_TableRowByRow.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/inputs.h"
#include "core/scan.h"
#include "finders/tokens/pos_tags.h"

namespace {

std::vector<annotate::scan::PatternView> pos_tag_rows() {
  std::vector<annotate::scan::PatternView> rows;
  for (const annotate::scan::FinderEntry& e : annotate::pos_tag_finders()) {
    if (e.compiled.elements != nullptr) rows.push_back(e.compiled);
  }
  return rows;
}

void BM_TableOnePass(benchmark::State& state) {
  const annotate::Text text = annotate::bench::skeleton_of(annotate::bench::read_input("library.txt"));
  const std::vector<annotate::scan::PatternView> rows = pos_tag_rows();
  const annotate::scan::RowSet set(rows);
  std::vector<annotate::Positions> lists(set.size());
  for (auto _ : state) {
    set.find_all(text, lists);
    benchmark::DoNotOptimize(lists.data());
  }
  state.counters["rows"] = static_cast<double>(set.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TableOnePass);

// The same, each pass into new lists, as a caller without scratch lists does.
void BM_TableOnePassNewLists(benchmark::State& state) {
  const annotate::Text text = annotate::bench::skeleton_of(annotate::bench::read_input("library.txt"));
  const annotate::scan::RowSet set(pos_tag_rows());
  for (auto _ : state) benchmark::DoNotOptimize(set.find_all(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TableOnePassNewLists);

}  // namespace
