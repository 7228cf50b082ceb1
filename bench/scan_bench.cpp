// The scan engine over a tag skeleton of the size a full input gives.
#include <benchmark/benchmark.h>

#include <string>

#include "core/scan.h"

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

}  // namespace
