// One run of every step on an input of the largest size the program reads.
#include <benchmark/benchmark.h>

#include <iconv.h>

#include <string>

#include "driver/pipeline.h"
#include "driver/run.h"
#include "platform/console.h"

namespace {

std::string gbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  iconv(cd, &in, &in_left, &dst, &dst_left);
  iconv_close(cd);
  out.resize(out.size() - dst_left);
  return out;
}

// Sentences of the grammar library, three blanks between tokens, up to
// 1000 bytes.
std::string full_input() {
  const std::string sentence = gbk("我/rr   吃/v   了/ule   一/m   个/q   苹果/n   。/wj   ");
  std::string text;
  while (text.size() + sentence.size() <= 1000) text += sentence;
  return text;
}

void BM_RunSteps(benchmark::State& state) {
  const std::string input = full_input();
  for (auto _ : state) {
    auto console = annotate::platform::Console::in_memory();
    const annotate::Run run = annotate::run_steps(annotate::Text(input.begin(), input.end()), console);
    benchmark::DoNotOptimize(run.annotation.annotated.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}

BENCHMARK(BM_RunSteps);

}  // namespace
