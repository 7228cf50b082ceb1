// The scan engine alone: single rows over a made-up skeleton and over the tag
// skeleton of the 1000-byte library text, and the busiest table (the POS
// tags, which the token coding runs over one skeleton) one row at a time.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/inputs.h"
#include "core/scan.h"
#include "finders/tokens/pos_tags.h"

namespace {

using annotate::as_bytes;
using annotate::scan::compile;

std::string skeleton(int tokens) {
  const char* tags[] = {"ri", "v", "ule", "m", "q", "n", "wd", "vshi", "ude1", "wj"};
  std::string s;
  for (int i = 0; i < tokens; ++i) s += std::string("/@@@@@@@@") + tags[i % 10] + "$";
  return s + "$7$";
}

constexpr auto kLetter = compile(0, "n");
constexpr auto kTagSet = compile(2, "0yz", "1kz", "3iz", "4lz", "wfz", "wiz", "wkz", "wlz", "wyz");
constexpr auto kGapAfterCloser = compile(3, "w[fiklz]y$[4-7]$");
constexpr auto kThreeSpace = compile(0, "[a-z]/x$$$<11-20>[2-6]$");

template <const auto& Pattern>
void BM_Find(benchmark::State& state) {
  const std::string text = skeleton(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(annotate::scan::find_all(Pattern.view(), as_bytes(text)));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

BENCHMARK_TEMPLATE(BM_Find, kLetter)->Arg(300);
BENCHMARK_TEMPLATE(BM_Find, kTagSet)->Arg(300);
BENCHMARK_TEMPLATE(BM_Find, kGapAfterCloser)->Arg(300);
BENCHMARK_TEMPLATE(BM_Find, kThreeSpace)->Arg(300);

const annotate::Text& library_skeleton() {
  static const annotate::Text text = annotate::bench::skeleton_of(annotate::bench::read_input("library.txt"));
  return text;
}

// One row, find then count, as a step asks for a list and its number.
void BM_OneRowOnSkeleton(benchmark::State& state) {
  const annotate::Text& text = library_skeleton();
  for (auto _ : state) {
    benchmark::DoNotOptimize(annotate::find_v(text));
    benchmark::DoNotOptimize(annotate::count_v(text));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_OneRowOnSkeleton);

// Every row of the POS tag table, one pass each.
void BM_TableRowByRow(benchmark::State& state) {
  const annotate::Text& text = library_skeleton();
  const auto rows = annotate::pos_tag_finders();
  for (auto _ : state) {
    for (const annotate::scan::FinderEntry& row : rows) benchmark::DoNotOptimize(row.find(text));
  }
  state.counters["rows"] = static_cast<double>(rows.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TableRowByRow);

}  // namespace
