// Every step in memory (no file, the console kept in memory) on inputs of the
// largest size the program reads, and on library sentences of growing length.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/inputs.h"
#include "driver/pipeline.h"
#include "driver/run.h"
#include "platform/console.h"

namespace {

void run_steps_on(benchmark::State& state, const std::string& input) {
  for (auto _ : state) {
    auto console = annotate::platform::Console::in_memory();
    const annotate::Run run = annotate::run_steps(annotate::Text(input.begin(), input.end()), console);
    benchmark::DoNotOptimize(run.annotation.annotated.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}

// 1000 bytes of library sentences.
void BM_RunSteps(benchmark::State& state) { run_steps_on(state, annotate::bench::read_input("library.txt")); }

// 1000 bytes as a tagger writes them: commas, brackets, quotations and
// enumerations.
void BM_RunStepsMixed(benchmark::State& state) { run_steps_on(state, annotate::bench::read_input("mixed.txt")); }

// 1000 bytes of one-letter tokens, brackets and gap markers.
void BM_RunStepsWorst(benchmark::State& state) { run_steps_on(state, annotate::bench::read_input("worst.txt")); }

// Library sentences of about state.range(0) bytes, past the file's limit too.
void BM_RunStepsLength(benchmark::State& state) {
  const std::string input = annotate::bench::library_text(static_cast<std::size_t>(state.range(0)));
  run_steps_on(state, input);
  state.SetComplexityN(static_cast<int64_t>(input.size()));
}

BENCHMARK(BM_RunSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunStepsMixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunStepsWorst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunStepsLength)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
