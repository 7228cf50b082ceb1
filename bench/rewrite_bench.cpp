// The text rewriting steps on their own: the normalisation, the retagging and
// the tag skeleton, each on what the steps before it make of an input.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/inputs.h"
#include "driver/normalise.h"
#include "driver/pipeline.h"
#include "driver/retag.h"
#include "driver/run.h"
#include "driver/skeleton.h"
#include "platform/console.h"

namespace {

// What every step makes of a file of bench/data.
annotate::Run run_of(const std::string& name) {
  const std::string input = annotate::bench::read_input(name);
  auto console = annotate::platform::Console::in_memory();
  return annotate::run_steps(annotate::Text(input.begin(), input.end()), console);
}

void BM_Normalise(benchmark::State& state, const char* name) {
  const annotate::Run run = run_of(name);
  for (auto _ : state) benchmark::DoNotOptimize(annotate::normalise_text(run.str1).data());
}

void BM_Retag(benchmark::State& state, const char* name) {
  const annotate::Run run = run_of(name);
  for (auto _ : state) benchmark::DoNotOptimize(annotate::retag_tags(run.str).data());
}

void BM_TagSkeleton(benchmark::State& state, const char* name) {
  const annotate::Run run = run_of(name);
  for (auto _ : state) {
    const annotate::TagSkeleton s = annotate::build_tag_skeleton(run.marks.marked, run.marks.p1, run.marks.dollar_pos);
    benchmark::DoNotOptimize(s.skeleton.data());
  }
}

BENCHMARK_CAPTURE(BM_Normalise, library, "library.txt");
BENCHMARK_CAPTURE(BM_Normalise, mixed, "mixed.txt");
BENCHMARK_CAPTURE(BM_Normalise, worst, "worst.txt");
BENCHMARK_CAPTURE(BM_Retag, library, "library.txt");
BENCHMARK_CAPTURE(BM_Retag, mixed, "mixed.txt");
BENCHMARK_CAPTURE(BM_Retag, worst, "worst.txt");
BENCHMARK_CAPTURE(BM_TagSkeleton, library, "library.txt");
BENCHMARK_CAPTURE(BM_TagSkeleton, mixed, "mixed.txt");
BENCHMARK_CAPTURE(BM_TagSkeleton, worst, "worst.txt");

}  // namespace
